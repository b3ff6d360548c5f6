#include "components/dirtree_win32.h"

#include <shellapi.h>

#include <algorithm>
#include <cwchar>
#include <string_view>
#include <utility>

#include "base/error.h"
#include "toolkit/application.h"
#include "toolkit/file_system_win32.h"
#include "toolkit/form.h"
#include "toolkit/list_box_order.h"
#include "toolkit/system.h"
#include "toolkit/text.h"
#include "toolkit/timer.h"

namespace morvane {

namespace {

using toolkit::Narrow;
using toolkit::Widen;

using toolkit::NoCriticalErrorBox;

// Reads up to the first null or to capacity, whichever comes first, so an array filled to its last
// element without a terminator is not overrun.
std::string FixedText(const wchar_t* text, size_t capacity) {
    return Narrow(std::wstring_view(text, wcsnlen(text, capacity)));
}

// The shell's icon of the folder; for a folder it gives none (a path longer than MAX_PATH), the
// icon of a folder in general, asked by its attributes alone, without a look at the disk.
int32_t ShellIcon(const std::string& path, UINT flags) {
    SHFILEINFOW info{};
    NoCriticalErrorBox quiet;
    if (toolkit::ShellFileInfo(Widen(path).c_str(), 0, &info, flags) != 0) return info.iIcon;
    info = {};
    if (toolkit::ShellFileInfo(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info,
                               flags | SHGFI_USEFILEATTRIBUTES) != 0)
        return info.iIcon;
    return -1;
}

int CompareWide(const std::wstring& a, const std::wstring& b) {
    // The result is 1, 2 or 3 for less, equal or greater and 0 for failure, so subtracting
    // CSTR_EQUAL (2) gives the usual -1, 0 or 1.
    const int result =
        CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                       b.data(), static_cast<int>(b.size()));
    if (result == 0) return a.compare(b);  // not comparable in the locale: by code units
    return result - CSTR_EQUAL;
}

int32_t g_screenCursor = kCursorDefault;

}  // namespace

// Drives and folders.

uint32_t Win32FolderSystem::LogicalDrives() { return GetLogicalDrives(); }

uint32_t Win32FolderSystem::DriveType(const std::string& root) {
    return GetDriveTypeW(Widen(root).c_str());
}

uint32_t Win32FolderSystem::FindFirst(const std::string& pattern, FoundEntry& first,
                                      std::unique_ptr<FolderSearch>& search) {
    return toolkit::Win32FileSearch().FindFirst(pattern, first, search);
}

uint32_t Win32FolderSystem::FileAttributes(const std::string& path) {
    NoCriticalErrorBox quiet;
    // A failure gives INVALID_FILE_ATTRIBUTES, which has every bit set, so callers must compare
    // with it before they test single bits.
    return GetFileAttributesW(Widen(path).c_str());
}

std::optional<std::string> Win32FolderSystem::CurrentDirectory() {
    // With no buffer the call returns the size including the terminator, and the second call
    // returns the length without it: for C:\TEMP first 8, then 7.
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size == 0) return std::nullopt;
    std::wstring buffer(size, L'\0');
    const DWORD length = GetCurrentDirectoryW(size, buffer.data());
    // A length that does not fit means the current directory became longer between the two calls
    // and the buffer was not filled.
    if (length == 0 || length >= size) return std::nullopt;
    buffer.resize(length);
    return Narrow(buffer);
}

// Shell.

std::string Win32Shell::DisplayName(const std::string& path) {
    EnterCom();
    SHFILEINFOW info{};
    NoCriticalErrorBox quiet;
    if (toolkit::ShellFileInfo(Widen(path).c_str(), 0, &info, SHGFI_DISPLAYNAME) == 0) return {};
    return FixedText(info.szDisplayName, MAX_PATH);
}

int32_t Win32Shell::Icon(const std::string& path) {
    EnterCom();
    return ShellIcon(path, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
}

int32_t Win32Shell::OpenIcon(const std::string& path) {
    EnterCom();
    return ShellIcon(path, SHGFI_SYSICONINDEX | SHGFI_OPENICON | SHGFI_SMALLICON);
}

uintptr_t Win32Shell::SmallIconList() {
    EnterCom();
    SHFILEINFOW info{};
    return static_cast<uintptr_t>(
        toolkit::ShellFileInfo(L"", 0, &info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
}

// Collation.

int Win32Collation::Compare(const std::string& a, const std::string& b) {
    return CompareWide(Widen(a), Widen(b));
}

std::vector<size_t> Win32Collation::Sort(std::vector<std::string>& names) {
    // Each name is widened once, not once per comparison; equal names keep their order.
    std::vector<std::wstring> wide;
    wide.reserve(names.size());
    for (const std::string& name : names) wide.push_back(Widen(name));
    // Sort keys, which order as CompareStringW with the same flags does, made once per name: a
    // comparison of two keys costs no call to the system. Without them, CompareStringW itself.
    const toolkit::SortKeys keys(LOCALE_USER_DEFAULT, wide);
    std::vector<size_t> order;
    if (keys.Complete()) {
        order = toolkit::StableOrder(keys.Keys());
    } else {
        // Each name goes after every earlier one that collates before it or equal to it, found by
        // a binary search: the order of a stable sort, from the system's comparisons alone.
        order.reserve(names.size());
        for (size_t name = 0; name < names.size(); ++name) {
            size_t low = 0, high = order.size();
            while (low < high) {
                const size_t middle = low + (high - low) / 2;
                if (CompareWide(wide[name], wide[order[middle]]) < 0)
                    high = middle;
                else
                    low = middle + 1;
            }
            order.insert(order.begin() + static_cast<ptrdiff_t>(low), name);
        }
    }
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (size_t index : order) sorted.push_back(std::move(names[index]));
    names = std::move(sorted);
    return order;
}

std::string Win32Collation::LowerCase(const std::string& text) {
    std::wstring wide = Widen(text);
    if (!wide.empty()) CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return Narrow(wide);
}

// The screen cursor and the message queue.

int32_t Win32UserInterface::Cursor() { return g_screenCursor; }

bool Win32UserInterface::Busy() { return g_screenCursor == kCursorHourGlass; }

// The value is stored as given, so Cursor can return it for a later restore, although everything
// but the hourglass is shown as an arrow.
void Win32UserInterface::SetCursor(int32_t cursor) {
    g_screenCursor = cursor;
    ::SetCursor(LoadCursorW(nullptr, cursor == kCursorHourGlass ? IDC_WAIT : IDC_ARROW));
}

void Win32UserInterface::ProcessMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Returning straight after the post matters: another peek would take the same WM_QUIT
            // out again and the loop would not end.
            PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop that is to end
            return;
        }
        toolkit::Application::ProcessMessage(msg);
    }
}

void Win32UserInterface::KeepAlive() {
    // A look at the queue is a call to the system (to the server under Wine): not every entry.
    const DWORD now = GetTickCount();
    if (now - lastLook_ < 50) return;
    lastLook_ = now;
    // Only the timer's tick: its worker waits for each to be handled. No input is taken, so the
    // busy cursor stays and nothing the user does reaches the tree meanwhile.
    toolkit::SuperTimer::HandlePendingTick();
    // What a tick drew on the strip, shown now rather than when the long step is over.
    if (toolkit::LoopWindow* main = toolkit::Application::MainForm()) UpdateWindow(main->Handle());
}

}  // namespace morvane
