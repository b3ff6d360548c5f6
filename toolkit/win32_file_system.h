// The scheme loader's file system and the folder search on Windows, through the wide-character
// API.
#pragma once

#include <string>
#include <vector>

#include "base/file_system.h"

namespace morvane::toolkit {

class Win32FileSystem : public FileSystem {
public:
    // True when GetFileAttributesW finds an entry of any kind, a folder included.
    bool Exists(const std::string& path) override;
    // Throws Error("Cannot open file \"PATH\". <system message>") when the file cannot be opened
    // (a folder cannot), and Error("Cannot read file \"PATH\". <system message>") when reading
    // fails.
    std::vector<uint8_t> ReadFile(const std::string& path, uint64_t offset,
                                  uint64_t maxBytes) override;
};

// File search by pattern through FindFirstFileW/FindNextFileW: every entry, hidden, system and
// folder entries included, in the order the file system gives them, names in UTF-8.
class Win32FileSearch : public FileSearch {
public:
    std::vector<FoundEntry> Find(const std::string& pattern) override;
};

}  // namespace morvane::toolkit
