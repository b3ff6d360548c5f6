// The program on fakes for the Win32 tests: the monitor's fake ports and a schemes-folder search
// that lists what it is given.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "program/program.h"
#include "tests/win/monitor_fakes.h"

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

// The program on these fakes; `schemeFolders` null: the preferences dialog lists real folders.
inline std::unique_ptr<Program> StartProgram(FakeStore& store, FakeMemory& memory, FakeFiles& files,
                                             FileSearch* schemeFolders) {
    ProgramPorts ports;
    ports.monitor.openStore = store.Opener();
    ports.monitor.memory = &memory;
    ports.monitor.files = &files;
    ports.schemeFolders = schemeFolders;
    return std::make_unique<Program>(ports);
}

}  // namespace morvane::test
