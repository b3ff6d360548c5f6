// The program side of tools/make_screenshots.sh: starts morvane.exe with a sample scheme and shows
// in turn the strip, its menu, the details window, the About box and the preferences dialog; then,
// started again with the warning at 1 %, the balloon the tray icon shows at its first sample. For
// each, once it is drawn, it writes a request NAME.req into the folder --shots=DIR (the screen
// rectangle to picture: left top right bottom) and waits for the script's NAME.done, the picture
// taken from the X display. Then it closes what it opened and the program, as a user does. Last,
// the preferences dialog in German and in Japanese, chosen by the stored language.
//   e2e_tests --gtest_also_run_disabled_tests --gtest_filter=Screenshots.* --morvane=EXE
//             --shots=DIR\ --schemes=FOLDER\ --scheme=NAME
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "tests/e2e/driver.h"

using namespace e2e;

namespace {

// The display is 1024 x 768 at the DPI's scale (tools/make_screenshots.sh).
const int kScreenW = GetSystemMetrics(SM_CXSCREEN), kScreenH = GetSystemMetrics(SM_CYSCREEN);
const int kStripLeft = kScreenW / 2 - 88, kStripTop = 40;

RECT united(const RECT& a, const RECT& b) {
    RECT r{};
    UnionRect(&r, &a, &b);
    return r;
}

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != 0xFFFFFFFF; }

class Screenshots : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(morvane_path().empty()) << "no --morvane=PATH";
        ASSERT_FALSE(shots_.empty()) << "no --shots=DIR";
        ASSERT_FALSE(schemes_.empty()) << "no --schemes=FOLDER";
        ASSERT_FALSE(scheme_.empty()) << "no --scheme=NAME";
        clear_settings();
        write_settings({{L"Dir", schemes_},
                        {L"Scheme", scheme_},
                        {L"Left", std::to_wstring(kStripLeft)},
                        {L"Top", std::to_wstring(kStripTop)}});
        park_pointer();
        program_ = std::make_unique<Program>();
    }

    // The pointer out of the way, so that nothing shows as hovered.
    static void park_pointer() { pointer_to(kScreenW - 2, kScreenH - 2); }

    // The visible window of class `cls` of the program, once it is in front.
    HWND wait_window(const std::wstring& cls) {
        HWND w = nullptr;
        wait_until([&] {
            return (w = find_window(cls, program_->pid())) != nullptr && GetForegroundWindow() == w;
        });
        return w;
    }

    // The strip in front, so that its shortcuts reach it.
    void activate_strip(HWND strip) {
        const POINT p = centre_of(strip);
        click(p.x, p.y);
        wait_until([&] { return GetForegroundWindow() == strip; }, 10s);
        park_pointer();
    }

    // Asks the script for a picture of `area` once everything shown has been drawn, and waits
    // for it.
    void picture(const std::string& name, const RECT& area) {
        EXPECT_EQ(find_window(L"#32770", program_->pid()), nullptr)
            << "a message box is open" << describe_windows(program_->pid());
        ASSERT_TRUE(program_->ping()) << "the program does not answer";
        for (HWND w : top_level_windows(program_->pid()))
            RedrawWindow(w, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        ASSERT_TRUE(program_->ping());
        // Wine hands what it drew to the X server on its own time.
        std::this_thread::sleep_for(700ms);
        const std::wstring base = shots_ + widen(name);
        DeleteFileW((base + L".done").c_str());
        write_file(base + L".tmp", std::to_string(area.left) + " " + std::to_string(area.top) +
                                       " " + std::to_string(area.right) + " " +
                                       std::to_string(area.bottom) + "\n");
        ASSERT_TRUE(MoveFileExW((base + L".tmp").c_str(), (base + L".req").c_str(),
                                MOVEFILE_REPLACE_EXISTING));
        ASSERT_TRUE(wait_until([&] { return exists(base + L".done"); }, 60s))
            << "no picture " << name << " was taken";
    }

    const std::wstring shots_ = argument(L"--shots="), schemes_ = argument(L"--schemes="),
                       scheme_ = argument(L"--scheme=");
    std::unique_ptr<Program> program_;
};

TEST_F(Screenshots, DISABLED_TheStripItsMenuAndTheThreeWindows) {
    HWND strip = program_->wait_strip();
    ASSERT_NE(strip, nullptr) << "no strip";
    // A sample or two, so that the bar shows the load.
    std::this_thread::sleep_for(2s);
    picture("strip", window_rect(strip));

    // The menu, from a right click on the strip.
    const POINT middle = centre_of(strip);
    click(middle.x, middle.y, Button::right);
    HWND menu = nullptr;
    ASSERT_TRUE(wait_until([&] { return (menu = find_menu(program_->pid())) != nullptr; }))
        << "no menu";
    park_pointer();
    picture("menu", united(window_rect(strip), window_rect(menu)));
    tap(VK_ESCAPE);
    ASSERT_TRUE(wait_until([&] { return find_menu(program_->pid()) == nullptr; }));

    // Show Details (Ctrl+I on the strip): the window opens under the strip.
    activate_strip(strip);
    chord(VK_CONTROL, 'I');
    HWND details = wait_window(L"TFDetails");
    ASSERT_NE(details, nullptr) << "no details window" << describe_windows(program_->pid());
    picture("details", united(window_rect(strip), window_rect(details)));

    // About..., from the menu.
    click(middle.x, middle.y, Button::right);
    ASSERT_TRUE(wait_until([&] { return find_menu(program_->pid()) != nullptr; })) << "no menu";
    tap('A');
    HWND about = wait_window(L"TDAbout");
    ASSERT_NE(about, nullptr) << "no About box" << describe_windows(program_->pid());
    park_pointer();
    picture("about", window_rect(about));
    PostMessageW(about, WM_SYSCOMMAND, SC_CLOSE, 0);  // the system menu's Close
    ASSERT_TRUE(wait_until([&] { return !IsWindowVisible(about); })) << "the About box stays";

    // The details window closed first: the dialog, centred, would lie over it.
    PostMessageW(details, WM_CLOSE, 0, 0);  // its close box
    ASSERT_TRUE(wait_until([&] { return !IsWindowVisible(details); })) << "the details stay";

    // Preferences... (Ctrl+P on the strip), its list holding the sample schemes.
    activate_strip(strip);
    chord(VK_CONTROL, 'P');
    HWND prefs = wait_window(L"TDPrefs");
    ASSERT_NE(prefs, nullptr) << "no preferences dialog" << describe_windows(program_->pid());
    picture("preferences", window_rect(prefs));
    PostMessageW(prefs, WM_SYSCOMMAND, SC_CLOSE, 0);  // Cancel
    ASSERT_TRUE(wait_until([&] { return !IsWindowVisible(prefs); })) << "the dialog stays";

    EXPECT_TRUE(program_->close()) << "the program did not end on a close request";
    EXPECT_EQ(read_settings()[L"Scheme"].text, scheme_) << "the settings were not stored";
}

// The warning balloon the shell shows from the tray icon (a visible tooltip that says the load),
// or null while there is none.
HWND find_balloon() {
    for (HWND w : top_level_windows(0, true))
        if (class_name(w) == L"tooltips_class32" &&
            control_text(w).rfind(L"Memory use is at ", 0) == 0)
            return w;
    return nullptr;
}

// Started again with the warning at 1 %: the first sample is at or above the level, and the tray
// icon shows one balloon, which is pictured beside the strip.
TEST_F(Screenshots, DISABLED_TheWarningBalloon) {
    ASSERT_NE(program_->wait_strip(), nullptr) << "no strip";
    ASSERT_TRUE(program_->close()) << "the program did not end on a close request";
    write_settings({{L"WarnAt", L"1"}});
    park_pointer();
    program_ = std::make_unique<Program>();
    HWND balloon = nullptr;
    ASSERT_TRUE(wait_until([&] { return (balloon = find_balloon()) != nullptr; }, 15s))
        << "no balloon";
    park_pointer();
    picture("balloon", window_rect(balloon));
    EXPECT_TRUE(program_->close()) << "the program did not end on a close request";
}

// The dialog as it first shows in each language, chosen by the stored `Language`, listing the
// sample schemes.
TEST_F(Screenshots, DISABLED_ThePreferencesInGermanAndJapanese) {
    ASSERT_NE(program_->wait_strip(), nullptr) << "no strip";
    ASSERT_TRUE(program_->close()) << "the program did not end on a close request";
    // Each with its menu item's access letter: "&Einstellungen...", "設定(&P)...".
    const struct {
        const wchar_t* tag;
        WORD key;
    } languages[] = {{L"de", 'E'}, {L"ja", 'P'}};
    for (const auto& [tag, key] : languages) {
        write_settings({{L"Language", tag}});
        park_pointer();
        program_ = std::make_unique<Program>();
        HWND strip = program_->wait_strip();
        ASSERT_NE(strip, nullptr) << "no strip";
        // Preferences..., from the menu of the strip in front (a click gives it the keyboard).
        activate_strip(strip);
        const POINT middle = centre_of(strip);
        click(middle.x, middle.y, Button::right);
        ASSERT_TRUE(wait_until([&] { return find_menu(program_->pid()) != nullptr; })) << "no menu";
        tap(key);
        HWND prefs = wait_window(L"TDPrefs");
        ASSERT_NE(prefs, nullptr) << "no preferences dialog" << describe_windows(program_->pid());
        park_pointer();
        picture("prefs-" + narrow(tag), window_rect(prefs));
        PostMessageW(prefs, WM_SYSCOMMAND, SC_CLOSE, 0);  // Cancel
        ASSERT_TRUE(wait_until([&] { return !IsWindowVisible(prefs); })) << "the dialog stays";
        EXPECT_TRUE(program_->close()) << "the program did not end on a close request";
    }
}

}  // namespace
