#include "tools/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "base/error.h"

namespace morvane {
namespace {

[[noreturn]] void Fail(const char* what, const std::string& path, const std::string& reason) {
    throw Error(std::string(what) + " \"" + PosixFileSystem::NativePath(path) + "\". " + reason);
}

[[noreturn]] void Fail(const char* what, const std::string& path, int error) {
    Fail(what, path, std::string(std::strerror(error)));
}

// Closes the descriptor on every way out.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::string PosixFileSystem::NativePath(const std::string& path) {
    std::string native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

bool PosixFileSystem::Exists(const std::string& path) {
    struct stat info = {};
    return ::lstat(NativePath(path).c_str(), &info) == 0;
}

std::vector<uint8_t> PosixFileSystem::ReadFile(const std::string& path, uint64_t offset,
                                               uint64_t maxBytes) {
    FileDescriptor file{::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0) Fail("Cannot open file", path, errno);
    struct stat info = {};
    if (::fstat(file.fd, &info) != 0) Fail("Cannot open file", path, errno);
    // Only regular files are read: a folder or a device of the name fails here, never blocks.
    if (S_ISDIR(info.st_mode)) Fail("Cannot open file", path, EISDIR);
    if (!S_ISREG(info.st_mode)) Fail("Cannot open file", path, "Not a regular file");

    std::vector<uint8_t> bytes;
    const uint64_t total = info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
    if (offset >= total) return bytes;
    bytes.reserve(static_cast<size_t>(std::min<uint64_t>(total - offset, maxBytes)));
    uint8_t chunk[65536];
    while (bytes.size() < maxBytes) {
        const size_t wanted =
            static_cast<size_t>(std::min<uint64_t>(sizeof chunk, maxBytes - bytes.size()));
        const ssize_t count =
            ::pread(file.fd, chunk, wanted, static_cast<off_t>(offset + bytes.size()));
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot read file", path, errno);
        }
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
    return bytes;
}

uint32_t PosixFileSearch::FindFirst(const std::string& pattern, FoundEntry& first,
                                    std::unique_ptr<FolderSearch>& search) {
    // The folder is listed at once, then handed out entry by entry.
    constexpr std::string_view kAll = "*.*";
    search.reset();
    if (pattern.size() < kAll.size() ||
        pattern.compare(pattern.size() - kAll.size(), kAll.size(), kAll) != 0)
        return kErrorFileNotFound;
    const std::string prefix =
        PosixFileSystem::NativePath(pattern.substr(0, pattern.size() - kAll.size()));
    const std::string folder = prefix.empty() ? std::string(".") : prefix;
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return kErrorPathNotFound;
    std::vector<FoundEntry> entries;
    while (const dirent* entry = ::readdir(listing)) {
        struct stat info = {};
        const std::string path = folder + '/' + entry->d_name;
        const bool isFolder = ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        entries.push_back({entry->d_name, isFolder ? kAttrDirectory : 0u});
    }
    ::closedir(listing);
    return StartListedSearch(std::move(entries), first, search);
}

}  // namespace morvane
