// The settings store port: key/value text (the registry key of the settings on Windows).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvane {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The value's text up to its first NUL; nullopt when the key or the value is missing.
    // Throws Error("Invalid data type for '<name>'") for a value that is not text.
    virtual std::optional<std::string> ReadText(std::string_view name) = 0;
    // Creates the key when missing; throws Error("Failed to create key ...") or
    // Error("Failed to set data for '<name>'").
    virtual void WriteText(std::string_view name, std::string_view value) = 0;
};

}  // namespace morvane
