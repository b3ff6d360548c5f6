// A top-level window whose messages are routed to member handlers. No exception leaves the window
// procedure: it is shown in the application's error box and the message counts as handled.
#pragma once

#include <windows.h>

#include <string>

#include "base/component.h"
#include "toolkit/handles.h"

namespace morvane::toolkit {

class PopupMenu;

struct FormStyle {
    std::wstring className;
    std::wstring caption;
    DWORD style = WS_POPUP;
    DWORD exStyle = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    HICON icon = nullptr;
    bool dialog = false;  // keyboard navigation between controls
};

class Form : public FormComponent {
public:
    explicit Form(FormStyle style, Component* owner = nullptr);
    ~Form() override;

    // The window, created on first use.
    HWND Handle();
    uintptr_t WindowHandle() override { return reinterpret_cast<uintptr_t>(Handle()); }
    static Form* FromHandle(HWND window);

    void Show();
    void Hide();
    bool Visible() const { return hwnd_ && IsWindowVisible(hwnd_); }
    // Asks the window to close: the close query runs and, for the main form, the loop ends.
    void Close();

    int Left() const;
    int Top() const;
    void MoveTo(int left, int top);
    void SetStayOnTop(bool stayOnTop);

    bool IsDialog() const { return style_.dialog; }

    // The menu whose shortcuts work while this form is active.
    PopupMenu* ShortcutMenu = nullptr;
    bool HandleShortcut(const MSG& msg);

protected:
    // Handlers; the defaults do what the system does.
    virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);
    // Whether the window may close; an exception keeps it open.
    virtual bool CloseQuery() { return true; }
    // Destroys the window now; a derived form calls it first in its destructor, so that no message
    // reaches its handlers once its members are gone.
    void DestroyHandle();

private:
    static LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
    void CreateHandle();

    FormStyle style_;
    OwnedWindow window_;
    HWND hwnd_ = nullptr;  // valid from WM_NCCREATE to WM_NCDESTROY; owned by window_
};

}  // namespace morvane::toolkit
