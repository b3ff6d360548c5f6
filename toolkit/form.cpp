#include "toolkit/form.h"

#include "toolkit/application.h"
#include "toolkit/menu.h"
#include "toolkit/window_class.h"

namespace morvane::toolkit {

Form::Form(FormStyle style, Component* owner) : FormComponent(owner), style_(std::move(style)) {
    Application::SetMainForm(this);
}

Form::~Form() {
    DestroyHandle();
    if (Application::MainForm() == this) Application::SetMainForm(nullptr);
}

void Form::DestroyHandle() {
    if (hwnd_) SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    hwnd_ = nullptr;
    window_.reset();
}

HWND Form::Handle() {
    if (!hwnd_) CreateHandle();
    return hwnd_;
}

Form* Form::FromHandle(HWND window) {
    if (!window) return nullptr;
    // Only our own windows carry a Form pointer in their user data.
    if (GetClassLongPtrW(window, GCLP_WNDPROC) != reinterpret_cast<ULONG_PTR>(&Form::StaticProc))
        return nullptr;
    return reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void Form::CreateHandle() {
    RegisterWindowClass(style_.className.c_str(), &Form::StaticProc, style_.icon);
    RECT rect{0, 0, style_.clientWidth, style_.clientHeight};
    AdjustWindowRectEx(&rect, style_.style, FALSE, style_.exStyle);
    window_.reset(CreateWindowOrThrow(
        style_.exStyle, style_.className.c_str(), style_.caption.c_str(),
        style_.style & ~WS_VISIBLE, rect.right - rect.left, rect.bottom - rect.top, nullptr, this));
}

LRESULT CALLBACK Form::StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
        form->hwnd_ = window;
    }
    auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The system is destroying the window: the owner lets go of it.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->window_.release();
        form->hwnd_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    LRESULT result = 0;
    if (!Application::Guard([&] { result = form->WndProc(message, wParam, lParam); })) result = 0;
    return result;
}

LRESULT Form::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT Form::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        if (CloseQuery()) {
            if (Application::MainForm() == this)
                PostQuitMessage(0);
            else
                Hide();
        }
        return 0;
    }
    return Default(message, wParam, lParam);
}

void Form::Show() { ShowWindow(Handle(), SW_SHOW); }
void Form::Hide() { ShowWindow(Handle(), SW_HIDE); }
void Form::Close() { SendMessageW(Handle(), WM_CLOSE, 0, 0); }

int Form::Left() const {
    RECT r{};
    if (window_) GetWindowRect(window_.get(), &r);
    return r.left;
}

int Form::Top() const {
    RECT r{};
    if (window_) GetWindowRect(window_.get(), &r);
    return r.top;
}

void Form::MoveTo(int left, int top) {
    SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetStayOnTop(bool stayOnTop) {
    SetWindowPos(Handle(), stayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool Form::HandleShortcut(const MSG& msg) {
    return ShortcutMenu && GetForegroundWindow() == window_.get() &&
           ShortcutMenu->HandleShortcut(msg);
}

}  // namespace morvane::toolkit
