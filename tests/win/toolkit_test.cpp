// The Win32 layer under Wine: the registry store, the timer, the error boundary and the monitor
// window driven through its ports.
#include <windows.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/error.h"
#include "app/bitmap.h"
#include "app/monitor_window.h"
#include "toolkit/application.h"
#include "toolkit/handles.h"
#include "toolkit/registry_store.h"
#include "toolkit/system.h"
#include "toolkit/timer.h"
#include "tests/win/monitor_fakes.h"

namespace morvane {
namespace {

using test::FakeFiles;
using test::FakeMemory;
using test::FakeStore;
using toolkit::Application;
using toolkit::RegistryStore;

constexpr char kTestKey[] = "Software\\Velquist\\MorvaneTest";

// Pumps messages until `done` holds or the time runs out.
template <typename Done>
bool PumpUntil(Done done, DWORD timeoutMs = 10000) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) Application::ProcessMessage(msg);
    }
    return true;
}

class ErrorsCaught {
public:
    ErrorsCaught() {
        Application::SetErrorHandler([this](const std::string& m) { messages.push_back(m); });
    }
    ~ErrorsCaught() { Application::SetErrorHandler(nullptr); }
    std::vector<std::string> messages;
};

class RegistryStoreTest : public ::testing::Test {
protected:
    void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Velquist\\MorvaneTest"); }
    void TearDown() override { SetUp(); }

    static void Put(const wchar_t* name, DWORD type, const void* data, DWORD bytes) {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Velquist\\MorvaneTest", 0, nullptr,
                                  0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), bytes),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
};

TEST_F(RegistryStoreTest, MissingKeyAndValueReadAsAbsent) {
    RegistryStore store(kTestKey);
    EXPECT_EQ(store.ReadText("Top"), std::nullopt);
    Put(L"Other", REG_SZ, L"1", 4);
    RegistryStore again(kTestKey);
    EXPECT_EQ(again.ReadText("Top"), std::nullopt);
}

TEST_F(RegistryStoreTest, TextKindsReadUpToTheFirstNul) {
    Put(L"Plain", REG_SZ, L"12", 6);
    Put(L"Expand", REG_EXPAND_SZ, L"%TEMP%\\x", 18);
    Put(L"Nul", REG_SZ, L"ab\0cd", 12);
    Put(L"Unterminated", REG_SZ, L"xyz", 6);  // no terminating NUL stored
    Put(L"Empty", REG_SZ, L"", 2);
    const std::wstring unicode = L"C:\\Sch\u00e9mas\\\u65e5\u672c\\";
    Put(L"Unicode", REG_SZ, unicode.c_str(), static_cast<DWORD>((unicode.size() + 1) * 2));
    RegistryStore store(kTestKey);
    EXPECT_EQ(store.ReadText("Plain"), "12");
    EXPECT_EQ(store.ReadText("Expand"), "%TEMP%\\x");  // not expanded
    EXPECT_EQ(store.ReadText("Nul"), "ab");
    EXPECT_EQ(store.ReadText("Unterminated"), "xyz");
    EXPECT_EQ(store.ReadText("Empty"), "");
    EXPECT_EQ(store.ReadText("Unicode"), "C:\\Sch\xC3\xA9mas\\\xE6\x97\xA5\xE6\x9C\xAC\\");
}

TEST_F(RegistryStoreTest, EveryNonTextTypeIsAnError) {
    const DWORD number = 5;
    const struct {
        const wchar_t* name;
        DWORD type;
    } cases[] = {
        {L"Dword", REG_DWORD},    {L"Binary", REG_BINARY},
        {L"Multi", REG_MULTI_SZ}, {L"None", REG_NONE},
        {L"Qword", REG_QWORD},    {L"BigEndian", REG_DWORD_BIG_ENDIAN},
        {L"Link", REG_LINK},      {L"Resources", REG_RESOURCE_LIST},
    };
    for (const auto& c : cases) Put(c.name, c.type, &number, sizeof number);
    RegistryStore store(kTestKey);
    for (const auto& c : cases) {
        std::string name;
        for (const wchar_t* p = c.name; *p; ++p) name += static_cast<char>(*p);
        try {
            store.ReadText(name);
            ADD_FAILURE() << name << " read without error";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Invalid data type for '" + name + "'");
        }
    }
}

TEST_F(RegistryStoreTest, WritesTextValuesAndReadsThemBack) {
    const std::string big(1 << 20, 'x');
    {
        RegistryStore store(kTestKey);
        store.WriteText("Top", "-5");
        store.WriteText("Big", big);
        store.WriteText("Empty", "");
    }
    HKEY key;
    ASSERT_EQ(
        RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Velquist\\MorvaneTest", 0, KEY_READ, &key),
        ERROR_SUCCESS);
    DWORD type = 0, bytes = 0;
    wchar_t text[8];
    bytes = sizeof text;
    ASSERT_EQ(RegQueryValueExW(key, L"Top", nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD{REG_SZ});
    EXPECT_EQ(bytes, 6u);  // "-5" and its NUL
    EXPECT_STREQ(text, L"-5");
    RegCloseKey(key);
    RegistryStore store(kTestKey);
    EXPECT_EQ(store.ReadText("Big"), big);
    EXPECT_EQ(store.ReadText("Empty"), "");
}

TEST_F(RegistryStoreTest, KeyThatCannotBeCreated) {
    // A lasting key cannot be created below a volatile one.
    HKEY parent;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Velquist\\MorvaneTest", 0, nullptr,
                              REG_OPTION_VOLATILE, KEY_WRITE, nullptr, &parent, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(parent);
    RegistryStore store("Software\\Velquist\\MorvaneTest\\Child");
    try {
        store.WriteText("Top", "1");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        // The store's message, then the system's reason.
        EXPECT_EQ(std::string(e.what()),
                  "Failed to create key Software\\Velquist\\MorvaneTest\\Child. " +
                      toolkit::SystemErrorMessage(ERROR_CHILD_MUST_BE_VOLATILE));
    }
}

TEST_F(RegistryStoreTest, ReadOnlyKey) {
    HKEY key = nullptr;
    // A key of its own: once read-only, it cannot be deleted between the tests.
    constexpr char kReadOnlyKey[] = "Software\\Velquist\\MorvaneReadOnly";
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Velquist\\MorvaneReadOnly", 0, nullptr,
                              0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    PSECURITY_DESCRIPTOR readOnly = nullptr;  // everyone may read, nobody may write
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:P(A;;KR;;;WD)", SDDL_REVISION_1, &readOnly, nullptr));
    EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, readOnly), ERROR_SUCCESS);
    LocalFree(readOnly);
    RegCloseKey(key);

    RegistryStore store(kReadOnlyKey);
    EXPECT_EQ(store.ReadText("Top"), std::nullopt);  // reading is allowed
    try {
        store.WriteText("Top", "1");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Failed to create key " + std::string(kReadOnlyKey) +
                                             ". " +
                                             toolkit::SystemErrorMessage(ERROR_ACCESS_DENIED));
    }
}

TEST_F(RegistryStoreTest, ValueThatCannotBeSet) {
    RegistryStore store(kTestKey);
    store.WriteText("Top", "1");
    ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Velquist\\MorvaneTest"), ERROR_SUCCESS);
    try {
        store.WriteText("Left", "2");  // the open key was deleted under the store
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Failed to set data for 'Left'. ", 0), 0u)
            << e.what();
    }
}

TEST(HandleTest, OwnersKnowTheirKindsInvalidValueAndSurviveSelfReset) {
    using toolkit::FindHandle;
    using toolkit::KernelHandle;
    const long kernelBefore = KernelHandle::Live();
    {
        KernelHandle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
        ASSERT_TRUE(event);
        event.reset(event.get());  // its own handle: kept open and counted once
        DWORD flags = 0;
        EXPECT_TRUE(GetHandleInformation(event.get(), &flags));
        EXPECT_EQ(KernelHandle::Live(), kernelBefore + 1);
        KernelHandle moved(std::move(event));
        EXPECT_FALSE(event);
        EXPECT_EQ(KernelHandle::Live(), kernelBefore + 1);
        // Moved onto an owner of another handle: that one is closed, the moved one counted once.
        KernelHandle other(CreateEventW(nullptr, FALSE, FALSE, nullptr));
        EXPECT_EQ(KernelHandle::Live(), kernelBefore + 2);
        const HANDLE closed = other.get();
        other = std::move(moved);
        EXPECT_FALSE(moved);
        EXPECT_FALSE(GetHandleInformation(closed, &flags));
        EXPECT_EQ(KernelHandle::Live(), kernelBefore + 1);
        other = KernelHandle();
        EXPECT_EQ(KernelHandle::Live(), kernelBefore);
    }
    EXPECT_EQ(KernelHandle::Live(), kernelBefore);

    const long findBefore = FindHandle::Live();
    WIN32_FIND_DATAW data;
    FindHandle none(FindFirstFileW(L"C:\\no such folder\\*", &data));
    EXPECT_EQ(none.get(), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(none);
    EXPECT_EQ(FindHandle::Live(), findBefore);
    {
        FindHandle found(FindFirstFileW(L"C:\\*", &data));
        EXPECT_TRUE(found);
        EXPECT_EQ(FindHandle::Live(), findBefore + 1);
    }
    EXPECT_EQ(FindHandle::Live(), findBefore);
}

TEST(SuperTimerTest, TicksOnTheInterfaceThreadAndNeverOverlap) {
    toolkit::SuperTimer timer;
    const DWORD thread = GetCurrentThreadId();
    int ticks = 0;
    int depth = 0;
    bool overlapped = false;
    bool wrongThread = false;
    timer.OnTimer = [&] {
        overlapped |= ++depth > 1;
        wrongThread |= GetCurrentThreadId() != thread;
        ++ticks;
        // A slow handler that pumps messages: no further tick may arrive inside it.
        PumpUntil([] { return false; }, 60);
        --depth;
    };
    timer.SetInterval(10);
    timer.SetEnabled(true);
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 5; }));
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(wrongThread);
}

TEST(SuperTimerTest, IntervalZeroAndDisableStopTheTicks) {
    toolkit::SuperTimer timer;
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    timer.SetInterval(10);
    timer.SetEnabled(true);
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 2; }));
    timer.SetInterval(0);
    PumpUntil([] { return false; }, 50);  // a tick already on its way may still land
    const int stopped = ticks;
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(ticks, stopped);
    timer.SetInterval(10);
    ASSERT_TRUE(PumpUntil([&] { return ticks >= stopped + 2; }));
    timer.SetEnabled(false);
    PumpUntil([] { return false; }, 50);
    const int disabled = ticks;
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(ticks, disabled);
}

TEST(SuperTimerTest, TicksGoOnInsideAModalLoop) {
    toolkit::SuperTimer timer;
    int ticks = 0;
    timer.OnTimer = [&] {
        // Close the message box from inside its own loop once a few ticks have come through it.
        if (++ticks == 3)
            if (HWND box = FindWindowW(L"#32770", L"Modal")) PostMessageW(box, WM_CLOSE, 0, 0);
    };
    timer.SetInterval(20);
    timer.SetEnabled(true);
    MessageBoxW(nullptr, L"ticks", L"Modal", MB_OK);
    EXPECT_GE(ticks, 3);
}

TEST(ApplicationTest, GuardShowsTheMessageAndGoesOn) {
    ErrorsCaught errors;
    EXPECT_FALSE(Application::Guard([] { throw Error("Bitmap image is not valid"); }));
    EXPECT_FALSE(Application::Guard([] { throw 42; }));
    EXPECT_TRUE(Application::Guard([] {}));
    EXPECT_EQ(errors.messages,
              (std::vector<std::string>{"Bitmap image is not valid", "Unknown error"}));
}

// --- The monitor window against fakes -------------------------------------------------------

class MonitorTest : public ::testing::Test {
protected:
    std::unique_ptr<TMorvane> Start() {
        MSG msg;  // an earlier test's main window may have ended its loop
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        MonitorPorts ports;
        ports.openStore = store.Opener();
        ports.memory = &memory;
        ports.files = &files;
        auto monitor = std::make_unique<TMorvane>(ports);
        toolkit::Application::SetMainForm(monitor.get());
        return monitor;
    }

    ErrorsCaught errors;
    FakeStore store;
    FakeMemory memory;
    FakeFiles files;
};

TEST_F(MonitorTest, FirstRunUsesTheDefaultsAndSamplesOnce) {
    auto monitor = Start();
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    EXPECT_EQ(monitor->Left(), screen / 2 - 88);
    EXPECT_EQ(monitor->Top(), 0);
    RECT client;
    GetClientRect(monitor->Handle(), &client);
    EXPECT_EQ(client.right, 177);
    EXPECT_EQ(client.bottom, 21);
    EXPECT_EQ(GetWindowLongW(monitor->Handle(), GWL_EXSTYLE) & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW),
              WS_EX_TOOLWINDOW);
    EXPECT_EQ(memory.queries, 1);
    EXPECT_EQ(monitor->State.LoadPercent, 76);
    EXPECT_EQ(monitor->State.BarWidth, 103);  // 1.36 * 76 = 103.36
    EXPECT_EQ(monitor->State.HintText, "Morvane - 76% Load / 24% Free");
    EXPECT_EQ(monitor->Images().Iebar.Left, 103 + 4 + 16);
    EXPECT_EQ(monitor->SuperTimer1.Interval(), 1500);
    EXPECT_TRUE(monitor->SuperTimer1.Enabled());
    EXPECT_TRUE(errors.messages.empty());

    monitor->Close();
    EXPECT_EQ(store.writes, (std::vector<std::string>{"Top", "Left", "Aot", "TimerDelay", "NoMove",
                                                      "BarPos", "FixPos", "Scheme", "Dir"}));
    EXPECT_EQ(store.values["Scheme"], "<none>");
    EXPECT_EQ(store.values["TimerDelay"], "1500");
    EXPECT_EQ(store.values["Left"], std::to_string(screen / 2 - 88));
}

TEST_F(MonitorTest, StoredValuesAndTheirMends) {
    store.values = {
        {"Top", "0x20"}, {"Left", "-100"}, {"Aot", "1"}, {"TimerDelay", "65536"}, {"Scheme", ""}};
    store.wrongType["NoMove"] = true;
    auto monitor = Start();
    EXPECT_EQ(monitor->Top(), 32);
    EXPECT_EQ(monitor->Left(), -100);  // partly on the screen: kept
    EXPECT_TRUE(GetWindowLongW(monitor->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(monitor->SuperTimer1.Interval(), 1500);  // low 16 bits 0
    EXPECT_EQ(errors.messages, std::vector<std::string>{"Invalid data type for 'NoMove'"});
    EXPECT_TRUE(monitor->SuperTimer1.Enabled());  // start-up went on
    EXPECT_EQ(monitor->Settings.Scheme, "");
    monitor->Close();
    EXPECT_EQ(store.values["TimerDelay"], "65536");
    EXPECT_EQ(store.values["NoMove"], "0");
}

TEST_F(MonitorTest, PositionWhollyOffTheScreenStartsAtTheTopCentre) {
    store.values = {{"Top", "-5000"}, {"Left", "40"}};
    auto monitor = Start();
    EXPECT_EQ(monitor->Top(), 0);
    EXPECT_EQ(monitor->Left(), GetSystemMetrics(SM_CXSCREEN) / 2 - 88);
}

TEST_F(MonitorTest, ADisplayChangeBringsBackAStripLeftOffEveryMonitor) {
    auto monitor = Start();
    const int centre = GetSystemMetrics(SM_CXSCREEN) / 2 - 88;
    const struct {
        POINT at;
        POINT expected;
    } cases[] = {
        {{300, 100}, {300, 100}},     // on the screen: stays
        {{-170, 5}, {-170, 5}},       // partly on it: stays
        {{20000, 100}, {centre, 0}},  // wholly off: top centre
        {{100, -21}, {centre, 0}},
    };
    for (const auto& c : cases) {
        SetWindowPos(monitor->Handle(), nullptr, c.at.x, c.at.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(monitor->Handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600));
        EXPECT_EQ(monitor->Left(), c.expected.x) << c.at.x << "," << c.at.y;
        EXPECT_EQ(monitor->Top(), c.expected.y) << c.at.x << "," << c.at.y;
    }
}

TEST_F(MonitorTest, TickWithTheSameWidthDrawsNothing) {
    auto monitor = Start();
    const Image before = monitor->Frame();
    memory.status.AvailPhys += 1024 * 1024;  // a little more free: the same width
    monitor->Timer();
    EXPECT_EQ(monitor->Frame(), before);
    memory.status.AvailPhys = 0;  // full
    monitor->Timer();
    EXPECT_EQ(monitor->State.BarWidth, 136);
    EXPECT_NE(monitor->Frame(), before);
    EXPECT_EQ(monitor->State.HintText, "Morvane - 101% Load / -1% Free");
}

TEST_F(MonitorTest, NewPicturesShowWhenNoSampleChangesTheWidth) {
    constexpr uint32_t kRed = Rgb(255, 0, 0), kBlue = Rgb(0, 0, 255);
    for (const auto& [scheme, colour] : {std::pair{"red", kRed}, std::pair{"blue", kBlue}}) {
        files.files[std::string("C:\\s\\") + scheme + "\\back.bmp"] =
            EncodeBitmap24(Image(177, 21, colour));
        // 2 pixels wide: at 21 % load the width is 0.42, which rounds to 0.
        files.files[std::string("C:\\s\\") + scheme + "\\bar.bmp"] =
            EncodeBitmap24(Image(2, 13, Rgb(0, 255, 0)));
    }
    store.values = {{"Dir", "C:\\s\\"}, {"Scheme", "red"}};
    memory.status = {0, 10ull << 30, 8ull << 30};  // 80 % free: load 101 - 80
    auto monitor = Start();
    EXPECT_EQ(monitor->State.LoadPercent, 21);
    EXPECT_EQ(monitor->State.BarWidth, 0);
    EXPECT_EQ(monitor->Frame(), Image(177, 21, kRed));

    // Another scheme at the same width, and a redraw after a failed query.
    monitor->Settings.Scheme = "blue";
    monitor->LoadScheme();
    EXPECT_EQ(monitor->Frame(), Image(177, 21, kBlue));
    memory.status.TotalPhys = 0;
    monitor->Settings.Scheme = "red";
    monitor->LoadScheme();
    monitor->ForceRedraw();
    EXPECT_EQ(monitor->Frame(), Image(177, 21, kRed));
}

TEST_F(MonitorTest, TheSchemeFolderChangingBetweenTwoLoads) {
    const std::string folder = "C:\\s\\red\\";
    files.files[folder + "back.bmp"] = EncodeBitmap24(Image(177, 21, Rgb(255, 0, 0)));
    files.files[folder + "bar.bmp"] = EncodeBitmap24(Image(100, 13, Rgb(0, 255, 0)));
    store.values = {{"Dir", "C:\\s\\"}, {"Scheme", "red"}};
    auto monitor = Start();
    ASSERT_EQ(monitor->State.MaxBarWidth, 100);

    files.files[folder + "bar.bmp"] = {'B', 'M', 0, 0};  // replaced by a bad file
    monitor->LoadScheme();
    EXPECT_EQ(errors.messages, std::vector<std::string>{"Bitmap image is not valid"});
    EXPECT_EQ(monitor->State.MaxBarWidth, 136);  // the built-in scheme
    EXPECT_EQ(monitor->Frame().at(0, 0), BuiltinScheme().back.at(0, 0));

    files.files.clear();  // the folder removed: the built-in scheme, silently
    errors.messages.clear();
    monitor->LoadScheme();
    EXPECT_TRUE(errors.messages.empty());
    EXPECT_EQ(monitor->State.MaxBarWidth, 136);
    monitor->Timer();  // the strip keeps running
    EXPECT_TRUE(monitor->SuperTimer1.Enabled());
}

TEST_F(MonitorTest, UnloadableSchemeFileFallsBackToTheBuiltInScheme) {
    store.values = {{"Dir", "C:\\s\\"}, {"Scheme", "red"}};
    files.files["C:\\s\\red\\back.bmp"] = {'B', 'M', 1, 2, 3};
    files.files["C:\\s\\red\\bar.bmp"] = {};
    auto monitor = Start();
    EXPECT_EQ(errors.messages, std::vector<std::string>{"Bitmap image is not valid"});
    EXPECT_EQ(monitor->State.MaxBarWidth, 136);
    EXPECT_TRUE(monitor->SuperTimer1.Enabled());
}

TEST_F(MonitorTest, AFailedWriteIsShownOnceAndTheNextCloseGoesAhead) {
    const std::vector<std::string> order{"Top",    "Left",   "Aot",    "TimerDelay", "NoMove",
                                         "BarPos", "FixPos", "Scheme", "Dir"};
    for (int failing = 0; failing < 9; ++failing) {
        SCOPED_TRACE(order[failing]);
        store = {};
        store.failAt = failing;
        errors.messages.clear();
        auto monitor = Start();
        monitor->Close();
        EXPECT_EQ(errors.messages,
                  std::vector<std::string>{"Failed to set data for '" + order[failing] + "'"});
        // The values before the failing one stay written; the rest are not tried.
        EXPECT_EQ(store.writes, std::vector<std::string>(order.begin(), order.begin() + failing));
        EXPECT_EQ(store.attempts, static_cast<size_t>(failing) + 1);
        MSG msg;
        EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));

        monitor->Close();  // Quit, Ctrl+Q or a close request again: no second write, no box
        EXPECT_EQ(store.attempts, static_cast<size_t>(failing) + 1);
        EXPECT_EQ(errors.messages.size(), 1u);
        EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    }
}

TEST_F(MonitorTest, FailedWriteKeepsTheStripOpen) {
    auto monitor = Start();
    store.failWrites = true;
    monitor->Close();
    EXPECT_EQ(errors.messages, std::vector<std::string>{"Failed to set data for 'Top'"});
    EXPECT_TRUE(IsWindow(monitor->Handle()));
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));

    // The end of a session is never held back, and no box waits for an answer.
    errors.messages.clear();
    EXPECT_EQ(SendMessageW(monitor->Handle(), WM_QUERYENDSESSION, 0, 0), TRUE);
    EXPECT_TRUE(errors.messages.empty());
}

TEST_F(MonitorTest, SessionEndBeforeTheSettingsAreReadWritesNothing) {
    int queries = 0;
    store.onRead = [&] {
        // The user logs off while the strip is still starting.
        if (queries++ == 0) {
            HWND strip = FindWindowW(L"TMorvane", nullptr);
            ASSERT_NE(strip, nullptr);
            EXPECT_EQ(SendMessageW(strip, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
        }
    };
    auto monitor = Start();
    EXPECT_GT(queries, 0);
    EXPECT_TRUE(store.writes.empty());
}

TEST(PopupMenuTest, ShortcutsAreCtrlAndTheLetterOnly) {
    int quits = 0;
    toolkit::PopupMenu menu(nullptr,
                            {{"Quit1", "&Quit", 'Q', [&] { ++quits; }}, {"N2", "-", 0, nullptr}});
    BYTE keys[256] = {};
    const MSG q{nullptr, WM_KEYDOWN, 'Q', 0};
    const struct {
        const char* name;
        std::vector<int> down;
        bool shortcut;
    } cases[] = {
        {"Ctrl+Q", {VK_CONTROL}, true},
        {"Q alone", {}, false},
        {"Ctrl+Shift+Q", {VK_CONTROL, VK_SHIFT}, false},
        {"Ctrl+Alt+Q (AltGr)", {VK_CONTROL, VK_MENU}, false},
    };
    for (const auto& c : cases) {
        std::fill(std::begin(keys), std::end(keys), BYTE{0});
        for (int key : c.down) keys[key] = 0x80;
        SetKeyboardState(keys);
        const int before = quits;
        EXPECT_EQ(menu.HandleShortcut(q), c.shortcut) << c.name;
        EXPECT_EQ(quits - before, c.shortcut ? 1 : 0) << c.name;
    }
    std::fill(std::begin(keys), std::end(keys), BYTE{0});
    SetKeyboardState(keys);
    EXPECT_FALSE(menu.HandleShortcut({nullptr, WM_KEYDOWN, 'X', 0}));
    wchar_t text[32];
    ASSERT_EQ(GetMenuItemCount(menu.Handle()), 2);
    GetMenuStringW(menu.Handle(), 0, text, 32, MF_BYPOSITION);
    EXPECT_STREQ(text, L"&Quit\tCtrl+Q");
    EXPECT_EQ(GetMenuState(menu.Handle(), 1, MF_BYPOSITION) & MF_SEPARATOR, UINT{MF_SEPARATOR});
}

TEST_F(MonitorTest, SessionEndStoresTheSettings) {
    auto monitor = Start();
    EXPECT_EQ(SendMessageW(monitor->Handle(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    EXPECT_EQ(store.writes.size(), 9u);
    SendMessageW(monitor->Handle(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    MSG msg;
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
}  // namespace morvane
