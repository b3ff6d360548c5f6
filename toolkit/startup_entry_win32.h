// The startup entry over a text value below HKEY_CURRENT_USER: by default the value `Morvane` of
// the user's Run key, which the shell runs at logon.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/startup_entry.h"

namespace morvane::toolkit {

inline constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr char kRunValue[] = "Morvane";

class Win32StartupEntry : public StartupEntry {
public:
    explicit Win32StartupEntry(std::string keyPath = kRunKey, std::string valueName = kRunValue);

    std::string ProgramPath() const override;  // GetModuleFileNameW's
    std::optional<std::string> Read() override;
    // RegistryStore's errors: "Failed to create key ..." or "Failed to set data for '...'".
    void Write(std::string_view command) override;
    // Throws Error("Failed to delete '<name>'. <reason>").
    void Remove() override;

private:
    std::string keyPath_;
    std::string valueName_;
};

}  // namespace morvane::toolkit
