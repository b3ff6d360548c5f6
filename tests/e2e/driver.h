// Driver for the end-to-end tests: starts the real morvane.exe and looks at it from outside, the
// way a user does: its windows, their place and pixels on the screen, the mouse and the keyboard,
// its message boxes and menus, its tray icon, and the settings it leaves in the registry.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;
using Millis = std::chrono::milliseconds;

// Generous default wait: Wine on a loaded machine is slow to start things.
inline constexpr Millis kWait = 30s;

// The value of the command line's first argument that begins with `prefix` (such as
// L"--morvane="), without the prefix; empty when there is none.
std::wstring argument(const std::wstring& prefix);
// The program under test, from --morvane=PATH (a Unix path is mapped onto Wine's Z: drive).
std::wstring morvane_path();

// The folder of the locales the language tests start the program in, from --locales=PATH (a Unix
// path, which LOCPATH names); empty when none is given.
std::wstring locales_path();

// Polls `done` every 50 ms until it returns true or `timeout` has passed; returns its last answer.
bool wait_until(const std::function<bool()>& done, Millis timeout = kWait);

std::string narrow(const std::wstring& s);
std::wstring widen(const std::string& s);

// ---- Registry: HKCU\Software\Velquist\Morvane
// ----------------------------------------------------

inline constexpr const wchar_t* kSettingsKey = L"Software\\Velquist\\Morvane";
inline constexpr const wchar_t* kCompanyKey = L"Software\\Velquist";

struct RegValue {
    DWORD type = REG_NONE;
    std::wstring text;  // for REG_SZ / REG_EXPAND_SZ: the text up to its first NUL
    bool operator==(const RegValue&) const = default;
};
using Settings = std::vector<std::pair<std::wstring, std::wstring>>;

// The suite's screen and the strip at 96 DPI.
inline constexpr int kScreenW = 1024, kScreenH = 768;
inline constexpr int kStripW = 177, kStripH = 21;

// The values the program stores, by name, and what a first run stores: Left centres the strip
// ("screen width halved minus 88").
using Stored = std::map<std::wstring, std::wstring>;
inline const std::vector<std::wstring> kSettingNames = {
    L"Top",     L"Left",         L"Dir",    L"Scheme",         L"TimerDelay", L"Aot",
    L"NoMove",  L"BarPos",       L"FixPos", L"HideFullScreen", L"WarnAt",     L"TrayLoad",
    L"Opacity", L"ClickThrough", L"HotKey", L"Language"};
inline const Stored kDefaults = {{L"Top", L"0"},
                                 {L"Left", std::to_wstring(kScreenW / 2 - 88)},
                                 {L"Dir", L""},
                                 {L"Scheme", L"<none>"},
                                 {L"TimerDelay", L"1500"},
                                 {L"Aot", L"0"},
                                 {L"NoMove", L"0"},
                                 {L"BarPos", L"1"},
                                 {L"FixPos", L"0"},
                                 {L"HideFullScreen", L"1"},
                                 {L"WarnAt", L"0"},
                                 {L"TrayLoad", L"0"},
                                 {L"Opacity", L"100"},
                                 {L"ClickThrough", L"0"},
                                 {L"HotKey", L"0"},
                                 {L"Language", L""}};
// `base` with `changes` put in.
inline Stored with(Stored base, const Stored& changes) {
    for (const auto& [k, v] : changes) base[k] = v;
    return base;
}

// Removes HKCU\Software\Velquist with everything below it (the settings and any volatile parent).
void clear_settings();
// Writes each pair as a REG_SZ value of the settings key, creating the key.
void write_settings(const Settings& values);
void write_dword_setting(const std::wstring& name, DWORD value);
// All values of the settings key by name; empty when the key is missing.
std::map<std::wstring, RegValue> read_settings();
// Creates HKCU\Software\Velquist as a volatile key. Returns true when the registry then refuses to
// create a non-volatile key below it (so the program cannot create its settings key).
bool make_company_key_volatile();
// Creates the settings key with an access list that lets everyone read it (and delete it, so that
// clear_settings still can) but write nothing.
void make_settings_key_read_only();

// ---- Windows
// -------------------------------------------------------------------------------------

std::wstring class_name(HWND w);
std::wstring window_text(HWND w);
RECT window_rect(HWND w);
RECT client_rect(HWND w);
DWORD window_pid(HWND w);
// Visible top-level windows, optionally only those of one process (pid 0: all).
std::vector<HWND> top_level_windows(DWORD pid = 0, bool visible_only = true);
// The visible top-level window of class `cls` (and of process `pid` unless 0), or null.
HWND find_window(const std::wstring& cls, DWORD pid = 0);
// One line per visible top-level window of process `pid` (class, text, rectangle), for failure
// messages.
std::string describe_windows(DWORD pid);
// A visible pop-up menu window ("#32768"), of process `pid` unless 0.
HWND find_menu(DWORD pid = 0);
// The visible icons of the notification area, each a window of its own under Wine, whichever
// tray the Wine version keeps (the only place that knows their window classes).
std::vector<HWND> tray_icons();
// Captions of the items of the menu shown by a "#32768" window (empty if they cannot be read from
// another process); separators read as "-".
std::vector<std::wstring> menu_captions(HWND menu_window);

// A standard message box: its title, its text (static control 0xFFFF) and its buttons.
struct MessageBoxInfo {
    HWND hwnd = nullptr;
    std::wstring title, text;
    HWND owner = nullptr;
    std::vector<std::wstring> buttons;  // button captions, in z order
};
MessageBoxInfo read_message_box(HWND box);
// The visible dialog ("#32770") titled `title` of process `pid`, or null.
HWND find_message_box(DWORD pid, const std::wstring& title = L"Morvane");
// Presses the box's OK button.
void press_ok(HWND box);

// ---- Windows with controls
// -----------------------------------------------------------------------

// The deepest visible child of `form` under a point of its client area (the form itself if none).
HWND control_at(HWND form, int x, int y);
// The centre of a window on the screen.
POINT centre_of(HWND w);
// Items of a list box of another process, read with the wide messages (the ANSI ones come back
// unconverted across processes under Wine); the selected index (-1: none).
std::vector<std::wstring> list_items(HWND list);
int list_selection(HWND list);
bool checked(HWND button);
// The text of a control of another process (WM_GETTEXT): GetWindowText gives only the window's
// stored caption there, which an edit field does not keep.
std::wstring control_text(HWND control);
// The window that has the keyboard focus in the thread of `w` (null when none of its windows has).
HWND focus_of(HWND w);
// Tree views of another process: the item that a TVM_GETNEXTITEM code gives from `item` (null for
// none), an item's state bits, and its caption (read through memory lent by that process, since
// the system does not carry a tree view's item records across processes).
HTREEITEM tree_item(HWND tree, UINT code, HTREEITEM item = nullptr);
UINT tree_item_state(HWND tree, HTREEITEM item, UINT mask);
std::wstring tree_item_text(HWND tree, HTREEITEM item);
// Clicks the middle of `w` and waits up to 5 s for it to become the foreground window, as a click
// on a program's window makes it; false when it did not.
bool click_to_activate(HWND w);
// A point of `w` that the window itself reports as its close box (WM_NCHITTEST), or {-1, -1}.
POINT close_box(HWND w);
// Lets Wine draw the frames of captioned windows itself (HKCU\Software\Wine\X11 Driver,
// Decorated = N): with no window manager on the display nobody else draws them, and their close
// boxes could not be clicked. Takes effect for programs started afterwards.
void let_wine_draw_frames();

// ---- Accessibility (MSAA)
// -------------------------------------------------------------------------------------

// A window's client object (OBJID_CLIENT) as a screen reader reads it, through
// AccessibleObjectFromWindow: the answers for the object itself (CHILDID_SELF). `found` is false
// when the window gives no object.
struct AccessibleInfo {
    bool found = false;
    std::wstring name, value, description;
    long role = 0, state = 0;
};
AccessibleInfo accessible(HWND w);
// The visible, enabled children of `form` that Tab reaches (WS_TABSTOP), in z-order.
std::vector<HWND> tab_stops(HWND form);

// ---- Screen
// --------------------------------------------------------------------------------------

using Rgb = uint32_t;  // 0xRRGGBB
std::string rgb_text(Rgb c);

// Pixels of a screen rectangle, read back from the screen.
class Shot {
public:
    Shot() = default;
    explicit Shot(RECT screen_rect);
    Rgb at(int x, int y) const;  // coordinates relative to the rectangle's top-left corner
    int width() const { return w_; }
    int height() const { return h_; }

private:
    int w_ = 0, h_ = 0;
    std::vector<Rgb> px_;
};

// COLOR_BTNFACE as 0xRRGGBB.
Rgb button_face();

// ---- Input
// ---------------------------------------------------------------------------------------

enum class Button { left, right };
void pointer_to(int x, int y);  // moves the pointer (with a mouse-move event) to screen (x, y)
POINT pointer();
// Presses or releases a button. A press waits out the double-click time since the previous press
// of that button, so that every press counts as a single click.
void button(Button b, bool down);
void click(int x, int y, Button b = Button::left);
// Press at `from`, move in `steps` steps to `to`, release.
void drag(POINT from, POINT to, int steps = 5, Button b = Button::left);
// Two clicks within the double-click time: a double click.
void double_click(int x, int y);
void key(WORD vk, bool down);
// Types the text's characters into the focused window, as keys.
void type_text(const std::wstring& text);
// Clicks into an edit field and replaces its text by typing.
void replace_text(HWND edit, const std::wstring& text);
void tap(WORD vk);
void chord(WORD modifier_vk, WORD vk);  // e.g. chord(VK_CONTROL, 'Q')

// ---- Memory load as the program computes it -----------------------------------------------------

// Total physical memory in bytes, from GlobalMemoryStatusEx.
uint64_t total_memory();
// The details window's kilobyte format: rounded half away from zero, grouped by threes with the
// user's thousands separator, no digits for zero, then " Kb".
std::wstring kilobytes(double kb);

// LoadPercent = 100 - availKB * 100 / totalKB + 1, from GlobalMemoryStatusEx.
int load_percent();
// The bar width for a bar picture `bar_width` pixels wide: round-half-even(bar_width * 0.01 *
// load), capped at bar_width.
int expected_bar_width(int bar_width, int load);

// Raises the memory load by about `mb` megabytes while alive: memory taken and written in blocks
// of 16 MB, as many as the system gives.
class MemoryHog {
public:
    explicit MemoryHog(int mb);
    ~MemoryHog();
    MemoryHog(const MemoryHog&) = delete;
    MemoryHog& operator=(const MemoryHog&) = delete;
    int megabytes() const { return int(blocks_.size()) * 16; }

private:
    std::vector<void*> blocks_;
};

// ---- Bitmaps
// -------------------------------------------------------------------------------------

struct Image {
    int w = 0, h = 0;
    std::vector<Rgb> px;  // row by row, top row first
    Image(int w_, int h_, Rgb fill = 0) : w(w_), h(h_), px(size_t(w_) * h_, fill) {}
    Rgb& at(int x, int y) { return px[size_t(y) * w + x]; }
    Rgb at(int x, int y) const { return px[size_t(y) * w + x]; }
};
// Writes a 24-bit bottom-up Windows bitmap file.
void write_bmp(const std::wstring& path, const Image& img);
void write_file(const std::wstring& path, const std::string& bytes);
// A fresh, empty folder on Wine's C: drive (ends with a backslash).
std::wstring fresh_folder(const std::wstring& name);

// ---- The program under test ---------------------------------------------------------------------

class Program {
public:
    // Starts morvane.exe (no command line). Does not wait for anything.
    Program();
    // Starts the program file `exe` (a copy of the program elsewhere) in the same way.
    explicit Program(const std::wstring& exe);
    // Starts morvane.exe in a Unix environment of its own: no LANG, LANGUAGE or LC_* but
    // `environment` ("LANG=de_DE.UTF-8", "LOCPATH=..."). Wine starts a program in the locale of
    // the one that starts it: this one starts Wine again through the Unix program env, and waits
    // (up to kWait) for the program's strip, by which it finds the program's process.
    explicit Program(const std::vector<std::wstring>& environment);
    ~Program();  // end()s the program unless detached
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    DWORD pid() const { return pid_; }
    bool running() const;
    // The strip: the visible top-level window of class "TMorvane" of this process.
    HWND strip() const;
    // Waits until the strip is visible and the program idle (its start over); null after the
    // timeout.
    HWND wait_strip(Millis timeout = kWait) const;
    // Waits for a message box titled "Morvane" of this process; null after the timeout.
    HWND wait_message_box(Millis timeout = kWait) const;
    // Waits until the process has ended.
    bool wait_exit(Millis timeout = kWait) const;
    // Sends an empty message to the strip and waits for its answer: the strip's thread has handled
    // everything sent to it before.
    bool ping() const;
    // Posts WM_CLOSE to the strip.
    void request_close() const;
    // Requests a close and waits for the end. Returns true when the program has ended.
    bool close();
    // Ends the program whatever state a failed test left it in: close, then clear any open menu,
    // message box or volatile key and close again, then kill it as a last resort.
    void end();
    // Leaves the process running when this object goes away.
    void detach();

private:
    PROCESS_INFORMATION pi_{};
    DWORD pid_ = 0;
    bool detached_ = false;
};

}  // namespace e2e
