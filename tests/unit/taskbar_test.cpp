/*
 * Checks the tray icon component by the calls it makes and their order. FakeShell answers the
 * component through TrayShell and logs shell calls as text; FakeMenu adds its popups to the same
 * log, and FakeForm is the owner that supplies a window handle. No real window exists, so Send and
 * Mouse hand messages straight to WndProc. A test typically sets up a component, clears the log,
 * acts and compares the whole log, so a surplus call fails it just as a missing one does.
 */
#include "components/taskbar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"

namespace morvane {
namespace {

using Log = std::vector<std::string>;

// The log tells windows apart by number: 900 is the component's message window, 77 the form's.
constexpr uintptr_t kMessageWindow = 900;
constexpr uint32_t kTaskbarCreated = 0xC123;
constexpr uintptr_t kIconA = 41;
constexpr uintptr_t kIconB = 42;
constexpr uintptr_t kCopyOffset = 1000;  // the fake shell's copy of icon h is h + kCopyOffset, ...

// Records every call as text, in order.
class FakeShell : public TrayShell {
public:
    Log log;
    Point cursor{10, 20};
    intptr_t defaultResult = 0;
    // Points to the component while its message window exists: CreateMessageWindow sets it and
    // DestroyMessageWindow clears it.
    TCustomWinTaskbar* attached = nullptr;

    // Writes the record down as it stands at the moment of the call, so later changes to it do not
    // alter the log. Each call reports success.
    bool NotifyIcon(uint32_t message, const NotifyIconData& data) override {
        static const char* const names[] = {"add", "modify", "delete"};
        // This call is about the version alone, so the icon and tip that the record still holds
        // are left out of the log.
        if (message == kNimSetVersion) {
            log.push_back("setversion " + std::to_string(data.uVersion));
            return true;
        }
        std::string entry = message < 3 ? names[message] : "notify " + std::to_string(message);
        entry += " icon=" + std::to_string(data.hIcon) + " tip=" + std::string(data.szTip);
        // Balloon texts may remain in the record after use, so they are logged only when the flag
        // says they are being sent. The timeout is read from uVersion because the Windows record
        // keeps both in one place; the component must therefore put the version back before it
        // sends setversion.
        if (data.uFlags & kNifInfo) {
            entry += " balloon=" + std::string(data.szInfoTitle) + ": " + data.szInfo +
                     " icon=" + std::to_string(data.dwInfoFlags) +
                     " timeout=" + std::to_string(data.uVersion);
        }
        log.push_back(entry);
        return true;
    }
    void SetForeground(uintptr_t window) override {
        log.push_back("foreground " + std::to_string(window));
    }
    void Post(uintptr_t window, uint32_t message, uintptr_t wParam, intptr_t lParam) override {
        log.push_back("post " + std::to_string(window) + " " + std::to_string(message) + " " +
                      std::to_string(wParam) + " " + std::to_string(lParam));
    }
    // Being logged, this shows that WndProc asks for the position once per message and before
    // acting on it: "cursor" comes first in the log of each message.
    Point CursorPos() override {
        log.push_back("cursor");
        return cursor;
    }
    // The parameters are logged in the order wParam, lParam. A test sets defaultResult to see that
    // this very result comes back from WndProc.
    intptr_t DefaultProc(uintptr_t window, uint32_t message, uintptr_t wParam,
                         intptr_t lParam) override {
        log.push_back("default " + std::to_string(window) + " " + std::to_string(message) + " " +
                      std::to_string(wParam) + " " + std::to_string(lParam));
        return defaultResult;
    }
    uintptr_t CreateMessageWindow(TCustomWinTaskbar& target) override {
        attached = &target;
        log.push_back("create window");
        return kMessageWindow;
    }
    void DestroyMessageWindow(uintptr_t window) override {
        attached = nullptr;
        log.push_back("destroy window " + std::to_string(window));
    }
    uint32_t TaskbarCreatedMessage() override { return kTaskbarCreated; }
    // The texts given to the shell's code page, each with the room it was given.
    std::vector<std::pair<std::string, size_t>> converted;
    // Returns the text whole even when it exceeds maxBytes, so a cut seen in the record is the
    // component's own work.
    std::string TipText(std::string_view hint, size_t maxBytes) override {
        converted.emplace_back(hint, maxBytes);
        return std::string(hint);
    }
    // ... numbered on: a second copy of the same picture is another handle.
    std::vector<uintptr_t> liveCopies;
    int copiesMade = 0;
    uintptr_t CopyIcon(uintptr_t icon) override {
        // The n-th copy of icon h gets the handle h + n * 1000: 1041 is icon 41 copied first, 2042
        // is icon 42 copied second. A handle in the log thus tells both the picture and the copy.
        const uintptr_t copy = icon + kCopyOffset * static_cast<uintptr_t>(++copiesMade);
        liveCopies.push_back(copy);
        return copy;
    }
    // Catches a handle that is freed twice or was never the component's to free. It has to be
    // ASSERT_NE, which leaves the function, since erasing end() is undefined. Copying and freeing
    // are not logged; tests look at liveCopies.
    void DestroyIcon(uintptr_t icon) override {
        const auto it = std::find(liveCopies.begin(), liveCopies.end(), icon);
        ASSERT_NE(it, liveCopies.end()) << "freed " << icon << ", which is no live copy";
        liveCopies.erase(it);
    }
    uint32_t dpi = 96;
    // The window is logged to show that the DPI is asked for the message window and not for the
    // form.
    uint32_t IconDpi(uintptr_t window) override {
        log.push_back("dpi " + std::to_string(window));
        return dpi;
    }
};

class FakeForm : public FormComponent {
public:
    FakeForm() : FormComponent(nullptr) {}
    uintptr_t window = 77;
    int asked = 0;
    // Gives the handle of the moment, so a test that changes window can see whether the component
    // asks again or uses one it kept.
    uintptr_t WindowHandle() override {
        ++asked;
        return window;
    }
};

class FakeMenu : public PopupMenuComponent {
public:
    // The log passed in is the shell's, so that a popup takes its place among the shell calls. It
    // is held by reference and must outlive the menu.
    FakeMenu(Component* owner, Log& log) : PopupMenuComponent(owner), log_(log) {}
    // Runs inside Popup, while a real menu would be open, so a test can change the form's window
    // or send another message before Popup returns.
    std::function<void()> whilePopped;
    void Popup(int32_t x, int32_t y) override {
        log_.push_back("popup " + std::to_string(x) + "," + std::to_string(y));
        if (whilePopped) whilePopped();
    }

private:
    Log& log_;
};

// Reaches the unpublished events of the base class.
class TestTaskbar : public TWinTaskbar {
public:
    using TCustomWinTaskbar::OnMouseDown;
    using TCustomWinTaskbar::OnMouseMove;
    using TCustomWinTaskbar::OnMouseUp;
    using TWinTaskbar::TWinTaskbar;
};

// Mind the order: lParam comes before wParam here, the reverse of TrayMessage. Result starts at
// -1, so a message that WndProc leaves unanswered can be told from one answered with 0.
intptr_t Send(TCustomWinTaskbar& taskbar, uint32_t msg, intptr_t lParam = 0, uintptr_t wParam = 0) {
    TrayMessage message{msg, wParam, lParam, -1};
    taskbar.WndProc(message);
    return message.Result;
}

// A callback message has to be answered with 0, whatever mouse event it carries.
void Mouse(TCustomWinTaskbar& taskbar, intptr_t mouseMessage) {
    EXPECT_EQ(Send(taskbar, kTrayCallbackMessage, mouseMessage), 0);
}

class TaskbarTest : public ::testing::Test {
protected:
    // As members of the fixture, the fakes outlive the components made in a test's body, whose
    // destructors still call the shell.
    FakeShell shell;
    FakeForm form;

    // A component with an icon, shown, its set-up calls forgotten.
    std::unique_ptr<TestTaskbar> Shown(std::string_view hint = "Morvane") {
        // The copy counter is set back just before the icon is placed, so the shown icon is 1041
        // even when a test calls this in a loop. The picture is placed before SetShowIcon, which
        // without one would have nothing to add.
        auto taskbar = std::make_unique<TestTaskbar>(&form, shell);
        taskbar->SetHint(hint);
        shell.copiesMade = 0;
        taskbar->PlaceIcon(kIconA);
        taskbar->SetShowIcon(true);
        shell.log.clear();
        return taskbar;
    }
};

TEST_F(TaskbarTest, CreationFillsTheRecordAndShowsNothing) {
    TWinTaskbar taskbar(&form, shell);
    // Construction makes the message window and sends nothing about an icon; an add needs both a
    // picture and ShowIcon.
    EXPECT_EQ(shell.log, (Log{"create window"}));
    EXPECT_EQ(shell.attached, &taskbar);
    EXPECT_GE(form.asked, 1);
    EXPECT_EQ(taskbar.Owner(), &form);
    EXPECT_EQ(taskbar.MessageWindow(), kMessageWindow);

    const NotifyIconData& data = taskbar.GetNotifyData();
    // The third form of the record, the least that version 4 takes.
    EXPECT_EQ(data.cbSize, sizeof(void*) == 4 ? 504u : 520u);
    EXPECT_EQ(data.hWnd, kMessageWindow);
    // Version 4 reports the icon's id in the high word of lParam. With id 0, lParam equals the
    // bare event number, and the dispatch needs that: CallbackDispatchTable shows 512 + 0x10000
    // being ignored.
    EXPECT_EQ(data.uID, 0u);
    // NIF_MESSAGE, NIF_ICON, NIF_TIP and NIF_SHOWTIP, without which version 4 shows no tip.
    EXPECT_EQ(data.uFlags, 0x87u);
    EXPECT_EQ(data.uVersion, 4u);
    // This is WM_USER (1024) + 123; OtherMessagesGoToTheDefaultProcedure tries the numbers on both
    // sides of it.
    EXPECT_EQ(data.uCallbackMessage, 1147u);
    EXPECT_EQ(data.hIcon, 0u);
    EXPECT_STREQ(data.szTip, "");
    EXPECT_EQ(taskbar.Hint(), "");
    EXPECT_EQ(taskbar.Icon(), 0u);
    EXPECT_EQ(taskbar.PopUpMenu(), nullptr);
    EXPECT_FALSE(taskbar.ShowIcon());
}

TEST_F(TaskbarTest, AnOwnerThatIsNotAFormIsRefused) {
    Component plain(nullptr);
    // A null owner is refused with the same message as an owner of the wrong class.
    for (Component* owner : {static_cast<Component*>(nullptr), &plain}) {
        try {
            TWinTaskbar taskbar(owner, shell);
            FAIL() << "created";
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), "Invalid class typecast");
        }
    }
    // The refusal comes before the window is created, and the failed component does not stay in
    // the owner's list, where it would be a dangling pointer.
    EXPECT_TRUE(shell.log.empty());
    EXPECT_TRUE(plain.Components().empty());
}

TEST_F(TaskbarTest, SettingUpTheProgramsInstance) {
    FakeMenu menu(&form, shell.log);
    TWinTaskbar taskbar(&form, shell);
    shell.log.clear();

    taskbar.SetHint("Morvane");
    // A hint changed while no icon is shown is still passed on, as a delete with icon 0. Such
    // deletes of an icon that is not there recur in the logs below.
    EXPECT_EQ(shell.log, (Log{"delete icon=0 tip=Morvane"}));
    // Neither this call nor the next one reaches the shell. PlaceIcon just stores its copy,
    // whereas SetIcon also tells the shell at once.
    taskbar.PlaceIcon(kIconA);
    taskbar.SetPopUpMenu(&menu);
    EXPECT_EQ(shell.log.size(), 1u);
    // Each add is followed by setversion, because Windows does not carry the version over to an
    // icon that is added anew.
    taskbar.SetShowIcon(true);
    EXPECT_EQ(shell.log,
              (Log{"delete icon=0 tip=Morvane", "add icon=1041 tip=Morvane", "setversion 4"}));
    EXPECT_EQ(taskbar.GetNotifyData().hIcon, kIconA + kCopyOffset);

    shell.log.clear();
    taskbar.SetHint("Morvane - 57% Load / 43% Free");
    EXPECT_EQ(shell.log, (Log{"modify icon=1041 tip=Morvane - 57% Load / 43% Free"}));
}

TEST_F(TaskbarTest, HintWrites) {
    // The tip takes 63 bytes and a terminating zero: h63 passes whole, while h64 loses its final z
    // in the tip but keeps it in Hint(). The check for an unchanged hint minds upper and lower
    // case, so "morvane" after "Morvane" is sent.
    const std::string h63(63, 'x');
    const std::string h64 = std::string(63, 'y') + "z";
    struct Case {
        bool shown;
        std::string hint;
        Log expected;
    } cases[] = {
        {true, "Morvane", {}},  // unchanged: no shell call
        {true, "morvane", {"modify icon=1041 tip=morvane"}},
        {true, h63, {"modify icon=1041 tip=" + h63}},
        {true, h64, {"modify icon=1041 tip=" + std::string(63, 'y')}},
        {false, "Other", {"delete icon=0 tip=Other"}},
        {false, "Morvane", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        auto taskbar = Shown();
        if (!c.shown) {
            taskbar->SetShowIcon(false);
            shell.log.clear();
        }
        taskbar->SetHint(c.hint);
        EXPECT_EQ(shell.log, c.expected);
        EXPECT_EQ(taskbar->Hint(), c.hint);  // whole, whatever the tip holds
        taskbar.reset();
        shell.log.clear();
    }
}

TEST_F(TaskbarTest, ShowIconAndIconWrites) {
    TestTaskbar taskbar(&form, shell);
    taskbar.SetHint("tip");
    shell.log.clear();

    // The wish to show is remembered although there is no picture: a delete goes out now, and the
    // first SetIcon then does the add.
    taskbar.SetShowIcon(true);  // no picture yet
    taskbar.SetIcon(kIconA);
    taskbar.SetIcon(kIconB);
    taskbar.SetShowIcon(false);
    // A repeated SetShowIcon is not held back as an unchanged hint is, so the log has two deletes
    // in a row.
    taskbar.SetShowIcon(false);
    taskbar.SetShowIcon(true);
    // Taking the picture away removes the icon but not the wish to show it, so the next SetIcon
    // adds it again. No copy is made of 0, which is why that icon is 3041 and not 4041.
    taskbar.SetIcon(0);
    taskbar.SetIcon(kIconA);
    EXPECT_EQ(shell.log, (Log{
                             "delete icon=0 tip=tip",
                             "add icon=1041 tip=tip",
                             "setversion 4",
                             "modify icon=2042 tip=tip",
                             "delete icon=0 tip=tip",
                             "delete icon=0 tip=tip",
                             "add icon=2042 tip=tip",
                             "setversion 4",
                             "delete icon=0 tip=tip",
                             "add icon=3041 tip=tip",
                             "setversion 4",
                         }));
}

TEST_F(TaskbarTest, TheComponentOwnsACopyOfItsIcon) {
    {
        TWinTaskbar taskbar(&form, shell);
        taskbar.PlaceIcon(kIconA);
        EXPECT_EQ(taskbar.Icon(), kIconA + kCopyOffset);  // not the caller's picture
        taskbar.SetIcon(kIconB);                          // the first copy is freed
        EXPECT_EQ(shell.liveCopies, (std::vector<uintptr_t>{kIconB + 2 * kCopyOffset}));
        // The third copy, made of handle 2042, is 2042 + 3000 = 5042, that is kIconB + 5 *
        // kCopyOffset. If the old icon were freed first, CopyIcon would be given a dead handle.
        taskbar.SetIcon(taskbar.Icon());  // its own icon again: copied before the old one goes
        EXPECT_EQ(shell.liveCopies, (std::vector<uintptr_t>{kIconB + 5 * kCopyOffset}));
        taskbar.SetIcon(0);
        EXPECT_TRUE(shell.liveCopies.empty());
        EXPECT_EQ(taskbar.Icon(), 0u);
        taskbar.SetIcon(kIconA);
    }
    EXPECT_TRUE(shell.liveCopies.empty());  // freed with the component
}

// A picture made for the component is taken over as it is: never copied, freed by the component
// at the next icon or with itself, and nothing is sent to the shell.
TEST_F(TaskbarTest, TheComponentTakesOverAPictureMadeForIt) {
    // DestroyIcon accepts only handles in this list, so the two pictures must be entered before
    // the component can free them.
    shell.liveCopies = {kIconA, kIconB};  // the caller's own pictures, its to free until taken
    {
        TWinTaskbar taskbar(&form, shell);
        shell.log.clear();
        taskbar.TakeIcon(kIconA);
        EXPECT_EQ(taskbar.Icon(), kIconA);
        // Freeing the old picture without comparing it with the new one would leave the component
        // holding a dead handle here.
        taskbar.TakeIcon(kIconA);  // its own icon again: kept
        EXPECT_EQ(shell.liveCopies, (std::vector<uintptr_t>{kIconA, kIconB}));
        taskbar.TakeIcon(kIconB);  // the first one is freed
        EXPECT_EQ(taskbar.Icon(), kIconB);
        EXPECT_EQ(shell.liveCopies, (std::vector<uintptr_t>{kIconB}));
        EXPECT_TRUE(shell.log.empty());
    }
    EXPECT_TRUE(shell.liveCopies.empty());  // freed with the component
    EXPECT_EQ(shell.copiesMade, 0);
}

TEST_F(TaskbarTest, DestructionRemovesTheIconThenTheWindow) {
    auto taskbar = Shown();
    taskbar.reset();
    // The shell knows an icon by its window and id, so the delete must go out while the window
    // still exists.
    EXPECT_EQ(shell.log, (Log{"delete icon=0 tip=Morvane", "destroy window 900"}));
    EXPECT_TRUE(form.Components().empty());
}

TEST_F(TaskbarTest, ShellRestartReaddsAShownIcon) {
    shell.defaultResult = 5;
    auto taskbar = Shown("Morvane - 1% Load / 99% Free");
    // The shell sends this message when it has made a new taskbar, which has none of the earlier
    // icons, so the icon needs an add and not a modify. The message then goes on to the default
    // procedure, whose 5 is returned; wParam 4 and lParam 3 arrive unchanged.
    EXPECT_EQ(Send(*taskbar, kTaskbarCreated, 3, 4), 5);
    EXPECT_EQ(shell.log,
              (Log{"cursor", "add icon=1041 tip=Morvane - 1% Load / 99% Free", "setversion 4",
                   "default 900 " + std::to_string(kTaskbarCreated) + " 4 3"}));

    taskbar->SetShowIcon(false);
    shell.log.clear();
    EXPECT_EQ(Send(*taskbar, kTaskbarCreated), 5);
    EXPECT_EQ(shell.log,
              (Log{"cursor", "default 900 " + std::to_string(kTaskbarCreated) + " 0 0"}));
}

// A balloon goes with one call only: at once to a shown icon, with the add to one not shown yet;
// later calls and a re-add after the shell's restart carry none.
TEST_F(TaskbarTest, ABalloonGoesWithOneCall) {
    const std::string balloon = " balloon=Morvane: Memory use is at 93 % icon=2 timeout=10000";
    {
        SCOPED_TRACE("shown");
        auto taskbar = Shown();
        taskbar->ShowBalloon("Morvane", "Memory use is at 93 %", kNiifWarning);
        taskbar->SetHint("next");
        Send(*taskbar, kTaskbarCreated);
        EXPECT_EQ(shell.log,
                  (Log{"modify icon=1041 tip=Morvane" + balloon, "modify icon=1041 tip=next",
                       "cursor", "add icon=1041 tip=next", "setversion 4",
                       "default 900 " + std::to_string(kTaskbarCreated) + " 0 0"}));
        // The record is back in its resting state. If the balloon's flag stayed, the next add
        // would show the balloon again, and if the timeout stayed in uVersion, setversion would
        // send 10000 in place of 4.
        EXPECT_EQ(taskbar->GetNotifyData().uFlags, 0x87u);
        EXPECT_EQ(taskbar->GetNotifyData().uVersion, 4u);
    }
    // The first component has logged its own removal on leaving the block above.
    shell.log.clear();
    {
        SCOPED_TRACE("not shown yet");
        TestTaskbar taskbar(&form, shell);
        taskbar.SetHint("Morvane");
        shell.copiesMade = 0;
        taskbar.PlaceIcon(kIconA);
        shell.log.clear();
        taskbar.ShowBalloon("Morvane", "Memory use is at 93 %", kNiifWarning);
        // With no icon to attach it to, the balloon waits in the component until SetShowIcon sends
        // the add.
        EXPECT_TRUE(shell.log.empty());
        taskbar.SetShowIcon(true);
        taskbar.SetHint("next");
        EXPECT_EQ(
            shell.log,
            (Log{"add icon=" + std::to_string(kIconA + kCopyOffset) + " tip=Morvane" + balloon,
                 "setversion 4",
                 "modify icon=" + std::to_string(kIconA + kCopyOffset) + " tip=next"}));
    }
}

TEST_F(TaskbarTest, ABalloonsTextsAreCutToTheRecord) {
    auto taskbar = Shown();
    // Shown has had its hint converted already; only the balloon's two texts are wanted here.
    shell.converted.clear();
    taskbar->ShowBalloon(std::string(70, 't'), std::string(300, 'x'), kNiifInfo);
    // In the shell's code page like the tip, each cut to its field (a translated text is UTF-8).
    EXPECT_EQ(shell.converted, (std::vector<std::pair<std::string, size_t>>{
                                   {std::string(70, 't'), 63}, {std::string(300, 'x'), 255}}));
    const NotifyIconData& data = taskbar->GetNotifyData();
    // The fields hold 64 and 256 bytes, so 63 and 255 leave room for the terminating zero.
    EXPECT_EQ(std::string(data.szInfoTitle), std::string(63, 't'));
    EXPECT_EQ(std::string(data.szInfo), std::string(255, 'x'));
    EXPECT_EQ(data.dwInfoFlags, 1u);
}

// The picture of each DPI in the tests below: 96 gives kIconA, any other kIconB.
void PlaceIconForDpi(TestTaskbar& taskbar, std::vector<uint32_t>& asked) {
    // The handler calls PlaceIcon, which sends nothing, and leaves the shell call to the
    // component; with SetIcon a shown icon would be sent twice. It keeps references to taskbar and
    // asked, so both must live as long as it can be called.
    taskbar.OnIconDpi = [&taskbar, &asked](Component* sender, uint32_t dpi) {
        EXPECT_EQ(sender, &taskbar);
        asked.push_back(dpi);
        taskbar.PlaceIcon(dpi == 96 ? kIconA : kIconB);
    };
}

TEST_F(TaskbarTest, RefreshIconPlacesThePictureOfTheShellsDpi) {
    // Shown: the new picture goes to the shell; hidden: it is only stored, for the next show.
    struct Case {
        bool shown;
        uint32_t dpi;
        uintptr_t picture;
        Log log;
    };
    const Case cases[] = {
        {true,
         144,
         kIconB,
         {"dpi 900", "modify icon=" + std::to_string(kIconB + 2 * kCopyOffset) + " tip=Morvane"}},
        {true,
         96,
         kIconA,
         {"dpi 900", "modify icon=" + std::to_string(kIconA + 2 * kCopyOffset) + " tip=Morvane"}},
        {false, 192, kIconB, {"dpi 900"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shown << " " << c.dpi);
        auto taskbar = Shown();
        if (!c.shown) {
            taskbar->SetShowIcon(false);
            shell.log.clear();
        }
        std::vector<uint32_t> asked;
        PlaceIconForDpi(*taskbar, asked);
        shell.dpi = c.dpi;
        taskbar->RefreshIcon();
        EXPECT_EQ(asked, (std::vector<uint32_t>{c.dpi}));
        EXPECT_EQ(shell.log, c.log);
        // Shown made copy 1, so the refreshed picture is copy 2: 2042 for 144 DPI and 2041 for 96.
        // The 96 row gets a new copy and a modify as well, though it ends with the same picture.
        const uintptr_t copy = c.picture + 2 * kCopyOffset;
        EXPECT_EQ(taskbar->Icon(), copy);
        EXPECT_EQ(shell.liveCopies, (std::vector<uintptr_t>{copy}));  // the old picture freed
        // The next show uses the stored picture as it is, with no further question about the DPI.
        if (!c.shown) {
            shell.log.clear();
            taskbar->SetShowIcon(true);
            EXPECT_EQ(shell.log,
                      (Log{"add icon=" + std::to_string(copy) + " tip=Morvane", "setversion 4"}));
        }
    }
}

TEST_F(TaskbarTest, WithoutAHandlerRefreshIconKeepsThePicture) {
    auto taskbar = Shown();
    shell.dpi = 144;
    taskbar->RefreshIcon();
    // With no OnIconDpi handler the DPI is not even asked for, yet the icon already held is sent
    // once more.
    EXPECT_EQ(shell.log, (Log{"modify icon=1041 tip=Morvane"}));
    EXPECT_EQ(taskbar->Icon(), kIconA + kCopyOffset);
}

TEST_F(TaskbarTest, ShellRestartReaddsTheIconDrawnForTheDpiOfNow) {
    auto taskbar = Shown();
    std::vector<uint32_t> asked;
    PlaceIconForDpi(*taskbar, asked);
    shell.dpi = 120;
    EXPECT_EQ(Send(*taskbar, kTaskbarCreated), 0);
    const std::string copy = std::to_string(kIconB + 2 * kCopyOffset);
    // The picture is renewed before the add, so the icon comes back at the right size with one add
    // and needs no modify after it.
    EXPECT_EQ(shell.log,
              (Log{"cursor", "dpi 900", "add icon=" + copy + " tip=Morvane", "setversion 4",
                   "default 900 " + std::to_string(kTaskbarCreated) + " 0 0"}));
    EXPECT_EQ(asked, (std::vector<uint32_t>{120}));
    EXPECT_EQ(taskbar->GetNotifyData().hIcon, kIconB + 2 * kCopyOffset);

    // Not shown: nothing to put back, so no picture is asked for.
    taskbar->SetShowIcon(false);
    shell.log.clear();
    Send(*taskbar, kTaskbarCreated);
    EXPECT_EQ(shell.log,
              (Log{"cursor", "default 900 " + std::to_string(kTaskbarCreated) + " 0 0"}));
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(TaskbarTest, ADpiChangeOfTheMessageWindowRefreshesTheIcon) {
    auto taskbar = Shown();
    std::vector<uint32_t> asked;
    PlaceIconForDpi(*taskbar, asked);
    shell.dpi = 192;
    shell.defaultResult = 0;
    // WM_DPICHANGED (736) carries the DPI in both words of wParam, here 192 * 65536 + 192 =
    // 12583104. The log shows that the component nevertheless asks the shell for the icon's DPI.
    const uintptr_t bothDpi = 192 << 16 | 192;
    EXPECT_EQ(Send(*taskbar, kWmDpiChanged, 0, bothDpi), 0);
    const std::string copy = std::to_string(kIconB + 2 * kCopyOffset);
    EXPECT_EQ(shell.log, (Log{"cursor", "dpi 900", "modify icon=" + copy + " tip=Morvane",
                              "default 900 736 " + std::to_string(bothDpi) + " 0"}));
    EXPECT_EQ(asked, (std::vector<uint32_t>{192}));
}

// Records the dispatched virtual operations instead of running them.
class DispatchTaskbar : public TCustomWinTaskbar {
public:
    using TCustomWinTaskbar::TCustomWinTaskbar;
    // Since the overrides do not call the base versions, no event fires and no menu opens; what
    // remains to be seen is how WndProc routes a message and which arguments it passes.
    Log calls;

protected:
    void DblClick() override { calls.push_back("DblClick"); }
    void MouseDown(MouseButton b, ShiftState s, int32_t x, int32_t y) override {
        calls.push_back("MouseDown " + Args(b, s, x, y));
    }
    void MouseMove(ShiftState s, int32_t x, int32_t y) override {
        calls.push_back("MouseMove " + std::to_string(static_cast<int>(s)) + " " +
                        std::to_string(x) + " " + std::to_string(y));
    }
    void MouseUp(MouseButton b, ShiftState s, int32_t x, int32_t y) override {
        calls.push_back("MouseUp " + Args(b, s, x, y));
    }
    void KeySelect(int32_t x, int32_t y) override {
        calls.push_back("KeySelect " + std::to_string(x) + " " + std::to_string(y));
    }

private:
    // The numbers are button, shift state, x and y. In the table below the buttons are 0 for left,
    // 1 for right and 2 for middle, and the shift state is 0.
    static std::string Args(MouseButton b, ShiftState s, int32_t x, int32_t y) {
        return std::to_string(static_cast<int>(b)) + " " + std::to_string(static_cast<int>(s)) +
               " " + std::to_string(x) + " " + std::to_string(y);
    }
};

TEST_F(TaskbarTest, CallbackDispatchTable) {
    // 511 and 522 lie just outside the mouse events, 512 to 521. The whole of lParam is compared,
    // not its low word, so 512 + 0x10000 is no mouse move. Mouse events take their place from the
    // cursor, 10 20; the keyboard's take it from wParam, where 7 stands for x 7 and y 0.
    const struct {
        intptr_t lParam;
        std::optional<std::string> call;
    } cases[] = {
        {511, std::nullopt},
        {512, "MouseMove 0 10 20"},
        {513, "MouseDown 0 0 10 20"},
        {514, "MouseUp 0 0 10 20"},
        {515, "DblClick"},
        {516, "MouseDown 1 0 10 20"},
        {517, "MouseUp 1 0 10 20"},
        {518, "DblClick"},
        {519, "MouseDown 2 0 10 20"},
        {520, "MouseUp 2 0 10 20"},
        {521, "DblClick"},
        {522, std::nullopt},
        {0, std::nullopt},
        {-1, std::nullopt},
        {512 + 0x10000, std::nullopt},
        // The keyboard's events at the icon's place in wParam (x 7, y 0); a left click's own
        // NIN_SELECT does nothing.
        {kNinKeySelect, "KeySelect 7 0"},
        {kWmContextMenu, "KeySelect 7 0"},
        {kNinSelect, std::nullopt},
        {kNinKeySelect + 0x10000, std::nullopt},
    };
    DispatchTaskbar taskbar(&form, shell);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lParam);
        shell.log.clear();
        taskbar.calls.clear();
        // Known or not, an event in a callback message is answered with 0 and never passed to the
        // default procedure.
        EXPECT_EQ(Send(taskbar, kTrayCallbackMessage, c.lParam, 7), 0);
        EXPECT_EQ(shell.log, (Log{"cursor"}));
        EXPECT_EQ(taskbar.calls, c.call ? Log{*c.call} : Log{});
    }
}

TEST_F(TaskbarTest, OtherMessagesGoToTheDefaultProcedure) {
    DispatchTaskbar taskbar(&form, shell);
    shell.defaultResult = -12;
    // These come close to messages that are handled: 512 is a mouse event only as the lParam of a
    // callback, 1146 and 1148 enclose 1147, and 0xC000 is not the registered 0xC123. The lParam,
    // 514, would show up as a left release if one of them were dispatched.
    for (uint32_t msg : {0u, 512u, 1024u, 1146u, 1148u, 0xC000u}) {
        SCOPED_TRACE(msg);
        shell.log.clear();
        EXPECT_EQ(Send(taskbar, msg, 514, 3), -12);
        EXPECT_EQ(shell.log, (Log{"cursor", "default 900 " + std::to_string(msg) + " 3 514"}));
        EXPECT_TRUE(taskbar.calls.empty());
    }
}

TEST_F(TaskbarTest, BaseOperationsFireTheMouseEvents) {
    class Base : public TCustomWinTaskbar {
    public:
        using TCustomWinTaskbar::OnDblClick;
        using TCustomWinTaskbar::OnMouseDown;
        using TCustomWinTaskbar::OnMouseMove;
        using TCustomWinTaskbar::OnMouseUp;
        using TCustomWinTaskbar::TCustomWinTaskbar;
    } taskbar(&form, shell);
    Log events;
    // Makes a handler that logs under the given name. The name is captured by value because the
    // parameter is gone by the time the handler runs; events and taskbar live on in the test.
    auto button = [&](const char* name) {
        return [&events, &taskbar, name](Component* sender, MouseButton b, ShiftState s, int32_t x,
                                         int32_t y) {
            EXPECT_EQ(sender, &taskbar);
            events.push_back(std::string(name) + " " + std::to_string(static_cast<int>(b)) + " " +
                             std::to_string(static_cast<int>(s)) + " " + std::to_string(x) + " " +
                             std::to_string(y));
        };
    };
    Mouse(taskbar, kWmLButtonDblClk);  // no handlers: nothing
    taskbar.OnMouseDown = button("down");
    taskbar.OnMouseUp = button("up");
    taskbar.OnMouseMove = [&](Component* sender, ShiftState, int32_t x, int32_t y) {
        EXPECT_EQ(sender, &taskbar);
        events.push_back("move " + std::to_string(x) + " " + std::to_string(y));
    };
    taskbar.OnDblClick = [&](Component* sender) {
        EXPECT_EQ(sender, &taskbar);
        events.push_back("dblclick");
    };
    shell.cursor = {-3, 4};
    // The middle button arrives as 2. A right double-click fires OnDblClick, whose handler is
    // given only the sender, with neither button nor place.
    for (intptr_t m : {kWmMouseMove, kWmMButtonDown, kWmMButtonUp, kWmRButtonDblClk})
        Mouse(taskbar, m);
    EXPECT_EQ(events, (Log{"move -3 4", "down 2 0 -3 4", "up 2 0 -3 4", "dblclick"}));
}

// TWinTaskbar uses presses and releases for its own clicks and menu, so the base class's
// OnMouseDown and OnMouseUp stay silent even when they are set; moves still get through.
TEST_F(TaskbarTest, WinTaskbarFiresMouseMoveButNotDownOrUp) {
    TestTaskbar taskbar(&form, shell);
    Log events;
    taskbar.OnMouseDown = [&](Component*, MouseButton, ShiftState, int32_t, int32_t) {
        events.push_back("down");
    };
    taskbar.OnMouseUp = [&](Component*, MouseButton, ShiftState, int32_t, int32_t) {
        events.push_back("up");
    };
    taskbar.OnMouseMove = [&](Component*, ShiftState, int32_t, int32_t) {
        events.push_back("move");
    };
    for (intptr_t m : {kWmLButtonDown, kWmLButtonUp, kWmRButtonDown, kWmRButtonUp, kWmMButtonDown,
                       kWmMButtonUp, kWmMouseMove}) {
        Mouse(taskbar, m);
    }
    EXPECT_EQ(events, (Log{"move"}));
}

TEST_F(TaskbarTest, ClickSequences) {
    constexpr intptr_t LD = kWmLButtonDown, LU = kWmLButtonUp, LDbl = kWmLButtonDblClk;
    constexpr intptr_t RD = kWmRButtonDown, RU = kWmRButtonUp, RDbl = kWmRButtonDblClk;
    constexpr intptr_t MD = kWmMButtonDown, MU = kWmMButtonUp, MDbl = kWmMButtonDblClk;
    // With OnDblClick set, a double-click of the left, right or middle button uses up the next
    // left release, which then gives no click: LD, LU, LDbl, LU is one click and one dblclick, and
    // after MDbl only the second left click counts as a click. Without OnDblClick the second
    // release is a further click. The form is brought to the foreground before a handler runs, and
    // not at all when there is none.
    const struct {
        const char* name;
        bool click;
        bool dblClick;
        std::vector<intptr_t> messages;
        Log expected;
    } cases[] = {
        {"left click", true, true, {LD, LU}, {"foreground 77", "click"}},
        {"no handlers", false, false, {LD, LU, LDbl, LU}, {}},
        {"left double-click",
         true,
         true,
         {LD, LU, LDbl, LU},
         {"foreground 77", "click", "foreground 77", "dblclick"}},
        {"left double-click, no OnDblClick",
         true,
         false,
         {LD, LU, LDbl, LU},
         {"foreground 77", "click", "foreground 77", "click"}},
        {"double-click, then click",
         true,
         true,
         {LD, LU, LDbl, LU, LD, LU},
         {"foreground 77", "click", "foreground 77", "dblclick", "foreground 77", "click"}},
        {"right double-click, then left click",
         true,
         true,
         {RD, RU, RDbl, RU, LD, LU},
         {"foreground 77", "dblclick"}},
        {"middle double-click, then left clicks",
         true,
         true,
         {MD, MU, MDbl, MU, LD, LU, LD, LU},
         {"foreground 77", "dblclick", "foreground 77", "click"}},
        {"double-click with no OnClick, then click",
         false,
         true,
         {LDbl, LD, LU, LD, LU},
         {"foreground 77", "dblclick"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A component of its own keeps a double-click left over from one case out of the next. The
        // shell is declared first, since the component's destructor still calls it.
        FakeShell caseShell;
        TWinTaskbar taskbar(&form, caseShell);
        caseShell.log.clear();
        if (c.click) {
            taskbar.OnClick = [&](Component* sender) {
                EXPECT_EQ(sender, &taskbar);
                caseShell.log.push_back("click");
            };
        }
        if (c.dblClick) {
            taskbar.OnDblClick = [&](Component* sender) {
                EXPECT_EQ(sender, &taskbar);
                caseShell.log.push_back("dblclick");
            };
        }
        for (intptr_t m : c.messages) Mouse(taskbar, m);
        // Each message logs the cursor once, which would only clutter the expected sequences.
        std::erase(caseShell.log, "cursor");
        EXPECT_EQ(caseShell.log, c.expected);
    }
}

TEST_F(TaskbarTest, RightPressOpensTheMenuAtTheCursor) {
    FakeMenu menu(&form, shell.log);
    auto taskbar = Shown();
    taskbar->SetPopUpMenu(&menu);
    shell.cursor = {300, 400};
    // A command of the menu makes the form re-create its window: WM_USER goes to the new one.
    menu.whilePopped = [&] { form.window = 78; };

    Mouse(*taskbar, kWmRButtonDown);
    // The form goes to the foreground before the menu opens and is sent WM_USER (1024) after it
    // closes; Windows needs both steps for a tray menu to close properly when the user clicks
    // elsewhere. The post goes to 78, so the handle must be asked for again after Popup.
    EXPECT_EQ(shell.log, (Log{"cursor", "foreground 77", "popup 300,400", "post 78 1024 0 0"}));

    shell.log.clear();
    // With a menu set, these four events leave it closed: the right press alone opens it, not the
    // release or the double-click.
    for (intptr_t m : {kWmRButtonUp, kWmLButtonDown, kWmMButtonDown, kWmRButtonDblClk})
        Mouse(*taskbar, m);
    EXPECT_EQ(shell.log, (Log(4, "cursor")));

    shell.log.clear();
    // Called directly, ShowPopupMenu opens at the point it is given and does not ask for the
    // cursor.
    taskbar->ShowPopupMenu(-5, 6);
    EXPECT_EQ(shell.log, (Log{"foreground 78", "popup -5,6", "post 78 1024 0 0"}));
}

// What the shell sends, with version 4, for each key on the icon (Win+B and the arrows reach it,
// and send nothing) and for the mouse: the keyboard's menu opens at the icon's place, which the
// shell puts in wParam, the mouse's at the cursor (10, 20); each opens once.
TEST_F(TaskbarTest, TheKeyboardOpensTheMenuAtTheIconsPlace) {
    constexpr intptr_t RD = kWmRButtonDown, RU = kWmRButtonUp, LD = kWmLButtonDown,
                       LU = kWmLButtonUp, Key = kNinKeySelect, Menu = kWmContextMenu;
    // Packs x into the low word and y into the high word, as the shell does. The step through
    // uint16_t stops a negative x from spreading its sign into y: -300 becomes 0xFED4, and the
    // component must read it back as signed.
    const auto at = [](int16_t x, int16_t y) {
        return static_cast<uintptr_t>(static_cast<uint16_t>(x)) |
               static_cast<uintptr_t>(static_cast<uint16_t>(y)) << 16;
    };
    const uintptr_t icon = at(600, 740), leftMonitor = at(-300, 700);
    const Log once{"foreground 77", "popup 600,740", "post 77 1024 0 0"};
    const Log mouse{"foreground 77", "popup 10,20", "post 77 1024 0 0"};
    const auto then = [](Log first, const Log& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    // A right click sends press, release and WM_CONTEXTMENU, and the press has already opened the
    // menu. So one WM_CONTEXTMENU after a right release is passed over: in RD, RU, Menu, Menu the
    // first is skipped and the second opens the menu. With no release, as in RD, Menu, nothing is
    // skipped and both messages open it.
    const struct {
        const char* name;
        std::vector<intptr_t> messages;
        uintptr_t wParam;
        bool secondWhileOpen;  // the last message comes again while the menu is open
        Log expected;
    } cases[] = {
        {"Enter, twice", {Key}, icon, true, once},
        {"Space", {Key}, icon, false, once},
        {"Shift+F10 or the menu key", {Menu}, icon, false, once},
        {"Shift+F10 while the menu is open", {Menu}, icon, true, once},
        {"Enter on a monitor left of the primary one",
         {Key},
         leftMonitor,
         false,
         {"foreground 77", "popup -300,700", "post 77 1024 0 0"}},
        {"a right click: the press opens it, not the click's own WM_CONTEXTMENU",
         {RD, RU, Menu},
         icon,
         false,
         mouse},
        {"a right click, then Shift+F10", {RD, RU, Menu, Menu}, icon, false, then(mouse, once)},
        {"a right press whose release the menu took (no WM_CONTEXTMENU), then Shift+F10",
         {RD, Menu},
         icon,
         false,
         then(mouse, once)},
        {"Shift+F10, then a right click", {Menu, RD, RU, Menu}, icon, false, then(once, mouse)},
        {"a left click and its NIN_SELECT", {LD, LU, kNinSelect}, icon, false, {}},
        {"a left click, then Shift+F10", {LD, LU, kNinSelect, Menu}, icon, false, once},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeShell caseShell;
        TWinTaskbar taskbar(&form, caseShell);
        FakeMenu menu(&form, caseShell.log);
        taskbar.SetPopUpMenu(&menu);
        if (c.secondWhileOpen) {
            // Sends the last message again from inside Popup. The component has to answer 0
            // without opening a second menu; otherwise Popup would run this function again, and so
            // on without end.
            menu.whilePopped = [&] {
                TrayMessage again{kTrayCallbackMessage, c.wParam, c.messages.back(), -1};
                taskbar.WndProc(again);
                EXPECT_EQ(again.Result, 0);
            };
        }
        caseShell.cursor = {10, 20};
        caseShell.log.clear();
        for (intptr_t m : c.messages)
            EXPECT_EQ(Send(taskbar, kTrayCallbackMessage, m, c.wParam), 0);
        std::erase(caseShell.log, "cursor");
        EXPECT_EQ(caseShell.log, c.expected);
    }

    // Without a menu a key does nothing, not even the foreground request.
    auto taskbar = Shown();
    for (intptr_t m : {Key, Menu}) Send(*taskbar, kTrayCallbackMessage, m, icon);
    EXPECT_EQ(shell.log, (Log{"cursor", "cursor"}));
}

TEST_F(TaskbarTest, RightPressWithoutMenuDoesNothing) {
    auto taskbar = Shown();
    Mouse(*taskbar, kWmRButtonDown);
    // A direct call is held to the same rule: with no menu there is neither a popup nor a
    // foreground request.
    taskbar->ShowPopupMenu(1, 2);
    EXPECT_EQ(shell.log, (Log{"cursor"}));
}

TEST_F(TaskbarTest, RemovalOfTheMenuClearsTheReference) {
    auto taskbar = Shown();
    FakeMenu other(&form, shell.log);
    {
        FakeMenu menu(&form, shell.log);
        taskbar->SetPopUpMenu(&menu);
        // The form tells its components about each removal, so the taskbar must compare the
        // removed component with its own menu before it clears the reference.
        form.RemoveComponent(&other);
        EXPECT_EQ(taskbar->PopUpMenu(), &menu);
    }
    // ASSERT_EQ stops the test here, because with the reference still set the right press below
    // would call a destroyed menu.
    ASSERT_EQ(taskbar->PopUpMenu(), nullptr);
    Mouse(*taskbar, kWmRButtonDown);
    EXPECT_EQ(shell.log, (Log{"cursor"}));

    taskbar->SetPopUpMenu(&other);
    // Here the notices are given by hand: an Insert changes nothing, even for the menu in use, and
    // a Remove clears the reference while the menu itself still exists.
    taskbar->Notification(&other, Operation::Insert);
    EXPECT_EQ(taskbar->PopUpMenu(), &other);
    taskbar->Notification(&other, Operation::Remove);
    EXPECT_EQ(taskbar->PopUpMenu(), nullptr);
}

TEST(ComponentTest, OwnersListTheirComponentsAndPassRemovalNotices) {
    class Listener : public Component {
    public:
        Listener(Component* owner, Log& log) : Component(owner), log_(log) {}
        void Notification(Component* c, Operation op) override {
            log_.push_back((op == Operation::Insert ? "insert " : "remove ") +
                           std::string(c == this ? "self" : "other"));
        }

    private:
        Log& log_;
    };
    Log log;
    auto owner = std::make_unique<Component>(nullptr);
    Listener listener(owner.get(), log);
    auto second = std::make_unique<Component>(owner.get());
    EXPECT_EQ(owner->Components(), (std::vector<Component*>{&listener, second.get()}));
    second.reset();
    EXPECT_EQ(owner->Components(), (std::vector<Component*>{&listener}));
    // The listener hears nothing of its own insertion: while the Component constructor runs, its
    // override is not yet in force.
    EXPECT_EQ(log, (Log{"insert other", "remove other"}));

    // The listener lives on the stack, so the owner must not delete it. The owner has to clear the
    // link instead, or the listener would keep a dangling pointer and use it in its own
    // destructor.
    owner.reset();  // the listener outlives its owner
    EXPECT_EQ(listener.Owner(), nullptr);
}

}  // namespace
}  // namespace morvane
