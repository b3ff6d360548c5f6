#include "program/system_ports.h"

#include <windows.h>

#include <memory>
#include <utility>

#include "toolkit/ini_store.h"
#include "toolkit/registry_store.h"
#include "toolkit/system.h"
#include "toolkit/text.h"

namespace morvane {
namespace {

// The folder of the program's own file, with its backslash; empty when it cannot be told.
std::string ProgramFolder() {
    std::optional<std::wstring> path = toolkit::ModulePath();
    if (!path) return {};
    path->resize(path->find_last_of(L'\\') + 1);
    return toolkit::Narrow(*path);
}

// A file (not a folder) at `path`.
bool IsFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(toolkit::Widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

ProgramPorts SystemPorts::Ports(std::string settingsKey) {
    return Ports(std::move(settingsKey), ProgramFolder());
}

ProgramPorts SystemPorts::Ports(std::string settingsKey, const std::string& programFolder) {
    MonitorPorts monitor;
    // Chosen once, at start: a program started with its file beside it keeps to the file.
    const std::string portable = programFolder + "morvane.ini";
    if (!programFolder.empty() && IsFile(portable)) {
        monitor.openStore = [portable] { return std::make_unique<toolkit::IniStore>(portable); };
    } else {
        monitor.openStore = [key = std::move(settingsKey)] {
            return std::make_unique<toolkit::RegistryStore>(key);
        };
    }
    monitor.memory = &memory_;
    monitor.files = &files_;
    monitor.highContrast = toolkit::HighContrastOn;
    monitor.tray = &tray_;
    monitor.foreground = &foreground_;
    monitor.windowsLanguage = toolkit::WindowsLanguageTag;
    return {std::move(monitor), {schemeFolders_, folders_, shell_, collation_, ui_, startup_}};
}

}  // namespace morvane
