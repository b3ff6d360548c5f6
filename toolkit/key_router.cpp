#include "toolkit/key_router.h"

#include <algorithm>

#include "base/ascii.h"
#include "toolkit/application.h"
#include "toolkit/menu.h"
#include "toolkit/tab_order.h"

namespace morvane::toolkit {
namespace {

bool KeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

bool KeyRouter::HandleShortcut(const MSG& msg) {
    if (!shortcutMenu_ || !window_ || GetForegroundWindow() != window_) return false;
    // A window without the keyboard focus gets its keys as system keys: a shortcut all the same.
    MSG key = msg;
    if (key.message == WM_SYSKEYDOWN) key.message = WM_KEYDOWN;
    return shortcutMenu_->HandleShortcut(key);
}

bool KeyRouter::PreTranslate(MSG& msg) {
    switch (RouteKey(msg)) {
    case Route::Handled:
        return true;
    case Route::Dialog:
        return IsDialogMessageW(window_, &msg) != FALSE;
    case Route::Dispatch:
    case Route::Normal:
        break;
    }
    return false;
}

KeyRouter::Route KeyRouter::RouteKey(const MSG& msg) {
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return Route::Normal;
    if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && HandleShortcut(msg))
        return Route::Handled;
    if (controls_.Empty()) return Route::Normal;
    Control* const focused = FocusedControl();
    if (ControlAs<HotKey>(focused) && msg.wParam != VK_TAB) {
        // A hot-key field takes every key as a key to choose, Alt and letters included: no access
        // letter of the form, and no character (which the field has no use for).
        const bool character = msg.message == WM_CHAR || msg.message == WM_SYSCHAR ||
                               msg.message == WM_DEADCHAR || msg.message == WM_SYSDEADCHAR;
        return character ? Route::Handled : Route::Dispatch;
    }
    if (msg.message == WM_KEYDOWN) {
        if (auto* hosted = ControlAs<HostedControl>(focused);
            hosted && hosted->OnKey && msg.wParam != VK_TAB) {
            bool taken = false;
            const unsigned key = static_cast<unsigned>(msg.wParam);
            Application::Guard([&] { taken = hosted->OnKey(key); });
            if (taken) return Route::Handled;
        }
        switch (msg.wParam) {
        case VK_TAB:
            SelectNext(!KeyDown(VK_SHIFT));
            return Route::Handled;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (auto* radio = ControlAs<RadioButton>(focused)) {
                MoveAmongRadios(*radio, msg.wParam == VK_RIGHT || msg.wParam == VK_DOWN);
                return Route::Handled;
            }
            // Buttons and check boxes are groups of their own: arrows do nothing there.
            if (ControlAs<Button>(focused) || ControlAs<CheckBox>(focused)) return Route::Handled;
            break;
        case VK_RETURN:
            // No button is the default one: Enter presses only a focused button and otherwise
            // goes to the focused control's own handler.
            if (auto* button = ControlAs<Button>(focused)) {
                button->Click();
                return Route::Handled;
            }
            return Route::Dispatch;
        case VK_ESCAPE:
            // No button is the cancel one: Esc goes to the focused control, or to the form.
            return Route::Dispatch;
        }
    }
    if (msg.message == WM_CHAR && (msg.wParam == L'\r' || msg.wParam == 27)) return Route::Dispatch;
    if (msg.message == WM_SYSCHAR)
        if (Control* field = LabelledBy(static_cast<wchar_t>(msg.wParam))) {
            FocusControl(*field);
            return Route::Handled;
        }
    return Route::Dialog;
}

Control* KeyRouter::LabelledBy(wchar_t letter) const {
    if (letter <= L' ' || letter >= 0x80) return nullptr;
    const std::vector<std::unique_ptr<Control>>& controls = controls_.All();
    for (size_t i = 0; i < controls.size(); ++i) {
        const Control& label = *controls[i];
        if (label.Kind() != ControlKind::Label || !IsWindowVisible(label.Handle())) continue;
        const std::string caption = label.Text();
        bool marked = false;
        for (size_t c = 0; c + 1 < caption.size() && !marked; ++c) {
            if (caption[c] != '&') continue;
            ++c;  // "&&" is an "&"; "&x" marks x
            marked = caption[c] != '&' &&
                     LowerAsciiLetter(caption[c]) == LowerAsciiLetter(static_cast<char>(letter));
        }
        if (!marked) continue;
        const std::vector<Control*> stops = TabStops();
        for (size_t next = i + 1; next < controls.size(); ++next)
            if (std::find(stops.begin(), stops.end(), controls[next].get()) != stops.end())
                return controls[next].get();
        return nullptr;
    }
    return nullptr;
}

Control* KeyRouter::FocusedControl() const {
    for (HWND window = GetFocus(); window && window != window_; window = GetParent(window))
        if (Control* control = controls_.FromHandle(window)) return control;
    return nullptr;
}

std::vector<Control*> KeyRouter::TabStops() const {
    // The rules are the portable TabOrder's; here the controls are described to it.
    const std::vector<std::unique_ptr<Control>>& controls = controls_.All();
    std::vector<TabNode> nodes(controls.size());
    for (size_t i = 0; i < controls.size(); ++i) {
        const Control& c = *controls[i];
        TabNode& n = nodes[i];
        for (size_t p = 0; p < controls.size(); ++p)
            if (controls[p].get() == c.Parent()) n.parent = static_cast<int>(p);
        n.tab = c.Desc().tab;
        n.windowed = !c.IsGraphic();
        n.visible = c.Visible();
        n.enabled = c.Enabled();
        n.container = c.Kind() == ControlKind::GroupBox || c.Kind() == ControlKind::Panel;
        if (const auto* radio = ControlAs<RadioButton>(&c)) {
            n.radio = true;
            n.checked = radio->Checked();
        }
        n.tabStop = c.Desc().settings.tabStop;
        const RECT r = c.Bounds();
        n.left = r.left;
        n.top = r.top;
        n.right = r.right;
        n.bottom = r.bottom;
    }
    std::vector<Control*> out;
    for (int index : TabOrder(nodes)) out.push_back(controls[static_cast<size_t>(index)].get());
    return out;
}

void KeyRouter::FocusControl(Control& control) {
    SetFocus(control.Handle());
    if (auto* edit = ControlAs<Edit>(&control)) edit->SelectAll();
}

void KeyRouter::SelectNext(bool forward) {
    const std::vector<Control*> stops = TabStops();
    if (stops.empty()) return;
    Control* current = FocusedControl();
    if (auto* radio = ControlAs<RadioButton>(current)) {
        // A focused radio button stands for its group's place in the order.
        for (RadioButton* member : radio->Group())
            if (std::find(stops.begin(), stops.end(), member) != stops.end()) current = member;
    }
    const auto it = std::find(stops.begin(), stops.end(), current);
    const size_t count = stops.size();
    size_t next = forward ? 0 : count - 1;
    if (it != stops.end()) {
        const size_t index = static_cast<size_t>(it - stops.begin());
        next = forward ? (index + 1) % count : (index + count - 1) % count;
    }
    FocusControl(*stops[next]);
    SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

bool KeyRouter::MoveAmongRadios(RadioButton& radio, bool forward) {
    std::vector<RadioButton*> group;
    for (RadioButton* member : radio.Group())
        if (member->Visible() && member->Enabled()) group.push_back(member);
    const auto it = std::find(group.begin(), group.end(), &radio);
    if (it == group.end() || group.size() < 2) return false;
    const size_t count = group.size(), index = static_cast<size_t>(it - group.begin());
    RadioButton* next = group[forward ? (index + 1) % count : (index + count - 1) % count];
    FocusControl(*next);
    // As a click: checked, with its click event.
    SendMessageW(next->Handle(), BM_CLICK, 0, 0);
    SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    return true;
}

bool KeyRouter::FocusMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window_) return false;
    switch (message) {
    case WM_ACTIVATE:
        if (controls_.Empty()) return false;  // the default procedure gives the window the focus
        // As the dialog manager does: the focus is kept while the form is inactive.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && IsChild(window_, focus)) savedFocus_ = focus;
        } else if (!HIWORD(wParam)) {
            RestoreFocus();
        }
        return true;
    case WM_NEXTDLGCTL:
        // Sent by the dialog manager; only the form of "focus this window" is used.
        if (lParam && wParam && IsChild(window_, reinterpret_cast<HWND>(wParam)))
            SetFocus(reinterpret_cast<HWND>(wParam));
        return true;
    }
    return false;
}

void KeyRouter::RestoreFocus() {
    if (savedFocus_ && IsWindow(savedFocus_) && IsChild(window_, savedFocus_) &&
        IsWindowVisible(savedFocus_) && IsWindowEnabled(savedFocus_)) {
        SetFocus(savedFocus_);
        return;
    }
    const std::vector<Control*> stops = TabStops();
    if (!stops.empty())
        FocusControl(*stops.front());
    else
        SetFocus(window_);  // no control takes the focus: the form itself has it
}

}  // namespace morvane::toolkit
