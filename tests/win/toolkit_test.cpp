// The toolkit under Wine: the registry store, handles, the timer, the error boundary, window
// classes, the message loop, the pop-up menu and the controls of a form.
#include <windows.h>
#include <commctrl.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/error.h"
#include "tests/win/win_helpers.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/gdi_cache.h"
#include "toolkit/handles.h"
#include "toolkit/menu.h"
#include "toolkit/registry_store.h"
#include "toolkit/startup_entry_win32.h"
#include "toolkit/system.h"
#include "toolkit/text.h"
#include "toolkit/timer.h"
#include "toolkit/window.h"
#include "toolkit/window_class.h"

namespace morvane {
namespace {

using test::ClassOf;
using test::ClientSize;
using test::DrainQueue;
using test::ErrorsCaught;
using test::Press;
using test::PumpUntil;
using test::QuitPosted;
using test::RunSoon;
using toolkit::Application;
using toolkit::ControlDesc;
using toolkit::ControlKind;
using toolkit::Form;
using toolkit::kModalCancel;
using toolkit::kModalOk;
using toolkit::kNoTab;
using toolkit::RegistryStore;

// The same key stands here as narrow text for the store and as a wide literal in the fixture and
// in the tests' own registry calls. The spellings must change together, or cleanup and raw checks
// would work on a different key from the store's.
constexpr char kTestKey[] = "Software\\Velquist\\MorvaneTest";

// These tests run against the real registry of the current user. Values are planted or inspected
// with raw API calls, so the store is checked against what Windows actually holds and not against
// its own idea of it.
class RegistryStoreTest : public ::testing::Test {
protected:
    // The result is ignored on purpose: on a normal start the key does not exist and the call
    // returns an error. The whole tree goes, subkeys included, so each test begins with the key
    // missing.
    void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Velquist\\MorvaneTest"); }
    void TearDown() override { SetUp(); }

    // Writes the bytes exactly as given, which lets a test plant types and malformed text that the
    // store itself would not write. `bytes` counts bytes, not characters, and includes the
    // terminating NUL where one is wanted. A failed assertion here leaves only this helper, not
    // the calling test.
    static void Put(const wchar_t* name, DWORD type, const void* data, DWORD bytes) {
        HKEY key;
        // Creates the key on the first call and opens the existing one afterwards, so several Put
        // calls in one test add values side by side.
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
    // Here the key exists but the value does not, the second way to be absent. A fresh store is
    // used so that the result cannot depend on what the first one kept from meeting no key at all.
    RegistryStore again(kTestKey);
    EXPECT_EQ(again.ReadText("Top"), std::nullopt);
}

TEST_F(RegistryStoreTest, TextKindsReadUpToTheFirstNul) {
    // The last argument is the size in bytes at two per UTF-16 unit: "12" with its NUL is 3 units,
    // so 6. The expandable text below is 8 characters and a NUL, so 18, and the one with the inner
    // NUL is 5 units plus the final one, so 12.
    Put(L"Plain", REG_SZ, L"12", 6);
    Put(L"Expand", REG_EXPAND_SZ, L"%TEMP%\\x", 18);
    Put(L"Nul", REG_SZ, L"ab\0cd", 12);
    // Three characters at two bytes are 6, so the NUL of the literal is left out. The registry
    // stores such text as it is, and a reader that trusted the data to end in a NUL would run past
    // it.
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
    // The same four bytes are stored under every type below, whatever size the type normally has,
    // since the registry does not compare the two. So it is the type alone that must make the read
    // fail.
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
        // Cutting each wide character down to one byte is right only because all the names in the
        // table are ASCII.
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
    // That is 1,048,576 characters, or 2 MiB once stored as UTF-16, so reading it back works only
    // if the store sizes its buffer from the value.
    const std::string big(1 << 20, 'x');
    {
        // The store lives in its own scope, so it is gone before the raw calls below look at the
        // key. What they find is what was really written, not something the store still holds.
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

// The store is built outside the try block, so constructing it for a key that cannot exist must
// not throw. The error is due at the first write, which is when the key gets created.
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
    // Full access includes the right to change the key's permissions, which RegSetKeySecurity
    // needs further down. Asking for KEY_WRITE alone would make that call fail.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Velquist\\MorvaneReadOnly", 0, nullptr,
                              0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    PSECURITY_DESCRIPTOR readOnly = nullptr;  // everyone may read, nobody may write
    // In the descriptor text, D: starts the access list, P shields it from entries inherited from
    // the parent key, and the single entry allows (A) key read (KR) to everyone (WD). Without the
    // P, the parent's entries could bring write access back.
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:P(A;;KR;;;WD)", SDDL_REVISION_1, &readOnly, nullptr));
    EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, readOnly), ERROR_SUCCESS);
    // The conversion allocates the descriptor with LocalAlloc and leaves it to the caller, so it
    // has to be released with LocalFree.
    LocalFree(readOnly);
    RegCloseKey(key);

    // Windows checks access when a key is opened, so the new permissions apply to the handles this
    // store opens, not to the one just closed.
    RegistryStore store(kReadOnlyKey);
    EXPECT_EQ(store.ReadText("Top"), std::nullopt);  // reading is allowed
    try {
        store.WriteText("Top", "1");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        // The refusal carries the message for creating the key, not the one for setting data,
        // because a write first has to open or create the key and already fails at that step.
        EXPECT_EQ(std::string(e.what()), "Failed to create key " + std::string(kReadOnlyKey) +
                                             ". " +
                                             toolkit::SystemErrorMessage(ERROR_ACCESS_DENIED));
    }
}

// The first write leaves the store with an open key, and deleting the tree then invalidates it
// from outside. The second write therefore gets past opening and fails at setting the value, which
// has a message of its own.
TEST_F(RegistryStoreTest, ValueThatCannotBeSet) {
    RegistryStore store(kTestKey);
    store.WriteText("Top", "1");
    ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Velquist\\MorvaneTest"), ERROR_SUCCESS);
    try {
        store.WriteText("Left", "2");  // the open key was deleted under the store
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        // Searching backwards from position 0 can only match at the very start, so this is a
        // "starts with" test. The system's reason that follows is left unchecked and is printed if
        // the test fails.
        EXPECT_EQ(std::string(e.what()).rfind("Failed to set data for 'Left'. ", 0), 0u)
            << e.what();
    }
}

// ---- The startup entry: the value Morvane of the user's Run key --------------------------------

class StartupEntryTest : public ::testing::Test {
protected:
    static constexpr wchar_t kRun[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    // Only the one value is deleted, never the key: this is the user's real Run key, which also
    // holds the entries of other programs. A missing value gives an error, which is ignored.
    void SetUp() override { RegDeleteKeyValueW(HKEY_CURRENT_USER, kRun, L"Morvane"); }
    void TearDown() override {
        SetUp();
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kRun, L"MorvaneTestOther");
    }
    static void Put(const wchar_t* name, DWORD type, const void* data, DWORD bytes) {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kRun, name, type, data, bytes), ERROR_SUCCESS);
    }
    // The value's type and text; type 0 when it is missing.
    static std::pair<DWORD, std::wstring> Stored(const wchar_t* name) {
        // RegGetValueW takes the room in bytes, here 1024 for 512 characters, and makes sure that
        // text it returns ends in a NUL, so the buffer can be read as a string.
        wchar_t text[512] = {};
        DWORD type = 0, bytes = sizeof text;
        // Any type is accepted so that the caller can check which one was stored, and expansion is
        // switched off so that text with %NAME% comes back as written. Without that flag the test
        // would compare expanded text.
        if (RegGetValueW(HKEY_CURRENT_USER, kRun, name, RRF_RT_ANY | RRF_NOEXPAND, &type, text,
                         &bytes) != ERROR_SUCCESS)
            return {0, L""};
        return {type, text};
    }
};

TEST_F(StartupEntryTest, WritesTheValueAsTextReadsItAndRemovesItAlone) {
    // This neighbour is the witness that Remove deletes its own value alone. It is compared again
    // at the end of the test, and TearDown takes it away.
    Put(L"MorvaneTestOther", REG_SZ, L"x", 4);
    toolkit::Win32StartupEntry entry;
    EXPECT_EQ(entry.Read(), std::nullopt);
    // The path has quotes, blanks and an accented letter. The raw check below shows that the
    // quotes are kept and the text is converted to UTF-16, and Read then has to give back the same
    // narrow text.
    entry.Write("\"C:\\Program Files\\M\u00e9\\morvane.exe\"");
    EXPECT_EQ(Stored(L"Morvane"),
              std::make_pair(DWORD{REG_SZ},
                             std::wstring(L"\"C:\\Program Files\\M\u00e9\\morvane.exe\"")));
    EXPECT_EQ(entry.Read(), "\"C:\\Program Files\\M\u00e9\\morvane.exe\"");
    entry.Remove();
    EXPECT_EQ(Stored(L"Morvane").first, 0u);
    EXPECT_EQ(entry.Read(), std::nullopt);
    entry.Remove();  // nothing there: no error
    EXPECT_EQ(Stored(L"MorvaneTestOther"), std::make_pair(DWORD{REG_SZ}, std::wstring(L"x")));
}

TEST_F(StartupEntryTest, AValueOfAnotherTypeReadsAsNone) {
    const DWORD number = 1;
    Put(L"Morvane", REG_DWORD, &number, sizeof number);
    EXPECT_EQ(toolkit::Win32StartupEntry().Read(), std::nullopt);
    // Three characters and the NUL at two bytes each make 8. Unlike the number before it,
    // expandable text counts as text and comes back with its percent signs unexpanded.
    Put(L"Morvane", REG_EXPAND_SZ, L"%A%", 8);
    EXPECT_EQ(toolkit::Win32StartupEntry().Read(), "%A%");
}

TEST_F(StartupEntryTest, TheProgramPathIsTheRunningProgramsFullPath) {
    wchar_t path[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    const std::string program = toolkit::Win32StartupEntry().ProgramPath();
    EXPECT_EQ(program, toolkit::Narrow(path));
    // Characters 1 and 2 of a path such as C:\dir\x.exe are the colon and the backslash, so this
    // holds for a full path on a drive. A bare file name or a path that starts with a quote would
    // fail.
    EXPECT_EQ(program.substr(1, 2), ":\\") << program;
}

TEST_F(StartupEntryTest, AKeyThatCannotBeWrittenGivesTheSystemsReason) {
    constexpr char kReadOnly[] = "Software\\Velquist\\MorvaneReadOnlyRun";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Velquist\\MorvaneReadOnlyRun", 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The value goes in before the permissions are tightened, since nothing could be written
    // afterwards. It is a quote, a letter, a quote and the NUL, so 8 bytes.
    RegSetValueExW(key, L"Morvane", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"\"a\""), 8);
    PSECURITY_DESCRIPTOR readOnly = nullptr;  // everyone may read, nobody may write
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:P(A;;KR;;;WD)", SDDL_REVISION_1, &readOnly, nullptr));
    EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, readOnly), ERROR_SUCCESS);
    LocalFree(readOnly);
    RegCloseKey(key);

    // The entry is pointed at a key of the test's own, so the permission change does not touch the
    // real Run key.
    toolkit::Win32StartupEntry entry(kReadOnly);
    EXPECT_EQ(entry.Read(), "\"a\"");
    const std::string denied = toolkit::SystemErrorMessage(ERROR_ACCESS_DENIED);
    // Both operations are refused for the same reason but at different steps. Writing fails when
    // it opens the key for creation, removing fails at the deletion, and each reports its own
    // message in front of the system's.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { entry.Write("\"b\""); },
         "Failed to create key " + std::string(kReadOnly) + ". " + denied},
        {[&] { entry.Remove(); }, "Failed to delete 'Morvane'. " + denied},
    };
    for (const auto& [action, message] : cases) {
        try {
            action();
            ADD_FAILURE() << "no error: " << message;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    // Neither refused call may have changed anything: the text planted before the lock is still
    // there.
    EXPECT_EQ(entry.Read(), "\"a\"");
}

// Follows one handle through self-reset, move construction, move assignment and emptying, and
// checks the count of live handles after the steps. A leak would leave the count too high, and a
// double close or double count would put it off as well.
TEST(HandleTest, OwnersKnowTheirKindsInvalidValueAndSurviveSelfReset) {
    using toolkit::FindHandle;
    using toolkit::KernelHandle;
    // The count covers the whole process, so other code may already hold handles of this kind. All
    // checks are relative to this starting value, not to zero.
    const long kernelBefore = KernelHandle::Live();
    {
        KernelHandle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
        ASSERT_TRUE(event);
        event.reset(event.get());  // its own handle: kept open and counted once
        DWORD flags = 0;
        // GetHandleInformation succeeds only for an open handle, so it shows that the reset did
        // not close the very handle it was given. The count alone could not tell a closed handle
        // from an open one.
        EXPECT_TRUE(GetHandleInformation(event.get(), &flags));
        EXPECT_EQ(KernelHandle::Live(), kernelBefore + 1);
        KernelHandle moved(std::move(event));
        EXPECT_FALSE(event);
        EXPECT_EQ(KernelHandle::Live(), kernelBefore + 1);
        // Moved onto an owner of another handle: that one is closed, the moved one counted once.
        KernelHandle other(CreateEventW(nullptr, FALSE, FALSE, nullptr));
        EXPECT_EQ(KernelHandle::Live(), kernelBefore + 2);
        // The raw value is saved first because the owner forgets it in the assignment. It serves
        // only to ask afterwards whether that handle was closed.
        const HANDLE closed = other.get();
        other = std::move(moved);
        EXPECT_FALSE(moved);
        // Windows may give a closed handle's value to a new object, so this check comes before the
        // test opens anything else.
        EXPECT_FALSE(GetHandleInformation(closed, &flags));
        EXPECT_EQ(KernelHandle::Live(), kernelBefore + 1);
        other = KernelHandle();
        EXPECT_EQ(KernelHandle::Live(), kernelBefore);
    }
    EXPECT_EQ(KernelHandle::Live(), kernelBefore);

    const long findBefore = FindHandle::Live();
    WIN32_FIND_DATAW data;
    // FindFirstFileW reports failure with INVALID_HANDLE_VALUE, not with null. The owner keeps
    // that value as it is but must read as empty and must not count it, unlike a kernel handle,
    // whose empty value is null.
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
        // `depth` is above 1 only when a tick arrives while an earlier one is still in the
        // handler. The |= keeps a single violation on record however many proper ticks follow. The
        // 60 ms of pumping below is six intervals, which gives a second tick plenty of chances to
        // intrude.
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
    // This lasts 20 intervals of 10 ms, so a timer still running would clearly raise the count.
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(ticks, stopped);
    // A new interval is enough to start the ticks again, with no call to SetEnabled: an interval
    // of zero pauses the timer but leaves it enabled.
    timer.SetInterval(10);
    ASSERT_TRUE(PumpUntil([&] { return ticks >= stopped + 2; }));
    timer.SetEnabled(false);
    PumpUntil([] { return false; }, 50);
    const int disabled = ticks;
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(ticks, disabled);
}

// A thread whose window answers a sent message only after a while.
struct SlowWindow {
    // A manual-reset event, not signalled at first. Once set it stays set, so the waiting thread
    // gets through whether it begins to wait before or after the window is made.
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HWND window = nullptr;
    static DWORD WINAPI Run(void* param) {
        auto* self = static_cast<SlowWindow*>(param);
        // The window has to be created on this thread, because a message sent to a window is
        // handled by the thread that created it. With HWND_MESSAGE as parent it is a message-only
        // window and never appears on screen.
        self->window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                       nullptr, nullptr);
        // Signalled only after `window` is stored, so whoever waits on `ready` reads a finished
        // handle.
        SetEvent(self->ready);
        Sleep(200);
        // The message sent meanwhile is answered here.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5000, QS_SENDMESSAGE);
        MSG msg;
        // The wait above only wakes up when a sent message is pending. It is PeekMessage that
        // calls the window procedure for it, and so releases the sender. The window must still
        // exist at this point, so it is destroyed afterwards.
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        DestroyWindow(self->window);
        return 0;
    }
};

TEST(SuperTimerTest, NoTickInsideAWaitThatLetsOnlySentMessagesThrough) {
    toolkit::SuperTimer timer;
    int ticks = 0, inside = 0;
    bool waiting = false;
    timer.OnTimer = [&] {
        ++ticks;
        // Adds 1 for a tick that arrives while `waiting` is true and 0 otherwise, so `inside`
        // counts just the ticks that came through the blocked wait.
        inside += waiting;
    };
    timer.SetInterval(10);
    timer.SetEnabled(true);
    // The timer must be seen working before the wait, or a total of no ticks inside it would prove
    // nothing.
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 1; }));
    SlowWindow slow;
    HANDLE thread = CreateThread(nullptr, 0, &SlowWindow::Run, &slow, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(slow.ready, INFINITE);
    // This thread waits about 200 ms for the answer, taking in only what other threads send.
    waiting = true;
    // Sending to a window of another thread blocks until that thread answers. Meanwhile this
    // thread may run messages sent to it, but not posted ones, so a tick delivered by a sent
    // message would show up here.
    SendMessageW(slow.window, WM_NULL, 0, 0);
    waiting = false;
    // The thread uses `slow`, which lives on this stack, so it must have ended before the event is
    // closed and the struct goes out of scope.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CloseHandle(slow.ready);
    EXPECT_EQ(inside, 0);
    const int before = ticks;
    EXPECT_TRUE(PumpUntil([&] { return ticks > before; }));
}

TEST(SuperTimerTest, AHandlerMayDestroyItsTimer) {
    auto timer = std::make_unique<toolkit::SuperTimer>();
    int ticks = 0;
    timer->OnTimer = [&] {
        // The count goes up first because the reset destroys the timer together with its OnTimer
        // member. Nothing captured is touched after that.
        ++ticks;
        timer.reset();
    };
    timer->SetInterval(10);
    timer->SetEnabled(true);
    EXPECT_TRUE(PumpUntil([&] { return timer == nullptr; }));
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(ticks, 1);
}

TEST(ApplicationTest, GuardShowsTheMessageAndGoesOn) {
    ErrorsCaught errors;
    EXPECT_FALSE(Application::Guard([] { throw Error("Bitmap image is not valid"); }));
    // An int is not derived from any exception class, so there is no message to take from it and
    // the guard shows its fixed text. The exception must still not get past it.
    EXPECT_FALSE(Application::Guard([] { throw 42; }));
    EXPECT_TRUE(Application::Guard([] {}));
    EXPECT_EQ(errors.messages,
              (std::vector<std::string>{"Bitmap image is not valid", "Unknown error"}));
}

TEST(PopupMenuTest, ShortcutsAreCtrlAndTheLetterOnly) {
    int quits = 0;
    constexpr uint8_t kQuit = 1;
    // A row gives the item's name, its text, its shortcut letter and its command. The text "-"
    // makes a separator, which has neither letter nor command.
    static constexpr toolkit::MenuItem kItems[] = {{"Quit1", "&Quit", 'Q', kQuit},
                                                   {"N2", "-", 0, 0}};
    toolkit::PopupMenu menu(nullptr, kItems, [&](uint8_t command) { quits += command == kQuit; });
    // One byte per virtual key, where the high bit (0x80) means the key is down. SetKeyboardState
    // hands this table to the current thread, so modifier keys can be simulated without real
    // input.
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
        // Ctrl must be down while Shift and Alt are up. The Ctrl+Alt case matters because Windows
        // reports AltGr as that pair, and typing a character with AltGr must not quit the program.
        EXPECT_EQ(menu.HandleShortcut(q), c.shortcut) << c.name;
        EXPECT_EQ(quits - before, c.shortcut ? 1 : 0) << c.name;
    }
    std::fill(std::begin(keys), std::end(keys), BYTE{0});
    SetKeyboardState(keys);
    EXPECT_FALSE(menu.HandleShortcut({nullptr, WM_KEYDOWN, 'X', 0}));
    wchar_t text[32];
    ASSERT_EQ(GetMenuItemCount(menu.Handle()), 2);
    GetMenuStringW(menu.Handle(), 0, text, 32, MF_BYPOSITION);
    // The tab character splits a menu text into two columns, so the shortcut lines up on the
    // right. It comes from the row's letter and is not part of the caption in the table.
    EXPECT_STREQ(text, L"&Quit\tCtrl+Q");
    EXPECT_EQ(GetMenuState(menu.Handle(), 1, MF_BYPOSITION) & MF_SEPARATOR, UINT{MF_SEPARATOR});
}

// ---- Window classes and the message loop --------------------------------------------------------

LRESULT CALLBACK ProcA(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(w, m, wp, lp);
}
// Does the same as ProcA on purpose: the class test needs two procedures that differ only in their
// address. A linker told to fold identical functions into one would give both the same address and
// make that test fail.
LRESULT CALLBACK ProcB(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(w, m, wp, lp);
}

TEST(WindowClassTest, ANameTakenByAnotherProcedureIsRefusedAndEachClassHasItsBrush) {
    const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    toolkit::RegisterWindowClass(L"MorvaneTestBlack", &ProcA, nullptr, black);
    // Registering the same name with the same procedure again is harmless. Window classes last as
    // long as the process, so other tests can repeat a registration in whatever order they run.
    EXPECT_NO_THROW(toolkit::RegisterWindowClass(L"MorvaneTestBlack", &ProcA, nullptr, black));
    try {
        toolkit::RegisterWindowClass(L"MorvaneTestBlack", &ProcB);
        ADD_FAILURE() << "a class of another procedure was reused";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "Window class MorvaneTestBlack is registered with another procedure");
    }
    toolkit::RegisterWindowClass(L"MorvaneTestBare", &ProcB);
    // The structure's first field is its own size, and GetClassInfoExW relies on it being set.
    WNDCLASSEXW wc{sizeof wc};
    ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"MorvaneTestBlack", &wc));
    EXPECT_EQ(wc.hbrBackground, black);
    EXPECT_EQ(wc.lpfnWndProc, &ProcA);
    ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"MorvaneTestBare", &wc));
    EXPECT_EQ(wc.hbrBackground, nullptr);
}

TEST(ApplicationTest, AMessageLoopThatFailsEndsWithADefinedCode) {
    toolkit::RegisterWindowClass(L"MorvaneTestBare", &ProcB);
    HWND gone = CreateWindowExW(0, L"MorvaneTestBare", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(gone, nullptr);
    DestroyWindow(gone);
    // GetMessage fails for a window that is gone.
    EXPECT_EQ(Application::RunMessages(gone), Application::kLoopFailed);
    DrainQueue();
    // The quit is posted before the loop starts, so the loop finds it at once and hands back its
    // code, here 7.
    PostQuitMessage(7);
    EXPECT_EQ(Application::RunMessages(nullptr), 7);
}

// ---- Controls -----------------------------------------------------------------------------------

class ControlsForm : public Form {
    friend class toolkit::Window<ControlsForm>;
    // Private, so forms are made through Window<ControlsForm>, which is a friend. An empty table
    // is allowed and gives a form without controls, as the fixture's main form shows.
    explicit ControlsForm(std::span<const ControlDesc> table)
        : Form({.className = L"MorvaneTestControls",
                .caption = "Controls",
                .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
                .clientWidth = 300,
                .clientHeight = 240,
                .background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)}) {
        CreateControls(table);
    }

public:
    using Form::AddHostedControl;
    std::function<void()> onShow;

private:
    // Lets a test hook into the showing of the form. The check is needed because calling an empty
    // std::function throws.
    void FormShow() override {
        if (onShow) onShow();
    }
};

// Builds a three-level tree: Group sits on the form, Inner in Group, and four controls in Inner.
// Positions are relative to the parent, and a parent's row stands before those of its children.
// Tab orders count among siblings, which is why Check in Inner and Group on the form both have 0.
const ControlDesc kNested[] = {
    {"Group", ControlKind::GroupBox, "", 10, 10, 280, 180, " Group ", 0, {}},
    {"Inner", ControlKind::Panel, "Group", 10, 20, 260, 150, "", 0, {}},
    {"Check", ControlKind::CheckBox, "Inner", 5, 5, 100, 17, "Check", 0, {}},
    {"List", ControlKind::ListBox, "Inner", 5, 30, 100, 60, "", 1, {}},
    {"Track", ControlKind::TrackBar, "Inner", 5, 100, 150, 22, "", 2, {.maximum = 10}},
    {"Coloured",
     ControlKind::Label,
     "Inner",
     120,
     5,
     60,
     13,
     "Colours",
     kNoTab,
     {.textColour = 0x123456, .backColour = 0x654321}},
    {"OK", ControlKind::Button, "", 10, 200, 65, 21, "OK", 1, {.modalResult = kModalOk}},
    {"Cancel",
     ControlKind::Button,
     "",
     80,
     200,
     65,
     21,
     "Cancel",
     2,
     {.modalResult = kModalCancel}},
};

// Gives each test two forms, an empty main form and the one built from kNested. `errors` collects
// what Application::Guard reports, so tests can compare the messages.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        DrainQueue();
        main = toolkit::Window<ControlsForm>::Make(std::span<const ControlDesc>{});
        // Set before the second form is made, so that the second one finds a main form to be owned
        // by.
        Application::SetMainForm(main.get());
        form = toolkit::Window<ControlsForm>::Make(kNested);
    }
    void TearDown() override {
        // The owned form goes first. Windows destroys owned windows together with their owner, so
        // resetting `main` first would take this form's window away while its object still exists.
        form.reset();
        main.reset();
        DrainQueue();
    }
    ErrorsCaught errors;
    toolkit::Window<ControlsForm> main;  // the main form, the one that owns the others
    toolkit::Window<ControlsForm> form;
};

TEST_F(ControlsTest, ControlsAreFoundByNameAsTheClassesOfTheirKinds) {
    // The classes that each kind's control is, and is not.
    EXPECT_EQ(&form->Get<toolkit::Container>("Group"), form->Find("Group"));
    EXPECT_EQ(&form->Get<toolkit::Container>("Inner"), form->Find("Inner"));
    EXPECT_EQ(&form->Get<toolkit::CheckBox>("Check"), form->Find("Check"));
    EXPECT_EQ(&form->Get<toolkit::Label>("Coloured"), form->Find("Coloured"));
    EXPECT_EQ(&form->Get<toolkit::Button>("OK"), form->Find("OK"));
    EXPECT_EQ(&form->Get("List"), form->Find("List"));
    // Asking for the wrong class, or for a name that does not exist, is a mistake in the program,
    // so it throws std::logic_error and not the Error that is shown to users. A plain check box is
    // not a radio button, although the reverse holds.
    EXPECT_THROW(form->Get<toolkit::RadioButton>("Check"), std::logic_error);
    EXPECT_THROW(form->Get<toolkit::Button>("Check"), std::logic_error);
    EXPECT_THROW(form->Get<toolkit::ListBox>("Track"), std::logic_error);
    EXPECT_THROW(form->Get<toolkit::Label>("Missing"), std::logic_error);

    // A radio button is also a check box; a hosted control only what it is.
    const ControlDesc radio{"Radio", ControlKind::RadioButton, "", 10, 220, 80, 17, "Radio", 3, {}};
    auto radios = toolkit::Window<ControlsForm>::Make(std::span<const ControlDesc>(&radio, 1));
    EXPECT_EQ(&radios->Get<toolkit::CheckBox>("Radio"),
              &radios->Get<toolkit::RadioButton>("Radio"));
    toolkit::HostedControl& hosted =
        radios->AddHostedControl({"Hosted", ControlKind::Hosted, "", 0, 0, 10, 10, "", kNoTab, {}});
    EXPECT_EQ(&radios->Get<toolkit::HostedControl>("Hosted"), &hosted);
    EXPECT_THROW(radios->Get<toolkit::Container>("Hosted"), std::logic_error);
}

// A form whose table fills a struct of typed controls.
struct TwoParts {
    toolkit::Button* ok = nullptr;
    toolkit::CheckBox* check = nullptr;
};

class PartsForm : public Form {
    friend class toolkit::Window<PartsForm>;
    template <size_t N>
    explicit PartsForm(const toolkit::BoundControlDesc<TwoParts> (&table)[N])
        : Form({.className = L"MorvaneTestParts", .clientWidth = 200, .clientHeight = 100}) {
        // `parts` already has its null defaults here, since members are initialised before the
        // constructor's body runs. CreateControls then sets the pointers from the rows that carry
        // a slot.
        CreateControls(table, parts);
    }

public:
    TwoParts parts;
};

using toolkit::Slot;

// A row with a slot states no kind: the member's type gives it. A member that no row fills, or
// that two rows fill, is an error when the form is made.
TEST_F(ControlsTest, ATableFillsEachOfItsFormsPartsOnce) {
    const toolkit::BoundControlDesc<TwoParts> filled[] = {
        {"OK", Slot<&TwoParts::ok>, "", 10, 10, 65, 21, "OK", 0, {}},
        {"Note", ControlKind::Label, "", 10, 40, 65, 13, "Note", kNoTab, {}},
        {"Check", Slot<&TwoParts::check>, "", 10, 60, 80, 17, "Check", 1, {}},
    };
    const auto form = toolkit::Window<PartsForm>::Make(filled);
    EXPECT_EQ(form->parts.ok, form->Find("OK"));
    EXPECT_EQ(form->parts.ok->Kind(), ControlKind::Button);
    EXPECT_EQ(form->parts.check, form->Find("Check"));
    EXPECT_EQ(form->parts.check->Kind(), ControlKind::CheckBox);
    EXPECT_EQ(form->Find("Note")->Kind(), ControlKind::Label);

    // The second row makes a check box of the right kind but has no slot, so `parts.check` would
    // stay null. Having a suitable control on the form is not enough.
    const toolkit::BoundControlDesc<TwoParts> missing[] = {
        {"OK", Slot<&TwoParts::ok>, "", 10, 10, 65, 21, "OK", 0, {}},
        {"Check", ControlKind::CheckBox, "", 10, 60, 80, 17, "Check", 1, {}},
    };
    EXPECT_THROW(toolkit::Window<PartsForm>::Make(missing), std::logic_error);
    // Both members get a control here, yet `ok` is claimed by two rows. The count of filled
    // members would look right, so the double claim itself has to be caught.
    const toolkit::BoundControlDesc<TwoParts> twice[] = {
        {"OK", Slot<&TwoParts::ok>, "", 10, 10, 65, 21, "OK", 0, {}},
        {"Other", Slot<&TwoParts::ok>, "", 80, 10, 65, 21, "Other", 1, {}},
        {"Check", Slot<&TwoParts::check>, "", 10, 60, 80, 17, "Check", 2, {}},
    };
    EXPECT_THROW(toolkit::Window<PartsForm>::Make(twice), std::logic_error);
}

// Only Window<T> makes a form: no form's constructor is open to anyone else.
static_assert(!std::is_constructible_v<ControlsForm, std::span<const ControlDesc>>);
// The trait judges access from outside the class, so a private constructor counts as none even
// though the friend Window<PartsForm> can call it. Making the constructor public would stop this
// file from compiling.
static_assert(
    !std::is_constructible_v<PartsForm, const toolkit::BoundControlDesc<TwoParts> (&)[1]>);
static_assert(!std::is_constructible_v<Form, toolkit::FormStyle>);

TEST_F(ControlsTest, ContainersPassTheirChildrensNotificationsOnToTheForm) {
    int clicks = 0, doubleClicks = 0, changes = 0;
    form->Get("Check").OnClick = [&] { ++clicks; };
    form->Get("List").OnDblClick = [&] { ++doubleClicks; };
    form->Get("Track").OnChange = [&] { ++changes; };
    form->Show();

    // WM_COMMAND from two containers down.
    SendMessageW(form->Get("Check").Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(form->Get<toolkit::CheckBox>("Check").Checked());
    auto& list = form->Get<toolkit::ListBox>("List");
    list.Add("one");
    SendMessageW(list.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(doubleClicks, 1);
    // WM_HSCROLL of a track bar moved by a key.
    SetFocus(form->Get("Track").Handle());
    // The right arrow moves the bar one step, from 0 to 1 within its maximum of 10. One move may
    // send more than one scroll message, so the changes are checked with "at least one" and the
    // position exactly.
    SendMessageW(form->Get("Track").Handle(), WM_KEYDOWN, VK_RIGHT, 1);
    EXPECT_GE(changes, 1);
    EXPECT_EQ(form->Get<toolkit::TrackBar>("Track").Position(), 1);
    // WM_CTLCOLORSTATIC: the label's own colours.
    const HWND label = form->Get("Coloured").Handle();
    HDC dc = GetDC(label);
    // Sent to Inner because a control asks its direct parent for its colours. The reply is the
    // background brush, and the text and background colours are left set in the device context.
    const LRESULT brush =
        SendMessageW(form->Get("Inner").Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(label));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), toolkit::SharedBrush(0x654321));
    // The table writes colours as 0xRRGGBB, while a Windows COLORREF keeps red in the lowest byte.
    // 0x123456 must therefore arrive as red 0x12, green 0x34 and blue 0x56. Passed on unconverted,
    // red and blue would be swapped.
    EXPECT_EQ(GetTextColor(dc), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(GetBkColor(dc), RGB(0x65, 0x43, 0x21));
    ReleaseDC(label, dc);
}

// A list of whole rows given a new size takes the new width, and the whole rows of the new height.
TEST_F(ControlsTest, AListOfWholeRowsTakesANewSize) {
    const ControlDesc table[] = {
        {"Rows", ControlKind::ListBox, "", 10, 10, 120, 147, "", 0, {.itemHeight = 13}},
    };
    auto rows = toolkit::Window<ControlsForm>::Make(table);
    auto& list = rows->Get<toolkit::ListBox>("Rows");
    list.SetSize(90, 121);
    RECT window{}, client{};
    GetWindowRect(list.Handle(), &window);
    GetClientRect(list.Handle(), &client);
    EXPECT_EQ(window.right - window.left, toolkit::Scale(90, rows->Dpi()));
    // Nine rows of 13 take 117 of the 121, and a tenth would need 130. The row height is scaled
    // before multiplying because each row is a whole number of pixels, so scaling 117 in one go
    // could differ by rounding.
    EXPECT_EQ(client.bottom, 9 * toolkit::Scale(13, rows->Dpi())) << "the nine whole rows of 121";
}

// A sorted list filled at once holds its items in the order that one LB_ADDSTRING each gives,
// in the list box's own comparison: punctuation, accents, sharp s and ss, ae and the ligature,
// names equal but for their case (placed as the box places equal items), digits.
TEST_F(ControlsTest, ASortedListFilledAtOnceHasTheOrderOfItsOwnAdding) {
    const ControlDesc table[] = {
        {"Filled", ControlKind::ListBox, "", 10, 10, 120, 200, "", 0, {.sorted = true}},
        {"Added", ControlKind::ListBox, "", 140, 10, 120, 200, "", 1, {.sorted = true}},
    };
    auto lists = toolkit::Window<ControlsForm>::Make(table);
    auto& filled = lists->Get<toolkit::ListBox>("Filled");
    auto& added = lists->Get<toolkit::ListBox>("Added");
    // The sharp s words are split into two literals because a hex escape takes in every hex digit
    // after it: \x9F followed directly by e would be read as one longer number.
    const std::vector<std::vector<std::string>> cases = {
        {"<none>", "beta", "Alpha", "_under", "-dash", "(paren)", "alpha", "ALPHA", "Alpha2",
         "alpha10", "alpha9", "10", "9", "~tilde", "Zed", "zed"},
        {"Stra\xC3\x9F"
         "e",
         "Strasse", "strasse", "STRASSE",
         "Stra\xC3\x9F"
         "e2",
         "Strase"},
        {"\xC3\xA6ther", "aether", "AEther", "\xC3\x86ther", "af", "ad", "\xC3\xA9t\xC3\xA9", "ete",
         "\xC3\x89T\xC3\x89", "eta", "\xC3\xA8re", "ere", "e-te", "et-e"},
        {"same", "Same", "SAME", "sAme", "saMe", "samE", "SAme", "same"},
    };
    for (const auto& names : cases) {
        added.Clear();
        for (const std::string& name : names) added.Add(name);
        // This list is not cleared between the cases, unlike the other one, so SetItems also has
        // to replace what the previous case left in it.
        filled.SetItems(names);
        std::vector<std::string> expected, got;
        for (int i = 0; i < added.Count(); ++i) expected.push_back(added.Item(i));
        for (int i = 0; i < filled.Count(); ++i) got.push_back(filled.Item(i));
        EXPECT_EQ(got, expected) << "from " << testing::PrintToString(names);
        // std::find compares exactly, so IndexOf must respect case: with "same" and "SAME" in the
        // list, each must give its own position. For the two identical "same" entries it must give
        // the first.
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(filled.IndexOf(got[i]),
                      static_cast<int>(std::find(got.begin(), got.end(), got[i]) - got.begin()));
    }
    EXPECT_EQ(filled.IndexOf("absent"), -1);
}

TEST_F(ControlsTest, AGroupBoxCaptionIsARealControl) {
    const HWND group = form->Get("Group").Handle();
    HWND caption = nullptr;
    // The button type is a number in the low bits of the style, so it is masked out and compared
    // as a whole. The class name is checked too, because those bits mean something else for other
    // kinds of window.
    for (HWND child = GetWindow(group, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if ((GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX &&
            ClassOf(child) == L"Button")
            caption = child;
    ASSERT_NE(caption, nullptr);
    wchar_t text[32] = {};
    GetWindowTextW(caption, text, 32);
    EXPECT_STREQ(text, L" Group ");
    EXPECT_EQ(ClientSize(caption).cx, 280);
    // This style tells Windows' dialog navigation to go into the group and reach the controls
    // inside it.
    EXPECT_TRUE(GetWindowLongW(group, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
}

// A control's window is a tab stop exactly when its table row gives it a tab order and lets Tab
// reach it, as KeyRouter::TabStops counts it.
TEST_F(ControlsTest, AControlsWindowIsATabStopExactlyWhenItsRowSaysSo) {
    const struct {
        ControlDesc row;
        bool tabStop;
    } cases[] = {
        {{"Field", ControlKind::Edit, "", 5, 5, 80, 21, "", 0, {}}, true},
        {{"Shown", ControlKind::Edit, "", 5, 30, 80, 21, "", 1, {.tabStop = false}}, false},
        {{"Untabbed", ControlKind::Edit, "", 5, 55, 80, 21, "", kNoTab, {}}, false},
        {{"Press", ControlKind::Button, "", 100, 5, 65, 21, "Press", kNoTab, {}}, false},
        {{"Tick", ControlKind::CheckBox, "", 100, 30, 80, 17, "Tick", 2, {}}, true},
        {{"Items", ControlKind::ListBox, "", 100, 55, 80, 60, "", 3, {.tabStop = false}}, false},
        {{"Slide", ControlKind::TrackBar, "", 5, 120, 150, 22, "", 4, {}}, true},
    };
    std::vector<ControlDesc> table;
    for (const auto& c : cases) table.push_back(c.row);
    auto tabbed = toolkit::Window<ControlsForm>::Make(std::span<const ControlDesc>(table));
    // Each row is checked in two places, the window's own style and the key router's list. They
    // have to agree, or Windows and the toolkit would disagree on where Tab goes.
    const std::vector<toolkit::Control*> stops = tabbed->Keys().TabStops();
    for (const auto& c : cases) {
        toolkit::Control& control = tabbed->Get(c.row.name);
        EXPECT_EQ((GetWindowLongW(control.Handle(), GWL_STYLE) & WS_TABSTOP) != 0, c.tabStop)
            << c.row.name;
        EXPECT_EQ(std::find(stops.begin(), stops.end(), &control) != stops.end(), c.tabStop)
            << c.row.name;
    }
}

TEST_F(ControlsTest, AButtonsModalResultIsSetBeforeItsHandlerRuns) {
    // The handler sees the result already set and then fails. The exception must not undo it: the
    // form still closes with OK, and the message is reported once.
    form->Get("OK").OnClick = [&] {
        EXPECT_EQ(form->ModalResult(), kModalOk);
        throw Error("the handler fails");
    };
    // ShowModal does not return until the form closes, so the click has to be queued before it is
    // called. RunSoon leaves it to be run by the modal loop.
    form->onShow = [&] { RunSoon([&] { form->Get<toolkit::Button>("OK").Click(); }); };
    EXPECT_EQ(form->ShowModal(), kModalOk);
    EXPECT_EQ(errors.messages, std::vector<std::string>{"the handler fails"});
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(form->IsModal());
}

TEST_F(ControlsTest, ModalShowingDisablesTheOtherWindowsAndGivesBackTheActivation) {
    main->Show();
    auto hidden = toolkit::Window<ControlsForm>::Make(
        std::span<const ControlDesc>{});  // never shown, as the tray icon's window
    ASSERT_EQ(GetActiveWindow(), main->Handle());
    // Each flag starts as the opposite of what is expected, so the test also fails if the code
    // that reads them never runs.
    bool mainEnabled = true, hiddenEnabled = false, formEnabled = false;
    form->onShow = [&] {
        RunSoon([&] {
            mainEnabled = IsWindowEnabled(main->Handle());
            hiddenEnabled = IsWindowEnabled(hidden->Handle());
            formEnabled = IsWindowEnabled(form->Handle());
            PostMessageW(form->Handle(), WM_CLOSE, 0, 0);  // the close box
        });
    };
    EXPECT_EQ(form->ShowModal(), kModalCancel);
    EXPECT_FALSE(mainEnabled);
    EXPECT_TRUE(hiddenEnabled);
    EXPECT_TRUE(formEnabled);
    EXPECT_TRUE(IsWindowEnabled(main->Handle()));
    EXPECT_EQ(GetActiveWindow(), main->Handle());
}

TEST_F(ControlsTest, AVisibleFormCannotBeShownModally) {
    form->Show();
    try {
        form->ShowModal();
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Cannot make a visible window modal");
    }
    EXPECT_TRUE(form->Visible());
    EXPECT_FALSE(form->IsModal());
    // And from within its own modal showing.
    form->Hide();
    std::vector<std::string> inner;
    form->onShow = [&] {
        RunSoon([&] {
            // The inner call is refused with an exception. The guard catches it here, so it is
            // recorded in `errors` and the outer showing goes on until the posted click on Cancel
            // ends it.
            Application::Guard([&] { form->ShowModal(); });
            PostMessageW(form->Get("Cancel").Handle(), BM_CLICK, 0, 0);
        });
    };
    EXPECT_EQ(form->ShowModal(), kModalCancel);
    EXPECT_EQ(errors.messages, std::vector<std::string>{"Cannot make a visible window modal"});
}

TEST_F(ControlsTest, AQuitEndsTheModalShowingAndReachesTheOuterLoop) {
    form->onShow = [&] { RunSoon([] { PostQuitMessage(7); }); };
    EXPECT_EQ(form->ShowModal(), kModalCancel);
    EXPECT_FALSE(form->Visible());
    int code = 0;
    // The modal loop has already taken the quit from the queue when it ends, so it must post it
    // again with the same code. Otherwise the program's main loop would go on running.
    EXPECT_TRUE(QuitPosted(&code));
    EXPECT_EQ(code, 7);
}

// The timer's ticks come through a modal loop that is not the program's own: the system's, of a
// message box, and the toolkit's, of a form shown modally. Each loop is ended from inside, once a
// few ticks have come through it.
TEST_F(ControlsTest, TimerTicksGoOnInsideAModalLoop) {
    const struct {
        const char* name;
        uint16_t interval;
        std::function<void()> end;  // on the third tick
        std::function<void()> run;  // the modal showing
    } cases[] = {
        {"a message box", 20,
         [] {
             // #32770 is the window class of system dialogs, which message boxes use, and the
             // title matches the one given to MessageBoxW. The close is posted, so the tick's
             // handler returns before the box goes away.
             if (HWND box = FindWindowW(L"#32770", L"Modal")) PostMessageW(box, WM_CLOSE, 0, 0);
         },
         [] { MessageBoxW(nullptr, L"ticks", L"Modal", MB_OK); }},
        {"a modal form", 10, [&] { form->Get<toolkit::Button>("Cancel").Click(); },
         [&] { EXPECT_EQ(form->ShowModal(), kModalCancel); }},
    };
    for (const auto& c : cases) {
        toolkit::SuperTimer timer;
        int ticks = 0;
        timer.OnTimer = [&] {
            // Ends the showing exactly once, on the third tick, so later ticks do not close
            // anything again. If no ticks came through the modal loop, `run` would never return.
            if (++ticks == 3) c.end();
        };
        timer.SetInterval(c.interval);
        // The timer has to be running before `run`, which blocks until a tick ends it.
        timer.SetEnabled(true);
        c.run();
        EXPECT_GE(ticks, 3) << c.name;
    }
}

}  // namespace
}  // namespace morvane
