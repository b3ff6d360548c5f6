/*
 * Reads memory, screen, locale, colour and resource facts through Win32 and turns a failed call
 * into a fallback value, an empty result or an Error. Failure texts come from SystemErrorMessage,
 * which ThrowLastError wraps, and UTF-16 results leave through Narrow. Functions of comctl32,
 * ole32 and shell32 are looked up on first use and kept in function-local statics, so a lookup
 * that failed is remembered as well. COM start-up has one path, InitializeCom, whose result
 * ComApartment keeps to decide whether to undo it.
 */
#include "toolkit/system.h"

#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <cstdint>

#include "base/error.h"
#include "toolkit/text.h"

namespace morvane::toolkit {

MemoryStatus SystemMemory::Query() {
    // The first member must hold the structure's size or the call fails; the braces zero the rest.
    MEMORYSTATUSEX status{sizeof status};
    if (!GlobalMemoryStatusEx(&status)) return {};  // a zero total keeps what is shown
    return {status.dwMemoryLoad, status.ullTotalPhys, status.ullAvailPhys};
}

bool SystemMemory::IsNT() const {
    // The high bit of GetVersion is clear on the NT family.
    static const bool nt = (GetVersion() & 0x80000000u) == 0;
    return nt;
}

std::string SystemErrorMessage(unsigned long error) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address through this
    // argument, hence the cast and the LocalFree below. IGNORE_INSERTS leaves placeholders such as
    // %1 alone, since no arguments are passed for them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length > 0 && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.pop_back();
    }
    if (text.empty()) return "System error " + std::to_string(error);
    return Narrow(text);
}

std::optional<std::wstring> ModulePath() {
    std::wstring path(32768, L'\0');  // the longest path the system has: one call gets it whole
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A path that does not fit is cut and reported with the full buffer size, so a length equal to
    // the size is a failure too.
    if (length == 0 || length >= path.size()) return std::nullopt;
    path.resize(length);
    return path;
}

void ThrowLastError(std::string_view what) {
    // Taken before anything else: building the text below makes calls that may replace the
    // thread's last error.
    const DWORD error = GetLastError();
    throw Error(std::string(what) + " failed: " + SystemErrorMessage(error) + " (error " +
                std::to_string(error) + ")");
}

ScreenSize PrimaryScreenSize() {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

bool IsOnSomeMonitor(int left, int top, int width, int height) {
    // A stored position near the end of the 32-bit range must not overflow.
    const auto end = [](int start, int size) {
        // Added in 64 bits, then capped: a start of 2147483600 with a size of 100 ends at
        // 2147483647 instead of wrapping to a negative edge.
        return static_cast<LONG>(std::min<int64_t>(int64_t{start} + size, INT32_MAX));
    };
    const RECT rect{left, top, end(left, width), end(top, height)};
    return MonitorFromRect(&rect, MONITOR_DEFAULTTONULL) != nullptr;
}

std::string ThousandsSeparator() {
    wchar_t text[8] = {};
    // The count includes the terminating null, so an empty separator returns 1 and stays empty;
    // only a failed call gives the comma.
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, text, 8) <= 0) return ",";
    return Narrow(text);
}

std::string WindowsLanguageTag() {
    const LCID language = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    using ToName = int(WINAPI*)(LCID, LPWSTR, int, DWORD);
    // Looked up at run time, because a direct import would keep the program from starting where
    // kernel32 lacks the function.
    static const ToName toName =
        ModuleFunction<ToName>(GetModuleHandleW(L"kernel32.dll"), "LCIDToLocaleName");
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (toName && toName(language, name, LOCALE_NAME_MAX_LENGTH, 0) > 0) return Narrow(name);
    // Before Vista: the language's and the country's ISO codes.
    wchar_t code[16] = {}, country[16] = {};
    if (GetLocaleInfoW(language, LOCALE_SISO639LANGNAME, code, 16) <= 0) return "";
    std::string tag = Narrow(code);
    // Without a country the language stands alone, "de" rather than "de-DE".
    if (GetLocaleInfoW(language, LOCALE_SISO3166CTRYNAME, country, 16) > 0)
        tag += "-" + Narrow(country);
    return tag;
}

uint32_t SystemColour(int index) {
    const COLORREF c = GetSysColor(index);
    // COLORREF keeps red in the low byte, so red and blue change places: 0x00336699 becomes
    // 0x00996633.
    return (uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) | GetBValue(c);
}

bool HighContrastOn() {
    HIGHCONTRASTW contrast{sizeof contrast, 0, nullptr};
    // A failed query counts as high contrast off.
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON);
}

std::span<const uint8_t> ResourceData(int id) {
    const HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    // Each step runs only if the one before it succeeded, so a single check of `data` covers all
    // three.
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) throw Error("Resource " + std::to_string(id) + " not found");
    // A module's resources stay mapped as long as the module: the span needs no owner.
    return {static_cast<const uint8_t*>(data), SizeofResource(module, found)};
}

RECT WorkAreaNear(const RECT& rect) {
    MONITORINFO info{sizeof info};
    // The fallback is the whole primary screen, taskbar included.
    if (!GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &info))
        return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return info.rcWork;
}

void InitCommonControlClasses(DWORD classes) {
    static DWORD registered = 0;
    // Returns only if every requested bit is registered: after 0x3, a request for 0x1 ends here,
    // while 0x6 calls again. Bits are added only on success, so a failed registration is tried
    // again next time.
    if ((registered & classes) == classes) return;
    using Init = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    static const Init init = LibraryFunction<Init>(L"comctl32.dll", "InitCommonControlsEx");
    const INITCOMMONCONTROLSEX controls{sizeof controls, classes};
    if (init && init(&controls)) registered |= classes;
}

namespace {

HRESULT InitializeCom() {
    using Initialize = HRESULT(WINAPI*)(void*, DWORD);
    static const Initialize initialize =
        LibraryFunction<Initialize>(L"ole32.dll", "CoInitializeEx");
    // E_NOTIMPL is a failure code, so without ole32 ComApartment has nothing to undo.
    return initialize ? initialize(nullptr, COINIT_APARTMENTTHREADED) : E_NOTIMPL;
}

}  // namespace

// S_FALSE (already initialised) must be balanced as well; another threading model must not.
ComApartment::ComApartment() : uninitialize_(SUCCEEDED(InitializeCom())) {}

ComApartment::~ComApartment() {
    using Uninitialize = void(WINAPI*)();
    static const Uninitialize uninitialize =
        LibraryFunction<Uninitialize>(L"ole32.dll", "CoUninitialize");
    // The member tells whether the constructor's call succeeded, the static holds the function.
    // COM counts per thread, so the object must end on the thread that made it.
    if (uninitialize_ && uninitialize) uninitialize();
}

// The result is dropped because nothing will balance the call.
void EnterComApartmentForGood() { InitializeCom(); }

BOOL ShellNotifyIcon(DWORD message, NOTIFYICONDATAA* data) {
    // decltype only names the function's type, so this use needs no import from shell32.
    static const auto notify =
        LibraryFunction<decltype(&Shell_NotifyIconA)>(L"shell32.dll", "Shell_NotifyIconA");
    return notify ? notify(message, data) : FALSE;
}

DWORD_PTR ShellFileInfo(const wchar_t* path, DWORD attributes, SHFILEINFOW* info, UINT flags) {
    static const auto fileInfo =
        LibraryFunction<decltype(&SHGetFileInfoW)>(L"shell32.dll", "SHGetFileInfoW");
    return fileInfo ? fileInfo(path, attributes, info, sizeof *info, flags) : 0;
}

}  // namespace morvane::toolkit
