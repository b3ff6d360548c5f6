// The program on fakes for the Win32 tests: the monitor's fake ports, a schemes-folder search
// that lists what it is given, and a fixture that starts the program on them.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/file_system.h"
#include "program/program.h"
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

// The monitor's ports on these fakes.
inline MonitorPorts FakeMonitorPorts(FakeStore& store, FakeMemory& memory, FakeFiles& files) {
    MonitorPorts ports;
    ports.openStore = store.Opener();
    ports.memory = &memory;
    ports.files = &files;
    return ports;
}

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
                                              FakeFiles& files) {
    return StartMonitor(FakeMonitorPorts(store, memory, files));
}

// The program on these fakes; `schemeFolders` null: the preferences dialog lists real folders.
inline std::unique_ptr<Program> StartProgram(FakeStore& store, FakeMemory& memory, FakeFiles& files,
                                             FileSearch* schemeFolders) {
    ProgramPorts ports;
    ports.monitor = FakeMonitorPorts(store, memory, files);
    ports.schemeFolders = schemeFolders;
    return std::make_unique<Program>(ports);
}

// A fixture with the program on fakes, one at a time; errors are caught, not shown in a box.
class ProgramTest : public ::testing::Test {
protected:
    // Starts the program with these stored settings, and its three secondary windows with it
    // unless `withWindows` is false.
    void Start(std::map<std::string, std::string> stored = {}, bool withWindows = true) {
        DrainQueue();
        store.values = std::move(stored);
        program.reset();
        program = StartProgram(store, memory, files, schemeFolders);
        monitor = &program->Monitor();
        if (!withWindows) return;
        prefs = &program->Prefs();
        details = &program->Details();
        about = &program->About();
    }
    void TearDown() override {
        program.reset();
        DrainQueue();
    }

    ErrorsCaught errors;
    FakeStore store;
    FakeMemory memory;
    FakeFiles files;  // none: the built-in scheme
    FakeSearch search;
    FileSearch* schemeFolders = &search;  // null: the dialog lists real folders
    std::unique_ptr<Program> program;
    TMorvane* monitor = nullptr;
    TDPrefs* prefs = nullptr;
    TFDetails* details = nullptr;
    TDAbout* about = nullptr;
};

}  // namespace morvane::test
