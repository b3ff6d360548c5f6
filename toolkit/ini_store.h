// The settings store in a file: one section of an INI file (the portable settings beside the
// program), through the system's profile functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/settings_store.h"

namespace morvane::toolkit {

class IniStore : public SettingsStore {
public:
    // `path` is the file's full path (UTF-8); a relative one would be taken from the Windows
    // folder by the system.
    explicit IniStore(std::string path, std::string section = "Morvane");

    // A value is missing when the file, its section or the name in it is missing. A value in
    // matching quotes is read without them (the profile functions' rule).
    std::optional<std::string> ReadText(std::string_view name) override;
    // Throws Error("Failed to write file <path>. <the system's reason>") when the file cannot be
    // written. Before the first write a file without a byte-order mark (an empty one too) is
    // turned into UTF-16, so that every character is kept; a value that the system's reading
    // would change (blanks or quotes at its ends) is written in quotes.
    void WriteText(std::string_view name, std::string_view value) override;

private:
    std::string path_;
    std::wstring widePath_;
    std::wstring section_;
    bool started_ = false;  // the file has been made ready for writing
};

}  // namespace morvane::toolkit
