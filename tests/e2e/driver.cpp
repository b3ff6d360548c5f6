/*
 * Drives a Windows program from outside, much as a user would, and reads back what it leaves in
 * the registry, in its windows and on the screen. Program starts the executable and finds its
 * windows by process id; the free functions then take the window handles and read them or act on
 * them. Mouse and keyboard input goes through SendInput to the one pointer and focus of the
 * desktop, so clicking and typing helpers first move the pointer or wait for the focus. Effects
 * that show up later in another process are polled with wait_until. Program's destructor ends the
 * process unless it was detached, first by request and at last by force.
 */
#include "tests/e2e/driver.h"

#include <commctrl.h>
#include <oleacc.h>
#include <sddl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace e2e {

namespace {

// The driver reads places and pixels and sends the pointer in the screen's own pixels: a process
// unaware of the DPI is given scaled ones above 96 DPI (by Windows and Wine 10; Wine 8 scales
// nothing). Set before any window or metric is asked for.
const bool g_dpiAware = SetProcessDPIAware() != FALSE;

// "/opt/a/b.exe" becomes "Z:\opt\a\b.exe". An empty path or one that does not start with a slash
// comes back unchanged, so Windows paths can be given too.
std::wstring to_windows_path(const std::wstring& path) {
    if (path.empty() || path[0] != L'/') return path;
    // A Unix path: Wine's Z: drive is the Unix root.
    std::wstring p = L"Z:" + path;
    for (auto& c : p)
        if (c == L'/') c = L'\\';
    return p;
}

void send(INPUT& in) { SendInput(1, &in, sizeof in); }

}  // namespace

// The first call only measures and the second fills a string of that size. The length is passed
// explicitly, so no terminator is counted or written. Empty input returns early because the
// conversion treats a length of 0 as an error.
std::string narrow(const std::wstring& s) {
    if (s.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s.data(), int(s.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring widen(const std::string& s) {
    if (s.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
    std::wstring out(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), out.data(), n);
    return out;
}

// The first matching argument wins: with the prefix "--locales=", the argument "--locales=/a"
// gives "/a". A missing argument and one with nothing after the prefix both give an empty string.
std::wstring argument(const std::wstring& prefix) {
    // The C runtime's own copy of the command line; gtest_main leaves unknown flags in place.
    char** argv = __argv;
    const int argc = __argc;
    for (int i = 1; i < argc; ++i) {
        std::wstring a = widen(argv[i]);
        // Searching backwards from position 0 can match only at the start, so this is a
        // starts-with test.
        if (a.rfind(prefix, 0) == 0) return a.substr(prefix.size());
    }
    return {};
}

std::wstring morvane_path() { return to_windows_path(argument(L"--morvane=")); }

// Returned as given, unlike the program's path: a Unix path keeps its slashes and gets no drive.
std::wstring locales_path() { return argument(L"--locales="); }

// The condition is tested before the clock, so it runs at least once even with a zero timeout, and
// once more after the last sleep. The time is checked only between calls, so a slow condition can
// overrun the timeout.
bool wait_until(const std::function<bool()>& done, Millis timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(50ms);
    }
}

// ---- Registry
// ------------------------------------------------------------------------------------

void clear_settings() {
    // The results are ignored, since a key that does not exist is already the wanted state.
    RegDeleteTreeW(HKEY_CURRENT_USER, kCompanyKey);
    RegDeleteKeyW(HKEY_CURRENT_USER, kCompanyKey);
}

// Opens the key if it exists, otherwise creates it together with missing parents. The caller owns
// the handle and must close it.
static HKEY create_settings_key() {
    HKEY k = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                        nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create the settings key");
    return k;
}

// Overwrites or adds the named values and leaves others in the key alone; call clear_settings
// first to start from nothing.
void write_settings(const Settings& values) {
    HKEY k = create_settings_key();
    // The size is in bytes and includes the terminator: "177" is stored as 4 characters, 8 bytes.
    for (const auto& [name, text] : values)
        RegSetValueExW(k, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       DWORD((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(k);
}

// Stores a real REG_DWORD, where write_settings always stores text.
void write_dword_setting(const std::wstring& name, DWORD value) {
    HKEY k = create_settings_key();
    RegSetValueExW(k, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                   sizeof value);
    RegCloseKey(k);
}

// A missing key gives an empty map, not an error, so the result does not tell an absent key from
// one without values.
std::map<std::wstring, RegValue> read_settings() {
    std::map<std::wstring, RegValue> out;
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &k) != ERROR_SUCCESS)
        return out;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        // Both lengths are in-out: the call replaces the buffer sizes with the sizes it used. They
        // must be set again for each value, or a short name would shrink the room for the next.
        DWORD name_len = 256, type = 0, size = 0;
        std::vector<BYTE> data(65536);
        size = DWORD(data.size());
        if (RegEnumValueW(k, i, name, &name_len, nullptr, &type, data.data(), &size) !=
            ERROR_SUCCESS)
            break;
        RegValue v;
        v.type = type;
        if (type == REG_SZ || type == REG_EXPAND_SZ) {
            // Registry text may or may not carry its terminator, so the string is built from the
            // byte count and then cut at the first null. 8 bytes holding "177" and a null give 4
            // characters, cut to 3; without a null, find returns npos and the whole text stays.
            // Other types are recorded by type alone.
            std::wstring t(reinterpret_cast<const wchar_t*>(data.data()), size / sizeof(wchar_t));
            v.text = t.substr(0, t.find(L'\0'));
        }
        out[std::wstring(name, name_len)] = v;
    }
    RegCloseKey(k);
    return out;
}

// Windows refuses a lasting subkey under a volatile key, which makes the program's own key
// impossible to create. The result tells whether the system enforces that rule, so a caller can
// tell if the condition really holds.
bool make_company_key_volatile() {
    // An existing key would simply be opened and the volatile option ignored, so the old one has
    // to go first.
    clear_settings();
    HKEY k = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kCompanyKey, 0, nullptr, REG_OPTION_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &k, nullptr) != ERROR_SUCCESS)
        return false;
    RegCloseKey(k);
    HKEY child = nullptr;
    LONG rc = RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Velquist\\Probe", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &child, nullptr);
    // The probe was created, so the rule is not enforced here; it is removed again and the company
    // key stays.
    if (rc == ERROR_SUCCESS) {
        RegCloseKey(child);
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Velquist\\Probe");
        return false;
    }
    return true;
}

void make_settings_key_read_only() {
    clear_settings();
    HKEY k = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                        nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create the settings key");
    PSECURITY_DESCRIPTOR sd = nullptr;
    // The P blocks inherited entries, which could grant more. The single entry gives everyone (WD)
    // key read (KR) and delete (SD): values cannot be written, yet clear_settings can still remove
    // the key.
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;KRSD;;;WD)", SDDL_REVISION_1,
                                                              &sd, nullptr))
        throw std::runtime_error("cannot make a security descriptor");
    const LONG rc = RegSetKeySecurity(k, DACL_SECURITY_INFORMATION, sd);
    // The conversion allocated the descriptor with LocalAlloc, so it is freed here, before the
    // result is checked and may throw.
    LocalFree(sd);
    RegCloseKey(k);
    if (rc != ERROR_SUCCESS) throw std::runtime_error("cannot make the settings key read-only");
}

// ---- Windows
// -------------------------------------------------------------------------------------

std::wstring class_name(HWND w) {
    // A window that has gone gives a length of 0 and so an empty name, which simply fails the
    // comparisons made by the callers.
    wchar_t buf[256] = {};
    int n = GetClassNameW(w, buf, 256);
    return std::wstring(buf, size_t(n > 0 ? n : 0));
}

// For a window of another process this reads the stored caption without asking the window, so a
// busy program does not hold it up. The contents of an edit field need control_text.
std::wstring window_text(HWND w) {
    wchar_t buf[1024] = {};
    int n = GetWindowTextW(w, buf, 1024);
    return std::wstring(buf, size_t(n > 0 ? n : 0));
}

// Screen coordinates, with right and bottom one past the last pixel, so right - left is the width.
// If the call fails, the rectangle stays all zero.
RECT window_rect(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
}

// Relative to the client area itself: left and top are 0, so right and bottom are its width and
// height.
RECT client_rect(HWND w) {
    RECT r{};
    GetClientRect(w, &r);
    return r;
}

DWORD window_pid(HWND w) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    return pid;
}

// A pid of 0 accepts windows of every process. The callback reaches the filter and the result list
// through the pointer passed as LPARAM, and it returns TRUE even for rejected windows because
// FALSE would stop the enumeration.
std::vector<HWND> top_level_windows(DWORD pid, bool visible_only) {
    struct Ctx {
        DWORD pid;
        bool visible_only;
        std::vector<HWND> out;
    } ctx{pid, visible_only, {}};
    struct Enum {
        static BOOL CALLBACK each(HWND w, LPARAM p) {
            auto* c = reinterpret_cast<Ctx*>(p);
            if (c->visible_only && !IsWindowVisible(w)) return TRUE;
            if (c->pid && window_pid(w) != c->pid) return TRUE;
            c->out.push_back(w);
            return TRUE;
        }
    };
    EnumWindows(Enum::each, reinterpret_cast<LPARAM>(&ctx));
    return ctx.out;
}

// Returns the first match in enumeration order. With a pid of 0 it searches all processes, which
// is how a program whose process is not yet known is found.
HWND find_window(const std::wstring& cls, DWORD pid) {
    for (HWND w : top_level_windows(pid))
        if (class_name(w) == cls) return w;
    return nullptr;
}

// Every entry starts with a newline, so the text can be appended straight to a failure message,
// and no windows give an empty string. Dialogs also report their message text.
std::string describe_windows(DWORD pid) {
    std::string out;
    for (HWND w : top_level_windows(pid)) {
        RECT r = window_rect(w);
        out += "\n  window \"" + narrow(class_name(w)) + "\" \"" + narrow(window_text(w)) +
               "\" at (" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
               std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
        if (class_name(w) == L"#32770")
            out += " saying \"" + narrow(read_message_box(w).text) + "\"";
    }
    return out;
}

// #32768 is the system's window class for popup menus.
HWND find_menu(DWORD pid) { return find_window(L"#32768", pid); }

std::vector<HWND> tray_icons() {
    // Wine 8 without a tray manager: children of its hidden stand-alone tray window. Wine 10:
    // children of class __wine_tray_icon of explorer's Shell_TrayWnd, a visible window that
    // exists while there is an icon.
    std::vector<HWND> out;
    // Both filters are off: the tray windows belong to another process than the program, and one
    // of them is hidden.
    for (HWND tray : top_level_windows(0, false)) {
        const std::wstring cls = class_name(tray);
        if (cls != L"__winex11_standalone_tray" && cls != L"Shell_TrayWnd") continue;
        // Shell_TrayWnd can hold children that are not icons, so there the child's class is
        // checked as well; in the stand-alone window each visible child counts.
        const bool wine10 = cls == L"Shell_TrayWnd";
        for (HWND c = GetWindow(tray, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (IsWindowVisible(c) && (!wine10 || class_name(c) == L"__wine_tray_icon"))
                out.push_back(c);
    }
    return out;
}

// Asks the popup window for its menu handle. Menu handles, unlike memory pointers, can be used
// from another process, so the items are then read directly. Separators come back as "-".
std::vector<std::wstring> menu_captions(HWND menu_window) {
    std::vector<std::wstring> out;
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(menu_window, 0x01E1 /* MN_GETHMENU */, 0, 0, SMTO_ABORTIFHUNG, 5000,
                             &result))
        return out;
    HMENU menu = reinterpret_cast<HMENU>(result);
    // Without a menu the count is -1 and the loop does not run.
    int n = menu ? GetMenuItemCount(menu) : -1;
    for (int i = 0; i < n; ++i) {
        MENUITEMINFOW mi{};
        mi.cbSize = sizeof mi;
        mi.fMask = MIIM_FTYPE | MIIM_STRING;
        wchar_t buf[256] = {};
        mi.dwTypeData = buf;
        mi.cch = 256;
        // One unreadable item discards the whole list, so a caller does not mistake a partial menu
        // for a complete one. The record is rebuilt for each item because the call overwrites cch
        // with the length it copied.
        if (!GetMenuItemInfoW(menu, UINT(i), TRUE, &mi)) return {};
        out.push_back(mi.fType & MFT_SEPARATOR ? L"-" : std::wstring(buf));
    }
    return out;
}

MessageBoxInfo read_message_box(HWND box) {
    MessageBoxInfo info;
    info.hwnd = box;
    info.title = window_text(box);
    info.owner = GetWindow(box, GW_OWNER);
    wchar_t buf[2048] = {};
    // 0xFFFF is the id of the static control that holds a message box's text.
    GetDlgItemTextW(box, 0xFFFF, buf, 2048);
    info.text = buf;
    // Class names are compared without regard to case. Hidden buttons are left out, so the list
    // holds the captions a user can see, in child order.
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (_wcsicmp(class_name(c).c_str(), L"Button") == 0 && IsWindowVisible(c))
            info.buttons.push_back(window_text(c));
    return info;
}

// The title must match exactly as well, since #32770 is the class of system dialogs in general.
HWND find_message_box(DWORD pid, const std::wstring& title) {
    for (HWND w : top_level_windows(pid))
        if (class_name(w) == L"#32770" && window_text(w) == title) return w;
    return nullptr;
}

// Posts the command an OK button sends when clicked, so neither the pointer nor the focus matters.
// It returns before the box has closed; callers wait for that themselves.
void press_ok(HWND box) {
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
}

// ---- Windows with controls
// -----------------------------------------------------------------------

HWND control_at(HWND form, int x, int y) {
    HWND parent = form;
    POINT p{x, y};
    // Goes down one level each round until no child lies under the point. MapWindowPoints moves
    // the point into the child's coordinates: (50,40) in a form, over a panel whose client area
    // starts at (30,10), becomes (20,30). Without that step the next lookup would use the wrong
    // origin. A point on bare form returns the form.
    for (;;) {
        HWND child = ChildWindowFromPointEx(parent, p, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (!child || child == parent) return parent;
        MapWindowPoints(parent, child, &p, 1);
        parent = child;
    }
}

// In screen coordinates, as click expects them: edges at 100 and 277 give 188.
POINT centre_of(HWND w) {
    RECT r = window_rect(w);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// An item that cannot be read becomes an empty string and is not dropped, so positions in the
// result still match the list's indexes.
std::vector<std::wstring> list_items(HWND list) {
    std::vector<std::wstring> out;
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, WPARAM(i), 0);
        // LB_GETTEXTLEN leaves out the terminator but LB_GETTEXT writes it, hence one character
        // more; the resize below removes it again.
        std::wstring text(size_t(length > 0 ? length : 0) + 1, L'\0');
        const LRESULT got =
            SendMessageW(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(size_t(got > 0 ? got : 0));
        out.push_back(text);
    }
    return out;
}

// With nothing selected the list answers LB_ERR, so the result is -1.
int list_selection(HWND list) { return int(SendMessageW(list, LB_GETCURSEL, 0, 0)); }

// The third, indeterminate state of a check box counts as not checked.
bool checked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Asks the control itself, with a time limit so that a hung program cannot hang the test. The
// buffer includes the terminator, so longer text is cut to 1023 characters. No answer gives an
// empty string, the same as an empty field.
std::wstring control_text(HWND control) {
    wchar_t buf[1024] = {};
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(control, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buf),
                             SMTO_ABORTIFHUNG, 5000, &copied))
        return {};
    return std::wstring(buf, size_t(copied));
}

// GetFocus would see only the calling thread's own queue, so the thread that owns the window is
// asked. The answer may be another window of that thread, or null.
HWND focus_of(HWND w) {
    GUITHREADINFO info{sizeof info};
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(w, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

// The code is one of the TVGN_ relations, such as first child or next sibling. Item handles are
// plain values and need no memory shared between the processes. Null means either no such item or
// no answer in time.
HTREEITEM tree_item(HWND tree, UINT code, HTREEITEM item) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item),
                             SMTO_ABORTIFHUNG, 5000, &answer))
        return nullptr;
    return reinterpret_cast<HTREEITEM>(answer);
}

// Returns 0 also when the tree does not answer in time.
UINT tree_item_state(HWND tree, HTREEITEM item, UINT mask) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask,
                             SMTO_ABORTIFHUNG, 5000, &answer))
        return 0;
    return UINT(answer);
}

// TVM_GETITEMW takes a pointer, and Windows does not carry the pointed-to data between processes
// for this message. So the record and its text buffer are placed in the tree's own process, the
// message is sent, and the text is read back. Both processes must share the same layout of
// TVITEMW, pointer size included. Any failure gives an empty string.
std::wstring tree_item_text(HWND tree, HTREEITEM item) {
    if (!item) return {};
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                                 window_pid(tree));
    if (!process) return {};
    constexpr int kChars = 300;
    // The item record, then the caption's buffer, in the other process.
    const SIZE_T size = sizeof(TVITEMW) + kChars * sizeof(wchar_t);
    auto* remote = static_cast<char*>(
        VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    std::wstring text;
    if (remote) {
        TVITEMW tv{};
        tv.mask = TVIF_HANDLE | TVIF_TEXT;
        tv.hItem = item;
        // An address in the other process, right behind the record; it must not be dereferenced
        // here.
        tv.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(TVITEMW));
        tv.cchTextMax = kChars;
        DWORD_PTR ok = 0;
        wchar_t buffer[kChars] = {};
        // Each step runs only if the one before it worked. The send's own result says that the
        // tree answered, and ok holds the answer, which is zero if the tree refused the item.
        if (WriteProcessMemory(process, remote, &tv, sizeof tv, nullptr) &&
            SendMessageTimeoutW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote),
                                SMTO_ABORTIFHUNG, 5000, &ok) &&
            ok &&
            ReadProcessMemory(process, remote + sizeof(TVITEMW), buffer, sizeof buffer, nullptr)) {
            buffer[kChars - 1] = L'\0';
            text = buffer;
        }
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return text;
}

// The window must be a top-level one, because only such a window can be the foreground window that
// is waited for.
bool click_to_activate(HWND w) {
    const POINT p = centre_of(w);
    click(p.x, p.y);
    return wait_until([&] { return GetForegroundWindow() == w; }, 5s);
}

// Asks the window what lies at each point, from the right edge leftwards and row by row downwards,
// within 40 rows and 79 columns. This works without knowing the theme's sizes. If (292,106) is the
// first hit, the result is (290,108). (-1,-1) means no close box was found.
POINT close_box(HWND w) {
    RECT r = window_rect(w);
    for (int y = r.top; y < r.top + 40 && y < r.bottom; ++y)
        for (int x = r.right - 1; x > r.right - 80 && x > r.left; --x) {
            DWORD_PTR hit = 0;
            if (SendMessageTimeoutW(w, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 5000,
                                    &hit) &&
                hit == HTCLOSE)
                return {x - 2, y + 2};  // inside the box, off its edge
        }
    return {-1, -1};
}

// With Decorated set to N, Wine draws title bars and borders itself instead of leaving them to the
// X window manager, so the frame can be captured and hit-tested as part of the window.
void let_wine_draw_frames() {
    HKEY k = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\X11 Driver", 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &k, nullptr) != ERROR_SUCCESS)
        return;
    const wchar_t no[] = L"N";
    RegSetValueExW(k, L"Decorated", 0, REG_SZ, reinterpret_cast<const BYTE*>(no), sizeof no);
    RegCloseKey(k);
}

// ---- Accessibility
// -------------------------------------------------------------------------------

AccessibleInfo accessible(HWND w) {
    AccessibleInfo info;
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IAccessible* object = nullptr;
    // __uuidof, not IID_IAccessible: the 64-bit import library's symbol does not hold the IID.
    if (SUCCEEDED(AccessibleObjectFromWindow(w, static_cast<DWORD>(OBJID_CLIENT),
                                             __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&object))) &&
        object) {
        info.found = true;
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        // The three text getters share one signature, so a member pointer selects which to call.
        // S_FALSE means the object has no such text, hence the comparison with S_OK and not
        // SUCCEEDED. The returned string belongs to the caller, and SysFreeString accepts null.
        const auto text = [&](HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
            BSTR b = nullptr;
            std::wstring out;
            if ((object->*get)(self, &b) == S_OK && b) out.assign(b, SysStringLen(b));
            SysFreeString(b);
            return out;
        };
        info.name = text(&IAccessible::get_accName);
        info.value = text(&IAccessible::get_accValue);
        info.description = text(&IAccessible::get_accDescription);
        VARIANT v{};
        // A role may also come as a string, so the type is checked before lVal is read;
        // VariantClear then frees whatever was returned.
        if (object->get_accRole(self, &v) == S_OK && v.vt == VT_I4) info.role = v.lVal;
        VariantClear(&v);
        if (object->get_accState(self, &v) == S_OK && v.vt == VT_I4) info.state = v.lVal;
        VariantClear(&v);
        object->Release();
    }
    // S_FALSE, the answer for a thread already initialised, also counts as success and needs its
    // own CoUninitialize; a failed call must not get one. The object is released before this.
    if (SUCCEEDED(com)) CoUninitialize();
    return info;
}

namespace {
// IsWindowVisible takes the parents into account, so controls on a hidden page are left out
// although they carry the visible style themselves.
BOOL CALLBACK add_tab_stop(HWND child, LPARAM stops) {
    if ((GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) && IsWindowVisible(child) &&
        IsWindowEnabled(child))
        reinterpret_cast<std::vector<HWND>*>(stops)->push_back(child);
    return TRUE;
}
}  // namespace

// Covers nested children too, in the order in which EnumChildWindows reports them.
std::vector<HWND> tab_stops(HWND form) {
    std::vector<HWND> stops;
    EnumChildWindows(form, add_tab_stop, reinterpret_cast<LPARAM>(&stops));
    return stops;
}

// ---- Screen
// --------------------------------------------------------------------------------------

std::string rgb_text(Rgb c) {
    char buf[16];
    // Six digits, red first. The value at() gives for a point outside the picture prints as
    // FFFFFFFF, so it differs from white, FFFFFF.
    std::snprintf(buf, sizeof buf, "%06X", unsigned(c));
    return buf;
}

// Copies the rectangle once, so all later reads see the same moment. The pixel buffer's size is
// computed from w_ and h_, so these must be declared before px_ in the class.
Shot::Shot(RECT r) : w_(r.right - r.left), h_(r.bottom - r.top), px_(size_t(w_) * h_) {
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w_;
    // A negative height makes the rows run from top to bottom, and 32-bit pixels need no row
    // padding, so the bits can be copied straight through.
    bi.bmiHeader.biHeight = -h_;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    // CAPTUREBLT includes layered windows, which a plain copy may leave out.
    BitBlt(mem, 0, 0, w_, h_, screen, r.left, r.top, SRCCOPY | CAPTUREBLT);
    // GDI may batch its drawing, so it must be flushed before the bitmap's memory is read
    // directly.
    GdiFlush();
    const auto* p = static_cast<const uint32_t*>(bits);
    for (size_t i = 0; i < px_.size(); ++i)
        px_[i] = p[i] & 0xFFFFFF;  // BGRA in memory = 0x00RRGGBB
    // A bitmap must not be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

// Coordinates count from the rectangle's top-left corner, not the screen's. Outside it the result
// is 0xFFFFFFFF, which no pixel can equal because the top byte was masked off.
Rgb Shot::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0xFFFFFFFF;
    return px_[size_t(y) * w_ + x];
}

Rgb button_face() {
    // COLORREF keeps red in the lowest byte, the reverse of Rgb: 0x00D0E0F0 becomes 0xF0E0D0.
    COLORREF c = GetSysColor(COLOR_BTNFACE);
    return (Rgb(GetRValue(c)) << 16) | (Rgb(GetGValue(c)) << 8) | GetBValue(c);
}

// ---- Input
// ---------------------------------------------------------------------------------------

void pointer_to(int x, int y) {
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    INPUT in{};
    in.type = INPUT_MOUSE;
    // Normalised coordinates that map back onto exactly this pixel.
    in.mi.dx = LONG((int64_t(x) * 65536 + sw - 1) / sw);
    in.mi.dy = LONG((int64_t(y) * 65536 + sh - 1) / sh);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    send(in);
    // Input arrives asynchronously, so the pointer is awaited before a caller presses a button. If
    // it has not arrived after 2 seconds, it is set directly.
    if (!wait_until(
            [&] {
                POINT p = pointer();
                return p.x == x && p.y == y;
            },
            2s))
        SetCursorPos(x, y);
}

POINT pointer() {
    POINT p{};
    GetCursorPos(&p);
    return p;
}

void button(Button b, bool down) {
    // A press soon after the previous one of the same button would be taken as a double click.
    static std::chrono::steady_clock::time_point last_press[2];
    // Kept for each button across calls, since a left press and a right press do not make a double
    // click.
    auto& last = last_press[b == Button::left ? 0 : 1];
    if (down) {
        // With a double-click time of 500 ms, a press waits until 600 ms after the previous one.
        // The time is taken again after the sleep, so the next wait counts from the real press.
        // Releases are not delayed.
        auto single = last + Millis(GetDoubleClickTime() + 100);
        auto now = std::chrono::steady_clock::now();
        if (now < single) std::this_thread::sleep_for(single - now);
        last = std::chrono::steady_clock::now();
    }
    INPUT in{};
    in.type = INPUT_MOUSE;
    if (b == Button::left)
        in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    else
        in.mi.dwFlags = down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
    send(in);
}

void click(int x, int y, Button b) {
    pointer_to(x, y);
    button(b, true);
    std::this_thread::sleep_for(30ms);
    button(b, false);
}

// Moves in small steps with the button held, so the target sees a series of moves and not one
// jump. With steps of 0 the button is pressed and released at the start.
void drag(POINT from, POINT to, int steps, Button b) {
    pointer_to(from.x, from.y);
    button(b, true);
    for (int i = 1; i <= steps; ++i) {
        std::this_thread::sleep_for(40ms);
        // Multiplying before dividing makes the last step land exactly on the target: from 10 to
        // 17 in 4 steps gives 11, 13, 15, 17.
        pointer_to(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    }
    std::this_thread::sleep_for(40ms);
    button(b, false);
}

void double_click(int x, int y) {
    pointer_to(x, y);
    // Past the single-click wait of button(), then two presses in quick succession.
    button(Button::left, true);
    button(Button::left, false);
    // button() would wait out the double-click time here, so the second press and release go
    // straight to SendInput, in one call that other input cannot split.
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof in[0]);
}

void type_text(const std::wstring& text) {
    for (wchar_t c : text) {
        // The low byte is the key and bit 0 of the high byte is Shift: on a US layout "A" gives
        // 0x0141, Shift with key 0x41. Only Shift is handled, so the text must need no other
        // modifier on the current layout.
        const SHORT scan = VkKeyScanW(c);
        const bool shift = (scan >> 8) & 1;
        if (shift) key(VK_SHIFT, true);
        tap(WORD(scan & 0xFF));
        if (shift) key(VK_SHIFT, false);
    }
}

void replace_text(HWND edit, const std::wstring& text) {
    // The keys go where the focus is: to the field only once it has it. A window activated late
    // by the X server may take the focus back from a click that came first, or in the middle of
    // the keys: then it is clicked and typed again, until the field holds the text.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const POINT p = centre_of(edit);
        click(p.x, p.y);
        // The result is not used: the focus check on the next line decides whether to type or
        // start again.
        wait_until([&] { return GetForegroundWindow() == GetAncestor(edit, GA_ROOT); }, 5s);
        if (!wait_until([&] { return focus_of(edit) == edit; }, 2s)) continue;
        // Home, then Shift+End, selects the line's whole content, so this suits fields of a single
        // line.
        tap(VK_HOME);
        key(VK_SHIFT, true);
        tap(VK_END);
        key(VK_SHIFT, false);
        tap(VK_DELETE);
        type_text(text);
        // The focus is checked along with the text, since losing it means a late activation came
        // in between. After three failed attempts the function returns as well, and a caller
        // learns of it only by reading the field.
        if (wait_until([&] { return control_text(edit) == text && focus_of(edit) == edit; }, 5s))
            return;
    }
}

// A key stays down for the whole desktop until it is released, so each press needs its matching
// release.
void key(WORD vk, bool down) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = WORD(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    send(in);
}

void tap(WORD vk) {
    key(vk, true);
    std::this_thread::sleep_for(20ms);
    key(vk, false);
}

// The modifier goes down first and up last, so it is held for the whole tap.
void chord(WORD modifier_vk, WORD vk) {
    key(modifier_vk, true);
    std::this_thread::sleep_for(20ms);
    tap(vk);
    std::this_thread::sleep_for(20ms);
    key(modifier_vk, false);
}

// ---- Memory load
// ---------------------------------------------------------------------------------

int load_percent() {
    MEMORYSTATUSEX m{};
    m.dwLength = sizeof m;
    GlobalMemoryStatusEx(&m);
    int64_t avail_kb = int64_t(m.ullAvailPhys / 1024), total_kb = int64_t(m.ullTotalPhys / 1024);
    // Integer division rounds the free share down, and 1 is added on top: 3,000,000 free of
    // 8,000,000 gives 37, so the load is 64. The result runs from 1 with all memory free to 101
    // with less than 1% free.
    return int(100 - avail_kb * 100 / total_kb + 1);
}

uint64_t total_memory() {
    MEMORYSTATUSEX m{};
    m.dwLength = sizeof m;
    GlobalMemoryStatusEx(&m);
    return m.ullTotalPhys;
}

std::wstring kilobytes(double kb) {
    // Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    const double rounded = kb < 0 ? -std::floor(-kb + 0.5) : std::floor(kb + 0.5);
    wchar_t separator[8] = L",";
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, separator, 8);
    // Zero leaves no digits at all, so the result is " Kb". A value such as -0.4 also rounds to
    // zero and gets no minus sign.
    std::wstring digits = rounded == 0 ? L"" : std::to_wstring(int64_t(std::fabs(rounded)));
    std::wstring out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three: in 1234567 before the
        // 2 and before the 5, giving "1,234,567 Kb" with a comma as the locale's separator.
        if (i && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return (rounded < 0 ? L"-" : L"") + out + L" Kb";
}

int expected_bar_width(int bar_width, int load) {
    // A bar of 50 at load 25 gives 12.5 and so 12, while load 27 gives 13.5 and so 14. The limit
    // below matters for a load of 101, where a bar of 100 would become 101 wide.
    double w = std::nearbyint(bar_width * 0.01 * load);  // default rounding: half to even
    return w > bar_width ? bar_width : int(w);
}

// Takes whole blocks of 16 MB, so 100 asks for 6 blocks, 96 MB, and less than 16 for none. It
// stops quietly at the first block it cannot get.
MemoryHog::MemoryHog(int mb) {
    for (int i = 0; i < mb / 16; ++i) {
        void* p = VirtualAlloc(nullptr, 16 << 20, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (!p) break;
        // Committed pages take up physical memory only once they are touched, so without this the
        // load would hardly change.
        memset(p, 0x5A, 16 << 20);
        blocks_.push_back(p);
    }
}

MemoryHog::~MemoryHog() {
    // MEM_RELEASE requires a size of 0 and frees the whole block.
    for (void* p : blocks_) VirtualFree(p, 0, MEM_RELEASE);
}

// ---- Bitmaps
// -------------------------------------------------------------------------------------

void write_file(const std::wstring& path, const std::string& bytes) {
    // Replaces an existing file and lets nobody else open it until it is closed.
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot write " + narrow(path));
    DWORD written = 0;
    WriteFile(f, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(f);
}

void write_bmp(const std::wstring& path, const Image& img) {
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, so the stride is 16.
    const uint32_t stride = uint32_t((img.w * 3 + 3) & ~3);
    const uint32_t image_size = stride * uint32_t(img.h);
    std::string b;
    // The helpers write the low byte first, as the format requires, whatever the machine's own
    // order.
    auto u16 = [&](uint32_t v) {
        b.push_back(char(v & 0xFF));
        b.push_back(char((v >> 8) & 0xFF));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    b += "BM";
    u32(14 + 40 + image_size);
    u32(0);
    // The offset of the pixels: the 14-byte file header plus the 40-byte info header, with no
    // palette between.
    u32(14 + 40);
    u32(40);  // BITMAPINFOHEADER
    u32(uint32_t(img.w));
    u32(uint32_t(img.h));  // positive: bottom-up rows
    u16(1);
    u16(24);
    u32(0);  // BI_RGB
    u32(image_size);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    // The positive height in the header means the bottom row comes first, so the image is written
    // from its last row up. Each pixel is stored as blue, green, red.
    for (int y = img.h - 1; y >= 0; --y) {
        size_t row_start = b.size();
        for (int x = 0; x < img.w; ++x) {
            Rgb c = img.at(x, y);
            b.push_back(char(c & 0xFF));
            b.push_back(char((c >> 8) & 0xFF));
            b.push_back(char((c >> 16) & 0xFF));
        }
        while (b.size() - row_start < stride) b.push_back('\0');
    }
    write_file(path, b);
}

// The path must end in a backslash, because names are appended to it directly. A folder that does
// not exist is passed over without an error.
static void remove_tree(const std::wstring& dir) {
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((dir + L"*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring n = fd.cFileName;
            // Without this skip the recursion would go back into the same folder or its parent.
            if (n == L"." || n == L"..") continue;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                remove_tree(dir + n + L"\\");
            else
                DeleteFileW((dir + n).c_str());
        } while (FindNextFileW(h, &fd));
        // The search is closed before the folder is removed, as an open search handle keeps it in
        // use; the folder must also be empty by then.
        FindClose(h);
    }
    RemoveDirectoryW(dir.c_str());
}

// Empties any earlier folder of that name, so a name must not be reused while its files are still
// needed. The returned path ends in a backslash, ready for a file name.
std::wstring fresh_folder(const std::wstring& name) {
    std::wstring dir = L"C:\\morvane-e2e\\";
    CreateDirectoryW(dir.c_str(), nullptr);
    dir += name + L"\\";
    remove_tree(dir);
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
}

// ---- Program
// -------------------------------------------------------------------------------------

Program::Program() : Program(morvane_path()) {}

Program::Program(const std::wstring& exe) {
    if (exe.empty()) throw std::runtime_error("no --morvane=PATH given");
    // Quoted so that a path with spaces stays one argument. CreateProcessW may write into the
    // command line, so it needs a modifiable string.
    std::wstring cmd = L"\"" + exe + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    if (!CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi_))
        throw std::runtime_error("cannot start " + narrow(exe) + ", error " +
                                 std::to_string(GetLastError()));
    pid_ = pi_.dwProcessId;
}

// Starts the program under Wine through the Unix env tool, which first drops the inherited locale
// variables and then sets the given ones, each written as NAME=value. The program thus sees only
// the locale chosen by the caller.
Program::Program(const std::vector<std::wstring>& environment) {
    const std::wstring exe = morvane_path();
    if (exe.empty()) throw std::runtime_error("no --morvane=PATH given");
    wchar_t loader[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"WINELOADER", loader, MAX_PATH)) wcscpy(loader, L"/usr/bin/wine");
    std::wstring cmd = L"/usr/bin/env -u LC_ALL -u LC_MESSAGES -u LANGUAGE -u LANG";
    for (const std::wstring& variable : environment) cmd += L" \"" + variable + L"\"";
    cmd += L" " + std::wstring(loader) + L" \"" + exe + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION unix{};
    if (!CreateProcessW(L"Z:\\usr\\bin\\env", cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &si, &unix))
        throw std::runtime_error("cannot start " + narrow(cmd) + ", error " +
                                 std::to_string(GetLastError()));
    // A Unix process has no handle of Wine's: the program's process is the strip's.
    if (unix.hProcess) CloseHandle(unix.hProcess);
    if (unix.hThread) CloseHandle(unix.hThread);
    HWND strip = nullptr;
    // The pid is still unknown, so any process's strip matches; no other instance may be showing
    // one at this moment.
    wait_until([&] { return (strip = find_window(L"TMorvane", 0)) != nullptr; });
    if (!strip) throw std::runtime_error("no strip from " + narrow(cmd));
    pid_ = window_pid(strip);
    // Filled in by hand so that the other methods work as after a direct start. The handle's
    // rights cover waiting for the process and terminating it.
    pi_.dwProcessId = pid_;
    pi_.hProcess =
        OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, pid_);
    if (!pi_.hProcess) throw std::runtime_error("cannot open the program's process");
}

// A detached program keeps running; only the handles to it are closed.
Program::~Program() {
    if (!detached_) end();
    if (pi_.hProcess) CloseHandle(pi_.hProcess);
    if (pi_.hThread) CloseHandle(pi_.hThread);
}

void Program::detach() { detached_ = true; }

// A process handle becomes signalled when the process ends, so a wait of 0 that times out means it
// is still alive.
bool Program::running() const { return WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }

HWND Program::strip() const { return find_window(L"TMorvane", pid_); }

// Gives up early if the program ends, so null may come well before the timeout. The idle wait has
// the full timeout again, so the whole call can take up to about twice as long.
HWND Program::wait_strip(Millis timeout) const {
    HWND w = nullptr;
    wait_until([&] { return (w = strip()) != nullptr || !running(); }, timeout);
    // The strip shows first and the tray icon follows: the start is over once the program waits
    // for input with nothing left to do.
    if (w) WaitForInputIdle(pi_.hProcess, static_cast<DWORD>(timeout.count()));
    return w;
}

HWND Program::wait_message_box(Millis timeout) const {
    HWND w = nullptr;
    wait_until([&] { return (w = find_message_box(pid_)) != nullptr || !running(); }, timeout);
    return w;
}

bool Program::wait_exit(Millis timeout) const {
    return WaitForSingleObject(pi_.hProcess, DWORD(timeout.count())) == WAIT_OBJECT_0;
}

// WM_NULL does nothing but must be handled by the window's thread, so an answer shows that the
// thread still processes messages. No strip or no answer within 10 seconds gives false.
bool Program::ping() const {
    HWND w = strip();
    DWORD_PTR r = 0;
    return w && SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &r) != 0;
}

// Posted, not sent, so the caller does not block while the program closes. Without a strip nothing
// happens.
void Program::request_close() const {
    if (HWND w = strip()) PostMessageW(w, WM_CLOSE, 0, 0);
}

bool Program::close() {
    request_close();
    return wait_exit();
}

void Program::end() {
    if (!running()) return;
    if (close()) return;
    // Leftovers of a failed test: an open menu or message box holds up the close, and a volatile
    // parent key refuses it.
    clear_settings();
    // Each round closes a menu and all message boxes before asking again, since a close request
    // may itself bring up another box.
    for (int round = 0; round < 3 && running(); ++round) {
        if (find_menu(pid_)) tap(VK_ESCAPE);
        while (HWND box = find_message_box(pid_)) {
            press_ok(box);
            // Waits for this box to go, or the next search would find it again and press it twice.
            wait_until([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 5s);
        }
        request_close();
        if (wait_exit(10s)) return;
    }
    if (!running()) return;
    TerminateProcess(pi_.hProcess, 1);
    // TerminateProcess returns before the process is gone, so its end is awaited to keep it from
    // overlapping with what runs next.
    wait_exit(10s);
}

}  // namespace e2e
