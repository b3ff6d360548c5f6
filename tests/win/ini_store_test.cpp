// The portable settings file under Wine: the INI store on real files (in a folder whose name is
// outside the ANSI code page), and the composition root's choice between the file beside the
// program and the registry key.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "program/system_ports.h"
#include "toolkit/ini_store.h"
#include "toolkit/system.h"
#include "toolkit/text.h"

namespace morvane {
namespace {

using toolkit::IniStore;
using toolkit::Narrow;
using toolkit::Widen;

// A fresh folder of the test's own, removed with what it holds afterwards.
class TempFolder {
public:
    // The folder's name is fixed, so whatever an interrupted run left behind is cleared before the
    // folder is made. Two of these objects alive at once would share one folder, and the first to
    // go would empty it for both.
    TempFolder() : path_(L"C:\\morvane ini \u00e9\u65e5\u672c\\") {
        Clear();
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~TempFolder() { Clear(); }
    const std::wstring& path() const { return path_; }
    // The name is appended as it stands, which works because path_ ends in a backslash.
    std::wstring File(const wchar_t* name) const { return path_ + name; }

private:
    // Removes only the names the tests use. RemoveDirectoryW takes an empty folder only, so a test
    // that makes a file of another name must add it to this list. Calls on absent entries simply
    // fail, and their results are ignored.
    void Clear() {
        for (const wchar_t* name : {L"morvane.ini", L"other.ini", L"gone\\morvane.ini"}) {
            // DeleteFileW refuses a read-only file, so the attribute goes first; the read-only
            // test may leave one.
            SetFileAttributesW(File(name).c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(File(name).c_str());
        }
        // One test makes a folder of this name instead of a file. It has to go before its parent
        // can.
        RemoveDirectoryW(File(L"morvane.ini").c_str());
        RemoveDirectoryW(path_.c_str());
    }
    std::wstring path_;
};

// Writes the bytes unconverted, so a test decides the encoding itself, and CREATE_ALWAYS replaces
// earlier content. A failed ASSERT here leaves this function only; the calling test goes on.
void PutBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// A file that is missing or cannot be opened gives the same empty result as an empty file. Sharing
// for reading lets this work while a test holds its own read handle as a lock.
std::string Bytes(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

// The file's text, UTF-16 after its mark.
std::wstring WideText(const std::wstring& path) {
    // Text without the FF FE mark gives an empty string, so comparing against this result also
    // checks that the store wrote UTF-16. For example, FF FE 54 00 is 4 bytes: (4 - 2) / 2 = 1
    // character, "T".
    const std::string bytes = Bytes(path);
    if (bytes.size() < 2 || bytes.compare(0, 2, "\xFF\xFE") != 0) return {};
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
}

TEST(IniStoreTest, MissingFileSectionOrNameReadsAsMissing) {
    TempFolder folder;
    const std::wstring file = folder.File(L"morvane.ini");
    const struct {
        const char* content;  // null: no file
        std::optional<std::string> top;
    } cases[] = {
        {nullptr, std::nullopt},
        {"", std::nullopt},
        {"[Other]\r\nTop=1\r\n", std::nullopt},
        {"[Morvane]\r\nLeft=2\r\n", std::nullopt},
        {"[Morvane]\r\nLeft=2\r\nTop=3\r\n", "3"},
    };
    for (const auto& c : cases) {
        // The file of the case before is removed, so that a null content means no file wherever it
        // stands in the table.
        DeleteFileW(file.c_str());
        if (c.content) PutBytes(file, c.content);
        IniStore store(Narrow(file));
        EXPECT_EQ(store.ReadText("Top"), c.top) << (c.content ? c.content : "no file");
        // No case holds a Dir, so it must read as missing even where the section is there.
        EXPECT_EQ(store.ReadText("Dir"), std::nullopt) << (c.content ? c.content : "no file");
    }
}

TEST(IniStoreTest, ReadsAHandWrittenFileByTheProfileRules) {
    TempFolder folder;
    const std::wstring file = folder.File(L"morvane.ini");
    // The Top=9 of another section comes first, so a search that ignored sections would return 9
    // instead of 12.
    PutBytes(file,
             "; made by hand\r\n[Other]\r\nTop=9\r\n[Morvane]\r\nTop = 12 \r\nscheme=\r\n"
             "Dir=\"C:\\a b\\\"\r\nLeft=$1F\r\n");
    IniStore store(Narrow(file));
    EXPECT_EQ(store.ReadText("Top"), "12");         // blanks around a value are not part of it
    EXPECT_EQ(store.ReadText("Scheme"), "");        // names in any case; an empty text is there
    EXPECT_EQ(store.ReadText("Dir"), "C:\\a b\\");  // a pair of quotes is taken off
    // The hexadecimal form comes back as text: the store does not convert numbers.
    EXPECT_EQ(store.ReadText("Left"), "$1F");
    EXPECT_EQ(store.ReadText("Aot"), std::nullopt);
}

TEST(IniStoreTest, WrittenTextsReadBackExactly) {
    TempFolder folder;
    const std::wstring file = folder.File(L"morvane.ini");
    PutBytes(file, "");  // the file as a user makes it
    // Reading strips outer blanks and a pair of quotes, as the test above shows, so values that
    // really have them come back whole only if writing protects them. The last character of
    // Unicode needs a surrogate pair in UTF-16, and Long exceeds 32767 characters.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"Top", "-5"},
        {"Scheme", "<none>"},
        {"Empty", ""},
        {"Unicode", "C:\\Sch\xC3\xA9mas\\\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80\\"},
        {"Blanks", "  lead and trail  "},
        {"DoubleQuotes", "\"quoted\""},
        {"SingleQuotes", "'single'"},
        {"OneQuote", "'"},
        {"QuoteAtStart", "\"start"},
        {"Signs", "a=b;c [d]"},
        {"Long", std::string(40000, 'x')},
    };
    {
        IniStore store(Narrow(file));
        for (const auto& [name, value] : values) store.WriteText(name, value);
        for (const auto& [name, value] : values) EXPECT_EQ(store.ReadText(name), value) << name;
    }
    // A second store, opened after the first is gone, shows that the values come from the file and
    // not from the object that wrote them.
    IniStore store(Narrow(file));
    for (const auto& [name, value] : values) EXPECT_EQ(store.ReadText(name), value) << name;
}

TEST(IniStoreTest, TheFileHoldsTheSectionWithTheValuesTexts) {
    TempFolder folder;
    const std::wstring file = folder.File(L"morvane.ini");
    PutBytes(file, "");
    IniStore store(Narrow(file));
    store.WriteText("Top", "-5");
    store.WriteText("Scheme", "<none>");
    store.WriteText("Dir", "C:\\Sch\xC3\xA9mas\\");
    store.WriteText("Top", "7");  // written again in its place
    EXPECT_EQ(WideText(file), L"[Morvane]\r\nTop=7\r\nScheme=<none>\r\nDir=C:\\Sch\u00e9mas\\\r\n");
}

TEST(IniStoreTest, AFileWrittenInTheAnsiCodePageKeepsItsTextAndTakesEveryCharacter) {
    TempFolder folder;
    const std::wstring file = folder.File(L"morvane.ini");
    PutBytes(file, "; Caf\xE9\r\n[Morvane]\r\nTop=5\r\nScheme=Caf\xE9\r\n");
    // What byte E9 reads as depends on the ANSI code page, so the text read before the write is
    // the reference for the one after it.
    const std::optional<std::string> scheme = IniStore(Narrow(file)).ReadText("Scheme");
    ASSERT_TRUE(scheme.has_value());
    const std::string unicode = "C:\\Sch\xC3\xA9mas\\\xE6\x97\xA5\xE6\x9C\xAC\\";
    IniStore(Narrow(file)).WriteText("Dir", unicode);
    IniStore store(Narrow(file));
    EXPECT_EQ(store.ReadText("Top"), "5");
    EXPECT_EQ(store.ReadText("Scheme"), scheme);  // read as before
    EXPECT_EQ(store.ReadText("Dir"), unicode);
    // The first six characters are "; " and the four of the word: 2 + 4.
    EXPECT_EQ(WideText(file).substr(0, 6), L"; " + Widen(*scheme));  // the comment kept too
}

// Writes `store`'s Top and expects the error of a file that cannot be written, the file unchanged.
void ExpectWriteFails(IniStore& store, const std::wstring& path, DWORD error, const char* what) {
    const std::string before = Bytes(path);
    try {
        // The value differs from the Top=1 some callers put in the file, so a write that got
        // through would change the bytes compared below.
        store.WriteText("Top", "2");
        ADD_FAILURE() << what << ": no error";
    } catch (const Error& e) {
        // The message with the file's path, then the system's reason.
        EXPECT_EQ(std::string(e.what()), "Failed to write file " + Narrow(path) + ". " +
                                             toolkit::SystemErrorMessage(error))
            << what;
    }
    EXPECT_EQ(Bytes(path), before) << what;
}

TEST(IniStoreTest, AFileThatCannotBeWrittenFailsWithItsPath) {
    TempFolder folder;
    const std::wstring file = folder.File(L"morvane.ini");
    for (const char* content : {"[Morvane]\r\nTop=1\r\n", ""}) {
        PutBytes(file, content);
        // Held open by another program that lets nobody write.
        HANDLE lock = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        IniStore store(Narrow(file));
        ExpectWriteFails(store, file, ERROR_SHARING_VIOLATION,
                         *content ? "locked" : "empty, locked");
        // Released before the next pass, whose PutBytes could not open the file for writing under
        // the lock.
        CloseHandle(lock);
    }
    {
        // Locked between two writes: the system's write itself fails.
        PutBytes(file, "");
        IniStore store(Narrow(file));
        // This write succeeds, so the failure that follows meets a store already in use, and
        // Left=1 must survive it.
        store.WriteText("Left", "1");
        HANDLE lock = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        ExpectWriteFails(store, file, ERROR_SHARING_VIOLATION, "locked after a write");
        CloseHandle(lock);
    }
    // The folder "gone" is not created, hence the error for a missing path rather than a missing
    // file.
    const std::wstring missing = folder.File(L"gone\\morvane.ini");
    IniStore store(Narrow(missing));
    ExpectWriteFails(store, missing, ERROR_PATH_NOT_FOUND, "in a missing folder");
}

TEST(IniStoreTest, AReadOnlyFileCannotBeWritten) {
    TempFolder folder;
    const std::wstring file = folder.File(L"morvane.ini");
    for (const char* content : {"[Morvane]\r\nTop=1\r\n", ""}) {
        PutBytes(file, content);
        // Set after PutBytes, since CREATE_ALWAYS fails on a read-only file; for the same reason
        // the attribute is cleared at the end of each pass.
        SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
        // Wine keeps the attribute as the file's Unix permissions, which do not hold for root.
        HANDLE probe =
            CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (probe != INVALID_HANDLE_VALUE) {
            CloseHandle(probe);
            SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
            GTEST_SKIP() << "this system lets a read-only file be written";
        }
        IniStore store(Narrow(file));
        ExpectWriteFails(store, file, ERROR_ACCESS_DENIED,
                         *content ? "read-only" : "empty, read-only");
        SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// ---- The composition root's choice -------------------------------------------------------------

constexpr char kTestKey[] = "Software\\Velquist\\MorvaneIniTest";
// The same key as kTestKey, for the direct registry calls. Both must change together, or the test
// would prepare and check another key than the ports use.
constexpr wchar_t kWideTestKey[] = L"Software\\Velquist\\MorvaneIniTest";

// Reads the registry directly, without the store under test. A missing value, one of another type
// or one too long for 16 characters with its terminator gives nullopt.
std::optional<std::wstring> RegistryTop() {
    wchar_t text[16] = {};
    DWORD bytes = sizeof text;
    if (RegGetValueW(HKEY_CURRENT_USER, kWideTestKey, L"Top", RRF_RT_REG_SZ, nullptr, text,
                     &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(text);
}

TEST(SystemPortsTest, AFileBesideTheProgramTakesThePlaceOfTheRegistryKey) {
    enum class Beside { Nothing, File, Folder };
    const struct {
        const char* what;
        Beside beside;
        bool portable;
    } cases[] = {
        {"nothing beside", Beside::Nothing, false},
        {"morvane.ini beside", Beside::File, true},
        {"a folder named morvane.ini beside", Beside::Folder, false},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::wstring file = folder.File(L"morvane.ini");
        if (c.beside == Beside::File) PutBytes(file, "[Morvane]\r\nTop=3\r\n");
        if (c.beside == Beside::Folder) CreateDirectoryW(file.c_str(), nullptr);
        RegDeleteTreeW(HKEY_CURRENT_USER, kWideTestKey);
        // The registry holds 4 and the file 3, so the value read tells which store was chosen. The
        // size is in bytes with the terminator: 2 characters of 2 bytes make 4.
        RegSetKeyValueW(HKEY_CURRENT_USER, kWideTestKey, L"Top", REG_SZ, L"4", 4);

        SystemPorts system;
        ProgramPorts ports = system.Ports(kTestKey, Narrow(folder.path()));
        EXPECT_EQ(ports.monitor.openStore()->ReadText("Top"), c.portable ? "3" : "4") << c.what;
        ports.monitor.openStore()->WriteText("Top", "5");
        // The store not chosen must stay untouched: with the file beside the program the key keeps
        // 4, otherwise it takes the 5.
        EXPECT_EQ(RegistryTop(), c.portable ? L"4" : L"5") << c.what;
        if (c.beside == Beside::File) {
            EXPECT_EQ(WideText(file), L"[Morvane]\r\nTop=5\r\n") << c.what;
        } else {
            // Without a portable file, the write must not create one: either nothing has the name,
            // or it is still the folder the case made.
            const DWORD attributes = GetFileAttributesW(file.c_str());
            EXPECT_TRUE(attributes == INVALID_FILE_ATTRIBUTES ||
                        (attributes & FILE_ATTRIBUTE_DIRECTORY))
                << c.what << ": a file was made";
        }
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, kWideTestKey);
}

}  // namespace
}  // namespace morvane
