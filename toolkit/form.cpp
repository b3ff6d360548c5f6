#include "toolkit/form.h"

#include <commctrl.h>

#include <algorithm>

#include "base/error.h"
#include "toolkit/application.h"
#include "toolkit/dpi.h"
#include "toolkit/gdi_cache.h"
#include "toolkit/handles.h"
#include "toolkit/system.h"
#include "toolkit/window_class.h"

namespace morvane::toolkit {
namespace {

constexpr int kFirstControlId = 100;  // clear of IDOK and IDCANCEL, which the dialog manager sends
// WM_GETDPISCALEDSIZE (Windows 10 1703), which the headers declare only for that version.
constexpr UINT kGetDpiScaledSize = 0x02E4;

std::unique_ptr<Control> MakeControl(Form& form, const ControlDesc& desc, Control* parent, int id) {
    switch (desc.kind) {
    case ControlKind::Label:
        return std::make_unique<Label>(form, desc, parent, id);
    case ControlKind::Edit:
        return std::make_unique<Edit>(form, desc, parent, id);
    case ControlKind::Button:
        return std::make_unique<Button>(form, desc, parent, id);
    case ControlKind::CheckBox:
        return std::make_unique<CheckBox>(form, desc, parent, id);
    case ControlKind::RadioButton:
        return std::make_unique<RadioButton>(form, desc, parent, id);
    case ControlKind::GroupBox:
    case ControlKind::Panel:
        return std::make_unique<Container>(form, desc, parent, id);
    case ControlKind::Bevel:
        return std::make_unique<Bevel>(form, desc, parent, id);
    case ControlKind::Shape:
        return std::make_unique<Shape>(form, desc, parent, id);
    case ControlKind::Picture:
        return std::make_unique<Picture>(form, desc, parent, id);
    case ControlKind::ListBox:
        return std::make_unique<ListBox>(form, desc, parent, id);
    case ControlKind::TrackBar:
        return std::make_unique<TrackBar>(form, desc, parent, id);
    case ControlKind::Hosted:
        break;  // made elsewhere: Form::AddHostedControl
    }
    throw std::logic_error(std::string("unknown kind of control ") + desc.name);
}

// The windows that a modal showing disables: the thread's visible, enabled top-level windows
// other than the modal one. Hidden windows, such as the tray icon's message window, stay enabled,
// so the tray menu still opens.
struct DisabledWindows {
    HWND modal;
    std::vector<HWND> windows;
    static BOOL CALLBACK Each(HWND window, LPARAM param) {
        // A window is kept before it is disabled, so that none stays disabled when keeping it
        // fails (and ends the enumeration).
        return Application::Entry<BOOL>(FALSE, [&] {
            auto* self = reinterpret_cast<DisabledWindows*>(param);
            if (window != self->modal && IsWindowVisible(window) && IsWindowEnabled(window)) {
                self->windows.push_back(window);
                EnableWindow(window, FALSE);
            }
            return TRUE;
        });
    }
    explicit DisabledWindows(HWND modalWindow) : modal(modalWindow) {
        EnumThreadWindows(GetCurrentThreadId(), &DisabledWindows::Each,
                          reinterpret_cast<LPARAM>(this));
    }
    ~DisabledWindows() {
        for (HWND window : windows)
            if (IsWindow(window)) EnableWindow(window, TRUE);
    }
};

}  // namespace

Form::Form(FormStyle style, Component* owner)
    : FormComponent(owner),
      style_(std::move(style)),
      clientSize_{style_.clientWidth, style_.clientHeight} {}

Form::~Form() {
    // Its owner (Window<T>) has destroyed the window already, while the derived form's members
    // still lived; here only when a derived constructor threw, and then only this class's
    // procedure is left to receive the window's last messages.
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
    RegisterWindowClass(style_.className.c_str(), &Form::StaticProc, style_.icon,
                        style_.background);
    RECT rect{0, 0, clientSize_.cx, clientSize_.cy};
    AdjustWindowRectEx(&rect, style_.style, FALSE, style_.exStyle);
    Form* main = Application::MainForm();
    const HWND owner = main && main != this ? main->Handle() : nullptr;
    window_.reset(CreateWindowOrThrow(style_.exStyle, style_.className.c_str(),
                                      style_.caption.c_str(), style_.style & ~WS_VISIBLE,
                                      rect.right - rect.left, rect.bottom - rect.top, owner, this));
    // The DPI is the window's, known once it exists: made at the design size, it is resized to
    // its DPI before anything is put in it.
    dpi_ = WindowDpi(hwnd_);
    if (dpi_ != kDesignDpi && !style_.pixelClientSize) {
        const SIZE size = WindowSizeAt(dpi_);
        SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (style_.left || style_.top) MoveTo(style_.left, style_.top);
}

SIZE Form::WindowSizeAt(int dpi) const {
    const bool scaled = !style_.pixelClientSize;
    RECT rect{0, 0, scaled ? Scale(clientSize_.cx, dpi) : clientSize_.cx,
              scaled ? Scale(clientSize_.cy, dpi) : clientSize_.cy};
    const HWND window = hwnd_;
    const DWORD style =
        window ? static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) : style_.style;
    const DWORD exStyle =
        window ? static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)) : style_.exStyle;
    AdjustWindowRectForDpi(rect, style, exStyle, dpi);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

HFONT Form::Font(bool bold, bool underline) const {
    if (dpi_ == kDesignDpi) return SharedFont(bold, underline);
    FontHandle& font = fonts_[(bold ? 1 : 0) + (underline ? 2 : 0)];
    if (!font) font = MakeFormFont(dpi_, bold, underline);
    return font.get();
}

void Form::SetDpi(int dpi) {
    if (dpi <= 0 || dpi == dpi_) return;
    // The controls let go of the old fonts before they are deleted.
    const std::array<FontHandle, 4> old = std::move(fonts_);
    dpi_ = dpi;
    for (const auto& control : controls_) control->ApplyDpi();
    tooltip_.FitFont(dpi_);
}

void Form::AddHint(Control& control, const char* hint) {
    if (!control.Handle()) return;
    if (tooltip_.Add(hwnd_, control.Handle(), hint, dpi_)) control.hinted_ = true;
}

void Form::RelayToTooltip(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const {
    tooltip_.Relay(window, message, wParam, lParam);
}

RECT Form::DpiRect(const RECT& suggested) {
    if (!style_.pixelClientSize) return suggested;
    return {suggested.left, suggested.top, suggested.left + Width(), suggested.top + Height()};
}

LRESULT CALLBACK Form::StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Application::Entry<LRESULT>(0, [&] {
        if (message == WM_NCCREATE) {
            auto* form =
                static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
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
        return form->WndProc(message, wParam, lParam);
    });
}

LRESULT Form::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT Form::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        if (modal_) {
            // The close box of a modal form: its showing ends with Cancel, after the close query.
            SetModalResult(kModalCancel);
        } else if (CloseQuery()) {
            if (Application::MainForm() == this)
                Application::Quit(0);
            else
                Hide();
        }
        return 0;
    case WM_COMMAND:
        if (Control* control = FromControlHandle(reinterpret_cast<HWND>(lParam))) {
            control->Command(HIWORD(wParam));
            return 0;
        }
        break;
    case WM_NOTIFY: {
        auto& header = *reinterpret_cast<NMHDR*>(lParam);
        LRESULT result = 0;
        if (Control* control = FromControlHandle(header.hwndFrom))
            if (control->Notify(header, result)) return result;
        break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (Control* control = FromControlHandle(reinterpret_cast<HWND>(lParam))) {
            control->Scrolled();
            return 0;
        }
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        if (Control* control = FromControlHandle(reinterpret_cast<HWND>(lParam))) {
            const LRESULT system = Default(message, wParam, lParam);
            if (HBRUSH brush = control->Colours(reinterpret_cast<HDC>(wParam)))
                return reinterpret_cast<LRESULT>(brush);
            return system;
        }
        break;
    case WM_PAINT: {
        const bool graphics = std::any_of(controls_.begin(), controls_.end(), [](const auto& c) {
            return c->Parent() == nullptr && c->IsGraphic();
        });
        if (!graphics) break;
        const PaintDC dc(hwnd_);
        PaintGraphics(dc.get(), nullptr);
        return 0;
    }
    case WM_ACTIVATE:
        if (controls_.empty()) break;  // the default procedure gives the window the focus
        // As the dialog manager does: the focus is kept while the form is inactive.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && IsChild(hwnd_, focus)) savedFocus_ = focus;
        } else if (!HIWORD(wParam)) {
            RestoreFocus();
        }
        return 0;
    case WM_NEXTDLGCTL:
        // Sent by the dialog manager; only the form of "focus this window" is used.
        if (lParam && wParam && IsChild(hwnd_, reinterpret_cast<HWND>(wParam)))
            SetFocus(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_KEYDOWN:
        FormKeyDown(static_cast<unsigned>(wParam));
        break;
    case kGetDpiScaledSize:
        // Sent before WM_DPICHANGED (per-monitor v2): the size for the design's client area at
        // the new DPI, rather than the old size scaled, which rounding makes differ.
        if (style_.pixelClientSize) break;
        *reinterpret_cast<SIZE*>(lParam) = WindowSizeAt(static_cast<int>(LOWORD(wParam)));
        return TRUE;
    case WM_DPICHANGED: {
        const RECT suggested = *reinterpret_cast<const RECT*>(lParam);
        SetDpi(HIWORD(wParam));  // the vertical DPI, the same as the horizontal for a window
        const RECT place = DpiRect(suggested);
        SetWindowPos(hwnd_, nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
        RedrawWindow(hwnd_, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        DpiChanged();
        return 0;
    }
    }
    return Default(message, wParam, lParam);
}

void Form::Show() {
    const HWND window = Handle();
    if (!IsWindowVisible(window)) {
        FormShow();
        if (style_.centreOnFirstShow && !shownOnce_)
            MoveTo((GetSystemMetrics(SM_CXSCREEN) - Width()) / 2,
                   (GetSystemMetrics(SM_CYSCREEN) - Height()) / 2);
        shownOnce_ = true;
        ShowWindow(window, SW_SHOW);
    }
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(window);
}

void Form::Hide() { ShowWindow(Handle(), SW_HIDE); }
void Form::Close() { SendMessageW(Handle(), WM_CLOSE, 0, 0); }

int Form::ShowModal() {
    if (Visible() || modal_) throw Error("Cannot make a visible window modal");
    const HWND window = Handle();
    const HWND active = GetActiveWindow();
    modalResult_ = kModalNone;
    int result = kModalCancel;
    {
        DisabledWindows disabled(window);
        modal_ = true;
        struct EndModal {
            bool& modal;
            ~EndModal() { modal = false; }
        } endModal{modal_};
        Show();
        MSG msg{};
        for (;;) {
            const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
            if (got == 0) {
                // The program is ending: the outer loop must see the quit too.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (got == -1) break;
            Application::ProcessMessage(msg);
            if (modalResult_ != kModalNone) {
                bool mayClose = false;
                Application::Guard([&] { mayClose = CloseQuery(); });
                if (mayClose) {
                    result = modalResult_;
                    break;
                }
                modalResult_ = kModalNone;
            }
        }
        // The other windows are enabled again before this one hides, so that the activation goes
        // back to the program rather than to another one.
    }
    if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
    if (active && active != window && IsWindow(active) && IsWindowVisible(active))
        SetActiveWindow(active);
    modalResult_ = result;
    return result;
}

void Form::SetModalResult(int result) {
    modalResult_ = result;
    // Set by a sent message (a tick, another program's request), the result must still wake the
    // modal loop, which is waiting for a posted one.
    if (modal_ && result != kModalNone && hwnd_) PostMessageW(hwnd_, WM_NULL, 0, 0);
}

int Form::Left() const {
    RECT r{};
    if (hwnd_) GetWindowRect(hwnd_, &r);
    return r.left;
}

int Form::Top() const {
    RECT r{};
    if (hwnd_) GetWindowRect(hwnd_, &r);
    return r.top;
}

int Form::Width() const {
    RECT r{};
    if (hwnd_) GetWindowRect(hwnd_, &r);
    return r.right - r.left;
}

int Form::Height() const {
    RECT r{};
    if (hwnd_) GetWindowRect(hwnd_, &r);
    return r.bottom - r.top;
}

void Form::MoveTo(int left, int top) {
    SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetClientSize(int width, int height) {
    const HWND window = Handle();
    clientSize_ = {width, height};
    const SIZE size = WindowSizeAt(dpi_);
    SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetStayOnTop(bool stayOnTop) {
    SetWindowPos(Handle(), stayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool Form::StayOnTop() const {
    return hwnd_ && (GetWindowLongW(hwnd_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

Control* Form::Find(std::string_view name) const {
    for (const auto& control : controls_)
        if (control->Name() == name) return control.get();
    return nullptr;
}

Control* Form::FromControlHandle(HWND window) const {
    if (!window) return nullptr;
    for (const auto& control : controls_)
        if (control->Handle() == window) return control.get();
    return nullptr;
}

std::vector<Control*> Form::ChildrenOf(const Control* parent) const {
    if (parent) return parent->Children();
    std::vector<Control*> out;
    for (const auto& control : controls_)
        if (!control->Parent()) out.push_back(control.get());
    return out;
}

void Form::PaintGraphics(HDC dc, const Control* parent) const {
    for (Control* child : ChildrenOf(parent))
        if (child->IsGraphic() && child->Visible()) child->Paint(dc);
}

void ThrowSlotMismatch(const Control& control) {
    throw std::logic_error("control " + control.Name() + " does not fit its slot");
}

void Form::PrepareForControls() {
    const HWND window = Handle();
    InitCommonControlClasses(ICC_WIN95_CLASSES);
    SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
}

void Form::CreateControls(std::span<const ControlDesc> table) {
    PrepareForControls();
    for (const ControlDesc& desc : table) CreateControl(desc);
}

Control& Form::CreateControl(const ControlDesc& desc) {
    if (desc.kind == ControlKind::Hosted) return AddHostedControl(desc);
    Control* parent = nullptr;
    if (desc.parent && desc.parent[0]) {
        parent = Find(desc.parent);
        if (!parent) throw std::logic_error(std::string("no parent ") + desc.parent);
    }
    const int id = kFirstControlId + static_cast<int>(controls_.size());
    std::unique_ptr<Control> control = MakeControl(*this, desc, parent, id);
    Control& made = *control;
    if (parent) parent->children_.push_back(control.get());
    if (desc.settings.hint) AddHint(made, desc.settings.hint);
    controls_.push_back(std::move(control));
    return made;
}

HostedControl& Form::AddHostedControl(const ControlDesc& desc) {
    if (desc.kind != ControlKind::Hosted)
        throw std::logic_error(std::string("not a hosted control: ") + desc.name);
    Control* parent = nullptr;
    if (desc.parent && desc.parent[0]) {
        parent = Find(desc.parent);
        if (!parent) throw std::logic_error(std::string("no parent ") + desc.parent);
    }
    Handle();  // the DPI the control is laid out at is the window's
    const int id = kFirstControlId + static_cast<int>(controls_.size());
    auto control = std::make_unique<HostedControl>(*this, desc, parent, id);
    HostedControl& hosted = *control;
    if (parent) parent->children_.push_back(control.get());
    controls_.push_back(std::move(control));
    return hosted;
}

}  // namespace morvane::toolkit
