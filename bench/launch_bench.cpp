// Start-up and footprint of the shipped program beside the least window program (make bench):
// the time from CreateProcess to a visible strip with 1,000 scheme folders stored, the working
// set 3 s after the start, and the working set once each secondary window has been opened and
// closed again. The program runs portable (a copy with a morvane.ini beside it) with every option
// beside the Parts' settings on: the full-screen watch, the warning, the load in the tray icon, a
// translucent strip that lets clicks through, and the menu's hot key. Launches alternate between
// the two programs; each figure is the median of its runs, after one launch of each that is not
// counted (it fills the system's caches).
//   launch_bench.exe MORVANE.EXE REFERENCE.EXE
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/bench_report.h"
#include "tests/e2e/driver.h"

namespace {

constexpr int kRuns = 9;
constexpr int kFolders = 1000;
constexpr DWORD kSettleMs = 3000;

using morvane::bench::Check;
using morvane::bench::PrintGoal;

using morvane::bench::Seconds;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A program started and watched from outside, as a user's launch would be.
class Launch {
public:
    Launch(const std::wstring& program, const wchar_t* windowClass) : class_(windowClass) {
        // The system settles from the last program's end (its windows and tray icon going) first.
        Sleep(1000);
        STARTUPINFOW startup{sizeof startup};
        std::wstring line = L"\"" + program + L"\"";
        began_ = Seconds();
        if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &process_))
            return;
        // Polled without a pause: the first visible moment is what is measured.
        while (Seconds() - began_ < 30) {
            if ((window_ = e2e::find_window(class_, process_.dwProcessId))) break;
            if (WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0) break;
            Sleep(0);
        }
        visible_ = Seconds() - began_;
    }
    ~Launch() {
        if (!process_.hProcess) return;
        if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_.hProcess, 15000) != WAIT_OBJECT_0)
            TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    HWND Window() const { return window_; }
    DWORD Pid() const { return process_.dwProcessId; }
    double VisibleAfter() const { return visible_; }
    // The working set once `ms` have passed since the start.
    double WorkingSetKBAt(DWORD ms) const {
        const double wait = ms / 1e3 - (Seconds() - began_);
        if (wait > 0) Sleep(static_cast<DWORD>(wait * 1e3));
        return WorkingSetKB();
    }
    double WorkingSetKB() const {
        PROCESS_MEMORY_COUNTERS pmc{sizeof pmc};
        if (!GetProcessMemoryInfo(process_.hProcess, &pmc, sizeof pmc)) return 0;
        return static_cast<double>(pmc.WorkingSetSize) / 1024;
    }

private:
    std::wstring class_;
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
    double began_ = 0;
    double visible_ = 0;
};

// The menu's hot key stored (Ctrl+Shift+F11: the hot-key control's Shift 1 and Ctrl 2 above the
// virtual key), and pressed.
constexpr int kHotKey = (3 << 8) | VK_F11;
void PressHotKey() {
    e2e::key(VK_CONTROL, true);
    e2e::key(VK_SHIFT, true);
    e2e::tap(VK_F11);
    e2e::key(VK_SHIFT, false);
    e2e::key(VK_CONTROL, false);
}

// Opens the details window (Ctrl+I), the About box (the menu's About...) and the preferences
// dialog (Ctrl+P) of a running strip, one after the other, and closes each by its close box's
// message. The strip lets clicks through: the hot key brings it forward with its menu open, and
// Esc closes the menu, leaving the strip the keyboard. True when all three were seen.
bool OpenEachWindow(const Launch& strip) {
    bool all = true;
    auto menuOpened = [&] {
        PressHotKey();
        return e2e::wait_until([&] { return e2e::find_menu(strip.Pid()) != nullptr; });
    };
    auto keyboardToStrip = [&] {
        if (!menuOpened()) return;
        e2e::tap(VK_ESCAPE);
        e2e::wait_until([&] { return e2e::find_menu(strip.Pid()) == nullptr; });
    };
    auto openAndClose = [&](const wchar_t* windowClass, auto&& open) {
        open();
        HWND window = nullptr;
        e2e::wait_until([&] { return (window = e2e::find_window(windowClass, strip.Pid())); });
        all = all && window;
        if (!window) return;
        PostMessageW(window, WM_CLOSE, 0, 0);
        e2e::wait_until([&] { return !IsWindowVisible(window); });
    };
    openAndClose(L"TFDetails", [&] {
        keyboardToStrip();
        e2e::chord(VK_CONTROL, 'I');
    });
    openAndClose(L"TDAbout", [&] {
        if (menuOpened()) e2e::tap('A');
    });
    openAndClose(L"TDPrefs", [&] {
        keyboardToStrip();
        e2e::chord(VK_CONTROL, 'P');
    });
    return all;
}

void Print(double program, double reference, const char* unit, double goal) {
    const double ratio = reference > 0 ? program / reference : 0;
    std::printf("  %-44s %9.1f %s\n  %-44s %9.1f %s\n  ratio %38.2f\n", "morvane.exe", program,
                unit, "the least window program", reference, unit, ratio);
    PrintGoal(ratio, goal);
    Check(ratio > 0, "nothing measured");
}

}  // namespace

int main(int argc, char** argv) {
    // --working-set MORVANE.EXE: only the strip's working set 3 s after start, at the prefix's
    // DPI (bench/dpi_working_set.sh compares 200 % with 100 %).
    if (argc == 3 && std::string(argv[1]) == "--working-set") {
        e2e::clear_settings();
        e2e::write_settings({{L"Top", L"100"}, {L"Left", L"100"}});
        std::vector<double> sets;
        for (int run = 0; run < 5; ++run) {
            Launch launch(e2e::widen(argv[2]), L"TMorvane");
            Check(launch.Window() != nullptr, "the program's window did not appear");
            sets.push_back(launch.WorkingSetKBAt(kSettleMs));
        }
        std::printf("working set %.0f KB\n", Median(sets));
        return morvane::bench::g_failures ? 1 : 0;
    }
    if (argc < 3) {
        std::printf("usage: launch_bench MORVANE.EXE REFERENCE.EXE\n");
        return 2;
    }
    const std::wstring schemes = e2e::fresh_folder(L"morvane-launch-schemes");
    for (int i = 0; i < kFolders; ++i)
        CreateDirectoryW((schemes + L"scheme" + std::to_wstring(1000 + i)).c_str(), nullptr);
    e2e::clear_settings();
    // The program's copy in a folder of its own, its settings in the file beside it (UTF-8).
    const std::wstring folder = e2e::fresh_folder(L"morvane-launch-portable");
    const std::wstring program = folder + L"morvane.exe", reference = e2e::widen(argv[2]);
    Check(CopyFileW(e2e::widen(argv[1]).c_str(), program.c_str(), FALSE) != 0,
          "the program could not be copied");
    const std::wstring ini = folder + L"morvane.ini";
    e2e::write_file(ini, "[Morvane]\r\nDir=" + e2e::narrow(schemes) +
                             "\r\nTop=100\r\nLeft=100\r\nHideFullScreen=1\r\nWarnAt=90\r\n"
                             "TrayLoad=1\r\nOpacity=60\r\nClickThrough=1\r\nHotKey=" +
                             std::to_string(kHotKey) + "\r\n");

    // One launch at a time: the start to the window shown, and the working set at kSettleMs.
    auto measure = [](const std::wstring& exe, const wchar_t* windowClass, double& start,
                      double& set) {
        Launch launch(exe, windowClass);
        Check(launch.Window() != nullptr, "the program's window did not appear");
        start = launch.VisibleAfter() * 1e3;
        set = launch.WorkingSetKBAt(kSettleMs);
    };
    std::vector<double> startProgram, startReference, setProgram, setReference;
    for (int run = 0; run <= kRuns; ++run) {
        double start[2], set[2];
        measure(program, L"TMorvane", start[0], set[0]);
        measure(reference, L"MorvaneLaunchReference", start[1], set[1]);
        if (run == 0) continue;  // the caches' run
        startProgram.push_back(start[0]);
        startReference.push_back(start[1]);
        setProgram.push_back(set[0]);
        setReference.push_back(set[1]);
    }
    std::vector<double> setOpened;
    for (int run = 0; run < 3; ++run) {
        Launch strip(program, L"TMorvane");
        strip.WorkingSetKBAt(kSettleMs);
        Check(OpenEachWindow(strip), "a secondary window did not open");
        setOpened.push_back(strip.WorkingSetKBAt(kSettleMs + 2000));
    }

    std::printf("1. Launch to visible strip, %d scheme folders stored (median of %d)\n", kFolders,
                kRuns);
    Print(Median(startProgram), Median(startReference), "ms", 1.1);
    std::printf("2. Working set %.0f s after the start (median of %d)\n", kSettleMs / 1e3, kRuns);
    Print(Median(setProgram), Median(setReference), "KB", 1.2);
    std::printf(
        "3. Working set once the three other windows were opened and closed (median of %zu)\n",
        setOpened.size());
    Print(Median(setOpened), Median(setReference), "KB", 1.4);

    for (int i = 0; i < kFolders; ++i)
        RemoveDirectoryW((schemes + L"scheme" + std::to_wstring(1000 + i)).c_str());
    RemoveDirectoryW(schemes.c_str());
    DeleteFileW(ini.c_str());
    DeleteFileW(program.c_str());
    RemoveDirectoryW(folder.c_str());
    e2e::clear_settings();
    return morvane::bench::Summary();
}
