// A top-level window whose messages are routed to member handlers. No exception leaves the window
// procedure: it is shown in the application's error box and the message counts as handled.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/component.h"
#include "toolkit/control_slots.h"
#include "toolkit/controls.h"
#include "toolkit/dpi.h"
#include "toolkit/handles.h"
#include "toolkit/tooltip.h"

namespace morvane::toolkit {

class PopupMenu;

// Modal results: what ended a modal showing.
inline constexpr int kModalNone = 0;
inline constexpr int kModalOk = 1;
inline constexpr int kModalCancel = 2;

struct FormStyle {
    std::wstring className;
    std::wstring caption;
    DWORD style = WS_POPUP;
    DWORD exStyle = 0;
    // In design pixels (96 DPI), scaled to the window's DPI; in pixels when pixelClientSize.
    int clientWidth = 0;
    int clientHeight = 0;
    // The form sizes its client area itself, in pixels (SetClientSize), at every DPI: its client
    // size is not scaled, and a DPI change keeps the window's size (see Form::DpiRect).
    bool pixelClientSize = false;
    HICON icon = nullptr;
    // The class's background brush; null when the form paints all of its background itself.
    HBRUSH background = nullptr;
    int left = 0;  // the place before the first showing
    int top = 0;
    bool centreOnFirstShow = false;  // centred on the primary screen the first time it is shown
};

class Form : public FormComponent {
public:
    explicit Form(FormStyle style, Component* owner = nullptr);
    ~Form() override;

    // The window, created on first use. Every form but the main one (Application::SetMainForm)
    // is owned by the main form's window, so that none of them has a taskbar button of its own.
    HWND Handle();
    uintptr_t WindowHandle() override { return reinterpret_cast<uintptr_t>(Handle()); }
    static Form* FromHandle(HWND window);

    // Shows the form (modeless) and activates it; FormShow runs first.
    void Show();
    void Hide();
    bool Visible() const { return hwnd_ && IsWindowVisible(hwnd_); }
    // Asks the window to close: the close query runs and, for the main form, the loop ends; a modal
    // form ends its showing with the result Cancel.
    void Close();

    // Shows the form modally: the program's other windows take no input until a modal result is
    // set, and the form is hidden again. Returns the result (kModalOk, kModalCancel, ...). Throws
    // Error("Cannot make a visible window modal") when the form is visible already. WM_QUIT ends
    // the showing with Cancel and is posted again for the outer loop.
    int ShowModal();
    bool IsModal() const { return modal_; }
    int ModalResult() const { return modalResult_; }
    // Ends a modal showing with `result` once the current message has been handled.
    void SetModalResult(int result);

    // The window's place and size on the screen, in pixels.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void MoveTo(int left, int top);
    // Resizes the window to a client area of `width` x `height`, in design pixels scaled to the
    // window's DPI (in pixels when the style says pixelClientSize); its top-left corner stays.
    void SetClientSize(int width, int height);
    void SetStayOnTop(bool stayOnTop);
    bool StayOnTop() const;

    // The DPI the window is laid out at (96 until the window exists).
    int Dpi() const { return dpi_; }
    // The form's font ("MS Sans Serif", 11 design pixels high) at the form's DPI.
    HFONT Font(bool bold = false, bool underline = false) const;
    // The menu whose shortcuts work while this form is active.
    PopupMenu* ShortcutMenu = nullptr;
    bool HandleShortcut(const MSG& msg);

    // What a message from the loop needs before it is translated and dispatched.
    enum class KeyRoute {
        Handled,   // used up here (a shortcut, Tab, an arrow among radio buttons)
        Dispatch,  // straight to the focused window, past the dialog manager
        Dialog,    // through the dialog manager (IsDialogMessage)
        Normal,    // not a form with controls: translate and dispatch
    };
    KeyRoute RouteKey(const MSG& msg);

    // Controls, by name; throws std::logic_error for a name or kind that is not in the table.
    template <typename T = Control>
    T& Get(std::string_view name) const {
        auto* control = ControlAs<T>(Find(name));
        if (!control) throw std::logic_error("no control " + std::string(name) + " of that kind");
        return *control;
    }
    Control* Find(std::string_view name) const;
    Control* FromControlHandle(HWND window) const;
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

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

protected:
    // Builds the controls of a table, in its order; creates the window first if needed.
    void CreateControls(std::span<const ControlDesc> table);
    // The same for a table whose rows name their members of `parts`, which receive the controls.
    template <typename Parts, size_t N>
    void CreateControls(const BoundControlDesc<Parts> (&table)[N], Parts& parts) {
        PrepareForControls();
        for (const BoundControlDesc<Parts>& row : table) {
            Control& control = CreateControl(row.desc);
            if (row.bind) row.bind(parts, control);
        }
    }

    // Adds the control `desc` (kind Hosted), whose window is made elsewhere and bound later
    // (HostedControl::Bind), with the parent's window and the control's id.
    HostedControl& AddHostedControl(const ControlDesc& desc);

    // Handlers; the defaults do what the system does.
    virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);
    // Whether the window may close; an exception keeps it open.
    virtual bool CloseQuery() { return true; }
    // The form is about to be shown.
    virtual void FormShow() {}
    // A key went down while the form's window itself had the keyboard focus.
    virtual void FormKeyDown(unsigned /*key*/) {}
    // The window's rectangle after its DPI changed (WM_DPICHANGED), from the one the system
    // suggests; Dpi() is the new DPI already. By default the suggested one, or, for a form with
    // pixelClientSize, the suggested top-left corner with the window's size kept.
    virtual RECT DpiRect(const RECT& suggested);
    // The window's DPI has changed: it has its new rectangle, the fonts and the controls are at the
    // new DPI and a redraw is under way. A form re-makes here what it draws in pixels.
    virtual void DpiChanged() {}
    // The window is about to be destroyed (by the form's owner, Window<T>): a form stops here what
    // would otherwise reach for its window again (a timer).
    virtual void BeforeWindowDestroyed() {}

private:
    // Destroys the window now: Window<T> does, before the derived form's members go.
    void DestroyHandle();
    template <typename>
    friend class Window;
    // The window made, and marked as a parent of controls.
    void PrepareForControls();
    // One row: the control made and listed; a hosted row as AddHostedControl adds it.
    Control& CreateControl(const ControlDesc& desc);
    static LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
    void CreateHandle();
    // The window's size for a client area of the design size at `dpi`.
    SIZE WindowSizeAt(int dpi) const;
    // Takes a new DPI: new fonts, each control at its place and size, the tooltip's font.
    void SetDpi(int dpi);
    std::vector<Control*> ChildrenOf(const Control* parent) const;
    bool MoveAmongRadios(RadioButton& radio, bool forward);
    void RestoreFocus();
    void PaintGraphics(HDC dc, const Control* parent) const;
    void AddHint(Control& control, const char* hint);
    // A hinted control's mouse message, for its tooltip (which subclasses nothing).
    void RelayToTooltip(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const;

    FormStyle style_;
    SIZE clientSize_;  // design pixels, or pixels with pixelClientSize
    int dpi_ = kDesignDpi;
    // The fonts at dpi_ (plain, bold, underlined, both), made when first asked for; at 96 DPI the
    // program's shared ones serve.
    mutable std::array<FontHandle, 4> fonts_;
    Tooltip tooltip_;  // the controls' hints
    OwnedWindow window_;
    HWND hwnd_ = nullptr;  // valid from WM_NCCREATE to WM_NCDESTROY; owned by window_
    bool shownOnce_ = false;
    bool modal_ = false;
    int modalResult_ = kModalNone;
    HWND savedFocus_ = nullptr;  // the focus while the form is inactive
    std::vector<std::unique_ptr<Control>> controls_;

    friend class Control;
    friend class Container;
    friend class HostedControl;
};

}  // namespace morvane::toolkit
