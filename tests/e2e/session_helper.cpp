// Steps of tests/e2e/session_end.sh, run one at a time as disabled tests between which the script
// ends the Wine session: start the strip and leave it running; then check that it has ended and
// stored its settings.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/driver.h"

using namespace e2e;

namespace {

const wchar_t* kPidFile = L"C:\\morvane-e2e\\session.pid";

TEST(SessionEnd, DISABLED_StartStrip) {
    clear_settings();
    write_settings({{L"Left", L"300"}, {L"Top", L"200"}});
    Program program;
    HWND strip = program.wait_strip();
    ASSERT_NE(strip, nullptr) << "no strip";
    fresh_folder(L"session");
    write_file(kPidFile, std::to_string(program.pid()));
    program.detach();
}

TEST(SessionEnd, DISABLED_StripHasEndedAndStoredItsSettings) {
    std::ifstream in(narrow(kPidFile));
    DWORD pid = 0;
    in >> pid;
    ASSERT_NE(pid, 0u) << "no process id from the first step";
    if (HANDLE p = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid)) {
        bool ended = WaitForSingleObject(p, DWORD(kWait.count())) == WAIT_OBJECT_0;
        if (!ended) TerminateProcess(p, 1);
        CloseHandle(p);
        ASSERT_TRUE(ended) << "the program did not end with the session";
    }
    std::map<std::wstring, std::wstring> stored;
    for (const auto& [name, v] : read_settings()) {
        EXPECT_EQ(v.type, DWORD(REG_SZ)) << narrow(name);
        stored[name] = v.text;
    }
    const std::map<std::wstring, std::wstring> want = {
        {L"Top", L"200"},          {L"Left", L"300"},        {L"Dir", L""},
        {L"Scheme", L"<none>"},    {L"TimerDelay", L"1500"}, {L"Aot", L"0"},
        {L"NoMove", L"0"},         {L"BarPos", L"1"},        {L"FixPos", L"0"},
        {L"HideFullScreen", L"1"}, {L"WarnAt", L"0"},        {L"TrayLoad", L"0"},
        {L"Opacity", L"100"},      {L"ClickThrough", L"0"},  {L"HotKey", L"0"},
        {L"Language", L""}};
    EXPECT_EQ(stored, want);
}

}  // namespace
