// End-to-end tests: the real morvane.exe, started as its own process on a 1024 x 768 screen and
// checked from outside: its strip's place, style and pixels, its message boxes, its menu, its tray
// icon, mouse and keyboard, and the settings it leaves in the registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "tests/e2e/driver.h"
#include "tests/e2e/program_test.h"

#include <sddl.h>
#include <shellapi.h>

using namespace e2e;

namespace {

constexpr int kCentreLeft = kScreenW / 2 - 88;  // 424
constexpr int kBarTop = 4;

// The built-in bar picture: 136 columns alike, 13 rows.
Image builtin_bar() {
    const Rgb rows[13] = {0xADAAAD, 0x000000, 0x6365CE, 0x9C9AFF, 0xCECFFF, 0xEFEFEF, 0xCECFFF,
                          0x9C9AFF, 0x6365CE, 0x31309C, 0x00008C, 0x000000, 0xFFFFFF};
    Image bar(136, 13);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 136; ++x) bar.at(x, y) = rows[y];
    return bar;
}

std::string describe(const RECT& r) {
    std::ostringstream s;
    s << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
    return s.str();
}

// Pixel comparison with a readable report of the first mismatches.
struct PixelDiff {
    int count = 0;
    std::string report;
    void add(int x, int y, Rgb want, Rgb got, const std::string& what) {
        if (++count <= 8)
            report += "\n  " + what + " at (" + std::to_string(x) + "," + std::to_string(y) +
                      "): want " + rgb_text(want) + ", got " + rgb_text(got);
    }
    ::testing::AssertionResult result() const {
        if (count == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << count << " pixel(s) differ:" << report;
    }
};

// Retries `check` until it succeeds or `timeout` has passed; its last answer.
::testing::AssertionResult eventually(const std::function<::testing::AssertionResult()>& check,
                                      Millis timeout = 10s) {
    ::testing::AssertionResult last = ::testing::AssertionFailure() << "not checked";
    wait_until([&] { return bool(last = check()); }, timeout);
    return last;
}

// Number of columns from strip x `x0` on that show the bar picture's columns 0, 1, ... in rows
// kBarTop.. (the visible part of the bar).
int bar_run(const Shot& shot, int x0, const Image& bar) {
    int n = 0;
    for (; n < bar.w; ++n)
        for (int y = 0; y < bar.h; ++y)
            if (shot.at(x0 + n, kBarTop + y) != bar.at(n, y)) return n;
    return n;
}

// How the visible width of a bar is read off a picture of the strip.
struct BarGauge {
    int picture_width;  // the bar picture's width: 100 % load
    std::function<int(const Shot&)> measure;
};

// A scheme whose end piece differs from the bar: the run of bar columns from x0.
BarGauge scheme_gauge(int x0, const Image& bar) {
    return {bar.w, [x0, bar](const Shot& shot) { return bar_run(shot, x0, bar); }};
}

// The built-in end piece begins with three columns of the tube's shading, then a black end line on
// its rows 2..10: the bar ends three columns before that line. Near full load the line lies under
// the cover piece; the run of bar columns tells the width then.
BarGauge builtin_gauge() {
    return {136, [](const Shot& shot) {
                for (int x = 23; x < 159; ++x) {
                    bool line = true;
                    for (int y = 2; y <= 10 && line; ++y)
                        line = shot.at(x, kBarTop + y) == 0x000000;
                    if (line) return x - 3 - 20;
                }
                return std::min(136, bar_run(shot, 20, builtin_bar()));
            }};
}

// The bar's visible width, with the width the memory load asks for taken before and after the
// picture, so that a load that moves meanwhile still gives a fair range; `tolerance` pixels more on
// either side.
struct BarReading {
    int width = 0, low = 0, high = 0;
    Shot shot;
    bool fits() const { return width >= low && width <= high; }
    std::string text() const {
        return "bar shows " + std::to_string(width) + " px, the memory load asks for " +
               std::to_string(low) + ".." + std::to_string(high) + " px";
    }
};
BarReading read_bar(HWND strip, const BarGauge& gauge, int tolerance = 3) {
    BarReading r;
    int before = expected_bar_width(gauge.picture_width, load_percent());
    r.shot = Shot(window_rect(strip));
    int after = expected_bar_width(gauge.picture_width, load_percent());
    r.width = gauge.measure(r.shot);
    r.low = std::max(0, std::min(before, after) - tolerance);
    r.high = std::min(gauge.picture_width, std::max(before, after) + tolerance);
    return r;
}

// The built-in scheme as the user sees it: outline, panel, the bar of the current load starting at
// x 20 with its end piece, the track beyond it and the cover piece.
::testing::AssertionResult builtin_scheme_in(const BarReading& r) {
    const Shot& shot = r.shot;
    PixelDiff d;
    auto want = [&](int x, int y, Rgb c, const std::string& what) {
        if (shot.at(x, y) != c) d.add(x, y, c, shot.at(x, y), what);
    };
    for (int x = 0; x < kStripW; ++x) {
        want(x, 0, 0x000000, "outline");
        want(x, kStripH - 1, 0x000000, "outline");
    }
    for (int y = 0; y < kStripH; ++y) {
        want(0, y, 0x000000, "outline");
        want(kStripW - 1, y, 0x000000, "outline");
    }
    want(100, 3, 0xDEDFDE, "panel");
    const Image bar = builtin_bar();
    for (int x = 0; x < std::min(r.width, 136); ++x)
        for (int y = 0; y < 13; ++y) want(20 + x, kBarTop + y, bar.at(x, y), "bar");
    // The end piece's end line and shadow, where the cover piece leaves them visible.
    const int line = 20 + r.width + 3;
    for (int y = 2; y <= 10; ++y) {
        if (line < 159) want(line, kBarTop + y, 0x000000, "end line");
        if (line + 1 < 159) want(line + 1, kBarTop + y, 0x525552, "end piece shadow");
        if (line + 2 < 159) want(line + 2, kBarTop + y, 0x8C8A8C, "end piece shadow");
    }
    // Cover piece over the track's right border, x 159..161.
    want(159, 4, 0xADAAAD, "cover");
    for (int y = 5; y <= 15; ++y) want(159, y, 0x000000, "cover");
    want(159, 16, 0xFFFFFF, "cover");
    want(160, 4, 0xDEDFDE, "cover");
    for (int y = 5; y <= 16; ++y) want(160, y, 0xFFFFFF, "cover");
    for (int y = 4; y <= 16; ++y) want(161, y, 0xDEDFDE, "cover");
    // The empty track beyond the bar and its 6-pixel end piece.
    if (20 + r.width + 6 <= 150) {
        const Rgb track[13] = {0xADAAAD, 0x000000, 0x8C8A8C, 0xBDBABD, 0xBDBABD, 0xBDBABD, 0xBDBABD,
                               0xBDBABD, 0xBDBABD, 0xBDBABD, 0xDEDFDE, 0x000000, 0xFFFFFF};
        for (int y = 0; y < 13; ++y) want(150, kBarTop + y, track[y], "empty track");
    }
    if (!r.fits())
        return ::testing::AssertionFailure()
               << r.text() << (d.count ? "\n" : "") << (d.count ? d.result().message() : "");
    return d.result();
}

::testing::AssertionResult shows_builtin_scheme(HWND strip) {
    return eventually([&] { return builtin_scheme_in(read_bar(strip, builtin_gauge())); });
}

// Waits until the bar on the screen matches the current memory load within `tolerance` pixels.
::testing::AssertionResult bar_matches_load(HWND strip, const BarGauge& gauge, int tolerance,
                                            Millis timeout) {
    return eventually(
        [&]() -> ::testing::AssertionResult {
            BarReading r = read_bar(strip, gauge, tolerance);
            if (r.fits()) return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << r.text();
        },
        timeout);
}

// The bar follows the memory load: it matches it now, after the load has risen and after it has
// fallen again. Needs the sampler's timer to run.
void expect_bar_follows_load(HWND strip, const BarGauge& gauge) {
    ASSERT_TRUE(bar_matches_load(strip, gauge, 3, 10s)) << "at the start";
    const int before = read_bar(strip, gauge).width;
    int raised = 0;
    {
        MemoryHog hog(1200);
        // The system's memory figures are refreshed about once a second.
        wait_until(
            [&] {
                return (raised = expected_bar_width(gauge.picture_width, load_percent())) -
                           before >=
                       3;
            },
            5s);
        if (raised - before < 3) {
            GTEST_SKIP() << "could not raise the memory load enough to move the bar: "
                         << hog.megabytes() << " MB taken, " << before << " -> " << raised << " px";
        }
        EXPECT_TRUE(bar_matches_load(strip, gauge, 1, 15s))
            << "after raising the load (was " << before << " px)";
    }
    EXPECT_TRUE(bar_matches_load(strip, gauge, 1, 15s))
        << "after lowering the load again (was " << raised << " px)";
}

class Morvane : public ProgramTest {
protected:
    // Waits for the program's error box, checks its form and presses OK; returns its text.
    std::wstring dismiss_error_box() {
        HWND box = program_->wait_message_box();
        if (!box) {
            ADD_FAILURE() << "no message box titled \"Morvane\" appeared";
            return {};
        }
        MessageBoxInfo info = read_message_box(box);
        EXPECT_EQ(info.buttons, std::vector<std::wstring>{L"OK"})
            << "an error box has one OK button";
        EXPECT_TRUE(info.owner == nullptr || class_name(info.owner) == L"TMorvane")
            << "owned by a window of class " << narrow(class_name(info.owner));
        press_ok(box);
        EXPECT_TRUE(wait_until([&] { return !IsWindow(box) || !IsWindowVisible(box); }))
            << "the box stays after OK";
        return info.text;
    }
    // Closes the program with WM_CLOSE and returns the settings it stored (all must be text).
    Stored close_and_read() {
        EXPECT_TRUE(program_->close()) << "the program did not end after WM_CLOSE";
        Stored out;
        for (const auto& [name, v] : read_settings()) {
            EXPECT_EQ(v.type, DWORD(REG_SZ)) << narrow(name) << " is not stored as text";
            out[name] = v.text;
        }
        return out;
    }
    void expect_all_values(const Stored& stored) {
        std::vector<std::wstring> names;
        for (const auto& kv : stored) names.push_back(kv.first);
        std::vector<std::wstring> want = kSettingNames;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(names, want);
    }
    // Right click at (x, y), waits for the pop-up menu of the program and returns it (null if
    // none).
    HWND open_menu_at(int x, int y) {
        click(x, y, Button::right);
        HWND menu = nullptr;
        wait_until([&] { return (menu = find_menu(program_->pid())) != nullptr; }, 15s);
        return menu;
    }
    // The tray icon's menu, opened by a right press on the icon (released once the menu shows);
    // null when none shows. Under Wine a late focus event for a window shown just before may close
    // a menu at once: then the press is made again, at most three times.
    HWND open_tray_menu() {
        HWND menu = nullptr;
        for (int attempt = 0; attempt < 5 && !menu; ++attempt) {
            // Found again at each try: an icon of a program that has just ended may still be
            // going, and the others move up once it has gone.
            std::vector<HWND> icons;
            if (!wait_until([&] { return !(icons = tray_icons()).empty(); })) return nullptr;
            const POINT p = centre_of(icons.back());
            pointer_to(p.x, p.y);
            button(Button::right, true);  // the menu opens on the press
            wait_until([&] { return (menu = find_menu(program_->pid())) != nullptr; }, 5s);
            button(Button::right, false);
        }
        return menu;
    }
    ::testing::AssertionResult menu_closes(HWND menu) {
        if (wait_until([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }, 10s))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the menu stays open";
    }
};

// ---- Start-up and shutdown
// ------------------------------------------------------------------------

TEST_F(Morvane, FirstRunShowsTheBuiltInStripAtTopCentreAndStoresTheDefaults) {
    HWND strip = start();
    ASSERT_NE(strip, nullptr);

    EXPECT_EQ(window_text(strip), L"Morvane");
    const LONG style = GetWindowLongW(strip, GWL_STYLE), ex = GetWindowLongW(strip, GWL_EXSTYLE);
    EXPECT_TRUE(style & WS_POPUP) << "style " << std::hex << style;
    EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME))
        << "no caption, no frame: style " << std::hex << style;
    EXPECT_TRUE(ex & WS_EX_TOOLWINDOW) << "no taskbar button: exstyle " << std::hex << ex;
    EXPECT_FALSE(ex & WS_EX_TOPMOST) << "Aot 0 is an ordinary window";
    EXPECT_TRUE(strip_at(strip, kCentreLeft, 0));
    RECT wr = window_rect(strip), cr = client_rect(strip);
    EXPECT_EQ(wr.right - wr.left, kStripW);
    EXPECT_EQ(wr.bottom - wr.top, kStripH);
    EXPECT_EQ(cr.right, kStripW);
    EXPECT_EQ(cr.bottom, kStripH);
    // No window of the program may carry a taskbar button.
    for (HWND w : top_level_windows(program_->pid())) {
        if (!GetWindow(w, GW_OWNER)) {
            EXPECT_TRUE(GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)
                << "visible window of class " << narrow(class_name(w))
                << " would get a taskbar button";
        }
    }

    EXPECT_TRUE(shows_builtin_scheme(strip));

    Stored stored = close_and_read();
    expect_all_values(stored);
    EXPECT_EQ(stored, kDefaults);
}

struct StoredCase {
    const char* name;
    Stored written;  // values put into the registry before the start
    POINT place;     // where the strip must appear
    bool topmost;
    Stored after;  // values expected back after the close (the rest: defaults)
};

class StoredValues : public Morvane, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredValues, AreReadAtStartAndWrittenBackAtClose) {
    const StoredCase& c = GetParam();
    HWND strip = start(c.written);
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip_at(strip, c.place.x, c.place.y));
    EXPECT_EQ((GetWindowLongW(strip, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, c.topmost)
        << "stay-on-top style";
    Stored stored = close_and_read();
    expect_all_values(stored);
    EXPECT_EQ(stored, with(kDefaults, c.after));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredValues,
    ::testing::Values(
        // Hex, "$" hex and blanks; flags outside their ranges and a 32-bit delay are kept as they
        // are.
        StoredCase{"Numbers",
                   {{L"Left", L"0x20"},
                    {L"Top", L"  $10"},
                    {L"Aot", L"2"},
                    {L"TimerDelay", L"66036"},
                    {L"NoMove", L"2"},
                    {L"BarPos", L"7"},
                    {L"FixPos", L"-1"},
                    {L"Scheme", L""}},
                   {32, 16},
                   false,
                   {{L"Left", L"32"},
                    {L"Top", L"16"},
                    {L"Aot", L"2"},
                    {L"TimerDelay", L"66036"},
                    {L"NoMove", L"2"},
                    {L"BarPos", L"7"},
                    {L"FixPos", L"-1"},
                    {L"Scheme", L""}}},
        // Texts that are not numbers, or do not fit, give the defaults; Aot 1 stays on top.
        StoredCase{"Unreadable",
                   {{L"Left", L"abc"},
                    {L"Top", L"2147483648"},
                    {L"Aot", L"1"},
                    {L"TimerDelay", L""},
                    {L"Dir", L"C:\\skins\\"}},
                   {kCentreLeft, 0},
                   true,
                   {{L"Aot", L"1"}, {L"Dir", L"C:\\skins\\"}}},
        StoredCase{"EmptyLeft",
                   {{L"Left", L""}, {L"Top", L"7"}},
                   {kCentreLeft, 7},
                   false,
                   {{L"Top", L"7"}}},
        // A strip that shows any part of itself stays where it was put.
        StoredCase{"PartlyLeftOfScreen",
                   {{L"Left", L"-100"}, {L"Top", L"5"}},
                   {-100, 5},
                   false,
                   {{L"Left", L"-100"}, {L"Top", L"5"}}},
        StoredCase{"OneRowShowing",
                   {{L"Left", L"900"}, {L"Top", L"-20"}},
                   {900, -20},
                   false,
                   {{L"Left", L"900"}, {L"Top", L"-20"}}},
        // Wholly off the screen: back to the top centre.
        StoredCase{
            "OffBottomRight", {{L"Left", L"2000"}, {L"Top", L"2000"}}, {kCentreLeft, 0}, false, {}},
        StoredCase{"OffLeft", {{L"Left", L"-177"}, {L"Top", L"300"}}, {kCentreLeft, 0}, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Morvane, ValueOfNonTextTypeIsReportedAndStartUpGoesOn) {
    // Left of 200: Wine's own tray window lies over the screen's top-left corner (0,0)-(166,45).
    write_dword_setting(L"Top", 5);
    write_settings({{L"Left", L"200"}, {L"TimerDelay", L"500"}});
    launch();
    EXPECT_EQ(dismiss_error_box(), L"Invalid data type for 'Top'");
    HWND strip = wait_strip();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip_at(strip, 200, 0))
        << "Top takes its default, the values after it are still read";
    EXPECT_TRUE(shows_builtin_scheme(strip));
    expect_bar_follows_load(strip, builtin_gauge());  // the timer runs
    Stored stored = close_and_read();
    EXPECT_EQ(stored, with(kDefaults, {{L"Left", L"200"}, {L"TimerDelay", L"500"}}));
}

TEST_F(Morvane, BarFollowsTheMemoryLoad) {
    // 65536 + 500: the timer takes the low 16 bits, 500 ms.
    HWND strip = start({{L"TimerDelay", L"66036"}});
    ASSERT_NE(strip, nullptr);
    expect_bar_follows_load(strip, builtin_gauge());
}

// ---- Schemes
// --------------------------------------------------------------------------------------

// Pictures with distinct pixels, so each piece can be told from the others.
Image test_back(int w) {
    Image img(w, 21);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < w; ++x) img.at(x, y) = (Rgb(x) << 16) | Rgb(40 + 8 * y) << 8 | 0x60;
    return img;
}
Image test_piece(int w, Rgb base) {
    Image img(w, 13);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < w; ++x) img.at(x, y) = base + (Rgb(x) << 16) + (Rgb(y) << 8);
    return img;
}

struct SchemeCase {
    const char* name;
    int back_w;                   // 0: no back.bmp
    int bar_w;                    // 0: no bar.bmp
    int bbar_w, ebar_w, cache_w;  // 0: piece missing
};

class SchemeFolder : public Morvane, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(SchemeFolder, IsDrawnPieceByPiece) {
    const SchemeCase& c = GetParam();
    const std::wstring dir = fresh_folder(L"schemes");
    const std::wstring folder = dir + L"test\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    const Image back = test_back(c.back_w ? c.back_w : 1),
                bar = test_piece(c.bar_w ? c.bar_w : 1, 0x2000C0),
                bbar = test_piece(c.bbar_w ? c.bbar_w : 1, 0x903010),
                ebar = test_piece(c.ebar_w ? c.ebar_w : 1, 0xC08020),
                cache = test_piece(c.cache_w ? c.cache_w : 1, 0x40F040);
    if (c.back_w) write_bmp(folder + L"back.bmp", back);
    if (c.bar_w) write_bmp(folder + L"bar.bmp", bar);
    if (c.bbar_w) write_bmp(folder + L"bbar.bmp", bbar);
    if (c.ebar_w) write_bmp(folder + L"ebar.bmp", ebar);
    if (c.cache_w) write_bmp(folder + L"cache.bmp", cache);

    HWND strip = start({{L"Dir", dir}, {L"Scheme", L"test"}});
    ASSERT_NE(strip, nullptr);
    if (!c.back_w || !c.bar_w) {
        EXPECT_TRUE(shows_builtin_scheme(strip))
            << "a folder without back.bmp or bar.bmp gives the built-in scheme";
        return;
    }
    // The strip as it must look with the bar as wide as it is shown.
    const int bar_x = 16 + c.bbar_w;
    auto looks_right = [&]() -> ::testing::AssertionResult {
        BarReading r = read_bar(strip, scheme_gauge(bar_x, bar));
        if (!r.fits())
            return ::testing::AssertionFailure() << r.text() << ", starting at x " << bar_x;
        Image want(kStripW, kStripH, button_face());
        auto put = [&](const Image& img, int x0, int y0, int w) {
            for (int y = 0; y < img.h; ++y)
                for (int x = 0; x < std::min(w, img.w); ++x)
                    if (x0 + x < kStripW) want.at(x0 + x, y0 + y) = img.at(x, y);
        };
        put(back, 0, 0, back.w);
        put(bar, bar_x, kBarTop, r.width);
        if (c.bbar_w) put(bbar, 16, kBarTop, bbar.w);
        if (c.ebar_w) put(ebar, bar_x + r.width, kBarTop, ebar.w);
        if (c.cache_w) put(cache, 159, kBarTop, cache.w);
        PixelDiff d;
        for (int y = 0; y < kStripH; ++y)
            for (int x = 0; x < kStripW; ++x)
                if (r.shot.at(x, y) != want.at(x, y))
                    d.add(x, y, want.at(x, y), r.shot.at(x, y), "strip");
        return d.result();
    };
    EXPECT_TRUE(eventually(looks_right)) << describe_windows(program_->pid());

    EXPECT_EQ(close_and_read(), with(kDefaults, {{L"Dir", dir}, {L"Scheme", L"test"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SchemeFolder,
    ::testing::Values(SchemeCase{"AllPieces", 177, 100, 5, 4, 3},
                      // No optional pieces; the back leaves x 100.. to the button face.
                      SchemeCase{"SmallBackNoPieces", 100, 60, 0, 0, 0},
                      SchemeCase{"NoBar", 177, 0, 5, 4, 3}, SchemeCase{"NoBack", 0, 100, 5, 4, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Morvane, BadBitmapIsReportedAndTheBuiltInSchemeShown) {
    const std::wstring dir = fresh_folder(L"schemes");
    CreateDirectoryW((dir + L"bad").c_str(), nullptr);
    write_file(dir + L"bad\\back.bmp", "this is not a bitmap");
    write_bmp(dir + L"bad\\bar.bmp", test_piece(100, 0x2000C0));
    write_settings({{L"Dir", dir}, {L"Scheme", L"bad"}});
    launch();
    EXPECT_EQ(dismiss_error_box(), L"Bitmap image is not valid");
    HWND strip = wait_strip();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(shows_builtin_scheme(strip));
}

// ---- Settings that cannot be stored
// ---------------------------------------------------------------

TEST_F(Morvane, KeyThatCannotBeCreatedAtCloseIsReportedAndTheStripStays) {
    if (!make_company_key_volatile())
        GTEST_SKIP() << "this registry lets a non-volatile key be created below a volatile one";
    HWND strip = start();
    ASSERT_NE(strip, nullptr);
    program_->request_close();
    const std::wstring text = dismiss_error_box();
    EXPECT_EQ(text.rfind(L"Failed to create key Software\\Velquist\\Morvane. ", 0), 0u)
        << narrow(text) << " (the message, then the system's reason)";
    EXPECT_TRUE(program_->ping()) << "the strip no longer answers";
    EXPECT_TRUE(program_->running() && IsWindow(strip) && IsWindowVisible(strip))
        << "the strip closed";

    clear_settings();  // the key could be created now, but the failure has been shown once:
    EXPECT_TRUE(program_->close()) << "the next close request ends the program";
    EXPECT_TRUE(read_settings().empty()) << "and writes nothing";
}

TEST_F(Morvane, ReadOnlySettingsKeyIsReportedOnceAndThenQuitWorks) {
    make_settings_key_read_only();
    HWND strip = start();
    ASSERT_NE(strip, nullptr);
    chord(VK_CONTROL, 'Q');
    const std::wstring text = dismiss_error_box();
    const std::wstring expected = L"Failed to create key Software\\Velquist\\Morvane. ";
    EXPECT_EQ(text.rfind(expected, 0), 0u) << narrow(text);
    EXPECT_GT(text.size(), expected.size()) << "no reason given";
    EXPECT_TRUE(program_->running() && IsWindowVisible(strip)) << "the strip closed";
    program_->request_close();
    EXPECT_TRUE(program_->wait_exit()) << "a user whose settings cannot be stored cannot quit";
    EXPECT_EQ(find_message_box(program_->pid()), nullptr);
    EXPECT_TRUE(read_settings().empty());
}

// ---- Pop-up menu and keys
// -------------------------------------------------------------------------

TEST_F(Morvane, RightClickOpensTheMenuAtThePointer) {
    HWND strip = start({{L"Left", L"300"}, {L"Top", L"200"}});
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip_at(strip, 300, 200));

    HWND menu = open_menu_at(350, 210);
    ASSERT_NE(menu, nullptr) << "no pop-up menu after a right click on the strip";
    RECT mr = window_rect(menu);
    EXPECT_LE(std::abs(mr.left - 350), 2) << "menu at " << describe(mr) << ", pointer at (350,210)";
    EXPECT_LE(std::abs(mr.top - 210), 2) << "menu at " << describe(mr) << ", pointer at (350,210)";
    std::vector<std::wstring> captions = menu_captions(menu);
    if (captions.empty()) {
        std::cout << "note: the menu's items cannot be read from another process here; only its "
                     "keys are checked\n";
    } else {
        const std::vector<std::wstring> want = {L"&About...",
                                                L"-",
                                                L"&Show Details\tCtrl+I",
                                                L"-",
                                                L"&Preferences...\tCtrl+P",
                                                L"&Quit\tCtrl+Q",
                                                L"-",
                                                L"&Cancel"};
        EXPECT_EQ(captions, want);
    }
    tap(VK_ESCAPE);
    EXPECT_TRUE(menu_closes(menu)) << "after Esc";
    EXPECT_TRUE(strip_at(strip, 300, 200, 0s))
        << "a right click without a move leaves the strip in place";

    menu = open_menu_at(350, 210);
    ASSERT_NE(menu, nullptr) << "no pop-up menu after a second right click";
    tap('C');  // Cancel
    EXPECT_TRUE(menu_closes(menu)) << "after choosing Cancel";
    EXPECT_TRUE(program_->ping() && program_->running()) << "Cancel only closes the menu";

    menu = open_menu_at(350, 210);
    ASSERT_NE(menu, nullptr) << "no pop-up menu after a third right click";
    tap('Q');  // Quit
    EXPECT_TRUE(program_->wait_exit()) << "Quit did not end the program";
    Stored stored;
    for (const auto& [name, v] : read_settings()) stored[name] = v.text;
    EXPECT_EQ(stored, with(kDefaults, {{L"Left", L"300"}, {L"Top", L"200"}}))
        << "Quit stores the settings";
}

// The menu asked for by the keyboard opens at the strip's bottom-left corner, not at the pointer.
TEST_F(Morvane, ShiftF10OpensTheMenuAtTheStripsBottomLeftCorner) {
    HWND strip = start({{L"Left", L"300"}, {L"Top", L"200"}});
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip_at(strip, 300, 200));
    ASSERT_TRUE(click_to_activate(strip)) << "a click does not activate the strip";
    pointer_to(700, 500);  // far from the strip
    chord(VK_SHIFT, VK_F10);
    HWND menu = nullptr;
    wait_until([&] { return (menu = find_menu(program_->pid())) != nullptr; }, 15s);
    ASSERT_NE(menu, nullptr) << "no pop-up menu after Shift+F10";
    const RECT mr = window_rect(menu);
    const RECT sr = window_rect(strip);
    EXPECT_LE(std::abs(mr.left - sr.left), 3)
        << "menu at " << describe(mr) << ", strip at " << describe(sr);
    EXPECT_LE(std::abs(mr.top - sr.bottom), 3)
        << "menu at " << describe(mr) << ", strip at " << describe(sr);
    tap(VK_ESCAPE);
    EXPECT_TRUE(menu_closes(menu)) << "after Esc";
    EXPECT_TRUE(strip_at(strip, 300, 200, 0s)) << "the keys leave the strip in place";
}

// The menu's hot key, stored as the hot-key control gives it (the virtual key, Shift 1 and Ctrl 2
// above it): pressed while a window of another program has the keyboard, it brings the strip
// forward and opens the menu at the strip's bottom-left corner, as Shift+F10 does.
TEST_F(Morvane, TheHotKeyOpensTheMenuAtTheStripFromAnywhere) {
    // Ctrl+Shift+F11 in hex, which the program reads and writes back in decimal (890).
    HWND strip = start({{L"Left", L"300"}, {L"Top", L"200"}, {L"HotKey", L"0x37A"}});
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip_at(strip, 300, 200));
    const HWND elsewhere = CreateWindowExW(0, L"STATIC", L"elsewhere", WS_POPUP | WS_VISIBLE, 600,
                                           500, 100, 100, nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(elsewhere);
    ASSERT_EQ(GetForegroundWindow(), elsewhere);
    pointer_to(700, 700);  // far from the strip
    key(VK_CONTROL, true);
    key(VK_SHIFT, true);
    tap(VK_F11);
    key(VK_SHIFT, false);
    key(VK_CONTROL, false);
    HWND menu = nullptr;
    wait_until([&] { return (menu = find_menu(program_->pid())) != nullptr; }, 15s);
    if (!menu) {
        DestroyWindow(elsewhere);
        FAIL() << "no pop-up menu after the hot key";
    }
    EXPECT_EQ(GetForegroundWindow(), strip) << "the strip comes forward";
    const RECT mr = window_rect(menu);
    const RECT sr = window_rect(strip);
    EXPECT_LE(std::abs(mr.left - sr.left), 3)
        << "menu at " << describe(mr) << ", strip at " << describe(sr);
    EXPECT_LE(std::abs(mr.top - sr.bottom), 3)
        << "menu at " << describe(mr) << ", strip at " << describe(sr);
    tap(VK_ESCAPE);  // the strip has the keyboard: Esc reaches its menu
    EXPECT_TRUE(menu_closes(menu)) << "after Esc";
    DestroyWindow(elsewhere);
}

TEST_F(Morvane, CharacterKeyPlacesTheStripAndCtrlQQuits) {
    HWND strip = start({{L"Left", L"100"}, {L"Top", L"300"}});
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip_at(strip, 100, 300));
    ASSERT_TRUE(click_to_activate(strip)) << "a click does not activate the strip";
    tap('X');
    EXPECT_TRUE(strip_at(strip, kCentreLeft, 0)) << "after a character key";
    drag({kCentreLeft + 50, 10}, {kCentreLeft + 80, 50});
    EXPECT_TRUE(strip_at(strip, kCentreLeft + 30, 40)) << "after a drag by (30,40)";
    chord(VK_CONTROL, 'Q');
    EXPECT_TRUE(program_->wait_exit()) << "Ctrl+Q did not end the program";
    Stored stored;
    for (const auto& [name, v] : read_settings()) stored[name] = v.text;
    // Ctrl+Q is a shortcut, not also a key press that would put the strip back at the top centre.
    EXPECT_EQ(stored,
              with(kDefaults, {{L"Left", std::to_wstring(kCentreLeft + 30)}, {L"Top", L"40"}}));
}

// ---- Dragging
// -------------------------------------------------------------------------------------

struct DragCase {
    const char* name;
    Stored settings;
    POINT start;     // the strip's top-left before the drag
    POINT from, to;  // the drag, on the screen
    POINT want;      // the strip's top-left after it
};

class Dragging : public Morvane, public ::testing::WithParamInterface<DragCase> {};

TEST_P(Dragging, MovesTheStripByThePointerDelta) {
    const DragCase& c = GetParam();
    HWND strip = start(with(
        {{L"Left", std::to_wstring(c.start.x)}, {L"Top", std::to_wstring(c.start.y)}}, c.settings));
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip_at(strip, c.start.x, c.start.y));
    drag(c.from, c.to);
    if (c.want.x == c.start.x && c.want.y == c.start.y) {
        // No move to wait for: a right click and its menu show that the drag has been handled.
        HWND menu = open_menu_at(c.from.x, c.from.y);
        ASSERT_NE(menu, nullptr) << "no menu after a right click on the strip";
        tap(VK_ESCAPE);
        EXPECT_TRUE(menu_closes(menu));
    }
    EXPECT_TRUE(strip_at(strip, c.want.x, c.want.y));
}

// Pinned strips are dragged so that the pointer stays over them: under Wine without a window
// manager, a pointer that leaves the active strip takes the focus, and the capture, from it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Dragging,
    ::testing::Values(
        DragCase{"Free", {}, {300, 300}, {350, 310}, {400, 340}, {350, 330}},
        DragCase{"FixPosOtherThanOneIsFree",
                 {{L"FixPos", L"2"}, {L"BarPos", L"2"}},
                 {300, 300},
                 {350, 310},
                 {400, 340},
                 {350, 330}},
        DragCase{"NoMove", {{L"NoMove", L"1"}}, {300, 300}, {350, 310}, {400, 340}, {300, 300}},
        DragCase{"NoMoveTwo",
                 {{L"NoMove", L"2"}, {L"FixPos", L"1"}},
                 {300, 300},
                 {350, 310},
                 {400, 340},
                 {300, 300}},
        // A pinned strip jumps onto its edge at the first move and moves only along it.
        DragCase{"PinnedTop",
                 {{L"FixPos", L"1"}, {L"BarPos", L"1"}},
                 {300, 5},
                 {350, 10},
                 {400, 14},
                 {350, 0}},
        DragCase{"PinnedRight",
                 {{L"FixPos", L"1"}, {L"BarPos", L"2"}},
                 {840, 300},
                 {900, 310},
                 {905, 320},
                 {kScreenW - kStripW, 310}},
        DragCase{"PinnedBottom",
                 {{L"FixPos", L"1"}, {L"BarPos", L"3"}},
                 {300, 740},
                 {350, 750},
                 {400, 755},
                 {350, kScreenH - kStripH}},
        DragCase{"PinnedLeft",
                 {{L"FixPos", L"1"}, {L"BarPos", L"4"}},
                 {5, 300},
                 {50, 310},
                 {60, 340},
                 {0, 330}},
        DragCase{"PinnedToNoEdge",
                 {{L"FixPos", L"1"}, {L"BarPos", L"5"}},
                 {300, 300},
                 {350, 310},
                 {400, 340},
                 {300, 300}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Tray icon
// ------------------------------------------------------------------------------------

TEST_F(Morvane, ShellRestartBringsTheIconBack) {
    const size_t others = tray_icons().size();
    ASSERT_NE(start(), nullptr);
    ASSERT_TRUE(wait_until([&] { return tray_icons().size() == others + 1; })) << "no tray icon";

    // The shell forgets the icon, as a restarted shell would, then announces itself.
    HWND owner = nullptr;
    for (HWND w : top_level_windows(program_->pid(), false))
        if (class_name(w) == L"MorvaneTrayWindow") owner = w;
    ASSERT_NE(owner, nullptr) << "no tray message window";
    NOTIFYICONDATAA gone{};
    gone.cbSize = NOTIFYICONDATAA_V1_SIZE;
    gone.hWnd = owner;
    gone.uID = 0;
    ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &gone));
    ASSERT_TRUE(wait_until([&] { return tray_icons().size() == others; }));
    PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(wait_until([&] { return tray_icons().size() == others + 1; }))
        << "the icon did not come back";
    EXPECT_TRUE(program_->ping());
}

// The text of the warning balloon the shell shows (a visible tooltip of the shell's process
// that says the load); empty while there is none.
std::wstring balloon_text() {
    for (HWND w : top_level_windows(0, true)) {
        if (class_name(w) != L"tooltips_class32") continue;
        const std::wstring text = control_text(w);
        if (text.rfind(L"Memory use is at ", 0) == 0) return text;
    }
    return {};
}

// The middle row of the tray icon's bar as the screen shows it, in the letters of the tray
// picture's colours (resources/tray_icon.h; '?' for any other), from the well's left frame to
// its right one; empty when no icon shows a bar.
std::string tray_bar_row(HWND icon) {
    const RECT r = window_rect(icon);
    HDC screen = GetDC(nullptr);
    const auto letter = [&](int x, int y) {
        switch (GetPixel(screen, x, y)) {
        case RGB(128, 128, 128):
            return 'G';
        case RGB(255, 255, 255):
            return 'W';
        case RGB(0, 255, 255):
            return 'C';
        case RGB(0, 0, 255):
            return 'B';
        case RGB(0, 0, 128):
            return 'N';
        case RGB(192, 192, 192):
            return 'S';
        default:
            return '?';
        }
    };
    int top = -1, bottom = -1;  // the rows that hold silver
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (letter(x, y) == 'S') {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    std::string row;
    if (top >= 0) {
        const int y = (top + bottom) / 2;
        for (int x = r.left; x < r.right; ++x) row += letter(x, y);
    }
    ReleaseDC(nullptr, screen);
    const size_t first = row.find('G');
    const size_t last = first == std::string::npos ? first : row.find('W', first);
    if (last == std::string::npos) return {};
    return row.substr(first, last - first + 1);
}

// With WarnAt 1 the first sample warns: the shell shows the balloon with the load. With TrayLoad
// on, the icon the shell shows has its bar filled for the load: the frame, the used part in blue
// (the stored picture's cyan and navy edges gone), the divider and the free part in silver.
TEST_F(Morvane, TheLoadOptionsReachTheShell) {
    const size_t others = tray_icons().size();
    // Sampled every 100 ms, so that the icon follows the machine's load closely.
    ASSERT_NE(start({{L"WarnAt", L"1"}, {L"TrayLoad", L"1"}, {L"TimerDelay", L"100"}}), nullptr);
    ASSERT_TRUE(wait_until([&] { return tray_icons().size() == others + 1; })) << "no tray icon";
    pointer_to(kScreenW - 2, kScreenH - 2);  // the pointer off the icon
    std::wstring balloon;
    ASSERT_TRUE(wait_until([&] { return !(balloon = balloon_text()).empty(); }, 10s))
        << "no balloon";
    const int shown = std::stoi(balloon.substr(17));  // the load when the program sampled
    EXPECT_TRUE(shown >= 1 && shown <= 101) << narrow(balloon);
    EXPECT_EQ(balloon, L"Memory use is at " + std::to_wstring(shown) + L" %");

    // 14 columns inside the 16-pixel picture's frame; the load may have moved a little since the
    // program's sample.
    const auto filled_for = [](const std::string& row, int load) {
        for (int l = std::max(0, load - 3); l <= std::min(100, load + 3); ++l) {
            const int fill = (l * 14 + 50) / 100;
            std::string expected = "G" + std::string(fill, 'B');
            if (fill < 14) expected += "G" + std::string(13 - fill, 'S');
            if (row == expected + "W") return true;
        }
        return false;
    };
    std::string row;
    EXPECT_TRUE(wait_until([&] {
        row = tray_bar_row(tray_icons().back());
        return filled_for(row, load_percent());
    })) << "the bar's middle row: "
        << row << ", load " << load_percent();
}

TEST_F(Morvane, ASecondStartHandsOverToTheRunningStrip) {
    const size_t others = tray_icons().size();
    HWND strip = start();
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(wait_until([&] { return tray_icons().size() == others + 1; }));
    write_settings({{L"Top", L"77"}});  // what the running strip will overwrite at its own exit

    Program second;
    EXPECT_TRUE(second.wait_exit()) << "the second start keeps running";
    EXPECT_EQ(find_window(L"TMorvane", second.pid()), nullptr);
    EXPECT_EQ(tray_icons().size(), others + 1) << "a second tray icon";
    EXPECT_EQ(read_settings()[L"Top"].text, L"77") << "the second start wrote settings";
    EXPECT_TRUE(program_->ping()) << "the running strip no longer answers";
    EXPECT_EQ(find_window(L"TMorvane"), strip);
}

// The one-instance lock as the program names it: per session, with the user's SID.
std::wstring instance_lock_name() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD bytes = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &bytes);
    std::vector<BYTE> buffer(bytes);
    wchar_t* sid = nullptr;
    const bool got =
        bytes && GetTokenInformation(token, TokenUser, buffer.data(), bytes, &bytes) &&
        ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid);
    CloseHandle(token);
    if (!got) return {};
    const std::wstring name = L"Local\\Velquist.Morvane." + std::wstring(sid);
    LocalFree(sid);
    return name;
}

// A start while an ending strip still holds the lock, its window gone: it waits for the lock and
// then runs as the first. Here the test holds the lock as the ending program would; then the
// program is quit and started again as soon as its window has gone.
TEST_F(Morvane, AStartDuringAnExitWaitsForTheLockAndShowsTheStrip) {
    const std::wstring name = instance_lock_name();
    ASSERT_FALSE(name.empty());
    HANDLE lock = CreateMutexW(nullptr, TRUE, name.c_str());
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(GetLastError(), DWORD(ERROR_ALREADY_EXISTS)) << "a strip is running";
    launch();
    EXPECT_FALSE(wait_until([&] { return !program_->running() || program_->strip(); }, 2s))
        << (program_->running() ? "a strip while the lock is held" : "the start gave up");
    ReleaseMutex(lock);
    CloseHandle(lock);
    HWND strip = wait_strip();
    ASSERT_NE(strip, nullptr) << "no strip once the lock is free";
    write_settings({{L"Top", L"77"}});  // the strip's own exit writes it over

    for (int round = 0; round < 3; ++round) {
        program_->request_close();
        ASSERT_TRUE(wait_until([&] { return !IsWindow(strip); })) << "round " << round;
        const std::unique_ptr<Program> ending = std::move(program_);  // not waited for
        launch();
        strip = wait_strip();
        ASSERT_NE(strip, nullptr) << "no strip after a quit and a start, round " << round;
        EXPECT_TRUE(wait_until([&] { return read_settings()[L"Top"].text == L"0"; }))
            << "the ended strip stored its settings";
    }
    EXPECT_EQ(close_and_read()[L"Top"], L"0");
}

TEST_F(Morvane, TrayIconOpensTheMenuAndGoesAwayAtExit) {
    const size_t others = tray_icons().size();
    HWND strip = start();
    ASSERT_NE(strip, nullptr);
    std::vector<HWND> icons;
    ASSERT_TRUE(wait_until([&] { return (icons = tray_icons()).size() == others + 1; }))
        << "no tray icon appeared (" << icons.size() << " icons, " << others
        << " before the start)";
    HWND menu = open_tray_menu();
    EXPECT_NE(menu, nullptr) << "no pop-up menu after a right press on the tray icon at "
                             << describe(window_rect(icons.back()));
    if (menu) {
        tap(VK_ESCAPE);
        EXPECT_TRUE(menu_closes(menu)) << "after Esc";
    }

    ASSERT_NE(open_tray_menu(), nullptr) << "no pop-up menu after a second right press";
    tap('Q');
    EXPECT_TRUE(program_->wait_exit()) << "Quit from the tray menu did not end the program";
    EXPECT_EQ(read_settings().size(), kSettingNames.size()) << "Quit stores the settings";
    EXPECT_TRUE(wait_until([&] { return tray_icons().size() == others; }))
        << "the tray icon stays after exit";
}

// A close request while the strip's menu or the tray icon's is open closes the menu and ends the
// program with its settings stored, as it does while a dialog or a message box is open.
TEST_F(Morvane, ACloseWhileAMenuIsOpenEndsTheProgramWithTheSettingsStored) {
    for (const bool tray : {false, true}) {
        SCOPED_TRACE(tray ? "the tray icon's menu" : "the strip's menu");
        const size_t others = tray_icons().size();
        HWND strip = start({{L"Left", L"300"}, {L"Top", L"200"}});
        ASSERT_NE(strip, nullptr);
        HWND menu = nullptr;
        if (tray) {
            ASSERT_TRUE(wait_until([&] { return tray_icons().size() == others + 1; }))
                << "no tray icon";
            menu = open_tray_menu();
        } else {
            ASSERT_TRUE(strip_at(strip, 300, 200));
            menu = open_menu_at(350, 210);
        }
        ASSERT_NE(menu, nullptr) << "no menu";
        program_->request_close();
        ASSERT_TRUE(program_->wait_exit()) << "the program goes on after the close";
        Stored stored;
        for (const auto& [name, v] : read_settings()) stored[name] = v.text;
        expect_all_values(stored);
        EXPECT_EQ(stored, with(kDefaults, {{L"Left", L"300"}, {L"Top", L"200"}}));
    }
}

}  // namespace
