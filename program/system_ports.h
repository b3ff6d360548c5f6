// The system's own ports, each made once: what the program runs on. The program's entry makes
// them before the program and keeps them until it has gone; benchmarks that measure the system
// take them too, with some of their own in place.
#pragma once

#include <string>

#include "app/fullscreen_win32.h"
#include "components/dirtree_win32.h"
#include "components/taskbar_win32.h"
#include "program/program.h"
#include "toolkit/file_system_win32.h"
#include "toolkit/startup_entry_win32.h"
#include "toolkit/system.h"

namespace morvane {

class SystemPorts {
public:
    SystemPorts() = default;
    SystemPorts(const SystemPorts&) = delete;
    SystemPorts& operator=(const SystemPorts&) = delete;

    // The program's ports over them, the settings stored below `settingsKey` in the user's
    // registry, or in the portable file when there is one beside the program.
    ProgramPorts Ports(std::string settingsKey = kSettingsKey);
    // The same, with `programFolder` (UTF-8, ending with a backslash) as the folder beside the
    // program: when it holds a file morvane.ini, the settings are read from and written to that
    // file's [Morvane] section, and the registry is not touched; without one, `settingsKey`.
    ProgramPorts Ports(std::string settingsKey, const std::string& programFolder);

private:
    toolkit::SystemMemory memory_;
    toolkit::Win32FileSystem files_;
    Win32TrayShell tray_;
    toolkit::Win32FileSearch schemeFolders_;
    Win32FolderSystem folders_;
    Win32Shell shell_;
    Win32Collation collation_;
    Win32UserInterface ui_;
    Win32Foreground foreground_;
    toolkit::Win32StartupEntry startup_;
};

}  // namespace morvane
