// The settings store over one registry key below HKEY_CURRENT_USER.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/settings_store.h"
#include "toolkit/handles.h"

namespace morvane::toolkit {

// Throws Error("<message>. <the system's reason for status>").
[[noreturn]] void ThrowRegistryError(const std::string& message, LSTATUS status);

class RegistryStore : public SettingsStore {
public:
    explicit RegistryStore(std::string keyPath, HKEY root = HKEY_CURRENT_USER);

    std::optional<std::string> ReadText(std::string_view name) override;
    void WriteText(std::string_view name, std::string_view value) override;

private:
    std::string keyPath_;
    HKEY root_;
    KeyHandle readKey_;
    // Set at the first ReadText whether or not the key opened, so a missing key is not tried
    // again.
    bool readOpened_ = false;
    // Null until the first WriteText creates the key; reading alone adds nothing to the registry.
    KeyHandle writeKey_;
};

}  // namespace morvane::toolkit
