#include "toolkit/win32_file_system.h"

#include <windows.h>

#include <algorithm>

#include "app/error.h"
#include "toolkit/handles.h"
#include "toolkit/text.h"

namespace morvane::toolkit {
namespace {

// Room reserved up front at most; a larger file grows the buffer as it is read.
constexpr LONGLONG kMaxReserve = 64 << 20;

[[noreturn]] void Fail(const char* what, const std::string& path, DWORD error) {
    throw Error(std::string(what) + " \"" + path + "\". " + SystemErrorMessage(error));
}

}  // namespace

std::string SystemErrorMessage(unsigned long error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length > 0 && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.pop_back();
    }
    if (text.empty()) return "System error " + std::to_string(error);
    return Narrow(text);
}

bool Win32FileSystem::Exists(const std::string& path) {
    return GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<uint8_t> Win32FileSystem::ReadFile(const std::string& path) {
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open, so it fails here with the system's
    // message rather than reading as an empty file.
    const HANDLE opened = CreateFileW(Widen(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) Fail("Cannot open file", path, GetLastError());
    const KernelHandle file(opened);

    std::vector<uint8_t> bytes;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file.get(), &size) && size.QuadPart > 0) {
        bytes.reserve(static_cast<size_t>(std::min(size.QuadPart, kMaxReserve)));
    }
    uint8_t chunk[65536];
    for (;;) {
        DWORD count = 0;
        if (!::ReadFile(file.get(), chunk, sizeof chunk, &count, nullptr)) {
            Fail("Cannot read file", path, GetLastError());
        }
        if (count == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + count);
    }
    return bytes;
}

}  // namespace morvane::toolkit
