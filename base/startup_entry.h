// The startup entry port: the value that starts the program when the user logs on (the user's Run
// key on Windows).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvane {

class StartupEntry {
public:
    virtual ~StartupEntry() = default;
    // The running program's full path.
    virtual std::string ProgramPath() const = 0;
    // The entry's command; nullopt when it is missing or not text.
    virtual std::optional<std::string> Read() = 0;
    // Throws Error with the system's reason when the entry cannot be written.
    virtual void Write(std::string_view command) = 0;
    // A missing entry is no error; throws Error with the system's reason otherwise.
    virtual void Remove() = 0;
};

}  // namespace morvane
