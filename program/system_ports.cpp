#include "program/system_ports.h"

#include <memory>
#include <utility>

#include "toolkit/registry_store.h"

namespace morvane {

ProgramPorts SystemPorts::Ports(std::string settingsKey) {
    MonitorPorts monitor;
    monitor.openStore = [key = std::move(settingsKey)] {
        return std::make_unique<toolkit::RegistryStore>(key);
    };
    monitor.memory = &memory_;
    monitor.files = &files_;
    monitor.highContrast = toolkit::HighContrastOn;
    monitor.tray = &tray_;
    return {std::move(monitor), {schemeFolders_, folders_, shell_, collation_, ui_, startup_}};
}

}  // namespace morvane
