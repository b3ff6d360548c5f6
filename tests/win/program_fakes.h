// The program on fakes for the Win32 tests: the monitor's fake ports, a schemes-folder search
// that lists what it is given, the folder chooser on a machine in memory, and a fixture that
// starts the program on them.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/file_system.h"
#include "base/languages.h"
#include "base/startup_entry.h"
#include "components/taskbar_win32.h"
#include "program/program.h"
#include "tests/contract/fake_machine.h"
#include "tests/win/monitor_fakes.h"
#include "tests/win/win_helpers.h"
#include "toolkit/application.h"
#include "toolkit/window.h"

namespace morvane::test {

struct FakeSearch : FileSearch {
    std::map<std::string, std::vector<FoundEntry>> folders;  // pattern -> entries
    std::vector<std::string> patterns;
    uint32_t FindFirst(const std::string& pattern, FoundEntry& first,
                       std::unique_ptr<FolderSearch>& search) override {
        patterns.push_back(pattern);
        const auto it = folders.find(pattern);
        return StartListedSearch(it == folders.end() ? std::vector<FoundEntry>{} : it->second,
                                 first, search);
    }
};

// The foreground window of the monitors that no test gives one: there is none.
inline FakeForeground g_noForeground;

// The startup entry in memory; a write or removal fails with `failure` when it is set.
struct FakeStartup : StartupEntry {
    std::string path = "C:\\Program Files\\Morvane\\morvane.exe";
    std::optional<std::string> value;
    std::string failure;
    int writes = 0, removals = 0;
    std::string ProgramPath() const override { return path; }
    std::optional<std::string> Read() override { return value; }
    void Write(std::string_view command) override {
        ++writes;
        if (!failure.empty()) throw Error(failure);
        value = std::string(command);
    }
    void Remove() override {
        ++removals;
        if (!failure.empty()) throw Error(failure);
        value.reset();
    }
};

// The monitor's ports on these fakes, high contrast off, no foreground window, with the system's
// tray shell (the tray's own tests fake it).
inline MonitorPorts FakeMonitorPorts(FakeStore& store, FakeMemory& memory, FakeFiles& files,
                                     TrayShell& tray) {
    MonitorPorts ports;
    ports.openStore = store.Opener();
    ports.memory = &memory;
    ports.files = &files;
    ports.highContrast = [] { return false; };
    ports.tray = &tray;
    ports.foreground = &g_noForeground;
    return ports;
}

// One tick of the monitor's sampling timer, as the timer delivers it.
inline void Tick(const TMorvane& monitor) { monitor.SampleTimer().OnTimer(); }

// The monitor alone on these ports, as the application's main form. A quit left in the queue by an
// earlier test's main window is taken out first.
inline toolkit::Window<TMorvane> StartMonitor(MonitorPorts ports) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    auto monitor = toolkit::Window<TMorvane>::Make(std::move(ports));
    toolkit::Application::SetMainForm(monitor.get());
    return monitor;
}

// The monitor alone on these fakes.
inline toolkit::Window<TMorvane> StartMonitor(FakeStore& store, FakeMemory& memory,
                                              FakeFiles& files, TrayShell& tray) {
    return StartMonitor(FakeMonitorPorts(store, memory, files, tray));
}

// The program on the monitor's `ports`, the schemes folder listed by `schemeFolders` and the
// folder chooser on `machine`, the startup entry `startup`.
inline std::unique_ptr<Program> StartProgram(MonitorPorts ports, FileSearch& schemeFolders,
                                             fakes::FakeMachine& machine, StartupEntry& startup) {
    return std::make_unique<Program>(ProgramPorts{
        std::move(ports), {schemeFolders, machine, machine, machine, machine, startup}});
}

// A fixture with the program on fakes, one at a time; errors are caught, not shown in a box.
class ProgramTest : public ::testing::Test {
protected:
    // The machine of the folder chooser: a floppy drive without a diskette, a fixed drive, a disc
    // and a network share; no icons (the shell's list is a handle of the system's).
    ProgramTest() {
        fakes::AddStandardDrives(machine);
        machine.smallIconList = 0;
    }

    // Starts the program with these stored settings, and its three secondary windows with it
    // unless `withWindows` is false.
    void Start(std::map<std::string, std::string> stored = {}, bool withWindows = true) {
        DrainQueue();
        store.values = std::move(stored);
        program.reset();
        contrastOn_ = false;
        MonitorPorts ports = FakeMonitorPorts(store, memory, files, tray);
        ports.highContrast = [] { return contrastOn_; };
        program = StartProgram(std::move(ports), *schemeFolders, machine, startup);
        monitor = &program->Monitor();
        if (!withWindows) return;
        prefs = &program->Prefs();
        details = &program->Details();
        about = &program->About();
    }
    void TearDown() override {
        program.reset();
        DrainQueue();
        UseLanguage(EnglishLanguage());  // the next test starts in English
    }
    // Switches the high-contrast state the strip reads, and tells the strip as the system does.
    void SwitchContrast(bool on) {
        contrastOn_ = on;
        SendMessageW(monitor->Handle(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    }

    ErrorsCaught errors;
    FakeStore store;
    FakeMemory memory;
    FakeFiles files;  // none: the built-in scheme
    FakeSearch search;
    FileSearch* schemeFolders = &search;
    fakes::FakeMachine machine;
    FakeStartup startup;
    Win32TrayShell tray;  // outlives the program
    std::unique_ptr<Program> program;
    TMorvane* monitor = nullptr;
    TDPrefs* prefs = nullptr;
    TFDetails* details = nullptr;
    TDAbout* about = nullptr;

private:
    static inline bool contrastOn_ = false;  // the high-contrast state the strip reads
};

}  // namespace morvane::test
