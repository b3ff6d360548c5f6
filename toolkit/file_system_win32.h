// The scheme loader's file system and the folder search on Windows, through the wide-character
// API.
#pragma once

#include <memory>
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

// File search by pattern through FindFirstFileW/FindNextFileW, the program's one: every entry,
// hidden, system and folder entries included, in the order the file system gives them, names in
// UTF-8. A drive without media fails with ERROR_NOT_READY, never with the system's box.
class Win32FileSearch : public FileSearch {
public:
    uint32_t FindFirst(const std::string& pattern, FoundEntry& first,
                       std::unique_ptr<FolderSearch>& search) override;
};

}  // namespace morvane::toolkit
