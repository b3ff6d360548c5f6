// A top-level window whose messages are routed to member handlers. No exception leaves the window
// procedure: it is shown in the application's error box and the message counts as handled. The
// form is the window; its other jobs are parts it holds, each in a file of its own: the controls
// (ControlTable, with their hints), the keyboard (KeyRouter), the modal showing (ModalLoop) and the
// DPI with its fonts (FormDpi). Only Window<T> makes a form.
#pragma once

#include <windows.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/component.h"
#include "toolkit/application.h"
#include "toolkit/control_slots.h"
#include "toolkit/control_table.h"
#include "toolkit/controls.h"
#include "toolkit/form_dpi.h"
#include "toolkit/handles.h"
#include "toolkit/key_router.h"
#include "toolkit/modal_loop.h"
#include "toolkit/text.h"

namespace morvane::toolkit {

class PopupMenu;

struct FormStyle {
    std::wstring className;
    const char* caption = "";  // English words, shown in the language in use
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

class Form : public FormComponent, public LoopWindow, private ControlHost {
public:
    ~Form() override;

    // The window, created on first use. Every form but the main one (Application::SetMainForm)
    // is owned by the main form's window, so that none of them has a taskbar button of its own.
    HWND Handle() override;
    uintptr_t WindowHandle() override { return reinterpret_cast<uintptr_t>(Handle()); }

    // Shows the form (modeless) and activates it; FormShow runs first.
    void Show() override;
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
    bool IsModal() const { return modal_.Active(); }
    int ModalResult() const { return modal_.Result(); }
    // Ends a modal showing with `result` once the current message has been handled.
    void SetModalResult(int result) override;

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

    // The DPI the window is laid out at (96 until the window exists), and the form's font there.
    int Dpi() const override { return dpi_.Dpi(); }
    HFONT Font(bool bold = false, bool underline = false) const override {
        return dpi_.Font(bold, underline);
    }
    // Shows the form in the language in use, the one it was made in or another: the title, its
    // table's texts and hints (texts set at run time stay), the language's placements of its
    // controls and its client size (the design's where the language has none), the fonts made
    // again and the controls laid out at the form's DPI. A form retexts here what it shows besides.
    void Retext() override;

    // The menu whose shortcuts work while this form is active; null for none.
    void SetShortcutMenu(PopupMenu* menu) { keys_.SetShortcutMenu(menu); }

    // The keyboard's way about the form (Tab, the focus).
    KeyRouter& Keys() { return keys_; }
    const KeyRouter& Keys() const { return keys_; }
    // Focuses a control as the keyboard does: an edit field's text is selected.
    void FocusControl(Control& control) { keys_.FocusControl(control); }
    // The control that holds the keyboard focus, or null.
    Control* FocusedControl() const { return keys_.FocusedControl(); }

    // Controls, by name; throws std::logic_error for a name or kind that is not in the table.
    template <typename T = Control>
    T& Get(std::string_view name) const {
        return controls_.Get<T>(name);
    }
    Control* Find(std::string_view name) const { return controls_.Find(name); }
    Control* FromControlHandle(HWND window) const { return controls_.FromHandle(window); }
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_.All(); }

protected:
    explicit Form(FormStyle style, Component* owner = nullptr);

    // Builds the controls of a table, in its order; creates the window first if needed.
    void CreateControls(std::span<const ControlDesc> table);
    // The same for a table whose rows name their members of `parts`, which receive the controls;
    // throws std::logic_error when a member has no row.
    template <typename Parts, size_t N>
    void CreateControls(const BoundControlDesc<Parts> (&table)[N], Parts& parts) {
        PrepareForControls();
        controls_.Create(table, parts);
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
    template <typename>
    friend class Window;
    // Destroys the window now: Window<T> does, before the derived form's members go.
    void DestroyHandle();

    // ControlHost, for the controls.
    HWND HostWindow() const override { return hwnd_; }
    std::vector<Control*> ChildrenOf(const Control* parent) const override {
        return controls_.ChildrenOf(parent);
    }
    // LoopWindow: the keys the form routes itself.
    bool PreTranslate(MSG& msg) override { return keys_.PreTranslate(msg); }

    LRESULT Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The window made, and marked as a parent of controls.
    void PrepareForControls();
    void CreateHandle();
    // The window's size for a client area of the design size at `dpi`.
    SIZE WindowSizeAt(int dpi) const;
    // Takes a new DPI: new fonts, each control at its place and size, the tooltip's font; the
    // same at the same DPI with `remake`.
    void SetDpi(int dpi, bool remake = false);

    FormStyle style_;
    FormDpi dpi_;
    OwnedWindow window_;
    HWND hwnd_ = nullptr;  // valid from WM_NCCREATE to WM_NCDESTROY; owned by window_
    bool shownOnce_ = false;
    bool clientPlaced_ = false;  // the client size is a language's placement
    ModalLoop modal_;
    ControlTable controls_{*this, Narrow(style_.className)};
    KeyRouter keys_{controls_};
};

}  // namespace morvane::toolkit
