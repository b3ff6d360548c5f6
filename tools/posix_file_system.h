// The scheme loader's file system on Linux and other POSIX systems.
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
    // folder, and Error("Cannot read file \"PATH\". <reason>") when reading fails.
    std::vector<uint8_t> ReadFile(const std::string& path, uint64_t offset,
                                  uint64_t maxBytes) override;

    // `path` with every backslash turned into a slash.
    static std::string NativePath(const std::string& path);
};

}  // namespace morvane
