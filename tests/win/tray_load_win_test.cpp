// The monitor's tray load options under Wine, on fake ports and a shell that records the records it
// is given: the warning balloon and the load in the tray icon.
#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/monitor_win32.h"
#include "components/taskbar_win32.h"
#include "tests/win/monitor_fakes.h"
#include "tests/win/program_fakes.h"
#include "tests/win/win_helpers.h"
#include "toolkit/window.h"

namespace morvane {
namespace {

// The picture of an icon as letters of the tray picture's colours, row by row (resources/
// tray_icon.h: G grey, W white, C cyan, B blue, N navy, S silver, '.' transparent).
std::vector<std::string> IconRows(HICON icon) {
    ICONINFO parts{};
    if (!GetIconInfo(icon, &parts)) return {};
    BITMAP size{};
    GetObjectW(parts.hbmColor, sizeof size, &size);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), size.bmWidth, -size.bmHeight, 1, 32, BI_RGB};
    std::vector<uint32_t> colour(static_cast<size_t>(size.bmWidth) * size.bmHeight);
    std::vector<uint32_t> mask(colour.size());
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, parts.hbmColor, 0, size.bmHeight, colour.data(), &info, DIB_RGB_COLORS);
    GetDIBits(screen, parts.hbmMask, 0, size.bmHeight, mask.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(parts.hbmColor);
    DeleteObject(parts.hbmMask);
    const std::pair<uint32_t, char> letters[] = {{0x808080, 'G'}, {0xFFFFFF, 'W'}, {0x00FFFF, 'C'},
                                                 {0x0000FF, 'B'}, {0x000080, 'N'}, {0xC0C0C0, 'S'}};
    std::vector<std::string> rows;
    for (LONG y = 0; y < size.bmHeight; ++y) {
        std::string row;
        for (LONG x = 0; x < size.bmWidth; ++x) {
            const size_t at = static_cast<size_t>(y) * size.bmWidth + x;
            char letter = '?';
            if ((mask[at] & 0xFFFFFF) != 0) letter = '.';
            for (const auto& [rgb, name] : letters)
                if ((colour[at] & 0xFFFFFF) == rgb && letter != '.') letter = name;
            row += letter;
        }
        rows.push_back(row);
    }
    return rows;
}

struct Record {
    uint32_t message;
    uint32_t flags;
    uintptr_t icon;
    std::string tip;
    std::string title;
    std::string text;
    uint32_t infoFlags;
    uint32_t timeout;
    std::vector<std::string> picture;  // the icon's, when it is a new one
};

// The real message window and icon calls; the records kept and never given to the shell.
class RecordingShell : public Win32TrayShell {
public:
    std::vector<Record> records;
    bool NotifyIcon(uint32_t message, const NotifyIconData& data) override {
        const bool newIcon = records.empty() || records.back().icon != data.hIcon;
        records.push_back({message, data.uFlags, data.hIcon, data.szTip, data.szInfoTitle,
                           data.szInfo, data.dwInfoFlags, data.uVersion,
                           newIcon && data.hIcon != 0
                               ? IconRows(reinterpret_cast<HICON>(data.hIcon))
                               : std::vector<std::string>{}});
        return true;
    }
};

class TrayLoadTest : public ::testing::Test {
protected:
    // The monitor with its tray icon shown, at `load` %, its records so far forgotten.
    void Start(int32_t load) {
        SetLoad(load);
        monitor = test::StartMonitor(store, memory, files, tray);
        ASSERT_TRUE(test::PumpUntil([&] { return monitor->Tray().ShowIcon(); }));
        tray.records.clear();
    }
    // 100 MB with 101 - load MB free: the program's load is `load`.
    void SetLoad(int32_t load) {
        memory.status = {0, 100ull << 20, static_cast<uint64_t>(101 - load) << 20};
    }
    void Sample(int32_t load) {
        SetLoad(load);
        test::Tick(*monitor);
    }
    void Apply(int32_t warnAt, int32_t trayLoad) {
        MonitorSettings settings = monitor->Settings();
        settings.WarnAt = warnAt;
        settings.TrayLoad = trayLoad;
        monitor->Apply(settings);
    }

    test::ErrorsCaught errors;
    test::FakeStore store;
    test::FakeMemory memory;
    test::FakeFiles files;
    RecordingShell tray;
    toolkit::Window<TMorvane> monitor;
};

// One balloon per crossing of the level, in the record of the sample that crossed it; every other
// record carries none.
TEST_F(TrayLoadTest, OneBalloonPerCrossingOfTheLevel) {
    Start(76);
    Apply(90, 0);
    struct Step {
        int32_t load;
        const char* balloon;  // its text; null: none
    };
    const Step steps[] = {
        {89, nullptr}, {90, "Memory use is at 90 %"}, {95, nullptr}, {86, nullptr}, {91, nullptr},
        {85, nullptr}, {93, "Memory use is at 93 %"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.load);
        tray.records.clear();
        Sample(step.load);
        std::vector<std::string> balloons;
        for (const Record& record : tray.records) {
            if ((record.flags & NIF_INFO) == 0) continue;
            balloons.push_back(record.text);
            EXPECT_EQ(record.message, static_cast<uint32_t>(NIM_MODIFY));
            EXPECT_EQ(record.title, "Morvane");
            EXPECT_EQ(record.infoFlags, static_cast<uint32_t>(NIIF_WARNING));
            EXPECT_EQ(record.timeout, 10000u);  // uTimeout
        }
        EXPECT_EQ(balloons, step.balloon ? std::vector<std::string>{step.balloon}
                                         : std::vector<std::string>{});
    }
}

TEST_F(TrayLoadTest, WithoutALevelNoBalloon) {
    Start(76);
    for (int32_t load : {90, 99, 50, 100}) Sample(load);
    for (const Record& record : tray.records) EXPECT_EQ(record.flags & NIF_INFO, 0u);
}

// The middle row of the bar (16 x 16: row 7) with `fill` of its 14 columns blue.
std::string BarRow(int fill) {
    std::string row = "G" + std::string(fill, 'B');
    if (fill < 14) row += "G" + std::string(13 - fill, 'S');
    return row + "W";
}

// The icon's bar filled in proportion to the load, given to the shell again only when the filled
// width changes; a sample whose tip and width stay makes no call.
TEST_F(TrayLoadTest, TheIconIsGivenAgainOnlyWhenTheFilledWidthChanges) {
    Start(76);
    if (GetSystemMetrics(SM_CXSMICON) != 16) GTEST_SKIP() << "the rows are the 16-pixel picture's";
    const std::vector<std::string> fixed = IconRows(LoadTrayIcon(96).get());
    ASSERT_EQ(fixed.size(), 16u);
    Apply(0, 1);  // the same tip: the new picture alone
    ASSERT_EQ(tray.records.size(), 1u);
    EXPECT_EQ(tray.records[0].message, static_cast<uint32_t>(NIM_MODIFY));
    EXPECT_EQ(tray.records[0].picture.at(7), BarRow(11));  // 76 % of 14: 10.64

    struct Step {
        int32_t load;
        size_t calls;  // NIM_MODIFY records
        int fill;      // of a new picture; -1: the same icon
    };
    const Step steps[] = {
        {77, 1, -1},  // 10.78: a new tip, the same picture
        {77, 0, -1},  // nothing changes: no call
        {79, 1, -1},  // 11.06
        {83, 1, 12},  // 11.62
        {50, 1, 7},  {100, 1, 14}, {1, 1, 0}, {4, 1, 1},
    };
    uintptr_t before = tray.records.back().icon;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.load);
        tray.records.clear();
        Sample(step.load);
        ASSERT_EQ(tray.records.size(), step.calls);
        if (step.calls == 0) continue;
        const Record& record = tray.records.back();
        EXPECT_EQ(record.message, static_cast<uint32_t>(NIM_MODIFY));
        EXPECT_EQ(record.flags & NIF_ICON, static_cast<uint32_t>(NIF_ICON));
        if (step.fill < 0) {
            EXPECT_EQ(record.icon, before);
        } else {
            ASSERT_NE(record.icon, before);
            std::vector<std::string> expected = fixed;
            for (int y = 4; y <= 10; ++y) expected[y] = record.picture.at(y);
            EXPECT_EQ(record.picture, expected);  // only the bar's rows differ
            EXPECT_EQ(record.picture.at(7), BarRow(step.fill));
        }
        before = record.icon;
    }

    // Off again: the stored picture, as it is without the option.
    tray.records.clear();
    Apply(0, 0);
    ASSERT_FALSE(tray.records.empty());
    EXPECT_EQ(tray.records.back().picture, fixed);
}

// Off, the picture is the stored one and stays: every call is a tip's.
TEST_F(TrayLoadTest, OffThePictureStays) {
    Start(76);
    const uintptr_t icon = monitor->Tray().GetNotifyData().hIcon;
    for (int32_t load : {77, 83, 50, 50, 100}) Sample(load);
    EXPECT_EQ(tray.records.size(), 4u);  // the second 50 % changes nothing
    for (const Record& record : tray.records) EXPECT_EQ(record.icon, icon);
}

}  // namespace
}  // namespace morvane
