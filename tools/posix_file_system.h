// The scheme loader's file system and the folder search on Linux and other POSIX systems.
#pragma once

#include <string>
#include <vector>

#include "app/scheme.h"

namespace morvane {

// Takes the program's backslash-separated paths and reads them with '/' in place of each '\'.
class PosixFileSystem : public FileSystem {
public:
    // True for an entry of any kind, a dangling symbolic link included.
    bool Exists(const std::string& path) override;
    // Throws Error("Cannot open file \"PATH\". <reason>") when the entry cannot be opened or is a
    // folder, and Error("Cannot read file \"PATH\". <reason>") when reading fails; PATH is the
    // native path, the one that was opened.
    std::vector<uint8_t> ReadFile(const std::string& path, uint64_t offset,
                                  uint64_t maxBytes) override;

    // `path` with every backslash turned into a slash.
    static std::string NativePath(const std::string& path);
};

// Lists the folder of a pattern "FOLDER*.*" (FOLDER empty for the current folder), "." and ".."
// included; a folder is marked with kAttrDirectory. Any other pattern finds nothing.
class PosixFileSearch : public FileSearch {
public:
    uint32_t FindFirst(const std::string& pattern, FoundEntry& first,
                       std::unique_ptr<FolderSearch>& search) override;
};

}  // namespace morvane
