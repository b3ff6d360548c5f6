// Benchmarks of the monitor window on Windows (or Wine): the tick beside the bare memory query, the
// redraw beside a bare blit, and the running program's memory and handles over 10,000 ticks; and of
// the secondary windows: the working set they add, the preferences dialog filled from 1,000 scheme
// folders beside the bare folder listing, and handles over 1,000 showings of each window.
// Absolute times are noisy here, so each figure is also given as a ratio of two measurements taken
// in turns in the same run. Any failed check prints a FAIL line and makes the exit code 1.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "app/bitmap.h"
#include "bench/bench_clock.h"
#include "bench/bench_report.h"
#include "bench/counting_heap.h"
#include "program/program.h"
#include "program/system_ports.h"
#include "toolkit/application.h"
#include "toolkit/file_system_win32.h"
#include "toolkit/handles.h"
#include "toolkit/text.h"
#include "toolkit/timer.h"

namespace {

using namespace morvane;
namespace tk = morvane::toolkit;

using morvane::bench::Check;
using morvane::bench::PrintGoal;

constexpr uint64_t kGB = 1024ull * 1024 * 1024;
constexpr MemoryStatus kHalfFree{0, 16 * kGB, 8 * kGB};     // 51 % shown
constexpr MemoryStatus kQuarterFree{0, 16 * kGB, 4 * kGB};  // 76 %, another width

MemoryStatus BareQuery() {
    MEMORYSTATUSEX status{sizeof status};
    GlobalMemoryStatusEx(&status);
    return {status.dwMemoryLoad, status.ullTotalPhys, status.ullAvailPhys};
}

// The system's answer, one fixed status, or two statuses in turn so that every tick redraws.
struct BenchMemory : MemorySource {
    enum Mode { Real, Fixed, Alternating } mode = Fixed;
    long queries = 0;
    MemoryStatus Query() override {
        ++queries;
        if (mode == Real) return BareQuery();
        if (mode == Fixed) return kHalfFree;
        return (queries & 1) ? kHalfFree : kQuarterFree;
    }
    bool IsNT() const override { return true; }
};

using morvane::bench::Seconds;

// The options beside the Parts' settings, all off: the strip as it was before them.
MonitorSettings AllOptionsOff(MonitorSettings s) {
    s.HideFullScreen = 0;
    s.WarnAt = 0;
    s.TrayLoad = 0;
    s.Opacity = 100;
    s.ClickThrough = 0;
    s.HotKey = 0;
    return s;
}

// All of them on: the full-screen watch, the warning at `warnAt` %, the load in the tray icon, a
// translucent strip that lets clicks through, and the menu's hot key, Ctrl+Shift+F11 (the hot-key
// control's Shift 1 and Ctrl 2 above the virtual key).
MonitorSettings AllOptionsOn(MonitorSettings s, int32_t warnAt) {
    s.HideFullScreen = 1;
    s.WarnAt = warnAt;
    s.TrayLoad = 1;
    s.Opacity = 60;
    s.ClickThrough = 1;
    s.HotKey = (3 << 8) | VK_F11;
    return s;
}

constexpr int kRounds = 7;

struct Pair {
    double a, b;  // ns per call, the best round of each
};

// Times `a` and `b` in alternating rounds of `calls` calls each and keeps each one's best round,
// the least disturbed by the rest of the system.
template <typename A, typename B>
Pair Compare(int calls, A&& a, B&& b) {
    Pair best{1e300, 1e300};
    for (int round = 0; round < kRounds; ++round) {
        double t0 = Seconds();
        for (int i = 0; i < calls; ++i) a();
        double t1 = Seconds();
        for (int i = 0; i < calls; ++i) b();
        double t2 = Seconds();
        best.a = std::min(best.a, (t1 - t0) * 1e9 / calls);
        best.b = std::min(best.b, (t2 - t1) * 1e9 / calls);
    }
    return best;
}

// Prints the two times and their ratio; returns the ratio.
double PrintRatio(const char* a, const char* b, Pair p) {
    std::printf("  %-44s %10.1f ns\n  %-44s %10.1f ns\n  ratio %48.2f\n", a, p.a, b, p.b,
                p.a / p.b);
    return p.a / p.b;
}

// Runs the message loop while `busy()` holds, for at most `seconds`.
template <typename Busy>
void Pump(double seconds, Busy&& busy) {
    const double end = Seconds() + seconds;
    MSG msg;
    while (busy() && Seconds() < end) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) tk::Application::ProcessMessage(msg);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}
void PumpFor(double seconds) {
    Pump(seconds, [] { return true; });
}

// 1 and 2: ticks called directly (what the timer calls at each), the timer off, every option
// beside the Parts' settings off; 2b: the same with all of them on.
void Ticks(TMorvane& monitor, BenchMemory& memory) {
    const MonitorSettings off = AllOptionsOff(monitor.Settings());
    monitor.Apply(off);
    monitor.SetSampling(false);
    const auto timer = [&] { monitor.SampleTimer().OnTimer(); };
    constexpr int kCalls = 20000;
    constexpr int kDrawCalls = 300;  // a changing tick also updates the tray icon, which is slow

    std::printf("1. Tick, width unchanged\n");
    memory.mode = BenchMemory::Real;
    timer();
    long before = bench::heap::allocations;
    const long widthBefore = monitor.State().LastBarWidth;
    Pair real = Compare(kCalls, timer, BareQuery);
    const long realAllocations = bench::heap::allocations - before;
    PrintRatio("tick, GlobalMemoryStatusEx", "bare GlobalMemoryStatusEx", real);
    if (monitor.State().LastBarWidth != widthBefore)
        std::printf("  (the system's load moved the bar during the run)\n");

    memory.mode = BenchMemory::Fixed;
    timer();
    before = bench::heap::allocations;
    Pair fixed = Compare(kCalls, timer, BareQuery);
    const long fixedAllocations = bench::heap::allocations - before;
    PrintRatio("tick, fixed status (no system call)", "bare GlobalMemoryStatusEx", fixed);
    MonitorState state = monitor.State();
    auto sampleOnly = [&] {
        MemoryStatus status = kHalfFree;
        asm volatile("" : "+m"(status));  // a status the compiler cannot see through
        Sample(state, status, true);
    };
    Pair sample = Compare(kCalls, sampleOnly, BareQuery);
    PrintRatio("Sample() alone, fixed status", "bare GlobalMemoryStatusEx", sample);
    std::printf("  heap allocations in %d unchanged ticks: %ld (system), %ld (fixed)\n",
                kRounds * kCalls, realAllocations, fixedAllocations);
    Check(fixedAllocations == 0 && realAllocations == 0, "an unchanged tick allocates");

    std::printf("2. Tick, width changed (compose, paint the window, tray hint)\n");
    memory.mode = BenchMemory::Alternating;
    const Image& frame = monitor.Frame();
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), frame.width, -frame.height, 1, 32, BI_RGB};
    auto blit = [&](HDC dc) {
        SetDIBitsToDevice(dc, 0, 0, frame.width, frame.height, 0, 0, 0, frame.height,
                          frame.pixels.data(), &info, DIB_RGB_COLORS);
    };
    tk::WindowDC dc(monitor.Handle());
    // The tick composes the frame and invalidates the strip; its WM_PAINT shows it.
    const auto tick = [&] {
        timer();
        UpdateWindow(monitor.Handle());
    };
    before = bench::heap::allocations;
    Pair drawn = Compare(kDrawCalls, tick, [&] { blit(dc.get()); });
    GdiFlush();
    const long drawAllocations = bench::heap::allocations - before;
    PrintRatio("tick, width changed", "bare SetDIBitsToDevice 177x21x32", drawn);
    // Beside a window DC taken and given back around the blit.
    Pair withDC = Compare(kDrawCalls, tick, [&] { blit(tk::WindowDC(monitor.Handle()).get()); });
    PrintRatio("tick, width changed", "bare GetDC + SetDIBitsToDevice + ReleaseDC", withDC);
    const std::string hints[2] = {"Morvane - 51% Load / 49% Free", "Morvane - 76% Load / 24% Free"};
    int turn = 0;
    const auto bareBlit = [&] { blit(dc.get()); };
    const auto setHint = [&] { monitor.Tray().SetHint(hints[++turn & 1]); };
    Pair hint = Compare(kDrawCalls, setHint, bareBlit);
    PrintRatio("tray hint update alone", "bare SetDIBitsToDevice 177x21x32", hint);
    Strip strip = monitor.Images();
    Image out(Strip::kWidth, Strip::kHeight);
    const auto composeOnly = [&] { strip.Compose(out, 0); };
    Pair compose = Compare(kDrawCalls, composeOnly, bareBlit);
    PrintRatio("Strip::Compose alone", "bare SetDIBitsToDevice 177x21x32", compose);
    std::printf("  heap allocations in %d changing ticks: %ld\n", kRounds * kDrawCalls,
                drawAllocations);

    // All the options on, among them the warning at 50 % (the loads 51 and 76 warn once, then
    // never re-arm it) and the load in the tray icon: 51 and 76 fill 7 and 11 of its 14 columns,
    // so every changing tick makes and gives a new icon.
    std::printf(
        "2b. Tick with all the options on (full-screen watch, warning, load in the tray\n"
        "    icon, opacity 60 %%, clicks through, hot key) beside all off\n");
    monitor.Apply(AllOptionsOn(off, 50));
    monitor.SetSampling(false);
    memory.mode = BenchMemory::Fixed;
    timer();
    Pair fixedOn = Compare(kCalls, timer, BareQuery);
    PrintGoal(
        PrintRatio("tick unchanged, all on", "tick unchanged, all off", Pair{fixedOn.a, fixed.a}),
        1.10);
    memory.mode = BenchMemory::Alternating;
    Pair drawnOn = Compare(kDrawCalls, tick, [&] { blit(dc.get()); });
    PrintRatio("tick, width changed, all on", "bare SetDIBitsToDevice 177x21x32", drawnOn);
    // The worst case: every tick a new picture made, taken over by the tray component uncopied,
    // and given to the shell.
    PrintGoal(PrintRatio("tick, width changed, all on", "tick, width changed, all off",
                         Pair{drawnOn.a, drawn.a}),
              1.50);
    // The tray's two options alone, the strip opaque: the cost of the new pictures by itself
    // (under Wine a translucent strip paints faster than an opaque one).
    MonitorSettings trayOnly = off;
    trayOnly.WarnAt = 50;
    trayOnly.TrayLoad = 1;
    monitor.Apply(trayOnly);
    monitor.SetSampling(false);
    Pair drawnTray = Compare(kDrawCalls, tick, [&] { blit(dc.get()); });
    PrintGoal(PrintRatio("tick, width changed, WarnAt and TrayLoad on",
                         "tick, width changed, all off", Pair{drawnTray.a, drawn.a}),
              1.50);
    monitor.Apply(off);
    monitor.SetSampling(false);
}

// 2c (also alone, with --strip, in a prefix at another DPI): composing the strip at the window's
// DPI (magnified from 96 DPI) and showing it, for the built-in scheme and for a scheme of bitmaps,
// beside the bare blit of a frame of the same size by the same WM_PAINT.
void StripAtDpi(TMorvane& monitor) {
    std::printf("2c. Compose and show the strip at %d DPI (%d %%)\n", monitor.Dpi(),
                monitor.Dpi() * 100 / 96);
    constexpr int kCalls = 300;
    const std::wstring folder = L"C:\\morvane bench scheme\\plain\\";
    CreateDirectoryW(L"C:\\morvane bench scheme", nullptr);
    CreateDirectoryW(folder.c_str(), nullptr);
    Image back(Strip::kWidth, Strip::kHeight);
    for (int32_t y = 0; y < back.height; ++y)
        for (int32_t x = 0; x < back.width; ++x)
            back.at(x, y) = Rgb(static_cast<uint8_t>(x), static_cast<uint8_t>(y * 12), 0x80);
    const auto write = [&](const wchar_t* name, const Image& image) {
        const std::vector<uint8_t> bytes = EncodeBitmap24(image);
        tk::FileHandle file(CreateFileW((folder + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    };
    write(L"back.bmp", back);
    write(L"bar.bmp", Image(136, 13, Rgb(0x20, 0xA0, 0x40)));
    for (bool builtin : {true, false}) {
        MonitorSettings settings = monitor.Settings();
        settings.Dir = builtin ? "" : "C:\\morvane bench scheme\\";
        settings.Scheme = builtin ? "" : "plain";
        monitor.Apply(settings, ApplyScope::Scheme);
        const Image& frame = monitor.Frame();
        const HWND window = monitor.Handle();
        // A change of the system's colours composes the frame again (the bench's strip reads high
        // contrast as off), and its WM_PAINT shows it.
        const auto show = [&] {
            SendMessageW(window, WM_SYSCOLORCHANGE, 0, 0);
            UpdateWindow(window);
        };
        // The bare blit of a frame of that size, shown the way the strip shows one: its WM_PAINT
        // puts the frame it holds on the screen, nothing composed.
        const auto blit = [&] {
            InvalidateRect(window, nullptr, FALSE);
            UpdateWindow(window);
        };
        const Pair p = Compare(kCalls, show, blit);
        char label[64], reference[64];
        std::snprintf(label, sizeof label, "compose and show %dx%d, %s", frame.width, frame.height,
                      builtin ? "built-in scheme" : "scheme of bitmaps");
        std::snprintf(reference, sizeof reference, "bare paint of a %dx%d frame", frame.width,
                      frame.height);
        PrintGoal(PrintRatio(label, reference, p), 1.20);
    }
}

struct Resources {
    SIZE_T workingSet = 0, privateBytes = 0;
    long liveBlocks = 0;
    long windows, gdi, icons, menus, keys, dcs;
    DWORD gdiObjects, userObjects;
};

Resources Measure() {
    Resources r;
    PROCESS_MEMORY_COUNTERS pmc{sizeof pmc};
    if (GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc)) {
        r.workingSet = pmc.WorkingSetSize;
        r.privateBytes = pmc.PagefileUsage;
    }
    r.liveBlocks = bench::heap::liveBlocks;
    r.windows = tk::OwnedWindow::Live();
    r.gdi = tk::LiveGdiObjects();
    r.icons = tk::IconHandle::Live();
    r.menus = tk::MenuHandle::Live();
    r.keys = tk::KeyHandle::Live();
    r.dcs = tk::WindowDC::Live();
    r.gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    r.userObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    return r;
}

void Print(const char* when, const Resources& r) {
    std::printf("  %-22s working set %6lu KB, private %6lu KB, heap blocks %5ld\n", when,
                static_cast<unsigned long>(r.workingSet / 1024),
                static_cast<unsigned long>(r.privateBytes / 1024), r.liveBlocks);
    std::printf(
        "  %-22s windows %ld, GDI %ld, icons %ld, menus %ld, keys %ld, DCs %ld;"
        " GetGuiResources GDI %lu, USER %lu\n",
        "", r.windows, r.gdi, r.icons, r.menus, r.keys, r.dcs, r.gdiObjects, r.userObjects);
}

// 3: the program as it runs, its timer ticking every millisecond and every tick redrawing.
void RunningProgram(MonitorPorts ports, BenchMemory& memory) {
    constexpr long kTicks = 10000;
    std::printf("3. Running program, %ld ticks by the timer, each changing the width\n", kTicks);
    memory.mode = BenchMemory::Alternating;
    const auto window = tk::Window<TMorvane>::Make(std::move(ports));
    TMorvane& monitor = *window;
    tk::Application::SetMainForm(&monitor);
    monitor.Show();
    PumpFor(0.5);
    const Resources start = Measure();
    Print("after start", start);

    MonitorSettings fast = monitor.Settings();
    fast.TimerDelay = 1;
    monitor.Apply(fast);
    const long target = memory.queries + kTicks;
    const double began = Seconds();
    Pump(240, [&] { return memory.queries < target; });
    monitor.SetSampling(false);
    PumpFor(0.5);
    const long ticks = kTicks - (target - memory.queries);
    std::printf("  %ld ticks in %.1f s\n", ticks, Seconds() - began);
    Check(ticks >= kTicks, "the timer did not deliver its ticks in time");

    const Resources end = Measure();
    Print("after the ticks", end);
    auto growthKB = [](SIZE_T from, SIZE_T to) {
        return (static_cast<long>(to) - static_cast<long>(from)) / 1024;
    };
    std::printf("  working set %+ld KB, private %+ld KB\n",
                growthKB(start.workingSet, end.workingSet),
                growthKB(start.privateBytes, end.privateBytes));
    Check(end.liveBlocks <= start.liveBlocks, "heap blocks grow");
    Check(end.windows <= start.windows && end.gdi <= start.gdi && end.icons <= start.icons &&
              end.menus <= start.menus && end.keys <= start.keys && end.dcs <= start.dcs,
          "handles grow");
    Check(end.gdiObjects <= start.gdiObjects && end.userObjects <= start.userObjects,
          "GetGuiResources grows");
}

// The system's foreground window, its looks counted: each costs the calls of
// Win32Foreground::Foreground (six or seven), none of them made by a tick.
struct CountingForeground : ForegroundSource {
    Win32Foreground system;
    long looks = 0;
    std::optional<ForegroundFacts> Foreground(uintptr_t strip) override {
        ++looks;
        return system.Foreground(strip);
    }
};

// The process's processor time so far, user and kernel, in seconds.
double ProcessCpuSeconds() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto seconds = [](const FILETIME& t) {
        return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) |
                                   t.dwLowDateTime) *
               1e-7;
    };
    return seconds(kernel) + seconds(user);
}

// 3b: the program's processor time at 1 ms ticks, the system's memory status at each, with all
// the options beside the Parts' settings on beside the same ticker with them all off (as before
// them: the reference), and beside a bare timer (a SuperTimer ticking every 1 ms on the same
// thread whose ticks do nothing), rounds in turns, the least of each.
void CpuAtOneMs(MonitorPorts ports, BenchMemory& memory, CountingForeground& foreground) {
    constexpr double kRoundSeconds = 2.0;
    constexpr int kCpuRounds = 5;
    std::printf("3b. Processor time at 1 ms ticks, all the options on beside off\n");
    memory.mode = BenchMemory::Real;
    const auto window = tk::Window<TMorvane>::Make(std::move(ports));
    TMorvane& monitor = *window;
    tk::Application::SetMainForm(&monitor);
    monitor.Show();
    PumpFor(0.2);
    MonitorSettings off = AllOptionsOff(monitor.Settings());
    off.TimerDelay = 1;
    const MonitorSettings on = AllOptionsOn(off, 90);
    long bareTicks = 0;
    tk::SuperTimer bare;
    bare.OnTimer = [&] { ++bareTicks; };
    bare.SetInterval(1);
    // Processor time per tick, so that a round whose ticks came slower (a busy machine) compares
    // fairly; the share of a processor is given beside it.
    struct Figure {
        double cpuPerTick = 1e300;  // seconds
        double cpuShare = 0;
        double ticksPerSecond = 0;
        double looksPerThousandTicks = 0;
    } figures[3];
    for (int round = 0; round < kCpuRounds; ++round) {
        for (int which = 0; which < 3; ++which) {
            monitor.Apply(which == 1 ? on : off);  // the bare timer's rounds: the watch off too
            monitor.SetSampling(which < 2);
            bare.SetEnabled(which == 2);
            PumpFor(0.1);
            const long queries = memory.queries, looks = foreground.looks, bareBefore = bareTicks;
            const double cpu = ProcessCpuSeconds(), began = Seconds();
            PumpFor(kRoundSeconds);
            const double wall = Seconds() - began, used = ProcessCpuSeconds() - cpu;
            const long ticks = which < 2 ? memory.queries - queries : bareTicks - bareBefore;
            Figure& f = figures[which];
            if (ticks > 0 && used / ticks < f.cpuPerTick) {
                f.cpuPerTick = used / ticks;
                f.cpuShare = used / wall;
                f.ticksPerSecond = ticks / wall;
                f.looksPerThousandTicks = 1000.0 * (foreground.looks - looks) / ticks;
            }
        }
    }
    monitor.SetSampling(false);
    bare.SetEnabled(false);
    const char* names[3] = {"options off (the ticker as before)", "all options on",
                            "bare SuperTimer, empty ticks"};
    for (int which = 0; which < 3; ++which)
        std::printf(
            "  %-36s %7.1f us/tick, %5.1f %% of a processor at %4.0f ticks/s, %.2f looks/1000 "
            "ticks\n",
            names[which], figures[which].cpuPerTick * 1e6, figures[which].cpuShare * 100,
            figures[which].ticksPerSecond, figures[which].looksPerThousandTicks);
    const double ratio = figures[1].cpuPerTick / figures[0].cpuPerTick;
    std::printf("  all on / off %41.2f\n", ratio);
    PrintGoal(ratio, 1.10);
    // Beside the bare timer, for the record: what a tick costs beyond the timer's own work.
    std::printf("  all on / bare timer %34.2f\n  off / bare timer %37.2f\n",
                figures[1].cpuPerTick / figures[2].cpuPerTick,
                figures[0].cpuPerTick / figures[2].cpuPerTick);
    Check(figures[0].cpuShare > 0 && figures[1].cpuShare > 0 && figures[2].cpuShare > 0,
          "no ticks at 1 ms");
}

// The thread's windows, top-level and children: what the toolkit's owners do not count.
long ThreadWindows() {
    struct Count {
        static BOOL CALLBACK Child(HWND, LPARAM n) {
            ++*reinterpret_cast<long*>(n);
            return TRUE;
        }
        static BOOL CALLBACK Top(HWND w, LPARAM n) {
            ++*reinterpret_cast<long*>(n);
            EnumChildWindows(w, &Child, n);
            return TRUE;
        }
    };
    long n = 0;
    EnumThreadWindows(GetCurrentThreadId(), &Count::Top, reinterpret_cast<LPARAM>(&n));
    return n;
}

// Opens and closes each secondary window `cycles` times, as the menu and the close boxes do.
void ShowEachWindow(TMorvane& monitor, TDPrefs& prefs, TFDetails& details, TDAbout& about,
                    int cycles) {
    struct Window {
        const char* name;
        std::function<void()> cycle;
    } windows[] = {
        {"details window",
         [&] {
             monitor.ShowDetails();
             SendMessageW(details.Handle(), WM_CLOSE, 0, 0);
         }},
        {"About box",
         [&] {
             PostMessageW(about.Handle(), WM_CLOSE, 0, 0);  // the close box, from the loop
             about.ShowModal();
         }},
        {"preferences dialog",
         [&] {
             PostMessageW(prefs.Handle(), WM_CLOSE, 0, 0);
             prefs.ShowModal();
         }},
    };
    for (const Window& w : windows) {
        const double began = Seconds();
        for (int i = 0; i < cycles; ++i) w.cycle();
        std::printf("  %-20s %8.2f ms a showing\n", w.name, (Seconds() - began) * 1e3 / cycles);
    }
}

// A folder of `count` scheme folders in the temporary folder, and one more that comes and goes, so
// that each listing differs from the last and the list is filled afresh.
struct SchemesFolder {
    std::wstring dir;
    int count;
    bool extra = false;
    SchemesFolder(const wchar_t* name, int n) : count(n) {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        dir = std::wstring(temp) + name + L"\\";
        CreateDirectoryW(dir.c_str(), nullptr);
        for (int i = 0; i < count; ++i) CreateDirectoryW(Name(i).c_str(), nullptr);
    }
    ~SchemesFolder() {
        if (extra) Toggle();
        for (int i = 0; i < count; ++i) RemoveDirectoryW(Name(i).c_str());
        RemoveDirectoryW(dir.c_str());
    }
    std::wstring Name(int i) const { return dir + L"scheme" + std::to_wstring(10000 + i); }
    void Toggle() {
        const std::wstring path = dir + L"another scheme";
        extra = !extra;
        if (extra)
            CreateDirectoryW(path.c_str(), nullptr);
        else
            RemoveDirectoryW(path.c_str());
    }
};

// 5: the scheme list filled from 1,000 and 10,000 folders beside the bare listing, and the dialog
// filled and shown beside the listing and a bare window of its size shown.
void SchemeListFills(TMorvane& monitor, TDPrefs& prefs) {
    tk::Win32FileSearch search;
    for (int count : {1000, 10000}) {
        std::printf("5%s. RefreshList with %d scheme folders, each time listed anew\n",
                    count == 1000 ? "a" : "b", count);
        SchemesFolder folder(L"morvane-bench-schemes", count);
        MonitorSettings settings = monitor.Settings();
        settings.Dir = tk::Narrow(folder.dir);
        // The dialog edits these settings from here on: one showing, closed at once.
        PostMessageW(prefs.Handle(), WM_CLOSE, 0, 0);
        prefs.Edit(settings);
        // Enter in EditDir lists the folder typed there, as each showing lists Dir (InitPrefs).
        tk::Control& editDir = prefs.Get("EditDir");
        editDir.SetText(settings.Dir);
        Pair fill{1e300, 1e300};
        for (int round = 0; round < kRounds; ++round) {
            folder.Toggle();
            const double t0 = Seconds();
            SendMessageW(editDir.Handle(), WM_KEYDOWN, VK_RETURN, 0);  // the dialog hidden
            const double t1 = Seconds();
            search.Find(settings.Dir + "*.*");
            const double t2 = Seconds();
            fill.a = std::min(fill.a, (t1 - t0) * 1e9);
            fill.b = std::min(fill.b, (t2 - t1) * 1e9);
        }
        PrintGoal(
            PrintRatio("RefreshList, dialog hidden", "bare FindFirstFileW/FindNextFileW", fill),
            1.50);
        const int items = prefs.Get<tk::ListBox>("SchemeList").Count();
        Check(items == count + 1 + (folder.extra ? 1 : 0),
              "the list does not hold every folder and <none>");
        if (count != 1000) continue;

        std::printf("5c. Preferences... shown and filled, %d scheme folders\n", count);
        const HWND bare = CreateWindowExW(WS_EX_DLGMODALFRAME, L"STATIC", L"",
                                          WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, prefs.Width(),
                                          prefs.Height(), nullptr, nullptr, nullptr, nullptr);
        Pair shown{1e300, 1e300};
        for (int round = 0; round < kRounds; ++round) {
            folder.Toggle();
            double t0 = Seconds();
            prefs.Show();  // FormShow fills the controls, then the dialog shows
            const double t1 = Seconds();
            prefs.Hide();
            PumpFor(0.05);
            const double t2 = Seconds();
            search.Find(settings.Dir + "*.*");
            ShowWindow(bare, SW_SHOW);
            const double t3 = Seconds();
            ShowWindow(bare, SW_HIDE);
            PumpFor(0.05);
            shown.a = std::min(shown.a, (t1 - t0) * 1e9);
            shown.b = std::min(shown.b, (t3 - t2) * 1e9);
        }
        DestroyWindow(bare);
        PrintGoal(
            PrintRatio("dialog filled and shown", "bare listing + a bare window shown", shown),
            1.50);
    }
}

// 8: one message to a control of the toolkit (which takes the control's procedure over) beside
// the same message to the same kind of control made plainly.
void ControlMessages(TDPrefs& prefs) {
    std::printf("8. A message to a toolkit control beside the same control unsubclassed\n");
    const HWND parent = prefs.Handle();
    const HWND plainEdit = CreateWindowExW(0, L"EDIT", L"text", WS_CHILD, 0, 0, 50, 20, parent,
                                           nullptr, nullptr, nullptr);
    const HWND edit = prefs.Get("EditDelay").Handle();
    Pair p = Compare(
        20000, [&] { SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0); },
        [&] { SendMessageW(plainEdit, WM_GETTEXTLENGTH, 0, 0); });
    PrintGoal(PrintRatio("WM_GETTEXTLENGTH to EditDelay", "the same to a plain EDIT", p), 2.00);
    const HWND plainTree = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD, 0, 0, 50, 50, parent,
                                           nullptr, nullptr, nullptr);
    // The chooser opened and closed again ("..."): its tree's window is made at the first opening.
    SendMessageW(prefs.Get("Button2").Handle(), BM_CLICK, 0, 0);
    SendMessageW(prefs.Get("Button2").Handle(), BM_CLICK, 0, 0);
    const HWND tree = prefs.Get("dirtree1").Handle();
    p = Compare(
        20000, [&] { SendMessageW(tree, TVM_GETCOUNT, 0, 0); },
        [&] { SendMessageW(plainTree, TVM_GETCOUNT, 0, 0); });
    PrintGoal(PrintRatio("TVM_GETCOUNT to the chooser's tree", "the same to a plain tree view", p),
              2.00);
    DestroyWindow(plainEdit);
    DestroyWindow(plainTree);
}

// 4 to 6: the preferences dialog, the details window and the About box.
// `bare` is this process before it made any window: the runtime and the system's libraries.
void SecondaryWindowsBench(ProgramPorts ports, const Resources& bare) {
    std::printf("4. Working set after start: the strip alone, then with the other three windows\n");
    Print("bare process", bare);
    Program program(std::move(ports));
    TMorvane& monitor = program.Monitor();
    monitor.SetSampling(false);
    monitor.Show();
    PumpFor(0.3);
    const Resources strip = Measure();
    Print("strip alone", strip);
    std::printf("  the strip adds %+ld KB of working set to the bare process (x%.2f)\n",
                (static_cast<long>(strip.workingSet) - static_cast<long>(bare.workingSet)) / 1024,
                static_cast<double>(strip.workingSet) / static_cast<double>(bare.workingSet));
    TDPrefs& prefs = program.Prefs();
    TFDetails& details = program.Details();
    TDAbout& about = program.About();
    PumpFor(0.3);
    const Resources all = Measure();
    Print("all four windows", all);
    std::printf("  the three windows add %+ld KB of working set (x%.2f), %ld windows\n",
                (static_cast<long>(all.workingSet) - static_cast<long>(strip.workingSet)) / 1024,
                static_cast<double>(all.workingSet) / static_cast<double>(strip.workingSet),
                ThreadWindows());

    SchemeListFills(monitor, prefs);
    ControlMessages(prefs);

    // With no window manager Wine waits about 2 s at every hide unless its window management is
    // off (bench/run_win_bench.sh): then only a few showings are measured.
    int cycles = 1000;
    double began = Seconds();
    details.Show();
    details.Hide();
    if (Seconds() - began > 0.5) {
        cycles = 5;
        std::printf(
            "  (every hidden window costs Wine seconds here: %d showings each only; run "
            "bench/run_win_bench.sh for the full count)\n",
            cycles);
    }
    std::printf("6. Handles over %d showings of each window\n", cycles);
    PumpFor(0.2);
    const Resources before = Measure();
    const long windowsBefore = ThreadWindows();
    Print("before", before);
    ShowEachWindow(monitor, prefs, details, about, cycles);
    PumpFor(0.2);
    const Resources after = Measure();
    const long windowsAfter = ThreadWindows();
    Print("after", after);
    std::printf("  windows of the thread %ld -> %ld, working set %+ld KB, heap blocks %+ld\n",
                windowsBefore, windowsAfter,
                (static_cast<long>(after.workingSet) - static_cast<long>(before.workingSet)) / 1024,
                after.liveBlocks - before.liveBlocks);
    Check(windowsAfter <= windowsBefore, "windows grow over the showings");
    Check(after.liveBlocks <= before.liveBlocks, "heap blocks grow over the showings");
    Check(after.windows <= before.windows && after.gdi <= before.gdi &&
              after.icons <= before.icons && after.dcs <= before.dcs,
          "handles grow over the showings");
    Check(after.gdiObjects <= before.gdiObjects && after.userObjects <= before.userObjects,
          "GetGuiResources grows over the showings");
}

// 7 (--soak): weeks of running in little: 100,000 ticks at 1 ms that each change the width, with
// the details window open and following them, then 1,000 showings of each window. Nothing may grow.
void Soak(ProgramPorts ports, BenchMemory& memory) {
    constexpr long kTicks = 100000;
    constexpr int kShowings = 1000;
    std::printf(
        "7. Soak: %ld ticks at 1 ms with the details window open, then %d showings of "
        "each window\n",
        kTicks, kShowings);
    memory.mode = BenchMemory::Alternating;
    Program program(std::move(ports));
    TMorvane& monitor = program.Monitor();
    TDPrefs& prefs = program.Prefs();
    TFDetails& details = program.Details();
    TDAbout& about = program.About();
    monitor.Show();
    monitor.ShowDetails();
    PumpFor(0.5);
    const Resources start = Measure();
    const long windowsAtStart = ThreadWindows();
    Print("at the start", start);

    MonitorSettings fast = monitor.Settings();
    fast.TimerDelay = 1;
    monitor.Apply(fast);
    const long target = memory.queries + kTicks;
    const double began = Seconds();
    Pump(1800, [&] { return memory.queries < target; });
    monitor.SetSampling(false);
    const long ticks = kTicks - (target - memory.queries);
    std::printf("  %ld ticks in %.1f s\n", ticks, Seconds() - began);
    Check(ticks >= kTicks, "the timer did not deliver its ticks in time");
    Check(monitor.State().DetailsVisible, "the details window closed during the ticks");

    ShowEachWindow(monitor, prefs, details, about, kShowings);
    PumpFor(0.5);
    const Resources end = Measure();
    const long windowsAtEnd = ThreadWindows();
    Print("at the end", end);
    std::printf(
        "  windows of the thread %ld -> %ld, working set %+ld KB, private %+ld KB, heap "
        "blocks %+ld\n",
        windowsAtStart, windowsAtEnd,
        (static_cast<long>(end.workingSet) - static_cast<long>(start.workingSet)) / 1024,
        (static_cast<long>(end.privateBytes) - static_cast<long>(start.privateBytes)) / 1024,
        end.liveBlocks - start.liveBlocks);
    Check(windowsAtEnd <= windowsAtStart, "windows grow");
    Check(end.liveBlocks <= start.liveBlocks, "heap blocks grow");
    Check(end.windows <= start.windows && end.gdi <= start.gdi && end.icons <= start.icons &&
              end.menus <= start.menus && end.keys <= start.keys && end.dcs <= start.dcs,
          "handles grow");
    Check(end.gdiObjects <= start.gdiObjects && end.userObjects <= start.userObjects,
          "GetGuiResources grows");
}

}  // namespace

int main(int argc, char** argv) {
    const Resources bare = Measure();
    tk::Application::SetErrorHandler([](const std::string& message) {
        std::printf("FAIL: error shown: %s\n", message.c_str());
        ++bench::g_failures;
    });
    // A key of its own, so the user's settings stay as they are.
    static const std::string key = std::string(kSettingsKey) + "Bench";
    // The system's ports, with the bench's memory and high contrast off whatever the prefix says.
    SystemPorts system;
    BenchMemory memory;
    ProgramPorts ports = system.Ports(key);
    ports.monitor.memory = &memory;
    ports.monitor.highContrast = [] { return false; };
    CountingForeground foreground;
    ports.monitor.foreground = &foreground;
    tk::Application::Guard([&] {  // an exception reaches the error handler above
        if (argc > 1 && std::string(argv[1]) == "--soak") {
            Soak(std::move(ports), memory);
            return;
        }
        if (argc > 1 && std::string(argv[1]) == "--cpu") {
            CpuAtOneMs(ports.monitor, memory, foreground);
            return;
        }
        if (argc > 1 && std::string(argv[1]) == "--strip") {
            const auto window = tk::Window<TMorvane>::Make(ports.monitor);
            TMorvane& monitor = *window;
            tk::Application::SetMainForm(&monitor);
            monitor.SetSampling(false);
            monitor.Show();
            PumpFor(0.2);
            StripAtDpi(monitor);
            return;
        }
        {
            const auto window = tk::Window<TMorvane>::Make(ports.monitor);
            TMorvane& monitor = *window;
            tk::Application::SetMainForm(&monitor);
            monitor.Show();
            PumpFor(0.2);
            Ticks(monitor, memory);
            StripAtDpi(monitor);
        }
        RunningProgram(ports.monitor, memory);
        CpuAtOneMs(ports.monitor, memory, foreground);
        memory.mode = BenchMemory::Fixed;
        SecondaryWindowsBench(std::move(ports), bare);
    });
    RegDeleteTreeW(HKEY_CURRENT_USER, tk::Widen(key).c_str());

    return morvane::bench::Summary();
}
