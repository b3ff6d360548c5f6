// The accessible objects as an MSAA client in the same process sees them: the strip's meter, its
// value events and its life after the window, and the names the control tables give.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>

#include "app/monitor_win32.h"
#include "tests/win/monitor_fakes.h"
#include "tests/win/program_fakes.h"
#include "tests/win/win_helpers.h"
#include "toolkit/accessible.h"
#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/system.h"
#include "toolkit/window.h"

namespace morvane {
namespace {

using test::DrainQueue;
using test::PumpUntil;
using toolkit::Application;
using toolkit::ControlDesc;
using toolkit::ControlKind;

VARIANT Self() {
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

// The window's client object, with one reference for the caller; null when it has none.
IAccessible* ClientObject(HWND window) {
    IAccessible* object = nullptr;
    // __uuidof, not IID_IAccessible: the 64-bit import library's symbol does not hold the IID.
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))))
        return nullptr;
    return object;
}

std::wstring Text(IAccessible* object,
                  HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
    BSTR text = nullptr;
    std::wstring out;
    if ((object->*get)(Self(), &text) == S_OK && text) out.assign(text, SysStringLen(text));
    SysFreeString(text);
    return out;
}

// One answer of the window's client object, the object released again.
std::wstring ClientText(HWND window,
                        HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
    IAccessible* object = ClientObject(window);
    if (!object) return L"(no object)";
    const std::wstring text = Text(object, get);
    object->Release();
    return text;
}

long Role(IAccessible* object) {
    VARIANT role{};
    if (object->get_accRole(Self(), &role) != S_OK || role.vt != VT_I4) return 0;
    return role.lVal;
}

// Value changes of one window's client object, as a screen reader's hook hears them: out of
// context and for all processes, filtered by window.
class ValueEvents {
public:
    explicit ValueEvents(HWND window) {
        target_ = window;
        count_ = 0;
        hook_ = SetWinEventHook(EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, &Heard,
                                0, 0, WINEVENT_OUTOFCONTEXT);
    }
    ~ValueEvents() { UnhookWinEvent(hook_); }
    bool Hooked() const { return hook_ != nullptr; }
    // The events heard since the last call: once `expected` of them have come (or 2 s have gone
    // by), and a short while after for one too many; none expected, the short while alone.
    int Take(int expected) {
        PumpUntil([&] { return count_ >= expected; }, 2000);
        PumpUntil([] { return false; }, 150);
        const int count = count_;
        count_ = 0;
        return count;
    }

private:
    static void CALLBACK Heard(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD,
                               DWORD) {
        if (window == target_ && object == OBJID_CLIENT && child == CHILDID_SELF) ++count_;
    }
    static inline HWND target_ = nullptr;
    static inline int count_ = 0;
    HWINEVENTHOOK hook_ = nullptr;
};

class AccessibleTest : public ::testing::Test {
protected:
    toolkit::Window<TMorvane> StartStrip() {
        return test::StartMonitor(store, memory, files, tray);
    }
    void SetLoadFree(uint64_t divisor) {
        memory.status.AvailPhys = memory.status.TotalPhys / divisor;
    }

    toolkit::ComApartment com;
    test::ErrorsCaught errors;
    test::FakeStore store;
    test::FakeMemory memory;  // 16 GB, 25 % free: a load of 76 %
    test::FakeFiles files;
    Win32TrayShell tray;
};

// The value is the tray tip's load, and a hook hears of it exactly when its text changes: not at
// a tick with the same load, nor at a redraw.
TEST_F(AccessibleTest, TheStripsValueIsTheTipsLoadAndChangesRaiseOneEventEach) {
    auto monitor = StartStrip();
    const HWND strip = monitor->Handle();
    {
        IAccessible* object = ClientObject(strip);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(Role(object), ROLE_SYSTEM_PROGRESSBAR);
        EXPECT_EQ(Text(object, &IAccessible::get_accName), L"Morvane");
        EXPECT_EQ(Text(object, &IAccessible::get_accDescription), L"Morvane - 76% Load / 24% Free");
        object->Release();
    }
    ValueEvents events(strip);
    ASSERT_TRUE(events.Hooked());
    const struct {
        const char* what;
        std::function<void()> step;
        int events;
        const wchar_t* value;
    } cases[] = {
        {"a tick at the same load", [&] { test::Tick(*monitor); }, 0, L"76%"},
        {"a little more free",
         [&] {
             memory.status.AvailPhys += 1024 * 1024;
             test::Tick(*monitor);
         },
         0, L"76%"},
        {"half free", [&] { SetLoadFree(2), test::Tick(*monitor); }, 1, L"51%"},
        // Apply draws the bar anew for the scheme it loads.
        {"a redraw at that load", [&] { monitor->Apply(monitor->Settings(), ApplyScope::Scheme); },
         0, L"51%"},
        {"another tick", [&] { test::Tick(*monitor); }, 0, L"51%"},
        {"an eighth free", [&] { SetLoadFree(8), test::Tick(*monitor); }, 1, L"89%"},
    };
    for (const auto& c : cases) {
        c.step();
        EXPECT_EQ(events.Take(c.events), c.events) << c.what;
        EXPECT_EQ(ClientText(strip, &IAccessible::get_accValue), c.value) << c.what;
    }
}

// A client may keep the strip's object after the strip is gone: it then answers that it is no
// longer connected, and goes at the client's last release.
TEST_F(AccessibleTest, AClientThatKeepsTheStripsObjectIsToldItIsGone) {
    const long before = toolkit::LiveAccessibleObjects();
    auto monitor = StartStrip();
    IAccessible* kept = ClientObject(monitor->Handle());
    ASSERT_NE(kept, nullptr);
    IAccessible* again = ClientObject(monitor->Handle());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(toolkit::LiveAccessibleObjects(), before + 1) << "one object for the strip";
    again->Release();

    monitor.reset();
    EXPECT_EQ(toolkit::LiveAccessibleObjects(), before + 1) << "the client's reference keeps it";
    const auto gone = [](HRESULT hr) {
        return hr == CO_E_OBJNOTCONNECTED || hr == RPC_E_DISCONNECTED;
    };
    BSTR name = nullptr;
    EXPECT_TRUE(gone(kept->get_accName(Self(), &name)));
    EXPECT_EQ(name, nullptr);
    VARIANT role{};
    EXPECT_TRUE(gone(kept->get_accRole(Self(), &role)));
    LONG children = 0;
    EXPECT_TRUE(gone(kept->get_accChildCount(&children)));
    EXPECT_EQ(kept->Release(), 0u);
    EXPECT_EQ(toolkit::LiveAccessibleObjects(), before);
}

class NamedForm : public toolkit::Form {
    friend class toolkit::Window<NamedForm>;
    explicit NamedForm(std::span<const ControlDesc> table)
        : Form({.className = L"MorvaneTestNamed",
                .caption = "Named",
                .style = WS_POPUP | WS_CAPTION,
                .clientWidth = 300,
                .clientHeight = 200}) {
        CreateControls(table);
    }
};

// Each kind of control answers the name its row gives; one with a caption and no such name
// answers the caption without its access-letter mark.
TEST_F(AccessibleTest, ControlsAnswerTheNameOfTheirRowOrTheirCaption) {
    const struct {
        ControlDesc row;
        const wchar_t* name;
    } cases[] = {
        {{"Edge",
          ControlKind::RadioButton,
          "",
          5,
          5,
          13,
          13,
          "",
          0,
          {.accessibleName = "Top edge"}},
         L"Top edge"},
        {{"Dots",
          ControlKind::Button,
          "",
          25,
          5,
          21,
          21,
          "...",
          1,
          {.accessibleName = "Choose the folder"}},
         L"Choose the folder"},
        {{"Field", ControlKind::Edit, "", 50, 5, 80, 21, "", 2, {.accessibleName = "Folder"}},
         L"Folder"},
        {{"List", ControlKind::ListBox, "", 5, 40, 80, 60, "", 3, {.accessibleName = "Schemes"}},
         L"Schemes"},
        {{"Track", ControlKind::TrackBar, "", 5, 110, 150, 22, "", 4, {.accessibleName = "Delay"}},
         L"Delay"},
        {{"Apply", ControlKind::Button, "", 5, 150, 65, 21, "&Apply", 5, {}}, L"Apply"},
        {{"Keep", ControlKind::CheckBox, "", 90, 150, 80, 17, "&Keep", 6, {}}, L"Keep"},
    };
    std::vector<ControlDesc> table;
    for (const auto& c : cases) table.push_back(c.row);
    DrainQueue();
    const long before = toolkit::LiveAccessibleObjects();
    {
        auto form = toolkit::Window<NamedForm>::Make(std::span<const ControlDesc>(table));
        Application::SetMainForm(form.get());
        for (const auto& c : cases)
            EXPECT_EQ(ClientText(form->Find(c.row.name)->Handle(), &IAccessible::get_accName),
                      c.name)
                << c.row.name;
        EXPECT_EQ(toolkit::LiveAccessibleObjects(), before) << "each object released";
        Application::SetMainForm(nullptr);
    }
    DrainQueue();
}

long State(HWND window) {
    IAccessible* object = ClientObject(window);
    if (!object) return -1;
    VARIANT state{};
    const HRESULT hr = object->get_accState(Self(), &state);
    object->Release();
    return hr == S_OK && state.vt == VT_I4 ? state.lVal : -1;
}

long ClientRole(HWND window) {
    IAccessible* object = ClientObject(window);
    if (!object) return -1;
    const long role = Role(object);
    object->Release();
    return role;
}

// The system's group box that draws a group box's frame and caption, a child of the container.
HWND FrameOf(HWND container) {
    for (HWND w = GetWindow(container, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if ((GetWindowLongW(w, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX) return w;
    return nullptr;
}

// The program's dialogs on fakes, as a screen reader reads them.
class DialogsReadTest : public test::ProgramTest {
protected:
    toolkit::ComApartment com;
};

// A group box is read once, as a group named by its caption without the blanks around it; the
// frame that draws the caption has no name of its own. The notice under the groups is read as one
// line, and the About box's field by what it holds.
TEST_F(DialogsReadTest, EachGroupAndTextIsReadOnceAsOneTrimmedLine) {
    Start();
    const struct {
        const char* group;
        const wchar_t* name;
    } groups[] = {
        {"GroupBox1", L"Scheme Options"},
        {"GroupBox2", L"Timer Options"},
        {"GroupBox4", L"Position Options"},
        {"GroupBox3", L"Schemes Folder"},
    };
    for (const auto& g : groups) {
        const HWND container = prefs->Get(g.group).Handle();
        EXPECT_EQ(ClientText(container, &IAccessible::get_accName), g.name) << g.group;
        EXPECT_EQ(ClientRole(container), ROLE_SYSTEM_GROUPING) << g.group;
        const HWND frame = FrameOf(container);
        ASSERT_NE(frame, nullptr) << g.group;
        EXPECT_EQ(ClientText(frame, &IAccessible::get_accName), L"") << g.group << "'s frame";
    }
    const struct {
        toolkit::Form* form;
        const char* control;
        const wchar_t* name;
    } texts[] = {
        {prefs, "Label4", L"Morvane 2.0 (c) 2001-2026 Velquist"},
        {prefs, "Label3", L"Schemes folder :"},
        {prefs, "Button1", L"OK"},
        {about, "Edit1", L"Web address"},
    };
    for (const auto& t : texts)
        EXPECT_EQ(ClientText(t.form->Get(t.control).Handle(), &IAccessible::get_accName), t.name)
            << t.control;
}

// While the folder chooser covers the timer and position options, a screen reader finds their
// groups and controls hidden; they are shown again once it closes.
TEST_F(DialogsReadTest, TheControlsUnderTheOpenChooserAreHidden) {
    Start();
    prefs->Show();
    const char* const covered[] = {"GroupBox2", "GroupBox4", "EditDelay", "CheckAot"};
    const auto invisible = [&](const char* name) {
        const long state = State(prefs->Get(name).Handle());
        return state != -1 && (state & STATE_SYSTEM_INVISIBLE) != 0;
    };
    for (const char* name : covered) EXPECT_FALSE(invisible(name)) << name << ", before";
    SendMessageW(prefs->Get("Button2").Handle(), BM_CLICK, 0, 0);
    ASSERT_TRUE(prefs->Get("GroupBox3").Visible());
    for (const char* name : covered) EXPECT_TRUE(invisible(name)) << name << ", the chooser open";
    EXPECT_FALSE(invisible("dirtree1"));
    SendMessageW(prefs->Get("Button2").Handle(), BM_CLICK, 0, 0);
    for (const char* name : covered) EXPECT_FALSE(invisible(name)) << name << ", closed again";
}

}  // namespace
}  // namespace morvane
