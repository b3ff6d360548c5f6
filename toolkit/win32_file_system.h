// The scheme loader's file system on Windows, through the wide-character API.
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

}  // namespace morvane::toolkit
