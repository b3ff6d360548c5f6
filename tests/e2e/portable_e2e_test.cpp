// Portable settings: the real program copied into a folder of its own with a morvane.ini beside
// it reads its settings from the file and writes them back there at exit; the registry key stays
// as it was, and a file that cannot be written is reported at the close, as a key is.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "tests/e2e/driver.h"
#include "tests/e2e/program_test.h"

using namespace e2e;

namespace {

class Portable : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // A folder name outside the ANSI code page, as a user's may be.
        folder_ = fresh_folder(L"portable \u00e9\u65e5\u672c");
        ASSERT_TRUE(CopyFileW(morvane_path().c_str(), (folder_ + L"morvane.exe").c_str(), FALSE));
    }
    std::wstring ini() const { return folder_ + L"morvane.ini"; }
    // The copy beside its portable file, started, and its strip.
    HWND start() {
        launch(folder_ + L"morvane.exe");
        return wait_strip();
    }
    // Each value of the file's [Morvane] section that the program stores; a missing one is left
    // out.
    Stored file_values() const {
        Stored values;
        for (const std::wstring& name : kSettingNames) {
            wchar_t text[512];
            GetPrivateProfileStringW(L"Morvane", name.c_str(), L"\n", text, 512, ini().c_str());
            if (std::wstring(text) != L"\n") values[name] = text;
        }
        return values;
    }

    std::wstring folder_;
};

TEST_F(Portable, StartsFromTheFileAndWritesItAtExitLeavingTheRegistryAlone) {
    // Values in the registry that the portable program must neither take nor change.
    write_settings({{L"Left", L"300"}, {L"Top", L"40"}, {L"TimerDelay", L"900"}});
    const auto registry = read_settings();
    write_file(ini(),
               "[Morvane]\r\nLeft=0x20\r\nTop=  $10\r\nTimerDelay=700\r\nNoMove=2\r\n"
               "Language=de\r\n");

    HWND strip = start();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip_at(strip, 32, 16)) << "the file's position, by the registry's read rules";
    ASSERT_TRUE(program_->close()) << "the program did not end after WM_CLOSE";

    EXPECT_EQ(file_values(), with(kDefaults, {{L"Top", L"16"},
                                              {L"Left", L"32"},
                                              {L"TimerDelay", L"700"},
                                              {L"NoMove", L"2"},
                                              {L"Language", L"de"}}));
    EXPECT_EQ(read_settings(), registry) << "the registry key was written";
}

TEST_F(Portable, AnEmptyFileStartsWithTheDefaultsAndIsFilledAtExit) {
    write_file(ini(), "");
    HWND strip = start();
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(program_->close()) << "the program did not end after WM_CLOSE";
    EXPECT_EQ(file_values(), kDefaults);
    EXPECT_TRUE(read_settings().empty()) << "the registry key was made";
}

TEST_F(Portable, AFileThatCannotBeWrittenIsReportedAtTheCloseAndTheStripStays) {
    const std::string content = "[Morvane]\r\nTop=5\r\nLeft=200\r\n";
    write_file(ini(), content);
    HWND strip = start();
    ASSERT_NE(strip, nullptr);
    // Held open by another program that lets nobody write (a read-only file is no test here:
    // Wine keeps the attribute as Unix permissions, which do not hold for root).
    HANDLE lock = CreateFileW(ini().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    program_->request_close();
    HWND box = program_->wait_message_box();
    ASSERT_NE(box, nullptr) << "no error box";
    const std::wstring text = read_message_box(box).text;
    const std::wstring expected = L"Failed to write file " + ini() + L". ";
    EXPECT_EQ(text.rfind(expected, 0), 0u) << narrow(text);
    EXPECT_GT(text.size(), expected.size()) << "no reason given";
    press_ok(box);
    EXPECT_TRUE(program_->ping() && IsWindowVisible(strip)) << "the strip closed";
    CloseHandle(lock);  // the file could be written now, but the failure has been shown once:
    EXPECT_TRUE(program_->close()) << "the next close request ends the program";
    HANDLE file = CreateFileW(ini().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    std::string after(256, '\0');
    DWORD read = 0;
    ReadFile(file, after.data(), DWORD(after.size()), &read, nullptr);
    CloseHandle(file);
    after.resize(read);
    EXPECT_EQ(after, content) << "and writes nothing";
    EXPECT_TRUE(read_settings().empty()) << "the registry key was written instead";
}

}  // namespace
