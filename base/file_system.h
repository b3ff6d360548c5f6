// The file system port of the scheme loader. Paths are UTF-8 with backslashes as separators.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace morvane {

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // True when an entry of that name exists, of any kind (a folder counts too).
    virtual bool Exists(const std::string& path) = 0;
    // At most `maxBytes` of the file's bytes from `offset` on: fewer at its end, none from its end
    // on. Throws Error with the system's message when the file cannot be read.
    virtual std::vector<uint8_t> ReadFile(const std::string& path, uint64_t offset,
                                          uint64_t maxBytes) = 0;
};

}  // namespace morvane
