#include "toolkit/form.h"

#include <commctrl.h>

#include <array>

#include "base/error.h"
#include "base/languages.h"
#include "toolkit/application.h"
#include "toolkit/dpi.h"
#include "toolkit/handles.h"
#include "toolkit/system.h"
#include "toolkit/window_class.h"
#include "toolkit/window_proc.h"

namespace morvane::toolkit {
namespace {

// WM_GETDPISCALEDSIZE (Windows 10 1703), which the headers declare only for that version.
constexpr UINT kGetDpiScaledSize = 0x02E4;

// The design client size, or the one the language in use gives the form.
SIZE ClientSizeInLanguage(const FormStyle& style) {
    if (const Placement* p = PlacementOf(Narrow(style.className), "")) return {p->width, p->height};
    return {style.clientWidth, style.clientHeight};
}

}  // namespace

Form::Form(FormStyle style, Component* owner)
    : FormComponent(owner),
      style_(std::move(style)),
      dpi_(ClientSizeInLanguage(style_), style_.pixelClientSize),
      clientPlaced_(PlacementOf(Narrow(style_.className), "") != nullptr) {}

Form::~Form() {
    // Its owner (Window<T>) has destroyed the window already, while the derived form's members
    // still lived; here only when a derived constructor threw, and then only this class's
    // procedure is left to receive the window's last messages.
    DestroyHandle();
    if (Application::MainForm() == this) Application::SetMainForm(nullptr);
}

void Form::DestroyHandle() {
    if (hwnd_) {
        UnbindWindow(hwnd_);
        Application::Detach(hwnd_);
    }
    hwnd_ = nullptr;
    keys_.SetWindow(nullptr);
    window_.reset();
}

HWND Form::Handle() {
    if (!hwnd_) CreateHandle();
    return hwnd_;
}

void Form::CreateHandle() {
    RegisterWindowClass(style_.className.c_str(), &WindowProc<&Form::Message>, style_.icon,
                        style_.background);
    const SIZE client = dpi_.ClientSize();
    RECT rect{0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&rect, style_.style, FALSE, style_.exStyle);
    LoopWindow* main = Application::MainForm();
    const HWND owner = main && main != this ? main->Handle() : nullptr;
    window_.reset(CreateWindowOrThrow(
        style_.exStyle, style_.className.c_str(), Widen(Translate(style_.caption)).c_str(),
        style_.style & ~WS_VISIBLE, rect.right - rect.left, rect.bottom - rect.top, owner, this));
    // The DPI is the window's, known once it exists: made at the design size, it is resized to
    // its DPI before anything is put in it.
    std::array<FontHandle, 4> designFonts;
    if (dpi_.Change(WindowDpi(hwnd_), designFonts) && !style_.pixelClientSize) {
        const SIZE size = WindowSizeAt(Dpi());
        SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (style_.left || style_.top) MoveTo(style_.left, style_.top);
}

SIZE Form::WindowSizeAt(int dpi) const {
    const HWND window = hwnd_;
    const DWORD style =
        window ? static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) : style_.style;
    const DWORD exStyle =
        window ? static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)) : style_.exStyle;
    return dpi_.WindowSizeAt(dpi, style, exStyle);
}

void Form::SetDpi(int dpi, bool remake) {
    // The controls let go of the old fonts before they are deleted.
    std::array<FontHandle, 4> old;
    if (dpi_.Change(dpi, old, remake)) controls_.ApplyDpi(Dpi());
}

void Form::Retext() {
    if (!hwnd_) return;  // made in the language in use when it is made
    SetWindowTextW(hwnd_, Widen(Translate(style_.caption)).c_str());
    controls_.Retext();
    // A size the form gives itself at run time (pixelClientSize, or a form that grows) is its
    // own: only a language's client size, or the design's after one, is set.
    const bool placed = PlacementOf(Narrow(style_.className), "") != nullptr;
    if (!style_.pixelClientSize && (placed || clientPlaced_)) {
        const SIZE size = ClientSizeInLanguage(style_);
        SetClientSize(size.cx, size.cy);
    }
    clientPlaced_ = placed;
    // The fonts made again (a language's script may want another face), then the layout, as a
    // change of DPI does.
    SetDpi(Dpi(), true);
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

RECT Form::DpiRect(const RECT& suggested) {
    return dpi_.RectAfterChange(suggested, {Width(), Height()});
}

LRESULT Form::Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        hwnd_ = window;
        keys_.SetWindow(window);
        Application::Attach(window, *this);
        break;
    case WM_NCDESTROY:
        // The system is destroying the window: the owner lets go of it.
        Application::Detach(window);
        keys_.SetWindow(nullptr);
        window_.release();
        hwnd_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return WndProc(message, wParam, lParam);
}

LRESULT Form::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT Form::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        if (modal_.Active()) {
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
        if (Control* control = controls_.FromHandle(reinterpret_cast<HWND>(lParam))) {
            control->Command(HIWORD(wParam));
            return 0;
        }
        break;
    case WM_NOTIFY: {
        auto& header = *reinterpret_cast<NMHDR*>(lParam);
        LRESULT result = 0;
        if (Control* control = controls_.FromHandle(header.hwndFrom))
            if (control->Notify(header, result)) return result;
        break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (Control* control = controls_.FromHandle(reinterpret_cast<HWND>(lParam))) {
            control->Scrolled();
            return 0;
        }
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        if (Control* control = controls_.FromHandle(reinterpret_cast<HWND>(lParam))) {
            const LRESULT system = Default(message, wParam, lParam);
            if (HBRUSH brush = control->Colours(reinterpret_cast<HDC>(wParam)))
                return reinterpret_cast<LRESULT>(brush);
            return system;
        }
        break;
    case WM_PAINT: {
        if (!controls_.FormHasGraphics()) break;
        const PaintDC dc(hwnd_);
        Container::PaintGraphics(dc.get(), controls_.ChildrenOf(nullptr));
        return 0;
    }
    case WM_ACTIVATE:
    case WM_NEXTDLGCTL:
        if (keys_.FocusMessage(message, wParam, lParam)) return 0;
        break;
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
    if (Visible() || modal_.Active()) throw Error(TextId("Cannot make a visible window modal"));
    return modal_.Run(
        Handle(), [this] { Show(); }, [this] { return CloseQuery(); });
}

void Form::SetModalResult(int result) { modal_.SetResult(hwnd_, result); }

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
    dpi_.SetClientSize({width, height});
    const SIZE size = WindowSizeAt(Dpi());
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

void Form::PrepareForControls() {
    const HWND window = Handle();
    InitCommonControlClasses(ICC_WIN95_CLASSES);
    SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
}

void Form::CreateControls(std::span<const ControlDesc> table) {
    PrepareForControls();
    controls_.Create(table);
}

HostedControl& Form::AddHostedControl(const ControlDesc& desc) {
    Handle();  // the DPI the control is laid out at is the window's
    return controls_.AddHosted(desc);
}

}  // namespace morvane::toolkit
