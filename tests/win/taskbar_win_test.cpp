#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/error.h"
#include "components/taskbar_win32.h"
#include "resources/resource_ids.h"
#include "resources/tray_icon.h"
#include "tests/win/win_helpers.h"
#include "toolkit/application.h"
#include "toolkit/dpi.h"
#include "toolkit/icons.h"

namespace morvane {
namespace {

// Dispatches this thread's messages until `done` holds or the time is up.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000) {
    // The unsigned difference from `start` stays right even when the tick count wraps to zero
    // during the wait.
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) return false;
        // Wakes for new input or after 50 ms, so `done` and the time limit are checked again even
        // when no message comes. The inner loop then empties the queue, because this wait does not
        // return for messages that an earlier peek has already seen and left there.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return true;
}

// A form with a hidden window of its own class, which counts the WM_USER messages it receives.
class TestForm : public FormComponent {
public:
    TestForm() : FormComponent(nullptr) {
        // Registration succeeds for the first form only. Later forms in the same process find the
        // class already there, so the result is ignored and CreateWindowExW uses the existing
        // class.
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"MorvaneTestOwner";
        RegisterClassW(&wc);
        window_ = CreateWindowExW(0, wc.lpszClassName, L"owner", WS_POPUP, 0, 0, 10, 10, nullptr,
                                  nullptr, wc.hInstance, nullptr);
        // The window procedure is static and counts into a static member, so each new form starts
        // the count again. Two forms alive at once would share it.
        userMessages = 0;
    }
    ~TestForm() override { DestroyWindow(window_); }
    uintptr_t WindowHandle() override { return reinterpret_cast<uintptr_t>(window_); }

    static inline int userMessages = 0;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_USER) ++userMessages;
        return DefWindowProcW(window, msg, wParam, lParam);
    }
    HWND window_;
};

// Records where it was opened; while "open", dispatches what is already in the queue, as a
// menu's own loop does.
class TestMenu : public PopupMenuComponent {
public:
    using PopupMenuComponent::PopupMenuComponent;
    std::vector<POINT> pops;
    void Popup(int32_t x, int32_t y) override {
        pops.push_back(POINT{x, y});
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
};

struct Notice {
    uint32_t message;
    uintptr_t icon;
    std::string tip;
    bool answer;
    uint32_t version;
};

// The real message window and system calls; the shell's icon calls recorded and, if asked, made.
class RecordingShell : public Win32TrayShell {
public:
    bool reachShell = false;
    std::vector<Notice> notices;
    bool NotifyIcon(uint32_t message, const NotifyIconData& data) override {
        const bool answer = reachShell && Win32TrayShell::NotifyIcon(message, data);
        notices.push_back({message, data.hIcon, data.szTip, answer, data.uVersion});
        return answer;
    }
};

std::vector<uint8_t> TrayIconFile() { return icons::EncodeIconFile(icons::TrayIconPicture()); }

// Reads the first directory entry only: the file header takes 6 bytes and the image's offset lies
// 12 bytes into the entry, hence bytes 18 to 21. The image is taken to run to the end of the file,
// so this suits a file with a single image; IconOfSize handles files with several.
toolkit::IconHandle IconFromFileImage(const std::vector<uint8_t>& file, int size) {
    const DWORD offset = file[18] | file[19] << 8 | file[20] << 16 | file[21] << 24;
    return toolkit::IconHandle(CreateIconFromResourceEx(
        const_cast<BYTE*>(file.data() + offset), static_cast<DWORD>(file.size() - offset), TRUE,
        0x00030000, size, size, LR_DEFAULTCOLOR));
}

// Declared early because the taskbar tests use it before Render, which it needs, is defined.
void ExpectTrayPicture(HICON icon);

// The 32-bit little-endian number at `at`.
DWORD U32(const uint8_t* at) {
    // Each byte is widened to an unsigned 32-bit value before the shift, so a top byte of 0x80 or
    // more does not run into the sign bit of an int. The bytes 28 01 00 00 give 0x128, or 296.
    return DWORD{at[0]} | DWORD{at[1]} << 8 | DWORD{at[2]} << 16 | DWORD{at[3]} << 24;
}

// The image of `size` pixels of an icon file, as the system reads it; null when it has none.
toolkit::IconHandle IconOfSize(const std::vector<uint8_t>& file, int size) {
    const auto u32 = [&](size_t at) { return U32(file.data() + at); };
    const size_t count = file[4] | file[5] << 8;
    // The 16-byte entries follow the 6-byte header. The third one (i = 2) starts at 38, with its
    // width at 38, its image's length at 46 and its image's offset at 50. A width of 256 is stored
    // as 0, so `size` must be below 256 to match. The first match wins.
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = 6 + 16 * i;
        if (file[entry] != size) continue;
        return toolkit::IconHandle(CreateIconFromResourceEx(
            const_cast<BYTE*>(file.data() + u32(entry + 12)), u32(entry + 8), TRUE, 0x00030000,
            size, size, LR_DEFAULTCOLOR));
    }
    return toolkit::IconHandle();
}

// A file of resources/ as the generator wrote it; empty when the sources are not at hand.
std::vector<uint8_t> ReadResourceFile(const std::string& name) {
#ifdef MORVANE_SOURCE_DIR
    std::ifstream in("Z:" MORVANE_SOURCE_DIR "/resources/" + name, std::ios::binary);
    // A file that cannot be opened leaves the stream at its end at once, so the result is empty,
    // just as in a build without the source folder.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
#else
    return {};
#endif
}

// Whether the program's icon `id` is linked into this test.
bool HasIconResource(int id) {
    return FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), RT_GROUP_ICON) != nullptr;
}

// The shell, the form and the icon are members, while each test makes its taskbar as a local. The
// taskbar is therefore destroyed first, while the objects it refers to still exist.
class TaskbarWinTest : public ::testing::Test {
protected:
    RecordingShell shell;
    TestForm form;
    toolkit::IconHandle icon = IconFromFileImage(TrayIconFile(), 16);

    static HWND Window(const TCustomWinTaskbar& taskbar) {
        return reinterpret_cast<HWND>(taskbar.MessageWindow());
    }
};

TEST_F(TaskbarWinTest, TheMessageWindowIsAHiddenTopLevelWindow) {
    // Declared outside the block so that the handle can be checked once more after the taskbar's
    // destructor has run.
    HWND window;
    {
        TWinTaskbar taskbar(&form, shell);
        window = Window(taskbar);
        ASSERT_TRUE(IsWindow(window));
        // A top-level window has the desktop as its parent. This matters because message-only
        // windows receive no broadcasts, and the shell announces its restart by one.
        EXPECT_EQ(GetAncestor(window, GA_PARENT), GetDesktopWindow());
        EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
        EXPECT_FALSE(IsWindowVisible(window));
        EXPECT_TRUE(GetWindowLongPtrW(window, GWL_STYLE) & WS_POPUP);
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        EXPECT_STREQ(name, kTrayWindowClass);
        RECT rect{};
        GetWindowRect(window, &rect);
        EXPECT_EQ(rect.right - rect.left, 0);
        EXPECT_EQ(rect.bottom - rect.top, 0);
        // The record given to the shell must name this window, since the shell sends the icon's
        // mouse messages to the window named there.
        EXPECT_EQ(taskbar.GetNotifyData().hWnd, taskbar.MessageWindow());
    }
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(TaskbarWinTest, PostedNotificationsAreDispatched) {
    TWinTaskbar taskbar(&form, shell);
    TestMenu menu(&form);
    taskbar.SetPopUpMenu(&menu);
    int clicks = 0;
    taskbar.OnClick = [&](Component*) { ++clicks; };
    // The menu is expected at the cursor, so the cursor is put at a known point before the
    // messages are handled.
    ASSERT_TRUE(SetCursorPos(123, 45));

    // The callback message carries the mouse event in its last parameter: the left button's
    // release counts as a click, the right button's press opens the menu.
    PostMessageW(Window(taskbar), kTrayCallbackMessage, 0, WM_LBUTTONUP);
    PostMessageW(Window(taskbar), kTrayCallbackMessage, 0, WM_RBUTTONDOWN);
    // After the menu has closed, WM_USER goes to the owner's window.
    ASSERT_TRUE(PumpUntil(
        [&] { return clicks == 1 && menu.pops.size() == 1 && TestForm::userMessages == 1; }));
    EXPECT_EQ(menu.pops[0].x, 123);
    EXPECT_EQ(menu.pops[0].y, 45);
}

// The shell's messages for each key on the icon, as version 4 sends them: the event in lParam's low
// word, the icon's id (0) in its high word, and for the keyboard the icon's place in wParam. The
// keyboard's menu opens there, once; a right click's at the cursor, on the press only.
TEST_F(TaskbarWinTest, TheShellsKeyboardMessagesOpenTheMenuAtTheIcon) {
    TWinTaskbar taskbar(&form, shell);
    TestMenu menu(&form);
    taskbar.SetPopUpMenu(&menu);
    ASSERT_TRUE(SetCursorPos(123, 45));
    const WPARAM icon = MAKEWPARAM(1000, 750), left = MAKEWPARAM(-40, 300);
    const struct {
        const char* name;
        std::vector<std::pair<LPARAM, WPARAM>> messages;
        std::vector<POINT> pops;
    } cases[] = {
        {"Enter: kNinKeySelect twice",
         {{kNinKeySelect, icon}, {kNinKeySelect, icon}},
         {{1000, 750}}},
        {"Space", {{kNinKeySelect, icon}}, {{1000, 750}}},
        {"Shift+F10 or the menu key", {{WM_CONTEXTMENU, icon}}, {{1000, 750}}},
        {"on a monitor left of the primary one", {{WM_CONTEXTMENU, left}}, {{-40, 300}}},
        {"a right click",
         {{WM_RBUTTONDOWN, icon}, {WM_RBUTTONUP, icon}, {WM_CONTEXTMENU, icon}},
         {{123, 45}}},
        {"a left click", {{WM_LBUTTONDOWN, icon}, {WM_LBUTTONUP, icon}, {kNinSelect, icon}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        menu.pops.clear();
        TestForm::userMessages = 0;
        for (const auto& [lParam, wParam] : c.messages)
            PostMessageW(Window(taskbar), kTrayCallbackMessage, wParam, MAKELPARAM(lParam, 0));
        // Until every one has been handled, and the owner's WM_USER after each menu.
        const HWND owner = reinterpret_cast<HWND>(form.WindowHandle());
        ASSERT_TRUE(PumpUntil([&] {
            MSG msg;
            return !PeekMessageW(&msg, Window(taskbar), 0, 0, PM_NOREMOVE) &&
                   !PeekMessageW(&msg, owner, 0, 0, PM_NOREMOVE);
        }));
        ASSERT_EQ(menu.pops.size(), c.pops.size());
        for (size_t i = 0; i < c.pops.size(); ++i) {
            EXPECT_EQ(menu.pops[i].x, c.pops[i].x);
            EXPECT_EQ(menu.pops[i].y, c.pops[i].y);
        }
        EXPECT_EQ(TestForm::userMessages, static_cast<int>(c.pops.size()));
    }
}

TEST_F(TaskbarWinTest, ShellRestartBroadcastReaddsTheIcon) {
    TWinTaskbar taskbar(&form, shell);
    taskbar.SetHint("Morvane");
    taskbar.PlaceIcon(reinterpret_cast<uintptr_t>(icon.get()));
    taskbar.SetShowIcon(true);
    ASSERT_EQ(shell.notices.size(), 3u);

    const UINT restarted = RegisterWindowMessageW(L"TaskbarCreated");
    ASSERT_NE(restarted, 0u);
    EXPECT_EQ(shell.TaskbarCreatedMessage(), restarted);
    PostMessageW(HWND_BROADCAST, restarted, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return shell.notices.size() == 5; }));
    EXPECT_EQ(shell.notices[3].message, kNimAdd);
    // The component's own copy of the picture.
    EXPECT_EQ(shell.notices[3].icon, taskbar.Icon());
    EXPECT_NE(taskbar.Icon(), reinterpret_cast<uintptr_t>(icon.get()));
    EXPECT_EQ(shell.notices[3].tip, "Morvane");
    // The shell forgot the version with the icon: it is asked for again.
    EXPECT_EQ(shell.notices[4].message, kNimSetVersion);
    EXPECT_EQ(shell.notices[4].version, kNotifyIconVersion4);
}

TEST_F(TaskbarWinTest, ShellRestartReaddsTheTrayIconLoadedForTheDpi) {
    if (!HasIconResource(IDI_TRAY))
        GTEST_SKIP() << "the program's resources are not linked into this test";
    TWinTaskbar taskbar(&form, shell);
    std::vector<uint32_t> asked;
    taskbar.OnIconDpi = [&](Component*, uint32_t dpi) {
        asked.push_back(dpi);
        taskbar.PlaceIcon(reinterpret_cast<uintptr_t>(LoadTrayIcon(static_cast<int>(dpi)).get()));
    };
    taskbar.RefreshIcon();
    taskbar.SetShowIcon(true);
    ASSERT_EQ(shell.notices.size(), 2u);
    const uintptr_t first = shell.notices[0].icon;

    SendMessageW(Window(taskbar), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    ASSERT_EQ(shell.notices.size(), 4u);
    EXPECT_EQ(shell.notices[2].message, kNimAdd);
    EXPECT_NE(shell.notices[2].icon, first);  // loaded again
    EXPECT_EQ(shell.notices[2].icon, taskbar.Icon());
    // This test program is not DPI aware, as the program: the system shows it at 96 DPI.
    EXPECT_EQ(asked, (std::vector<uint32_t>{96, 96}));
    EXPECT_EQ(shell.IconDpi(taskbar.MessageWindow()), 96u);
    ExpectTrayPicture(reinterpret_cast<HICON>(taskbar.Icon()));
}

TEST_F(TaskbarWinTest, OtherMessagesReachTheDefaultProcedure) {
    TWinTaskbar taskbar(&form, shell);
    // The default procedure stores the text of WM_SETTEXT, so reading it back shows that the
    // message was passed on. A mere mouse move over the icon is answered with 0.
    SendMessageW(Window(taskbar), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"tray"));
    wchar_t text[16] = {};
    GetWindowTextW(Window(taskbar), text, 16);
    EXPECT_STREQ(text, L"tray");
    EXPECT_EQ(SendMessageW(Window(taskbar), kTrayCallbackMessage, 0, WM_MOUSEMOVE), 0);
}

TEST_F(TaskbarWinTest, AnExceptionFromAHandlerStopsAtTheWindowProcedure) {
    TWinTaskbar taskbar(&form, shell);
    std::vector<std::string> reported;
    toolkit::Application::SetErrorHandler([&](const std::string& m) { reported.push_back(m); });
    int clicks = 0;
    taskbar.OnClick = [&](Component*) {
        // Only the first click throws. The second must still arrive, which shows that the window
        // goes on working after an error, and the list of reports must hold just the one message.
        if (++clicks == 1) throw Error("Bitmap image is not valid");
    };
    for (int i = 0; i < 2; ++i)
        PostMessageW(Window(taskbar), kTrayCallbackMessage, 0, WM_LBUTTONUP);
    ASSERT_TRUE(PumpUntil([&] { return clicks == 2; }));
    // The handler is shared by the whole process and refers to the local `reported`, so it is
    // taken away before that list goes out of scope.
    toolkit::Application::SetErrorHandler(nullptr);
    EXPECT_EQ(reported, (std::vector<std::string>{"Bitmap image is not valid"}));
}

TEST_F(TaskbarWinTest, TheShellTakesTheRecord) {
    shell.reachShell = true;
    const bool trayExists = FindWindowW(L"Shell_TrayWnd", nullptr) != nullptr;
    {
        TWinTaskbar taskbar(&form, shell);
        taskbar.SetHint("Morvane - 57% Load / 43% Free");
        taskbar.SetIcon(reinterpret_cast<uintptr_t>(icon.get()));
        taskbar.SetShowIcon(true);
        taskbar.SetHint("Morvane - 58% Load / 42% Free");
    }
    const uint32_t expected[] = {kNimDelete,     kNimDelete, kNimAdd,
                                 kNimSetVersion, kNimModify, kNimDelete};
    ASSERT_EQ(shell.notices.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(shell.notices[i].message, expected[i]);
    EXPECT_EQ(shell.notices[3].version, kNotifyIconVersion4);
    if (!trayExists) GTEST_SKIP() << "no notification area in this session";
    // Taken whole, version 4 included.
    for (size_t i = 2; i < std::size(expected); ++i)
        EXPECT_TRUE(shell.notices[i].answer) << "notice " << i;
}

TEST(TrayShellTest, TipTextIsAnsiAndFitsTheRecord) {
    Win32TrayShell shell;
    EXPECT_EQ(shell.TipText("Morvane - 57% Load / 43% Free", kMaxTipBytes),
              "Morvane - 57% Load / 43% Free");
    EXPECT_EQ(shell.TipText(std::string(80, 'x'), kMaxTipBytes), std::string(63, 'x'));
    EXPECT_EQ(shell.TipText("", kMaxTipBytes), "");

    const std::string utf8 = "M\xC3\xA9moire libre";  // "Mémoire libre"
    char ansi[64] = {};
    WideCharToMultiByte(CP_ACP, 0, L"M\u00E9moire libre", -1, ansi, sizeof ansi, nullptr, nullptr);
    EXPECT_EQ(shell.TipText(utf8, kMaxTipBytes), ansi);
    // Cut between characters: after 62 letters the accented one fits only if it takes one byte.
    const std::string accent = std::strlen(ansi) == 13 ? std::string(1, ansi[1]) : std::string();
    EXPECT_EQ(shell.TipText(std::string(62, 'a') + "\xC3\xA9" + "b", kMaxTipBytes),
              std::string(62, 'a') + accent);
}

// The icon drawn over magenta, top row first, as 0xRRGGBB.
std::vector<uint32_t> Render(HICON icon, int size) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    // A negative height puts the top row first in memory, so pixel (x, y) is at y * size + x.
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    auto* pixels = static_cast<uint32_t*>(bits);
    // Pixels the icon leaves transparent keep this magenta, which makes transparency visible in
    // the comparison.
    std::fill(pixels, pixels + size * size, 0xFF00FFu);
    DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    // GDI may hold drawing calls back in a batch; the bitmap's memory may be read only after they
    // have been carried out.
    GdiFlush();
    // The pixels belong to the bitmap and go with it, so they are copied first. The top byte is
    // then cleared, because drawing may leave anything there and only the colour is compared.
    std::vector<uint32_t> result(pixels, pixels + size * size);
    for (uint32_t& p : result) p &= 0xFFFFFF;
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return result;
}

void ExpectTrayPicture(HICON icon) {
    ASSERT_NE(icon, nullptr);
    ICONINFO iconInfo{};
    ASSERT_TRUE(GetIconInfo(icon, &iconInfo));
    BITMAP mask{};
    GetObjectW(iconInfo.hbmMask, sizeof mask, &mask);
    // The icon's real width has to be checked apart from the drawing: DrawIconEx scales to the
    // size it is given and would hide an icon of another size.
    EXPECT_EQ(mask.bmWidth, 16);
    // GetIconInfo makes new bitmaps that the caller must delete. A black and white icon has no
    // colour bitmap, hence the test for null.
    DeleteObject(iconInfo.hbmMask);
    if (iconInfo.hbmColor) DeleteObject(iconInfo.hbmColor);

    const std::vector<uint32_t> drawn = Render(icon, 16);
    const icons::IconPicture picture = icons::TrayIconPicture();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            SCOPED_TRACE(testing::Message() << "row " << y << " column " << x);
            // The picture stores its 16 rows of 16 from the top, as Render does: row 2, column 3
            // is index 35 in both. An opaque pixel of red 255, green 128 and blue 0 is expected as
            // 0xFF8000.
            const size_t at = static_cast<size_t>(y) * 16 + x;
            const icons::Colour c = picture.palette[picture.indices[at]];
            const uint32_t expected =
                picture.transparent[at] ? 0xFF00FFu : (uint32_t{c.r} << 16 | c.g << 8 | c.b);
            EXPECT_EQ(drawn[at], expected);
        }
    }
}

TEST(TrayIconTest, TheSystemReadsTheIconFileImage) {
    toolkit::IconHandle icon = IconFromFileImage(TrayIconFile(), 16);
    ExpectTrayPicture(icon.get());
}

TEST(TrayIconTest, TheResourceIconLoads) {
    if (!HasIconResource(IDI_TRAY))
        GTEST_SKIP() << "the program's resources are not linked into this test";
    toolkit::IconHandle icon = toolkit::LoadResourceIcon(IDI_TRAY, 16);
    ExpectTrayPicture(icon.get());
    EXPECT_TRUE(toolkit::LoadResourceIcon(IDI_MAIN, 32));
}

// The program icon's 256-colour images keep only the colours they use in their palettes (the
// length in biClrUsed): the system reads each as it reads the image with the whole palette.
TEST(TrayIconTest, TheMainIconsShortPalettesDrawAsTheirWholeOnes) {
    const std::vector<uint8_t> file = ReadResourceFile("morvane.ico");
    if (file.empty()) GTEST_SKIP() << "the sources are not at hand";
    ASSERT_GT(file.size(), 6u);
    // Counts the images compared, so that a file without short palettes cannot pass with nothing
    // tested.
    int shortened = 0;
    for (size_t i = 0; i < size_t{file[4]}; ++i) {
        const uint8_t* entry = file.data() + 6 + 16 * i;
        const uint8_t* image = file.data() + U32(entry + 12);
        // The entry holds the image's length at byte 8. The image starts with a 40-byte bitmap
        // header, whose count of used colours is at byte 32; 0 there means the full palette.
        const DWORD bytes = U32(entry + 8), used = U32(image + 32);
        if (entry[6] != 8 || used == 0) continue;  // not a 256-colour image with a short palette
        ++shortened;
        const int size = entry[0];
        SCOPED_TRACE(size);
        // The same image with its palette filled up to 256 colours with black.
        std::vector<uint8_t> whole(image, image + 40 + 4 * used);
        whole.resize(40 + 4 * 256, 0);
        // The layout is header, palette, pixels. With 100 colours used, the pixels start at 40 +
        // 400 = 440; in the filled-up copy they start at 40 + 1024 = 1064. The palette must be
        // extended before the pixels are appended, or the indices would be read from the wrong
        // place.
        whole.insert(whole.end(), image + 40 + 4 * used, image + bytes);
        std::fill(whole.begin() + 32, whole.begin() + 36, 0);  // biClrUsed: the depth's 256
        toolkit::IconHandle asStored(CreateIconFromResourceEx(
            const_cast<BYTE*>(image), bytes, TRUE, 0x00030000, size, size, LR_DEFAULTCOLOR));
        toolkit::IconHandle asWhole(
            CreateIconFromResourceEx(whole.data(), static_cast<DWORD>(whole.size()), TRUE,
                                     0x00030000, size, size, LR_DEFAULTCOLOR));
        ASSERT_TRUE(asStored);
        ASSERT_TRUE(asWhole);
        // The indices are the same in both, so a difference in the drawing would mean that the
        // system misread where the short palette ends.
        EXPECT_EQ(Render(asStored.get(), size), Render(asWhole.get(), size));
    }
    EXPECT_EQ(shortened, 6);  // 16, 20, 24, 32, 40 and 48 pixels
}

// The shell's icon size for a DPI as the system answers it; 0 where it lacks
// GetSystemMetricsForDpi (before Windows 10 1607, and in some Wine versions).
int SystemIconSizeForDpi(int metric, int dpi) {
    using ForDpi = int(WINAPI*)(int, UINT);
    // Looked up at run time, because a direct import would keep the test program from starting on
    // a system without the function.
    const auto forDpi = reinterpret_cast<ForDpi>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
    return forDpi ? forDpi(metric, static_cast<UINT>(dpi)) : 0;
}

// The DPIs of 100, 125, 150, 200 and 250 % and the icon sizes Windows gives them: the small icon
// 16 pixels at 96 DPI, the big one 32, both growing with the DPI.
struct DpiCase {
    int dpi;
    int smallSize;
    int bigSize;
};
// The sizes grow in proportion to 96 DPI: at 144 DPI the small icon is 16 * 144 / 96 = 24 pixels,
// at 240 DPI the big one is 32 * 240 / 96 = 80.
constexpr DpiCase kDpiCases[] = {
    {96, 16, 32}, {120, 20, 40}, {144, 24, 48}, {192, 32, 64}, {240, 40, 80},
};

TEST(TrayIconTest, TheIconSizesFollowTheDpi) {
    const int systemDpi = toolkit::SystemDpi();
    for (const DpiCase& c : kDpiCases) {
        SCOPED_TRACE(c.dpi);
        int smallSize = SystemIconSizeForDpi(SM_CXSMICON, c.dpi);
        int bigSize = SystemIconSizeForDpi(SM_CXICON, c.dpi);
        if (smallSize == 0) {
            // Without the function every DPI gets the sizes of the system DPI.
            smallSize = GetSystemMetrics(SM_CXSMICON);
            bigSize = GetSystemMetrics(SM_CXICON);
            if (c.dpi == systemDpi) {
                EXPECT_EQ(smallSize, c.smallSize);
                EXPECT_EQ(bigSize, c.bigSize);
            }
        } else {
            EXPECT_EQ(smallSize, c.smallSize);
            EXPECT_EQ(bigSize, c.bigSize);
        }
        EXPECT_EQ(toolkit::SmallIconSize(c.dpi), smallSize);
        EXPECT_EQ(toolkit::BigIconSize(c.dpi), bigSize);
    }
}

TEST(TrayIconTest, TheTrayIconLoadsAtTheShellsSmallIconSizeForTheDpi) {
    if (!HasIconResource(IDI_TRAY))
        GTEST_SKIP() << "the program's resources are not linked into this test";
    // At 96 DPI: the 16 x 16 picture, wherever the system lacks per-DPI sizes too (its DPI is 96
    // here: this test program is not DPI aware).
    {
        toolkit::IconHandle icon = LoadTrayIcon(96);
        const SIZE size = test::IconSize(icon.get());
        EXPECT_EQ(size.cx, 16);
        EXPECT_EQ(size.cy, 16);
        ExpectTrayPicture(icon.get());
    }
    const bool perDpi = SystemIconSizeForDpi(SM_CXSMICON, 96) != 0;
    const std::vector<uint8_t> trayFile = ReadResourceFile("tray.ico");
    int tested = 0;
    for (const DpiCase& c : kDpiCases) {
        SCOPED_TRACE(c.dpi);
        // Without per-DPI sizes the loader is expected to give the system's one small size for
        // every row. The size is still checked then, but the pixels are not.
        const int expected = perDpi ? c.smallSize : GetSystemMetrics(SM_CXSMICON);
        toolkit::IconHandle icon = LoadTrayIcon(c.dpi);
        const SIZE size = test::IconSize(icon.get());
        EXPECT_EQ(size.cx, expected);
        EXPECT_EQ(size.cy, expected);
        if (!perDpi) continue;
        ++tested;
        // The image drawn for that size, not another one scaled.
        if (!trayFile.empty()) {
            // Equal size alone would not show whether the loader scaled another image, so the
            // drawing is compared with the image stored for exactly this size.
            toolkit::IconHandle drawn = IconOfSize(trayFile, expected);
            ASSERT_TRUE(drawn);
            EXPECT_EQ(Render(icon.get(), expected), Render(drawn.get(), expected));
        }
    }
    // Reported only after the loop, so the size checks have run even when the test ends as
    // skipped.
    if (!perDpi) GTEST_SKIP() << "no GetSystemMetricsForDpi: only the system DPI's size tested";
    EXPECT_EQ(tested, 5);
}

TEST(TrayIconTest, TheWindowIconsLoadAtTheShellsSizesForTheDpi) {
    if (!HasIconResource(IDI_MAIN))
        GTEST_SKIP() << "the program's resources are not linked into this test";
    const bool perDpi = SystemIconSizeForDpi(SM_CXSMICON, 96) != 0;
    for (const DpiCase& c : kDpiCases) {
        SCOPED_TRACE(c.dpi);
        const int smallSize = perDpi ? c.smallSize : GetSystemMetrics(SM_CXSMICON);
        const int bigSize = perDpi ? c.bigSize : GetSystemMetrics(SM_CXICON);
        for (const bool smallIcon : {true, false}) {
            toolkit::IconHandle icon = toolkit::LoadWindowIcon(IDI_MAIN, c.dpi, smallIcon);
            const SIZE size = test::IconSize(icon.get());
            EXPECT_EQ(size.cx, smallIcon ? smallSize : bigSize);
            EXPECT_EQ(size.cy, smallIcon ? smallSize : bigSize);
        }
    }
}

TEST(TrayIconTest, AMissingIconIsAnError) {
    EXPECT_THROW(toolkit::LoadResourceIcon(999, 16), Error);
    EXPECT_THROW(toolkit::LoadIconFile("Z:\\no\\such\\file.ico", 16), Error);
}

#ifdef MORVANE_SOURCE_DIR
TEST(TrayIconTest, TheIconFileLoads) {
    toolkit::IconHandle icon =
        toolkit::LoadIconFile("Z:" MORVANE_SOURCE_DIR "/resources/tray.ico", 16);
    ExpectTrayPicture(icon.get());
}
#endif

}  // namespace
}  // namespace morvane
