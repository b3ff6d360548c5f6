#include "toolkit/ini_store.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "base/error.h"
#include "toolkit/handles.h"
#include "toolkit/system.h"
#include "toolkit/text.h"

namespace morvane::toolkit {
namespace {

// The text of a profile call that copies at most `size` characters and answers how many it
// copied, `shortBy` less than the buffer when the text did not fit: asked again in a larger
// buffer until it fits.
template <typename Call>
std::wstring ProfileText(Call call, DWORD shortBy) {
    std::wstring buffer(256, L'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD copied = call(buffer.data(), size);
        if (copied + shortBy != size) {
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

}  // namespace

IniStore::IniStore(std::string path, std::string section)
    : path_(std::move(path)), widePath_(Widen(path_)), section_(Widen(section)) {}

std::optional<std::string> IniStore::ReadText(std::string_view name) {
    // The profile functions give a missing value as the caller's default, which could also be a
    // stored text: whether it is there is told by the section's list of names.
    if (!names_) {
        names_.emplace();
        const std::wstring list = ProfileText(
            [&](wchar_t* buffer, DWORD size) {
                return GetPrivateProfileStringW(section_.c_str(), nullptr, L"", buffer, size,
                                                widePath_.c_str());
            },
            2);
        for (size_t start = 0; start < list.size();) {
            const size_t end = std::min(list.find(L'\0', start), list.size());
            if (end > start) names_->push_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
    const std::wstring wideName = Widen(name);
    bool present = false;
    for (const std::wstring& stored : *names_)
        present = present || CompareStringOrdinal(stored.c_str(), -1, wideName.c_str(), -1, TRUE) ==
                                 CSTR_EQUAL;
    if (!present) return std::nullopt;
    return Narrow(ProfileText(
        [&](wchar_t* buffer, DWORD size) {
            return GetPrivateProfileStringW(section_.c_str(), wideName.c_str(), L"", buffer, size,
                                            widePath_.c_str());
        },
        1));
}

void IniStore::WriteText(std::string_view name, std::string_view value) {
    const auto fail = [&](DWORD error) {
        std::string message = "Failed to write file " + path_;
        if (error != ERROR_SUCCESS) message += ". " + SystemErrorMessage(error);
        throw Error(message);
    };
    if (!started_) {
        // The system writes a file that does not start with the UTF-16 mark in the ANSI code
        // page, which loses every other character: an empty file is given the mark first.
        WIN32_FILE_ATTRIBUTE_DATA info{};
        const bool exists = GetFileAttributesExW(widePath_.c_str(), GetFileExInfoStandard, &info);
        if (!exists || (info.nFileSizeHigh == 0 && info.nFileSizeLow == 0)) {
            const FileHandle file(CreateFileW(widePath_.c_str(), GENERIC_WRITE, 0, nullptr,
                                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!file) fail(GetLastError());
            static constexpr unsigned char kMark[] = {0xFF, 0xFE};
            DWORD written = 0;
            if (GetFileSize(file.get(), nullptr) == 0 &&
                (!WriteFile(file.get(), kMark, sizeof kMark, &written, nullptr) ||
                 written != sizeof kMark))
                fail(GetLastError());
        }
        started_ = true;
    }
    SetLastError(ERROR_SUCCESS);
    if (!WritePrivateProfileStringW(section_.c_str(), Widen(name).c_str(),
                                    Quoted(Widen(value)).c_str(), widePath_.c_str()))
        fail(GetLastError());
    names_.reset();  // the list read before is out of date
}

}  // namespace morvane::toolkit
