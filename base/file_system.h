// The file system ports: reading files for the scheme loader, and searching a folder by pattern.
// Paths are UTF-8 with backslashes as separators.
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
    // The file's bytes, at most `maxBytes` of them; throws Error with the system's message when it
    // cannot be read.
    virtual std::vector<uint8_t> ReadFile(const std::string& path, uint64_t maxBytes) = 0;
};

// One entry of a folder search; attributes are the file system's (0x10: a folder).
struct FoundEntry {
    std::string Name;
    uint32_t Attributes = 0;
};
inline constexpr uint32_t kFolderAttribute = 0x10;

// File search by pattern (a folder prefix followed by "*.*"). Every matching entry is returned as
// the file system gives it, hidden and system ones, files, "." and ".." included. A pattern that
// names no folder, or a folder that cannot be read, finds nothing; the search never throws.
class FileSearch {
public:
    virtual ~FileSearch() = default;
    virtual std::vector<FoundEntry> Find(const std::string& pattern) = 0;
};

}  // namespace morvane
