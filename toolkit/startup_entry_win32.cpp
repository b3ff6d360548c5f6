#include "toolkit/startup_entry_win32.h"

#include <windows.h>

#include "base/texts.h"

#include <utility>

#include "base/error.h"
#include "toolkit/handles.h"
#include "toolkit/registry_store.h"
#include "toolkit/system.h"
#include "toolkit/text.h"

namespace morvane::toolkit {

Win32StartupEntry::Win32StartupEntry(std::string keyPath, std::string valueName)
    : keyPath_(std::move(keyPath)), valueName_(std::move(valueName)) {}

std::string Win32StartupEntry::ProgramPath() const {
    const std::optional<std::wstring> path = toolkit::ModulePath();
    if (!path) ThrowLastError("GetModuleFileNameW");
    return Narrow(*path);
}

// A store of its own each time: the key may come and go between two showings of the dialog.
std::optional<std::string> Win32StartupEntry::Read() {
    try {
        return RegistryStore(keyPath_).ReadText(valueName_);
    } catch (const Error&) {
        return std::nullopt;  // not text: not a command of ours
    }
}

void Win32StartupEntry::Write(std::string_view command) {
    RegistryStore(keyPath_).WriteText(valueName_, command);
}

void Win32StartupEntry::Remove() {
    HKEY opened = nullptr;
    LSTATUS status =
        RegOpenKeyExW(HKEY_CURRENT_USER, Widen(keyPath_).c_str(), 0, KEY_SET_VALUE, &opened);
    if (status == ERROR_FILE_NOT_FOUND) return;  // no key, no entry
    KeyHandle key(opened);
    if (status == ERROR_SUCCESS) status = RegDeleteValueW(key.get(), Widen(valueName_).c_str());
    if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) return;
    ThrowRegistryError(Format("Failed to delete '%s'", {valueName_}), status);
}

}  // namespace morvane::toolkit
