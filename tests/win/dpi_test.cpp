// Layout at the screen's DPI: the toolkit's DPI helpers, the three secondary windows laid out at
// the DPI of the prefix (MORVANE_DPI, 96 when unset: the CTest runs win_dpi144 and win_dpi192 set
// it, tests/wine-run.sh gives the prefix that DPI), and a form following WM_DPICHANGED.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/bitmap.h"
#include "app/scaling.h"
#include "base/languages.h"
#include "base/texts.h"
#include "components/taskbar_win32.h"
#include "program/program.h"
#include "tests/win/monitor_fakes.h"
#include "tests/win/program_fakes.h"
#include "tests/win/win_helpers.h"
#include "toolkit/application.h"
#include "toolkit/dpi.h"
#include "toolkit/form.h"
#include "toolkit/gdi_cache.h"
#include "toolkit/handles.h"
#include "toolkit/system.h"
#include "toolkit/text.h"

namespace morvane {
namespace {

using test::ClientSize;
using toolkit::Control;
using toolkit::ControlDesc;
using toolkit::ControlKind;
using toolkit::Form;
using toolkit::kNoTab;

// The DPI the prefix was set to.
int PrefixDpi() {
    const char* text = std::getenv("MORVANE_DPI");
    return text && *text ? std::atoi(text) : 96;
}

// A design length at `dpi`, rounded half up, as the layout must place it.
int At(int value, int dpi) { return (value * dpi * 2 + 96) / (2 * 96); }

RECT RectInParent(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

LOGFONTW FontOf(HWND window) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

// The metrics of the font a control holds, as the system made it.
TEXTMETRICW MetricsOf(HWND window) {
    TEXTMETRICW metrics{};
    HDC dc = GetDC(window);
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return metrics;
}

// The lines of a control's text (a CR, an LF or both end one), measured in the control's own font.
struct TextSize {
    int width = 0;   // the widest line's
    int height = 0;  // all lines'
};
TextSize MeasureText(HWND window, const std::string& text) {
    TextSize size;
    HDC dc = GetDC(window);
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const std::wstring wide = toolkit::Widen(text);
    size_t start = 0;
    while (start <= wide.size()) {
        size_t end = wide.find_first_of(L"\r\n", start);
        if (end == std::wstring::npos) end = wide.size();
        SIZE line{};
        GetTextExtentPoint32W(dc, wide.c_str() + start, static_cast<int>(end - start), &line);
        size.width = std::max(size.width, static_cast<int>(line.cx));
        size.height += metrics.tmHeight;
        if (end + 1 < wide.size() && wide[end] == L'\r' && wide[end + 1] == L'\n') ++end;
        start = end + 1;
    }
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return size;
}

// A caption as the system draws it: each "&" marks the next letter, "&&" stands for "&".
std::string WithoutAccessMarks(const std::string& caption) {
    std::string shown;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && ++i == caption.size()) break;
        shown += caption[i];
    }
    return shown;
}

// A group box's frame and caption: the system's group box, a child of the container.
HWND FrameOf(HWND container) {
    for (HWND w = GetWindow(container, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if ((GetWindowLongW(w, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX) return w;
    return nullptr;
}

// The program on fakes, the strip hidden, and its three secondary windows.
class DpiWindowsTest : public test::ProgramTest {
protected:
    void SetUp() override { Start(); }
    struct Window {
        const char* name;
        Form* form;
        SIZE client;  // the designed client size
    };
    std::vector<Window> Windows() {
        return {{"prefs", prefs, {379, 494}},
                {"details", details, {200, 65}},
                {"about", about, {250, 142}}};
    }
};

// ---- The helpers --------------------------------------------------------------------------------

TEST(DpiTest, ScaleAndUnscaleRoundToTheNearestPixel) {
    const struct {
        int value, dpi, scaled;
    } cases[] = {
        {11, 96, 11},    {11, 120, 14}, {11, 144, 17}, {11, 192, 22},   {13, 144, 20},
        {1, 144, 2},     {1, 192, 2},   {1, 120, 1},   {379, 144, 569}, {295, 144, 443},
        {295, 192, 590}, {0, 144, 0},   {5, 144, 8},   {-11, 144, -17},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toolkit::Scale(c.value, c.dpi), c.scaled) << c.value << " at " << c.dpi;
        // No DPI shrinks, so every design length comes back.
        EXPECT_EQ(toolkit::Unscale(c.scaled, c.dpi), c.value) << c.value << " at " << c.dpi;
    }
    const RECT scaled = toolkit::Scale(RECT{5, 17, 179, 164}, 144);
    EXPECT_EQ(scaled.left, 8);
    EXPECT_EQ(scaled.top, 26);
    EXPECT_EQ(scaled.right, 8 + 261);    // 174 wide
    EXPECT_EQ(scaled.bottom, 26 + 221);  // 147 high
    const RECT back = toolkit::Unscale(scaled, 144);
    EXPECT_EQ(back.left, 5);
    EXPECT_EQ(back.top, 17);
    EXPECT_EQ(back.right, 179);
    EXPECT_EQ(back.bottom, 164);
}

TEST(DpiTest, OnlyAPerMonitorWindowIsAtAnotherDpiThanTheSystems) {
    const int unknown = -1, unaware = 0, system = 1, perMonitor = 2;
    const struct {
        int answer, awareness, systemDpi, expected;
    } cases[] = {
        {144, perMonitor, 96, 144},  // a window on another monitor
        {192, perMonitor, 192, 192},
        {96, system, 192, 192},  // the function says 96, the process draws at the system DPI
        {96, unaware, 96, 96},   // an unaware program: the system's DPI is 96 for it
        {0, unknown, 144, 144},  // no GetDpiForWindow (before Windows 10 1607)
        {120, unknown, 96, 96},  // no awareness known: the system's
        {0, perMonitor, 144, 144},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toolkit::ChooseWindowDpi(c.answer, c.awareness, c.systemDpi), c.expected)
            << c.answer << " " << c.awareness << " " << c.systemDpi;
}

TEST_F(DpiWindowsTest, EachWindowIsAtThePrefixDpi) {
    const int dpi = PrefixDpi();
    EXPECT_EQ(toolkit::SystemDpi(), dpi);
    for (const Window& w : Windows()) {
        EXPECT_EQ(toolkit::WindowDpi(w.form->Handle()), dpi) << w.name;
        EXPECT_EQ(w.form->Dpi(), dpi) << w.name;
    }
}

// ---- The three windows at the prefix's DPI
// -------------------------------------------------------

TEST_F(DpiWindowsTest, EveryControlIsAtItsTablePlaceAndSizeScaled) {
    const int dpi = PrefixDpi();
    for (const Window& w : Windows()) {
        const SIZE client = ClientSize(w.form->Handle());
        EXPECT_EQ(client.cx, At(w.client.cx, dpi)) << w.name;
        EXPECT_EQ(client.cy, At(w.client.cy, dpi)) << w.name;
        for (const auto& control : w.form->Controls()) {
            const HWND window = control->Handle();
            if (!window) continue;  // drawn by its parent, or a tree not made yet
            const ControlDesc& d = control->Desc();
            const std::string name = std::string(w.name) + " " + control->Name();
            const RECT r = RectInParent(window);
            EXPECT_EQ(r.left, At(d.left, dpi)) << name;
            EXPECT_EQ(r.top, At(d.top, dpi)) << name;
            const int width = r.right - r.left, height = r.bottom - r.top;
            if (control->Kind() == ControlKind::Label) {
                // A label only grows, to its text; one sized to its text is checked with the texts.
                if (!d.settings.autoSize) {
                    EXPECT_GE(width, At(d.width, dpi)) << name;
                    EXPECT_GE(height, At(d.height, dpi)) << name;
                }
                continue;
            }
            EXPECT_EQ(width, At(d.width, dpi)) << name;
            if (control->Kind() == ControlKind::ListBox && d.settings.itemHeight > 0) {
                // The scheme list: eleven whole rows of the scaled item height at every DPI, as
                // at 96 DPI, ending above the label beneath it.
                const int item = At(d.settings.itemHeight, dpi);
                EXPECT_EQ(SendMessageW(window, LB_GETITEMHEIGHT, 0, 0), item) << name;
                EXPECT_EQ(ClientSize(window).cy, 11 * item) << name;
                const RECT label = RectInParent(w.form->Get("Label3").Handle());
                EXPECT_LT(r.bottom, label.top) << name;
                continue;
            }
            EXPECT_EQ(height, At(d.height, dpi)) << name;
        }
    }
}

TEST_F(DpiWindowsTest, EveryFontIsElevenDesignPixelsHigh) {
    const int dpi = PrefixDpi();
    for (const Window& w : Windows())
        for (const auto& control : w.form->Controls()) {
            const ControlKind kind = control->Kind();
            if (!control->Handle() || kind == ControlKind::Panel || kind == ControlKind::GroupBox ||
                kind == ControlKind::TrackBar)
                continue;  // no text of their own
            const std::string name = std::string(w.name) + " " + control->Name();
            const LOGFONTW font = FontOf(control->Handle());
            // The named face at 96 DPI, its scalable twin above.
            EXPECT_STREQ(font.lfFaceName, dpi == 96 ? L"MS Sans Serif" : L"Microsoft Sans Serif")
                << name;
            EXPECT_EQ(font.lfHeight, -At(11, dpi)) << name;
            // What the system gives for it: characters of the scaled height, whichever face.
            const TEXTMETRICW metrics = MetricsOf(control->Handle());
            EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, At(11, dpi)) << name;
        }
}

// Each text of a form's controls lies inside its control as the system draws it, in the control's
// own font: the room a control's kind leaves for its text, the lines' height in the control's.
void ExpectTextsInside(const char* form, const Form& shown, int dpi) {
    for (const auto& control : shown.Controls()) {
        HWND window = control->Handle();
        std::string text = control->Text();
        // A note the dialog writes only when it is needed, measured in its place.
        if (control->Name() == "HotKeyNote" && text.empty())
            text = std::string(Tr("Held by another program"));
        if (!window || text.empty()) continue;
        const std::string name = std::string(form) + " " + control->Name();
        int room = ClientSize(window).cx;
        switch (control->Kind()) {
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            // The text begins after the box, 13 design pixels square, and a gap.
            room -= At(13, dpi) + At(3, dpi);
            break;
        case ControlKind::GroupBox:
            // The caption is the frame's own window; it begins a few pixels inside.
            window = FrameOf(window);
            ASSERT_NE(window, nullptr) << name;
            room = ClientSize(window).cx - 2 * At(6, dpi);
            break;
        case ControlKind::Edit: {
            const LRESULT margins = SendMessageW(window, EM_GETMARGINS, 0, 0);
            room -= LOWORD(margins) + HIWORD(margins);
            break;
        }
        case ControlKind::Button:
            room -= 2 * At(3, dpi);  // inside the button's frame
            break;
        default:
            break;
        }
        // A caption's access letter is drawn underlined, its "&" not at all; an edit field
        // shows its text as it is.
        const TextSize size = MeasureText(
            window, control->Kind() == ControlKind::Edit ? text : WithoutAccessMarks(text));
        EXPECT_LE(size.width, room) << name << ": \"" << text << "\"";
        if (control->Kind() != ControlKind::GroupBox) {
            EXPECT_LE(size.height, ClientSize(window).cy) << name << ": \"" << text << "\"";
        }
    }
}

// Each shown control of a form lies inside its parent and clear of its shown siblings, but where
// the design lays two over each other: the check box that heads the edge picker over the picker's
// panel, and the two check boxes beneath, one pixel over each other.
void ExpectControlsApart(const char* form, const Form& shown) {
    const auto meantToOverlap = [](const Control& a, const Control& b) {
        const std::pair<std::string_view, std::string_view> pairs[] = {{"CheckFixPos", "Panel1"},
                                                                       {"CheckNoMove", "CheckAot"}};
        return std::any_of(std::begin(pairs), std::end(pairs), [&](const auto& p) {
            return (a.Name() == p.first && b.Name() == p.second) ||
                   (a.Name() == p.second && b.Name() == p.first);
        });
    };
    std::vector<const Control*> windows;
    for (const auto& control : shown.Controls())
        if (control->Handle() && control->Visible()) windows.push_back(control.get());
    for (const Control* control : windows) {
        const std::string name = std::string(form) + " " + control->Name();
        const RECT r = RectInParent(control->Handle());
        const SIZE room = ClientSize(GetParent(control->Handle()));
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= room.cx && r.bottom <= room.cy)
            << name << " outside its parent";
        for (const Control* other : windows) {
            if (other == control || other->Parent() != control->Parent() ||
                meantToOverlap(*control, *other))
                continue;
            const RECT o = RectInParent(other->Handle());
            RECT common{};
            EXPECT_FALSE(IntersectRect(&common, &r, &o)) << name << " overlaps " << other->Name();
        }
    }
}

TEST_F(DpiWindowsTest, EveryTextLiesInsideItsControl) {
    for (const Window& w : Windows()) ExpectTextsInside(w.name, *w.form, PrefixDpi());
}

// The note shown while high contrast is on lies between the scheme list, then nine whole rows
// high, and the label beneath it, inside the group's frame as far from its right side as it is from
// its left, and holds its text.
TEST_F(DpiWindowsTest, TheHighContrastNoteFitsBetweenTheSchemeListAndItsLabel) {
    const int dpi = PrefixDpi();
    SwitchContrast(true);
    const Control& note = prefs->Get("ContrastNote");
    const HWND list = prefs->Get("SchemeList").Handle();
    ASSERT_TRUE(note.Visible());
    const RECT r = RectInParent(note.Handle()), above = RectInParent(list),
               below = RectInParent(prefs->Get("Label3").Handle());
    const SIZE group = ClientSize(prefs->Get("GroupBox1").Handle());
    EXPECT_EQ(ClientSize(list).cy, 9 * At(13, dpi));
    EXPECT_GT(r.top, above.bottom);
    EXPECT_LT(r.bottom, below.top);
    EXPECT_GE(r.left, At(5, dpi));
    EXPECT_LE(r.right, group.cx - At(5, dpi));
    const TextSize text = MeasureText(note.Handle(), note.Text());
    EXPECT_LE(text.width, ClientSize(note.Handle()).cx);
    EXPECT_LE(text.height, ClientSize(note.Handle()).cy);
    SwitchContrast(false);
    EXPECT_FALSE(note.Visible());
    EXPECT_EQ(ClientSize(list).cy, 11 * At(13, dpi));
}

// Each language's texts in the windows made in it (the preferences dialog, its folder chooser shown
// too, the details window and the About box): each fits its control, and the controls, moved or
// grown where a language needs the room, stay inside their parents and clear of each other.
class DpiLanguageTest : public DpiWindowsTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        const Language* language = FindLanguage(GetParam());
        ASSERT_NE(language, nullptr) << GetParam();
        UseLanguage(*language);
        DpiWindowsTest::SetUp();
    }
    void TearDown() override {
        DpiWindowsTest::TearDown();
        UseLanguage(EnglishLanguage());
    }
};

TEST_P(DpiLanguageTest, EveryTextFitsItsControlAndTheControlsStayApart) {
    const int dpi = PrefixDpi();
    for (const Window& w : Windows()) {
        ExpectTextsInside(w.name, *w.form, dpi);
        ExpectControlsApart(w.name, *w.form);
    }
    prefs->Get<toolkit::Button>("Button2").Click();
    ASSERT_TRUE(prefs->Get("GroupBox3").Visible());
    ExpectTextsInside("prefs with the chooser", *prefs, dpi);
    ExpectControlsApart("prefs with the chooser", *prefs);
}

INSTANTIATE_TEST_SUITE_P(DpiLanguages, DpiLanguageTest,
                         testing::Values("en", "de", "es", "fr", "it", "ja", "pl", "pt-BR", "ru",
                                         "zh-CN"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST_F(DpiWindowsTest, TheFolderTreeTakesItsScaledPlaceWhenItIsMade) {
    const int dpi = PrefixDpi();
    Control& tree = prefs->Get("dirtree1");
    ASSERT_EQ(tree.Handle(), nullptr) << "made when the chooser first opens";
    prefs->Get<toolkit::Button>("Button2").Click();
    ASSERT_NE(tree.Handle(), nullptr);
    const ControlDesc& d = tree.Desc();
    const RECT r = RectInParent(tree.Handle());
    EXPECT_EQ(r.left, At(d.left, dpi));
    EXPECT_EQ(r.top, At(d.top, dpi));
    EXPECT_EQ(r.right - r.left, At(d.width, dpi));
    EXPECT_EQ(r.bottom - r.top, At(d.height, dpi));
    EXPECT_EQ(FontOf(tree.Handle()).lfHeight, -At(11, dpi));
}

// Counts the requests to move or resize one window (WM_WINDOWPOSCHANGING) while it lives, by a
// hook on this thread's window procedures.
class PositionRequests {
public:
    explicit PositionRequests(HWND window)
        : hook_(SetWindowsHookExW(WH_CALLWNDPROC, &Proc, nullptr, GetCurrentThreadId())) {
        EXPECT_TRUE(hook_);
        watched_ = window;
        count_ = 0;
    }
    ~PositionRequests() { UnhookWindowsHookEx(hook_); }
    int Count() const { return count_; }

private:
    static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && call->hwnd == watched_ && call->message == WM_WINDOWPOSCHANGING)
            ++count_;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline HWND watched_ = nullptr;
    static inline int count_ = 0;
    HHOOK hook_;
};

TEST_F(DpiWindowsTest, TheDetailsOfALargeMachineWidenTheWindowAndStayInsideTheFrame) {
    const int dpi = PrefixDpi();
    const DetailsTexts large{"9,999,999,999,999 Kb", "50 %", "4,999,999,999,999 Kb"};
    const DetailsTexts usual{"16,777,216 Kb", "75 %", "4,194,304 Kb"};
    // Texts that need no other width leave the window as it is: no new size or place is even
    // asked for (each sample sets the texts).
    const auto expectLaidOutOnce = [&](const DetailsTexts& texts) {
        const PositionRequests requests(details->Handle());
        details->SetTexts(texts);
        EXPECT_EQ(requests.Count(), 0) << "laid out again";
    };
    expectLaidOutOnce(usual);
    details->SetTexts(large);
    expectLaidOutOnce(large);
    const RECT inner = details->Get("Bevel2").Bounds();  // design pixels
    const int innerRight = At(inner.left, dpi) + At(inner.right - inner.left, dpi);
    EXPECT_GT(inner.right, 195) << "widened";
    EXPECT_LE(innerRight, ClientSize(details->Handle()).cx - At(4, dpi));
    for (const char* name : {"Label4", "Label5", "Label6"}) {
        const HWND label = details->Get(name).Handle();
        const TextSize text = MeasureText(label, details->Get(name).Text());
        EXPECT_LE(text.width, ClientSize(label).cx) << name;
        EXPECT_LE(RectInParent(label).right, innerRight - At(4, dpi)) << name;
    }
    details->SetTexts(usual);
    EXPECT_EQ(ClientSize(details->Handle()).cx, At(200, dpi)) << "back at its designed width";
    expectLaidOutOnce(usual);
}

// ---- A form following WM_DPICHANGED ------------------------------------------------------------

// clang-format off
const ControlDesc kTestControls[] = {
    {"Label1", ControlKind::Label, "", 10, 10, 80, 13, "A label", kNoTab, {}},
    {"Button1", ControlKind::Button, "", 100, 8, 65, 21, "Button", 0, {.hint = "A hint"}},
    {"Check1", ControlKind::CheckBox, "", 10, 35, 100, 17, "Check", 1, {.bold = true}},
    {"Group1", ControlKind::GroupBox, "", 5, 60, 170, 80, " Group ", 2, {}},
    {"Edit1", ControlKind::Edit, "Group1", 8, 18, 100, 21, "text", 0, {.underline = true}},
    {"List1", ControlKind::ListBox, "Group1", 8, 42, 100, 30, "", 1, {.itemHeight = 13}},
    {"Bevel1", ControlKind::Bevel, "", 2, 150, 60, 20, "", kNoTab, {}},
    {"Shape1", ControlKind::Shape, "", 70, 150, 40, 20, "", kNoTab, {.penWidth = 2}},
    {"Image1", ControlKind::Picture, "", 120, 150, 40, 20, "", kNoTab, {}},
};
// clang-format on

class TestForm : public Form {
    friend class toolkit::Window<TestForm>;
    explicit TestForm(bool pixelClientSize = false) : Form(Style(pixelClientSize)) {
        CreateControls(kTestControls);
    }

public:
    static toolkit::FormStyle Style(bool pixelClientSize) {
        toolkit::FormStyle style;
        style.className = L"MorvaneDpiTestForm";
        style.style = WS_POPUP;  // no frame: the window's size is its client size
        style.clientWidth = 180;
        style.clientHeight = 175;
        style.pixelClientSize = pixelClientSize;
        style.background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        return style;
    }
    void DpiChanged() override { changes.push_back(Dpi()); }
    std::vector<int> changes;  // Dpi() at each DpiChanged
};

RECT WindowRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

void SendDpiChanged(Form& form, int dpi, RECT suggested) {
    SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
}

// Each windowed control of the test form at its table's place scaled to `dpi`, in the fonts of
// that DPI.
void ExpectLaidOutAt(const Form& form, int dpi) {
    for (const auto& control : form.Controls()) {
        const HWND window = control->Handle();
        if (!window) continue;
        const ControlDesc& d = control->Desc();
        const RECT r = RectInParent(window);
        EXPECT_EQ(r.left, At(d.left, dpi)) << control->Name() << " at " << dpi;
        EXPECT_EQ(r.top, At(d.top, dpi)) << control->Name() << " at " << dpi;
        EXPECT_EQ(r.right - r.left, At(d.width, dpi)) << control->Name() << " at " << dpi;
        if (control->Kind() == ControlKind::Label) {
            // A label grows to its text in the font it holds, which on some systems is taller
            // at 96 DPI when the screen is not (a bitmap face for the system's DPI).
            const int text = MeasureText(window, control->Text()).height;
            EXPECT_EQ(r.bottom - r.top, std::max(At(d.height, dpi), text))
                << control->Name() << " at " << dpi;
        } else if (control->Kind() != ControlKind::ListBox) {
            EXPECT_EQ(r.bottom - r.top, At(d.height, dpi)) << control->Name() << " at " << dpi;
        }
        if (control->Kind() != ControlKind::GroupBox) {
            const LOGFONTW font = FontOf(window);
            EXPECT_EQ(font.lfHeight, -At(11, dpi)) << control->Name() << " at " << dpi;
            EXPECT_EQ(font.lfWeight, d.settings.bold ? FW_BOLD : FW_NORMAL) << control->Name();
            EXPECT_EQ(font.lfUnderline != 0, d.settings.underline) << control->Name();
        }
    }
    const HWND list = form.Get("List1").Handle();
    EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), At(13, dpi));
    // The group box's frame and caption fill it, in the form's font.
    const HWND frame = FrameOf(form.Get("Group1").Handle());
    EXPECT_EQ(ClientSize(frame).cx, At(170, dpi));
    EXPECT_EQ(ClientSize(frame).cy, At(80, dpi));
    EXPECT_EQ(FontOf(frame).lfHeight, -At(11, dpi));
}

TEST(DpiChangeTest, TheFormTakesTheSuggestedRectangleAndLaysItsControlsOutAgain) {
    const int start = PrefixDpi();
    // The program's fonts of 96 DPI, made once, are there before the count is taken.
    for (const bool bold : {false, true})
        for (const bool underline : {false, true}) toolkit::SharedFont(bold, underline);
    const long fonts = toolkit::FontHandle::Live();
    {
        const auto made = toolkit::Window<TestForm>::Make();
        TestForm& form = *made;
        ExpectLaidOutAt(form, start);
        EXPECT_EQ(ClientSize(form.Handle()).cx, At(180, start));
        EXPECT_EQ(ClientSize(form.Handle()).cy, At(175, start));
        for (const int dpi : {start == 144 ? 192 : 144, 120, 192, start}) {
            const RECT suggested{40, 30, 40 + At(180, dpi), 30 + At(175, dpi)};
            SendDpiChanged(form, dpi, suggested);
            EXPECT_EQ(form.Dpi(), dpi);
            ASSERT_FALSE(form.changes.empty());
            EXPECT_EQ(form.changes.back(), dpi) << "the hook runs once the form is at its DPI";
            const RECT r = WindowRect(form.Handle());
            EXPECT_TRUE(EqualRect(&r, &suggested)) << dpi;
            ExpectLaidOutAt(form, dpi);
            // The design rectangles are unchanged.
            const RECT bounds = form.Get("Button1").Bounds();
            EXPECT_EQ(bounds.left, 100) << dpi;
            EXPECT_EQ(bounds.right, 165) << dpi;
        }
        EXPECT_EQ(form.changes.size(), 4u);
    }
    // The fonts of the other DPIs went with the changes, the last ones with the form.
    EXPECT_EQ(toolkit::FontHandle::Live(), fonts);
    {
        const auto made = toolkit::Window<TestForm>::Make();
        TestForm& form = *made;
        const auto round = [&] {
            SendDpiChanged(form, 192, RECT{0, 0, 400, 400});
            SendDpiChanged(form, start == 192 ? 144 : 192, RECT{0, 0, 400, 400});
            SendDpiChanged(form, start, RECT{0, 0, 400, 400});
        };
        // Away from the system's DPI once, a form keeps a tooltip font of its own from then on;
        // away from 96 DPI it has its plain, bold and underlined fonts.
        round();
        const long before = toolkit::FontHandle::Live();
        EXPECT_EQ(before, fonts + (start == 96 ? 0 : 3) + 1);
        for (int i = 0; i < 3; ++i) round();
        EXPECT_EQ(toolkit::FontHandle::Live(), before) << "no font left behind by the changes";
    }
    EXPECT_EQ(toolkit::FontHandle::Live(), fonts);
}

TEST(DpiChangeTest, AFormAsksForItsDesignSizeAtTheNewDpi) {
    const UINT getDpiScaledSize = 0x02E4;
    const auto made = toolkit::Window<TestForm>::Make();
    TestForm& form = *made;
    for (const int dpi : {96, 120, 144, 192}) {
        SIZE size{1, 1};
        EXPECT_TRUE(
            SendMessageW(form.Handle(), getDpiScaledSize, dpi, reinterpret_cast<LPARAM>(&size)));
        EXPECT_EQ(size.cx, At(180, dpi));
        EXPECT_EQ(size.cy, At(175, dpi));
    }
    const auto madeInPixels = toolkit::Window<TestForm>::Make(true);
    TestForm& pixels = *madeInPixels;
    SIZE size{1, 1};
    EXPECT_FALSE(
        SendMessageW(pixels.Handle(), getDpiScaledSize, 192, reinterpret_cast<LPARAM>(&size)))
        << "the system's linear scaling";
}

TEST(DpiChangeTest, AFormSizedInPixelsKeepsItsSizeAndTakesTheSuggestedCorner) {
    const int start = PrefixDpi();
    const auto made = toolkit::Window<TestForm>::Make(true);
    TestForm& form = *made;
    EXPECT_EQ(ClientSize(form.Handle()).cx, 180) << "not scaled";
    EXPECT_EQ(ClientSize(form.Handle()).cy, 175);
    form.SetClientSize(177, 21);
    EXPECT_EQ(ClientSize(form.Handle()).cx, 177);
    EXPECT_EQ(ClientSize(form.Handle()).cy, 21);
    form.MoveTo(300, 200);
    const int dpi = start == 192 ? 96 : 192;
    SendDpiChanged(form, dpi, RECT{500, 400, 500 + 354, 400 + 42});
    const RECT r = WindowRect(form.Handle());
    EXPECT_EQ(r.left, 500);
    EXPECT_EQ(r.top, 400);
    EXPECT_EQ(ClientSize(form.Handle()).cx, 177) << "the form sizes itself";
    EXPECT_EQ(ClientSize(form.Handle()).cy, 21);
    ASSERT_EQ(form.changes.size(), 1u);
    EXPECT_EQ(form.changes[0], dpi);
    ExpectLaidOutAt(form, dpi);  // its controls scale all the same
}

// The colour of a pixel that a graphic control drew onto a white bitmap.
class Canvas {
public:
    Canvas(int width, int height) : width_(width) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_),
                                   nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        for (int i = 0; i < width * height; ++i) bits_[i] = 0xFFFFFF;
    }
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    uint32_t At(int x, int y) const {
        GdiFlush();
        return bits_[y * width_ + x] & 0xFFFFFF;
    }

private:
    int width_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    uint32_t* bits_ = nullptr;
};

uint32_t FromColorRef(COLORREF c) {
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

TEST(DpiChangeTest, BevelsShapesAndPicturesAreDrawnAtTheFormsDpi) {
    const auto made = toolkit::Window<TestForm>::Make();
    TestForm& form = *made;
    const uint32_t shadow = FromColorRef(GetSysColor(COLOR_BTNSHADOW));
    const uint32_t white = 0xFFFFFF;
    form.Get<toolkit::Picture>("Image1").SetPicture(3, 2, std::vector<uint32_t>(6, 0x123456));
    for (const int dpi : {96, 144, 192}) {
        SendDpiChanged(form, dpi, RECT{0, 0, At(180, dpi), At(175, dpi)});
        const int line = At(1, dpi);  // 1, 2, 2
        const std::string at = " at " + std::to_string(dpi);
        Canvas canvas(At(180, dpi), At(175, dpi));

        // A lowered box: its top and left lines in the shadow colour, a line a design pixel wide.
        form.Get("Bevel1").Paint(canvas.dc());
        const int bx = At(2, dpi), by = At(150, dpi), middle = bx + At(30, dpi);
        for (int i = 0; i < line; ++i) EXPECT_EQ(canvas.At(middle, by + i), shadow) << i << at;
        EXPECT_EQ(canvas.At(middle, by + line), white) << at;
        EXPECT_EQ(canvas.At(bx + line - 1, by + At(10, dpi)), shadow) << at;
        EXPECT_EQ(canvas.At(bx + line, by + At(10, dpi)), white) << at;

        // A rectangle outline of 2 design pixels, inside the shape's bounds.
        form.Get("Shape1").Paint(canvas.dc());
        const int sx = At(70, dpi), sy = At(150, dpi), pen = At(2, dpi);
        const int sMiddle = sx + At(20, dpi);
        EXPECT_EQ(canvas.At(sMiddle, sy - 1), white) << at;
        for (int i = 0; i < pen; ++i) EXPECT_EQ(canvas.At(sMiddle, sy + i), 0u) << i << at;
        EXPECT_EQ(canvas.At(sMiddle, sy + pen), white) << at;
        const int sBottom = At(150 + 20, dpi);  // the first row below the shape
        for (int i = 1; i <= pen; ++i) EXPECT_EQ(canvas.At(sMiddle, sBottom - i), 0u) << i << at;
        EXPECT_EQ(canvas.At(sMiddle, sBottom), white) << at;

        // The picture at its own size, from the control's scaled corner.
        form.Get("Image1").Paint(canvas.dc());
        const int px = At(120, dpi), py = At(150, dpi);
        EXPECT_EQ(canvas.At(px, py), 0x123456u) << at;
        EXPECT_EQ(canvas.At(px + 2, py + 1), 0x123456u) << at;
        EXPECT_EQ(canvas.At(px + 3, py), white) << at;
        EXPECT_EQ(canvas.At(px, py + 2), white) << at;
    }
}

TEST(DpiChangeTest, TheTooltipTakesTheStatusFontOfTheFormsDpi) {
    const int start = PrefixDpi();
    const auto made = toolkit::Window<TestForm>::Make();
    TestForm& form = *made;
    HWND tooltip = nullptr;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        wchar_t name[64] = {};
        GetClassNameW(w, name, 64);
        if (GetWindow(w, GW_OWNER) == form.Handle() && std::wstring(name) == TOOLTIPS_CLASSW)
            tooltip = w;
    }
    ASSERT_NE(tooltip, nullptr);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    const LONG systemHeight = metrics.lfStatusFont.lfHeight;  // at the system DPI, `start`
    const int other = start == 192 ? 96 : 192;
    SendDpiChanged(form, other, RECT{0, 0, 400, 400});
    const LONG height = FontOf(tooltip).lfHeight;
    // The status font at the other DPI: the system's, scaled, give or take the rounding.
    const LONG expected = systemHeight * other / start;
    EXPECT_LE(std::abs(height - expected), 1) << height << " against " << expected;
    SendDpiChanged(form, start, RECT{0, 0, 400, 400});
    EXPECT_EQ(FontOf(tooltip).lfHeight, systemHeight);
}

// ---- The strip and the tray icon at the prefix's DPI --------------------------------------------

// The program on fakes with a scheme whose back is a one-pixel checkerboard and whose bar is one
// green, at 76 % load (16 GB, a quarter free: 101 - 25): the bar 76 of its 100 pixels wide.
class DpiStripTest : public test::ProgramTest {
protected:
    static constexpr uint32_t kGreen = Rgb(0, 200, 0);
    void SetUp() override {
        Image back(177, 21);
        for (int32_t y = 0; y < back.height; ++y)
            for (int32_t x = 0; x < back.width; ++x)
                back.at(x, y) = (x + y) % 2 ? Rgb(255, 255, 255) : Rgb(0, 0, 0);
        files.files["C:\\s\\check\\back.bmp"] = EncodeBitmap24(back);
        files.files["C:\\s\\check\\bar.bmp"] = EncodeBitmap24(Image(100, 13, kGreen));
        Start({{"Dir", "C:\\s\\"}, {"Scheme", "check"}}, false);
    }
    // The strip composed at 96 DPI, where a scheme's geometry is defined.
    Image Unscaled() const {
        return monitor->Images().Compose(toolkit::SystemColour(COLOR_BTNFACE));
    }
};

TEST_F(DpiStripTest, TheStripIsItsSchemeMagnifiedToTheScaledSize) {
    const int dpi = PrefixDpi();
    const struct {
        int dpi;
        SIZE size;
    } sizes[] = {{96, {177, 21}}, {144, {266, 32}}, {192, {354, 42}}};
    SIZE expected{};
    for (const auto& s : sizes)
        if (s.dpi == dpi) expected = s.size;
    ASSERT_NE(expected.cx, 0) << "no expected size at " << dpi << " DPI";
    ASSERT_EQ(monitor->State().BarWidth, 76);
    const SIZE client = ClientSize(monitor->Handle());
    EXPECT_EQ(client.cx, expected.cx);
    EXPECT_EQ(client.cy, expected.cy);
    const Image& frame = monitor->Frame();
    ASSERT_EQ(frame.width, expected.cx);
    ASSERT_EQ(frame.height, expected.cy);

    const Image unscaled = Unscaled();
    if (dpi % 96 == 0) {
        // A whole factor: every source pixel an exact k x k block of its own colour.
        const int k = dpi / 96;
        int wrong = 0;
        for (int32_t y = 0; y < frame.height; ++y)
            for (int32_t x = 0; x < frame.width; ++x)
                wrong += frame.at(x, y) != unscaled.at(x / k, y / k);
        EXPECT_EQ(wrong, 0);
    } else {
        // Blended edges: a pixel whose area lies within one source pixel is that pixel's colour,
        // any other a blend of the source pixels under it, each channel strictly between theirs
        // where they differ. Target
        // pixel x covers source columns from x * 177 / W up to (x + 1) * 177 / W.
        const auto covered = [](int32_t at, int32_t source, int32_t target) {
            return std::pair{at * source / target, ((at + 1) * source - 1) / target};
        };
        int exact = 0, wrong = 0;
        for (int32_t y = 0; y < frame.height; ++y) {
            const auto [top, bottom] = covered(y, 21, frame.height);
            for (int32_t x = 0; x < frame.width; ++x) {
                const auto [left, right] = covered(x, 177, frame.width);
                const uint32_t pixel = frame.at(x, y);
                if (top == bottom && left == right) {
                    ++exact;
                    wrong += pixel != unscaled.at(left, top);
                    continue;
                }
                for (int shift = 0; shift <= 16; shift += 8) {
                    uint32_t least = 255, most = 0;
                    for (int32_t sy = top; sy <= bottom; ++sy)
                        for (int32_t sx = left; sx <= right; ++sx) {
                            const uint32_t c = unscaled.at(sx, sy) >> shift & 0xFF;
                            least = std::min(least, c);
                            most = std::max(most, c);
                        }
                    // Each source pixel under it covers a part of it: a blend of two colours
                    // is neither of them.
                    const uint32_t c = pixel >> shift & 0xFF;
                    wrong += least == most ? c != least : c <= least || c >= most;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        // The 176 inner edges between source columns each lie inside a target column (the
        // widths have no common divisor, so none falls on a target edge), the 20 between rows
        // inside a target row: every other pixel lies in one source pixel.
        EXPECT_EQ(exact, (frame.width - 176) * (frame.height - 20));
    }
}

TEST_F(DpiStripTest, TheBarLiesWhereTheUnscaledOneDoesMagnified) {
    const int dpi = PrefixDpi();
    const Image& frame = monitor->Frame();
    // At 96 DPI the bar covers columns 16 to 91 of rows 4 to 16. Magnified to a width of W, a
    // source column x covers target columns x W / 177 to (x + 1) W / 177: the bar the columns
    // wholly from 16 W / 177 to 92 W / 177; only a column it covers in part may be blended.
    const int32_t row = ScaleLength(10, dpi);
    const int32_t w = frame.width;
    const int32_t first = (16 * w + 176) / 177, end = 92 * w / 177;
    const bool exact = 16 * w % 177 == 0 && 92 * w % 177 == 0;
    for (int32_t x = 0; x < frame.width; ++x) {
        const bool inside = x >= first && x < end;
        const bool boundary = !exact && (x == first - 1 || x == end);
        if (boundary) continue;
        EXPECT_EQ(frame.at(x, row) == kGreen, inside) << "column " << x;
    }
}

// Under a high-contrast theme the strip is the built-in scheme in three system colours, scaled as
// the built-in scheme is: blocks of those colours, none blended, whatever the scheme chosen.
TEST_F(DpiStripTest, AHighContrastStripIsScaledAsTheBuiltInScheme) {
    program.reset();
    monitor = nullptr;
    MonitorPorts ports = test::FakeMonitorPorts(store, memory, files, tray);
    ports.highContrast = [] { return true; };
    auto strip = test::StartMonitor(std::move(ports));
    const Image& frame = strip->Frame();
    EXPECT_EQ(frame.width, ScaleLength(177, PrefixDpi()));
    EXPECT_EQ(frame.height, ScaleLength(21, PrefixDpi()));
    const uint32_t colours[] = {toolkit::SystemColour(COLOR_WINDOW),
                                toolkit::SystemColour(COLOR_WINDOWTEXT),
                                toolkit::SystemColour(COLOR_HIGHLIGHT)};
    int others = 0;
    for (const uint32_t pixel : frame.pixels)
        others += std::find(std::begin(colours), std::end(colours), pixel) == std::end(colours);
    EXPECT_EQ(others, 0);
}

TEST_F(DpiStripTest, TheShownStripPaintsItsFrame) {
    monitor->Show();
    UpdateWindow(monitor->Handle());
    test::PumpUntil([] { return false; }, 200);
    const Image& frame = monitor->Frame();
    const std::vector<uint32_t> shown = test::ClientPixels(monitor->Handle());
    ASSERT_EQ(shown.size(), frame.pixels.size());
    int wrong = 0;
    for (size_t i = 0; i < frame.pixels.size(); ++i) wrong += shown[i] != frame.pixels[i];
    EXPECT_EQ(wrong, 0);
    monitor->Hide();
}

// The strip's place at start-up, in its size at the prefix's DPI.
class DpiStartTest : public test::ProgramTest {
protected:
    static RECT StripRect(TMorvane& strip) { return WindowRect(strip.Handle()); }
};

// With no stored place the strip starts at the top centre: half the screen less half the strip's
// scaled width, where a character key puts it too.
TEST_F(DpiStartTest, AFirstRunCentresTheStripInItsScaledWidth) {
    Start({}, false);
    const int width = ScaleLength(177, PrefixDpi());
    const RECT first = StripRect(*monitor);
    EXPECT_EQ(first.right - first.left, width);
    EXPECT_EQ(first.left, GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2);
    EXPECT_EQ(first.top, 0);
    SendMessageW(monitor->Handle(), WM_CHAR, 'x', 0);
    const RECT placed = StripRect(*monitor);
    EXPECT_EQ(placed.left, first.left) << "a key press moves the first-run strip";
    EXPECT_EQ(placed.top, first.top);
}

// The system sends WM_DPICHANGED as the strip is moved to its stored place when that place lies on
// a monitor of another DPI: here it comes as the strip reaches (200, 300), at g_startDpi.
int g_startDpi = 0, g_startSent = 0;
LRESULT CALLBACK DpiOnArrival(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_WINDOWPOSCHANGED && g_startSent == 0) {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(call->lParam);
        wchar_t name[32] = {};
        GetClassNameW(call->hwnd, name, 32);
        if (lstrcmpW(name, L"TMorvane") == 0 && pos->x == 200 && pos->y == 300) {
            ++g_startSent;
            RECT suggested{600, 500, 700, 520};
            SendMessageW(call->hwnd, WM_DPICHANGED, MAKEWPARAM(g_startDpi, g_startDpi),
                         reinterpret_cast<LPARAM>(&suggested));
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The strip takes the size of the new DPI but keeps its stored corner, and a pinned strip is not
// moved to its edge at start-up.
TEST_F(DpiStartTest, ADpiChangeDuringStartUpKeepsTheStoredCornerAndTakesTheNewSize) {
    g_startDpi = PrefixDpi() == 144 ? 192 : 144;
    g_startSent = 0;
    const HHOOK hook =
        SetWindowsHookExW(WH_CALLWNDPROCRET, &DpiOnArrival, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    Start({{"Left", "200"}, {"Top", "300"}, {"FixPos", "1"}, {"BarPos", "1"}}, false);
    UnhookWindowsHookEx(hook);
    ASSERT_EQ(g_startSent, 1) << "the strip never reached its stored place";
    EXPECT_EQ(monitor->Dpi(), g_startDpi);
    const RECT r = StripRect(*monitor);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 300) << "moved to the top edge at start-up";
    EXPECT_EQ(r.right - r.left, ScaleLength(177, g_startDpi));
    EXPECT_EQ(r.bottom - r.top, ScaleLength(21, g_startDpi));
    EXPECT_EQ(monitor->Frame().width, ScaleLength(177, g_startDpi));

    // Once started (the loop has run), a DPI change takes the system's corner and goes back onto
    // the pinned edge.
    ASSERT_TRUE(test::PumpUntil([&] { return monitor->Tray().ShowIcon(); }));
    RECT suggested{400, 200, 500, 220};
    SendMessageW(monitor->Handle(), WM_DPICHANGED, MAKEWPARAM(PrefixDpi(), PrefixDpi()),
                 reinterpret_cast<LPARAM>(&suggested));
    const RECT later = StripRect(*monitor);
    EXPECT_EQ(later.left, 400);
    EXPECT_EQ(later.top, 0);
}

// The rectangle of a DPI change sent while the strip's window was being made.
RECT g_earlyRect{};

// A DPI change sent right after the strip's window is made, while it still sits at (0, 0), with the
// rectangle the system reckons from there: like any message sent then, it is handled once the loop
// runs, after start-up has moved the strip. The strip takes the new size only and keeps the stored
// corner, pinned or not, and stores it.
TEST_F(DpiStartTest, ADpiChangeSentBeforeStartUpMovedTheStripKeepsTheStoredCorner) {
    const int sent = PrefixDpi() == 96 ? 144 : 96;
    const struct {
        const char* name;
        std::map<std::string, std::string> pinned;
    } cases[] = {
        {"free", {}},
        {"pinned right", {{"FixPos", "1"}, {"BarPos", "2"}}},
        {"pinned to the bottom", {{"FixPos", "1"}, {"BarPos", "3"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> stored = c.pinned;
        stored["Left"] = "300";
        stored["Top"] = "300";
        bool sentEarly = false;
        store.onRead = [&] {
            if (sentEarly) return;
            sentEarly = true;
            const HWND strip = FindWindowW(L"TMorvane", nullptr);
            ASSERT_NE(strip, nullptr);
            const RECT made = WindowRect(strip);
            EXPECT_EQ(made.left, 0);
            EXPECT_EQ(made.top, 0);
            g_earlyRect = {made.left, made.top, made.left + ScaleLength(177, sent),
                           made.top + ScaleLength(21, sent)};
            PostMessageW(strip, WM_DPICHANGED, MAKEWPARAM(sent, sent),
                         reinterpret_cast<LPARAM>(&g_earlyRect));
        };
        Start(stored, false);
        store.onRead = nullptr;
        ASSERT_TRUE(sentEarly);
        ASSERT_TRUE(test::PumpUntil([&] { return monitor->Tray().ShowIcon(); }));
        EXPECT_EQ(monitor->Dpi(), sent);
        const RECT r = StripRect(*monitor);
        EXPECT_EQ(r.left, 300);
        EXPECT_EQ(r.top, 300);
        EXPECT_EQ(r.right - r.left, ScaleLength(177, sent));
        EXPECT_EQ(r.bottom - r.top, ScaleLength(21, sent));
        monitor->Close();
        EXPECT_EQ(store.values["Left"], "300");
        EXPECT_EQ(store.values["Top"], "300");
    }
}

TEST(DpiTrayTest, TheTrayIconIsTheShellsSmallIconSizeAtThePrefixDpi) {
    const int dpi = PrefixDpi();
    const toolkit::IconHandle icon = LoadTrayIcon(dpi);
    const SIZE size = test::IconSize(icon.get());
    // 16 pixels at 96 DPI, scaled: 24 at 144, 32 at 192.
    EXPECT_EQ(size.cx, 16 * dpi / 96);
    EXPECT_EQ(size.cx, GetSystemMetrics(SM_CXSMICON));
}

}  // namespace
}  // namespace morvane
