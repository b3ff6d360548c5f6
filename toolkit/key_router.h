// The keyboard's way about a form: its shortcuts, Tab and Shift+Tab through the tab stops, the
// arrows among a group's radio buttons, Enter and Esc, and the focus a form keeps while inactive.
#pragma once

#include <windows.h>

#include <vector>

#include "toolkit/control_table.h"
#include "toolkit/controls.h"

namespace morvane::toolkit {

class PopupMenu;

class KeyRouter {
public:
    explicit KeyRouter(const ControlTable& controls) : controls_(controls) {}
    KeyRouter(const KeyRouter&) = delete;
    KeyRouter& operator=(const KeyRouter&) = delete;

    // The form's window, from its creation; null once it has gone.
    void SetWindow(HWND window) { window_ = window; }
    // The menu whose shortcuts work while the form is active; null for none.
    void SetShortcutMenu(PopupMenu* menu) { shortcutMenu_ = menu; }

    // What a message from the loop needs before it is translated and dispatched.
    enum class Route {
        Handled,   // used up here (a shortcut, Tab, an arrow among radio buttons)
        Dispatch,  // straight to the focused window, past the dialog manager
        Dialog,    // through the dialog manager (IsDialogMessage)
        Normal,    // not a form with controls: translate and dispatch
    };
    Route RouteKey(const MSG& msg);
    // The message routed, through the dialog manager when the route says: true when used up.
    bool PreTranslate(MSG& msg);
    bool HandleShortcut(const MSG& msg);

    // The controls that Tab visits, in order: each parent's children by tab order, containers
    // opened in place; only visible, enabled tab stops that no later sibling covers; of a group of
    // radio buttons only the checked one (or the first, when none is).
    std::vector<Control*> TabStops() const;
    // Moves the focus to the next (or previous) tab stop after the one that holds it.
    void SelectNext(bool forward);
    // Focuses a control as the keyboard does: an edit field's text is selected.
    void FocusControl(Control& control);
    // The control that holds the keyboard focus, or null.
    Control* FocusedControl() const;

    // The form's focus messages (WM_ACTIVATE, WM_NEXTDLGCTL) while it has controls: true when
    // handled here (the answer is 0), false for the default procedure.
    bool FocusMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    bool MoveAmongRadios(RadioButton& radio, bool forward);
    // The field a shown label's access letter reaches (Alt and the letter): the first tab stop made
    // after the label; null when no label has that letter. The dialog manager would focus the
    // label itself, which takes no focus.
    Control* LabelledBy(wchar_t letter) const;
    void RestoreFocus();

    const ControlTable& controls_;
    HWND window_ = nullptr;
    PopupMenu* shortcutMenu_ = nullptr;
    HWND savedFocus_ = nullptr;  // the focus while the form is inactive
};

}  // namespace morvane::toolkit
