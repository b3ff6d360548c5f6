// The file system ports: reading files for the scheme loader, and searching a folder by pattern.
// Paths are UTF-8 with backslashes as separators.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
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

// One entry of a folder search; attributes are the file system's.
struct FoundEntry {
    std::string Name;
    uint32_t Attributes = 0;
};

// Attribute bits of a file-system entry.
inline constexpr uint32_t kAttrReadOnly = 0x01;
inline constexpr uint32_t kAttrHidden = 0x02;
inline constexpr uint32_t kAttrSystem = 0x04;
inline constexpr uint32_t kAttrDirectory = 0x10;
inline constexpr uint32_t kAttrArchive = 0x20;
inline constexpr uint32_t kInvalidAttributes = 0xFFFFFFFF;

// Error codes the searches answer with besides the system's own.
inline constexpr uint32_t kErrorFileNotFound = 2;
inline constexpr uint32_t kErrorPathNotFound = 3;
inline constexpr uint32_t kErrorNoMoreFiles = 18;
inline constexpr uint32_t kErrorNotReady = 21;

// An open folder search; the destructor closes it.
class FolderSearch {
public:
    virtual ~FolderSearch() = default;
    // The next entry: 0, or a nonzero error code (kErrorNoMoreFiles at the end of the listing).
    virtual uint32_t Next(FoundEntry& entry) = 0;
};

// File search by pattern (a folder prefix followed by "*.*"): the one way the program lists a
// folder. Entries come as the file system gives them, in its order, hidden and system ones,
// files, "." and ".." included.
class FileSearch {
public:
    virtual ~FileSearch() = default;
    // Starts a search. On success answers 0 with the first entry in `first` and the open search
    // in `search`; otherwise a nonzero error code (a drive without media: kErrorNotReady, never a
    // system box) and `search` stays empty.
    virtual uint32_t FindFirst(const std::string& pattern, FoundEntry& first,
                               std::unique_ptr<FolderSearch>& search) = 0;

    // Every entry of the search; nothing for a pattern that names no folder or a folder that
    // cannot be read. Never throws.
    std::vector<FoundEntry> Find(const std::string& pattern) {
        std::vector<FoundEntry> entries;
        FoundEntry entry;
        std::unique_ptr<FolderSearch> search;
        for (uint32_t result = FindFirst(pattern, entry, search); result == 0 && search;
             result = search->Next(entry))
            entries.push_back(entry);
        return entries;
    }
};

// Answers a search from entries listed beforehand (a system that lists a folder at once, a fake):
// as FindFirst does, kErrorFileNotFound when there are none.
inline uint32_t StartListedSearch(std::vector<FoundEntry> entries, FoundEntry& first,
                                  std::unique_ptr<FolderSearch>& search) {
    class Listed : public FolderSearch {
    public:
        explicit Listed(std::vector<FoundEntry> entries) : entries_(std::move(entries)) {}
        uint32_t Next(FoundEntry& entry) override {
            if (next_ >= entries_.size()) return kErrorNoMoreFiles;
            entry = entries_[next_++];
            return 0;
        }

    private:
        std::vector<FoundEntry> entries_;
        size_t next_ = 1;
    };
    search.reset();
    if (entries.empty()) return kErrorFileNotFound;
    first = entries.front();
    search = std::make_unique<Listed>(std::move(entries));
    return 0;
}

}  // namespace morvane
