/*
 * Turns UTF-8 paths into wide-character Win32 calls to test for a file, read a byte range of it
 * and list the entries matching a pattern. Failed reads go through one helper that throws with the
 * path and the system's message, while a search that finds nothing gives an empty list. No state
 * is kept between calls; each handle lives in a local owner, so a throw closes it too.
 */
#include "toolkit/win32_file_system.h"

#include <windows.h>

#include <algorithm>

#include "base/error.h"
#include "toolkit/handles.h"
#include "toolkit/system.h"
#include "toolkit/text.h"

namespace morvane::toolkit {
namespace {

// The caller passes the error code in, so building the text here cannot overwrite it first.
[[noreturn]] void Fail(const char* what, const std::string& path, DWORD error) {
    throw Error(std::string(what) + " \"" + path + "\". " + SystemErrorMessage(error));
}

}  // namespace

bool Win32FileSystem::Exists(const std::string& path) {
    return GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<uint8_t> Win32FileSystem::ReadFile(const std::string& path, uint64_t offset,
                                               uint64_t maxBytes) {
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open, so it fails here with the system's
    // message rather than reading as an empty file.
    const FileHandle file(CreateFileW(Widen(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) Fail("Cannot open file", path, GetLastError());

    std::vector<uint8_t> bytes;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) Fail("Cannot read file", path, GetLastError());
    const uint64_t total = static_cast<uint64_t>(size.QuadPart);
    // An offset at or past the end gives no bytes rather than an error, and keeps total - offset
    // below from wrapping around.
    if (offset >= total || maxBytes == 0) return bytes;
    LARGE_INTEGER start{};
    start.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN)) {
        Fail("Cannot read file", path, GetLastError());
    }
    bytes.reserve(static_cast<size_t>(std::min<uint64_t>(total - offset, maxBytes)));
    uint8_t chunk[65536];
    // The size only guides the reservation: reading goes on to maxBytes or the end of the file,
    // even if its length changes meanwhile. With maxBytes 100000 the requests are 65536, then
    // 34464 bytes.
    while (bytes.size() < maxBytes) {
        const DWORD wanted =
            static_cast<DWORD>(std::min<uint64_t>(sizeof chunk, maxBytes - bytes.size()));
        DWORD count = 0;
        if (!::ReadFile(file.get(), chunk, wanted, &count, nullptr)) {
            Fail("Cannot read file", path, GetLastError());
        }
        if (count == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
    return bytes;
}

std::vector<FoundEntry> Win32FileSearch::Find(const std::string& pattern) {
    std::vector<FoundEntry> found;
    WIN32_FIND_DATAW data;
    const FindHandle search(FindFirstFileW(Widen(pattern).c_str(), &data));
    if (!search) return found;  // nothing matches, or no such folder
    // FindFirstFileW has already filled in the first entry, so it is stored before asking for the
    // next.
    do {
        found.push_back({Narrow(data.cFileName), data.dwFileAttributes});
    } while (FindNextFileW(search.get(), &data));
    return found;
}

}  // namespace morvane::toolkit
