// The scheme loader's Windows file system, the folder search and the UTF-8 boundary, on real files
// under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/scheme.h"
#include "base/error.h"
#include "toolkit/file_system_win32.h"
#include "toolkit/text.h"

namespace morvane {
namespace {

using toolkit::Narrow;
using toolkit::Widen;

TEST(TextTest, ConvertsBothWaysOutsideTheAnsiCodePage) {
    const std::string utf8 = "Sch\xC3\xA9mas \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80";
    EXPECT_EQ(Widen(utf8), L"Sch\u00e9mas \u65e5\u672c \U0001F600");
    EXPECT_EQ(Narrow(Widen(utf8)), utf8);
    EXPECT_EQ(Widen("a\xFF"
                    "b"),
              L"a\uFFFDb");                                                    // an invalid byte
    EXPECT_EQ(Narrow(std::wstring(L"x") + wchar_t(0xD800)), "x\xEF\xBF\xBD");  // a lone surrogate
}

class Win32FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The prefix is a fresh one of the test run's own; its user folders may not exist.
        root_ = L"C:\\morvane fs \u00e9\u65e5\\";
        CreateDirectoryW(root_.c_str(), nullptr);
        CreateDirectoryW((root_ + L"back.bmp").c_str(), nullptr);  // a folder with a file's name
        HANDLE file = CreateFileW((root_ + L"bar \u00fc.bmp").c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
        DWORD written = 0;
        WriteFile(file, "BM12", 4, &written, nullptr);
        CloseHandle(file);
    }
    void TearDown() override {
        const std::wstring bar = root_ + L"bar \u00fc.bmp";
        SetFileAttributesW(bar.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(bar.c_str());
        RemoveDirectoryW((root_ + L"back.bmp").c_str());
        RemoveDirectoryW(root_.c_str());
    }
    std::string Path(const wchar_t* name) const { return Narrow(root_ + name); }

    std::wstring root_;
    toolkit::Win32FileSystem fs_;
};

TEST_F(Win32FileSystemTest, AnyKindOfEntryExists) {
    EXPECT_TRUE(fs_.Exists(Path(L"bar \u00fc.bmp")));  // hidden, with a non-ANSI name
    EXPECT_TRUE(fs_.Exists(Path(L"back.bmp")));        // a folder
    EXPECT_FALSE(fs_.Exists(Path(L"cache.bmp")));
    EXPECT_FALSE(fs_.Exists(Path(L"nowhere\\back.bmp")));
}

TEST_F(Win32FileSystemTest, ReadsFilesAndRefusesFolders) {
    const struct {
        uint64_t offset, maxBytes;
        std::vector<uint8_t> bytes;
    } reads[] = {{0, 100, {'B', 'M', '1', '2'}},
                 {0, 2, {'B', 'M'}},
                 {1, 100, {'M', '1', '2'}},
                 {2, 1, {'1'}},
                 {4, 100, {}},
                 {1ull << 40, 1, {}}};
    for (const auto& r : reads) {
        EXPECT_EQ(fs_.ReadFile(Path(L"bar \u00fc.bmp"), r.offset, r.maxBytes), r.bytes)
            << r.offset << ", " << r.maxBytes;
    }
    for (const wchar_t* name : {L"back.bmp", L"cache.bmp"}) {
        try {
            fs_.ReadFile(Path(name), 0, 100);
            ADD_FAILURE() << Narrow(name) << " read";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Cannot open file \"" + Path(name) + "\". ", 0),
                      0u)
                << e.what();
        }
    }
}

// The folder search.
TEST(Win32FileSearchTest, FindsEveryEntryOfAPatternWithItsAttributes) {
    const std::wstring root = L"C:\\morvane search \u00e9\\";
    CreateDirectoryW(root.c_str(), nullptr);
    CreateDirectoryW((root + L"blue").c_str(), nullptr);
    CreateDirectoryW((root + L"\u65e5\u672c").c_str(), nullptr);
    CreateDirectoryW((root + L"secret").c_str(), nullptr);
    SetFileAttributesW((root + L"secret").c_str(),
                       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(CreateFileW((root + L"notes.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));

    toolkit::Win32FileSearch search;
    std::map<std::string, uint32_t> found;
    for (const FoundEntry& e : search.Find(toolkit::Narrow(root) + "*.*"))
        found[e.Name] = e.Attributes;
    std::vector<std::string> names;
    for (const auto& [name, attributes] : found) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "blue", "notes.txt", "secret",
                                               "\xE6\x97\xA5\xE6\x9C\xAC"}));
    EXPECT_TRUE(found["blue"] & kAttrDirectory);
    EXPECT_TRUE(found["secret"] & kAttrDirectory);
    EXPECT_TRUE(found["secret"] & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_FALSE(found["notes.txt"] & kAttrDirectory);

    // Without the final backslash the text is a prefix of names in the parent folder.
    std::vector<std::string> prefixed;
    for (const FoundEntry& e : search.Find(toolkit::Narrow(root) + "blu*.*"))
        prefixed.push_back(e.Name);
    EXPECT_EQ(prefixed, std::vector<std::string>{"blue"});
    EXPECT_TRUE(search.Find("C:\\no such folder\\*.*").empty());

    DeleteFileW((root + L"notes.txt").c_str());
    SetFileAttributesW((root + L"secret").c_str(), FILE_ATTRIBUTE_DIRECTORY);
    for (const wchar_t* sub : {L"blue", L"\u65e5\u672c", L"secret"})
        RemoveDirectoryW((root + sub).c_str());
    RemoveDirectoryW(root.c_str());
}

}  // namespace
}  // namespace morvane
