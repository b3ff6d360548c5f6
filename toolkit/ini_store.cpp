#include "toolkit/ini_store.h"

#include <windows.h>

#include <string_view>
#include <utility>

#include "base/error.h"
#include "toolkit/handles.h"
#include "toolkit/system.h"
#include "toolkit/text.h"

namespace morvane::toolkit {
namespace {

// The file's name, then the system's reason when it gave one.
[[noreturn, gnu::noinline]] void FailWrite(const std::string& path, DWORD error) {
    std::string message = Format("Failed to write file %s", {path});
    if (error != ERROR_SUCCESS) message += ". " + SystemErrorMessage(error);
    throw Error(message);
}

// A default that no stored value can be: a value ends at its line's end, and the text does not
// end with a blank, which the system would take off a default.
constexpr wchar_t kMissing[] = L"\n-";

// The value's text, or kMissing; asked again in a larger buffer until it fits (the system
// copies one character less than the buffer holds when it does not).
std::wstring ProfileText(const wchar_t* section, const wchar_t* name, const wchar_t* path) {
    std::wstring buffer(256, L'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD copied =
            GetPrivateProfileStringW(section, name, kMissing, buffer.data(), size, path);
        if (copied + 1 < size) {
            buffer.resize(copied);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool IsQuote(wchar_t c) { return c == L'"' || c == L'\''; }
bool IsBlank(wchar_t c) { return c <= L' '; }

// The text as written: reading takes off the blanks around a value and a pair of quotes around
// it, so a value with either at its ends goes in quotes, which reading takes off again.
std::wstring Quoted(std::wstring text) {
    if (text.empty()) return text;
    const wchar_t first = text.front(), last = text.back();
    if (IsQuote(first) || IsQuote(last) || IsBlank(first) || IsBlank(last))
        return L"\"" + text + L"\"";
    return text;
}

// A file larger than this is left as it is: no settings file is.
constexpr LONGLONG kLargestConverted = 1 << 24;

// The system writes a file that does not start with a byte-order mark in the ANSI code page,
// which loses every character outside it, and keeps to a file's mark when it has one. So before
// the first write a missing or empty file is given the UTF-16 mark, and a file without a mark is
// turned into UTF-16, its text taken as the system reads it (in the ANSI code page). Answers the
// system's error, or ERROR_SUCCESS.
DWORD StartAsUtf16(const std::wstring& path) {
    const FileHandle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return GetLastError();
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return GetLastError();
    if (size.QuadPart > kLargestConverted) return ERROR_SUCCESS;
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() &&
        !ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
        return GetLastError();
    bytes.resize(read);
    for (const std::string_view mark : {"\xFF\xFE", "\xFE\xFF", "\xEF\xBB\xBF"})
        if (std::string_view(bytes).substr(0, mark.size()) == mark) return ERROR_SUCCESS;

    std::wstring text(1, L'\xFEFF');
    if (!bytes.empty()) {
        const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(),
                                               static_cast<int>(bytes.size()), nullptr, 0);
        text.resize(1 + static_cast<size_t>(length));
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), &text[1],
                            length);
    }
    const DWORD textBytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    DWORD written = 0;
    if (SetFilePointer(file.get(), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
        !WriteFile(file.get(), text.data(), textBytes, &written, nullptr) || written != textBytes ||
        !SetEndOfFile(file.get()))
        return GetLastError();
    return ERROR_SUCCESS;
}

}  // namespace

IniStore::IniStore(std::string path, std::string section)
    : path_(std::move(path)), widePath_(Widen(path_)), section_(Widen(section)) {}

std::optional<std::string> IniStore::ReadText(std::string_view name) {
    const std::wstring text = ProfileText(section_.c_str(), Widen(name).c_str(), widePath_.c_str());
    if (text == kMissing) return std::nullopt;
    return Narrow(text);
}

void IniStore::WriteText(std::string_view name, std::string_view value) {
    if (!started_) {
        if (const DWORD error = StartAsUtf16(widePath_)) FailWrite(path_, error);
        started_ = true;
    }
    SetLastError(ERROR_SUCCESS);
    if (!WritePrivateProfileStringW(section_.c_str(), Widen(name).c_str(),
                                    Quoted(Widen(value)).c_str(), widePath_.c_str()))
        FailWrite(path_, GetLastError());
}

}  // namespace morvane::toolkit
