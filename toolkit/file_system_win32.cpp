#include "toolkit/file_system_win32.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <string_view>

#include "base/error.h"
#include "toolkit/handles.h"
#include "toolkit/system.h"
#include "toolkit/text.h"

namespace morvane::toolkit {
namespace {

// `what` has the path's place and the system's reason's.
[[noreturn]] void Fail(TextId what, const std::string& path, DWORD error) {
    throw Error(Format(what, {path, SystemErrorMessage(error)}));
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
    if (!file) Fail("Cannot open file \"%s\". %s", path, GetLastError());

    std::vector<uint8_t> bytes;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size))
        Fail("Cannot read file \"%s\". %s", path, GetLastError());
    const uint64_t total = static_cast<uint64_t>(size.QuadPart);
    if (offset >= total || maxBytes == 0) return bytes;
    LARGE_INTEGER start{};
    start.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN)) {
        Fail("Cannot read file \"%s\". %s", path, GetLastError());
    }
    bytes.reserve(static_cast<size_t>(std::min<uint64_t>(total - offset, maxBytes)));
    uint8_t chunk[65536];
    while (bytes.size() < maxBytes) {
        const DWORD wanted =
            static_cast<DWORD>(std::min<uint64_t>(sizeof chunk, maxBytes - bytes.size()));
        DWORD count = 0;
        if (!::ReadFile(file.get(), chunk, wanted, &count, nullptr)) {
            Fail("Cannot read file \"%s\". %s", path, GetLastError());
        }
        if (count == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
    return bytes;
}

namespace {

FoundEntry Entry(const WIN32_FIND_DATAW& data) {
    return {Narrow(std::wstring_view(data.cFileName, wcsnlen(data.cFileName, MAX_PATH))),
            data.dwFileAttributes};
}

uint32_t LastErrorOr(uint32_t fallback) {
    const DWORD error = GetLastError();
    return error != 0 ? error : fallback;
}

class Win32Search : public FolderSearch {
public:
    explicit Win32Search(HANDLE handle) : handle_(handle) {}
    uint32_t Next(FoundEntry& entry) override {
        WIN32_FIND_DATAW data;
        const NoCriticalErrorBox quiet;
        if (!FindNextFileW(handle_.get(), &data)) return LastErrorOr(ERROR_NO_MORE_FILES);
        entry = Entry(data);
        return 0;
    }

private:
    FindHandle handle_;
};

}  // namespace

uint32_t Win32FileSearch::FindFirst(const std::string& pattern, FoundEntry& first,
                                    std::unique_ptr<FolderSearch>& search) {
    search.reset();
    WIN32_FIND_DATAW data;
    const NoCriticalErrorBox quiet;
    const HANDLE handle = FindFirstFileW(Widen(pattern).c_str(), &data);
    if (handle == INVALID_HANDLE_VALUE) return LastErrorOr(ERROR_FILE_NOT_FOUND);
    search = std::make_unique<Win32Search>(handle);
    first = Entry(data);
    return 0;
}

}  // namespace morvane::toolkit
