// The keyboard's way about a form: its shortcuts, Tab and Shift+Tab through the tab stops, the
// arrows among a group's radio buttons, Enter and Esc, and the focus a form keeps while inactive.
#include "toolkit/form.h"

#include <algorithm>

#include "toolkit/application.h"
#include "toolkit/menu.h"
#include "toolkit/tab_order.h"

namespace morvane::toolkit {
namespace {

bool KeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

bool Form::HandleShortcut(const MSG& msg) {
    if (!ShortcutMenu || GetForegroundWindow() != hwnd_) return false;
    // A window without the keyboard focus gets its keys as system keys: a shortcut all the same.
    MSG key = msg;
    if (key.message == WM_SYSKEYDOWN) key.message = WM_KEYDOWN;
    return ShortcutMenu->HandleShortcut(key);
}

Form::KeyRoute Form::RouteKey(const MSG& msg) {
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return KeyRoute::Normal;
    if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && HandleShortcut(msg))
        return KeyRoute::Handled;
    if (controls_.empty()) return KeyRoute::Normal;
    if (msg.message == WM_KEYDOWN) {
        Control* focused = FocusedControl();
        if (auto* hosted = ControlAs<HostedControl>(focused);
            hosted && hosted->OnKey && msg.wParam != VK_TAB) {
            bool taken = false;
            const unsigned key = static_cast<unsigned>(msg.wParam);
            Application::Guard([&] { taken = hosted->OnKey(key); });
            if (taken) return KeyRoute::Handled;
        }
        switch (msg.wParam) {
        case VK_TAB:
            SelectNext(!KeyDown(VK_SHIFT));
            return KeyRoute::Handled;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (auto* radio = ControlAs<RadioButton>(focused)) {
                MoveAmongRadios(*radio, msg.wParam == VK_RIGHT || msg.wParam == VK_DOWN);
                return KeyRoute::Handled;
            }
            // Buttons and check boxes are groups of their own: arrows do nothing there.
            if (ControlAs<Button>(focused) || ControlAs<CheckBox>(focused))
                return KeyRoute::Handled;
            break;
        case VK_RETURN:
            // No button is the default one: Enter presses only a focused button and otherwise
            // goes to the focused control's own handler.
            if (auto* button = ControlAs<Button>(focused)) {
                button->Click();
                return KeyRoute::Handled;
            }
            return KeyRoute::Dispatch;
        case VK_ESCAPE:
            // No button is the cancel one: Esc goes to the focused control, or to the form.
            return KeyRoute::Dispatch;
        }
    }
    if (msg.message == WM_CHAR && (msg.wParam == L'\r' || msg.wParam == 27))
        return KeyRoute::Dispatch;
    return KeyRoute::Dialog;
}

Control* Form::FocusedControl() const {
    for (HWND window = GetFocus(); window && window != hwnd_; window = GetParent(window))
        if (Control* control = FromControlHandle(window)) return control;
    return nullptr;
}

std::vector<Control*> Form::TabStops() const {
    // The rules are the portable TabOrder's; here the controls are described to it.
    std::vector<TabNode> nodes(controls_.size());
    for (size_t i = 0; i < controls_.size(); ++i) {
        const Control& c = *controls_[i];
        TabNode& n = nodes[i];
        for (size_t p = 0; p < controls_.size(); ++p)
            if (controls_[p].get() == c.Parent()) n.parent = static_cast<int>(p);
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
    for (int index : TabOrder(nodes)) out.push_back(controls_[static_cast<size_t>(index)].get());
    return out;
}

void Form::FocusControl(Control& control) {
    SetFocus(control.Handle());
    if (auto* edit = ControlAs<Edit>(&control)) edit->SelectAll();
}

void Form::SelectNext(bool forward) {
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
    SendMessageW(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

bool Form::MoveAmongRadios(RadioButton& radio, bool forward) {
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
    SendMessageW(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    return true;
}

void Form::RestoreFocus() {
    if (savedFocus_ && IsWindow(savedFocus_) && IsChild(hwnd_, savedFocus_) &&
        IsWindowVisible(savedFocus_) && IsWindowEnabled(savedFocus_)) {
        SetFocus(savedFocus_);
        return;
    }
    const std::vector<Control*> stops = TabStops();
    if (!stops.empty())
        FocusControl(*stops.front());
    else
        SetFocus(hwnd_);  // no control takes the focus: the form itself has it
}

}  // namespace morvane::toolkit
