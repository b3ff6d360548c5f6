#include "app/monitor_win32.h"

#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>
#include <stdexcept>

#include "app/translucency_win32.h"
#include "components/taskbar_win32.h"
#include "toolkit/application.h"
#include "toolkit/system.h"
#include "toolkit/text.h"

namespace morvane {
namespace {

// Posted at creation, so handled once the message loop runs, after the strip is shown: the strip
// is drawn, then the tray icon is added.
constexpr UINT kShowTrayIcon = WM_APP + 10;

toolkit::FormStyle StripStyle() {
    toolkit::FormStyle style;
    style.className = L"TMorvane";
    style.caption = "Morvane";
    style.style = WS_POPUP;
    style.exStyle = WS_EX_TOOLWINDOW;  // a tool window never has a taskbar button
    // Sized in pixels by the strip itself: its picture magnified for the window's DPI.
    style.clientWidth = Strip::kWidth;
    style.clientHeight = Strip::kHeight;
    style.pixelClientSize = true;
    return style;
}

// The monitor makes no port of its own: the composition root gives every one.
MonitorPorts&& Complete(MonitorPorts&& ports) {
    if (!ports.openStore || !ports.memory || !ports.files || !ports.highContrast || !ports.tray ||
        !ports.foreground)
        throw std::logic_error("the monitor is missing a port");
    return std::move(ports);
}

// The menu's commands, as its table names them.
enum MenuCommand : uint8_t { kNone, kAbout, kShowDetails, kPreferences, kQuit };

constexpr toolkit::MenuItem kMenu[] = {
    {"About1", "&About...", 0, kAbout},
    {"N1", "-", 0, kNone},
    {"ShowDetails1", "&Show Details", 'I', kShowDetails},
    {"N3", "-", 0, kNone},
    {"Prefs1", "&Preferences...", 'P', kPreferences},
    {"Quit1", "&Quit", 'Q', kQuit},
    {"N2", "-", 0, kNone},
    {"Cancel1", "&Cancel", 0, kNone},
};

}  // namespace

TMorvane::TMorvane(MonitorPorts ports)
    : Form(StripStyle()),
      ports_(Complete(std::move(ports))),
      menu_(this, kMenu, [this](uint8_t command) { RunCommand(command); }) {
    highContrast_ = ports_.highContrast();

    frameInfo_.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    frameInfo_.bmiHeader.biPlanes = 1;
    frameInfo_.bmiHeader.biBitCount = 32;
    frameInfo_.bmiHeader.biCompression = BI_RGB;
    background_ = toolkit::SystemColour(COLOR_BTNFACE);
    thousandsSeparator_ = toolkit::ThousandsSeparator();

    SetShortcutMenu(&menu_);
    timer_.OnTimer = [this] { Timer(); };

    // Every other member is made: now the strip's window, whose messages reach them all, and the
    // tray component, which takes the window as its owner's.
    Handle();
    tray_.emplace(this, *ports_.tray);
    tray_->SetHint("Morvane");
    tray_->SetPopUpMenu(&menu_);
    // The tray picture drawn for the notification area's DPI, asked again when it may change.
    tray_->OnIconDpi = [this](Component*, uint32_t dpi) { PlaceTrayIcon(static_cast<int>(dpi)); };
    FormCreate();
    // The icon itself comes once the strip is on the screen: adding it is a call to the shell
    // that takes tens of milliseconds, and the strip is what the user waits for.
    PostMessageW(Handle(), kShowTrayIcon, 0, 0);
}

void TMorvane::FormCreate() {
    const ScreenSize screen = toolkit::PrimaryScreenSize();
    const StripSize size = Size();
    StoredSettings stored;
    {
        auto store = ports_.openStore();
        stored = ReadSettings(*store, screen.Width, size.Width);
    }
    settings_ = stored.settings;
    started_ = true;
    Position position{stored.Left, stored.Top};
    // A strip stored wholly off every monitor could never be found again.
    if (!toolkit::IsOnSomeMonitor(position.Left, position.Top, size.Width, size.Height))
        position = PlaceTopCentre(screen, size);
    startCorner_ = position;
    MoveTo(position);
    if (settings_.Aot == 1) SetStayOnTop(true);  // a new window is not on top
    ApplyFullScreenRule();
    ApplyTranslucency();
    for (const std::string& error : stored.errors) toolkit::Application::ShowError(error);

    LoadScheme();
    drag_ = {};
    state_.DetailsVisible = false;
    state_.LastBarWidth = 0;
    timer_.SetInterval(TimerInterval(settings_.TimerDelay));
    Timer();
    timer_.SetEnabled(true);
    ApplyHotKey();
}

void TMorvane::Apply(const MonitorSettings& settings, ApplyScope scope) {
    if (scope == ApplyScope::All) {
        const bool stayOnTop = settings.Aot == 1;
        if (StayOnTop() != stayOnTop) SetStayOnTop(stayOnTop);
        timer_.SetInterval(TimerInterval(settings.TimerDelay));
        settings_ = settings;
        ApplyFullScreenRule();
        ApplyTranslucency();
    } else {
        // Only what the scheme is: the rest is not in force, so it is not taken (nor stored).
        settings_.Dir = settings.Dir;
        settings_.Scheme = settings.Scheme;
    }
    LoadScheme();
    ForceRedraw();
    if (scope == ApplyScope::All) SnapToEdge();
    ApplyHotKey();
}

void TMorvane::ApplyFullScreenRule() {
    fullScreen_.SetEnabled(Handle(), settings_.HideFullScreen != 0);
}

void TMorvane::ApplyTranslucency() { SetTranslucency(Handle(), TranslucencyFor(settings_)); }

void TMorvane::LoadScheme() {
    std::optional<SchemeColours> contrast;
    if (highContrast_)
        contrast = SchemeColours{toolkit::SystemColour(COLOR_WINDOW),
                                 toolkit::SystemColour(COLOR_WINDOWTEXT),
                                 toolkit::SystemColour(COLOR_HIGHLIGHT)};
    const std::optional<std::string> error =
        morvane::LoadScheme(strip_, state_, settings_, *ports_.files, contrast);
    PrepareFrame();
    // New pictures are shown at once, whether or not the next sample changes the width.
    DrawBar();
    if (error) toolkit::Application::ShowError(*error);
}

void TMorvane::PrepareFrame() {
    frame_.Prepare(Dpi(), highContrast_ || ShowsBuiltinPictures(strip_));
    const StripSize size = frame_.Size();
    frameInfo_.bmiHeader.biWidth = size.Width;
    frameInfo_.bmiHeader.biHeight = -size.Height;  // top-down, as the frame is stored
    RECT client{};
    GetClientRect(Handle(), &client);
    if (client.right != size.Width || client.bottom != size.Height)
        SetClientSize(size.Width, size.Height);
}

// Moved onto a monitor of another DPI: the strip keeps the top-left corner the system gives it and
// takes the size of its picture at the new DPI; a strip pinned to an edge goes back onto it. Until
// start-up has placed it, the strip stays at its stored corner and is not moved to its edge.
RECT TMorvane::DpiRect(const RECT& suggested) {
    const StripSize size = Size();  // a frameless window: its client area is all of it
    std::optional<Position> start;
    if (!placed_) start = startCorner_.value_or(CurrentPosition());
    const Position corner = PlaceAfterDpiChange(start, Position{suggested.left, suggested.top},
                                                settings_, toolkit::PrimaryScreenSize(), size);
    return {corner.Left, corner.Top, corner.Left + size.Width, corner.Top + size.Height};
}

bool TMorvane::ReadContrast(bool coloursChanged) {
    // A switch sends three messages (the setting, the colours, the theme): drawn once for it.
    const bool on = ports_.highContrast();
    if (on == highContrast_ && !(on && coloursChanged)) return false;
    highContrast_ = on;
    LoadScheme();
    ForceRedraw();  // the bar's width for the scheme now shown
    if (windows_.ContrastChanged) windows_.ContrastChanged(highContrast_);
    return true;
}

void TMorvane::DpiChanged() {
    PrepareFrame();
    DrawBar();
    if (tray_) tray_->RefreshIcon();  // the tray's picture for the new DPI
}

void TMorvane::Timer() { SampleAndDraw(); }

bool TMorvane::SampleAndDraw() {
    const MemoryStatus status = ports_.memory->Query();
    if (Sample(state_, status, ports_.memory->IsNT()) == SampleResult::Unchanged) return false;
    DrawBar();
    ShowLoadInTray();
    // Screen readers hear of the value only when its text changes, not at every redraw.
    if (shownLoad_ != state_.LoadPercent) {
        shownLoad_ = state_.LoadPercent;
        toolkit::AccessibleValueChanged(Handle());
    }
    if (state_.DetailsVisible && windows_.SetDetailsTexts)
        windows_.SetDetailsTexts(MakeDetailsTexts(state_, thousandsSeparator_));
    return true;
}

std::optional<int32_t> TMorvane::TrayLoad() const {
    if (settings_.TrayLoad == 0) return std::nullopt;
    return state_.LoadPercent;
}

void TMorvane::PlaceTrayIcon(int dpi) {
    TakeIcon(*tray_, trayIcon_.Draw(dpi, TrayLoad()));  // a new picture each time: not copied
}

void TMorvane::ShowLoadInTray() {
    const bool redraw = trayIcon_.Changes(TrayLoad());
    if (redraw) PlaceTrayIcon(trayIcon_.Dpi());
    // A new tip and a new picture go to the shell in one call.
    const bool sent = tray_->Hint() != state_.HintText;
    tray_->SetHint(state_.HintText);
    if (redraw && !sent && tray_->ShowIcon()) tray_->UpdateIcon();
    if (warning_.Due(state_.LoadPercent, settings_.WarnAt))
        tray_->ShowBalloon("Morvane", LoadWarningText(state_.LoadPercent), kNiifWarning);
}

void TMorvane::ForceRedraw() {
    state_.LastBarWidth = 0;
    // A sample that gives width 0 again (or fails) draws nothing; the redraw happens all the same.
    if (!SampleAndDraw()) DrawBar();
}

void TMorvane::DrawBar() {
    strip_.Ibar.Width = std::min(state_.BarWidth, state_.MaxBarWidth);
    strip_.Iebar.Left = EndPieceLeft(state_, strip_.Ibbar.Width);
    paintbackground();
}

// The frame is composed now and shown by the next WM_PAINT: samples that come faster than the
// screen is drawn (a short delay, a busy machine) cost one paint, not one each.
void TMorvane::paintbackground() {
    frame_.Draw(strip_, background_);
    InvalidateRect(Handle(), nullptr, FALSE);
}

void TMorvane::ShowFrame(HDC dc) const {
    const Image& frame = frame_.Frame();
    SetDIBitsToDevice(dc, 0, 0, frame.width, frame.height, 0, 0, 0, frame.height,
                      frame.pixels.data(), &frameInfo_, DIB_RGB_COLORS);
}

void TMorvane::writeprefs() {
    auto store = ports_.openStore();
    WriteSettings(*store, Top(), Left(), settings_);
}

bool TMorvane::SaveQuietly() noexcept {
    if (!started_) return false;
    // At the end of a session nobody can answer an error box, and it would hold the session back.
    try {
        writeprefs();
        return true;
    } catch (...) {
        return false;
    }
}

bool TMorvane::FormCloseQuery() {
    // A failed write keeps the strip open once, with the error shown; the next close goes ahead
    // unwritten, or a user whose settings cannot be stored could never quit.
    if (started_ && !writeFailed_) {
        try {
            writeprefs();
        } catch (...) {
            writeFailed_ = true;
            throw;
        }
    }
    return true;
}

void TMorvane::FormActivate() {
    // The strip is a tool window and the program has no other top-level window, so there is no
    // taskbar button to hide.
}

void TMorvane::FormKeyPress(wchar_t) { place(); }

void TMorvane::place() { MoveTo(PlaceTopCentre(toolkit::PrimaryScreenSize(), Size())); }

void TMorvane::SnapToEdge() {
    MoveTo(morvane::SnapToEdge(settings_, CurrentPosition(), toolkit::PrimaryScreenSize(), Size()));
}

void TMorvane::StartDrag(int x, int y) { DragStart(drag_, x, y); }

void TMorvane::DragTo(int x, int y) {
    const Position current = CurrentPosition();
    const Position next =
        DragMove(drag_, settings_, current, x, y, toolkit::PrimaryScreenSize(), Size());
    if (next != current) MoveTo(next);
}

void TMorvane::EndDrag() { DragEnd(drag_); }

void TMorvane::ShowAbout() {
    if (windows_.ShowAbout) windows_.ShowAbout();
}

void TMorvane::ShowDetails() {
    state_.DetailsVisible = true;
    if (windows_.SetDetailsTexts)
        windows_.SetDetailsTexts(MakeDetailsTexts(state_, thousandsSeparator_));
    if (windows_.ShowDetails) windows_.ShowDetails(CurrentPosition(), Size());
}

void TMorvane::EditPreferences() {
    if (!windows_.EditPrefs) return;
    // The dialog works on a copy: what it stores is the monitor's only once it is applied.
    if (const std::optional<MonitorSettings> edited = windows_.EditPrefs(settings_)) Apply(*edited);
}

void TMorvane::Quit() { Close(); }

void TMorvane::RunCommand(uint8_t command) {
    switch (command) {
    case kAbout:
        ShowAbout();
        break;
    case kShowDetails:
        ShowDetails();
        break;
    case kPreferences:
        EditPreferences();
        break;
    case kQuit:
        Quit();
        break;
    }
}

// At the strip's left edge, wherever the pointer is, on the work area, and beside the strip, never
// over it: below it, or above it where there is more room there (a strip pinned to the bottom
// edge). A hidden strip keeps its place, and the menu opens there all the same.
void TMorvane::PopupBesideStrip() {
    const RECT strip{Left(), Top(), Left() + Width(), Top() + Height()};
    const RECT work = toolkit::WorkAreaNear(strip);
    const MenuAnchor at = KeyboardMenuAnchor({strip.left, strip.top, strip.right, strip.bottom},
                                             {work.left, work.top, work.right, work.bottom});
    menu_.PopupBeside(at.X, at.Y, at.Above, strip);
}

// The press gives this program the right to take the foreground: the strip takes it, and with it
// the keyboard, so that the menu's keys reach it. While a modal window of the program is open the
// strip is disabled, and the press is left to that window's turn.
void TMorvane::HotKeyPressed() {
    if (!IsWindowEnabled(Handle())) return;
    SetForegroundWindow(Handle());
    if (IsWindowVisible(Handle())) SetFocus(Handle());
    PopupBesideStrip();
}

std::wstring TMorvane::AccessibleValue() {
    return shownLoad_ ? toolkit::Widen(std::to_string(*shownLoad_) + "%") : std::wstring();
}

std::wstring TMorvane::AccessibleDescription() { return toolkit::Widen(state_.HintText); }

// A read-only meter.
long TMorvane::AccessibleRole() const { return ROLE_SYSTEM_PROGRESSBAR; }
long TMorvane::AccessibleStates() const { return STATE_SYSTEM_READONLY; }

LRESULT TMorvane::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    constexpr WPARAM kButtons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2;
    switch (message) {
    case WM_PAINT: {
        const toolkit::PaintDC dc(Handle());
        ShowFrame(dc.get());
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;  // the frame covers the whole client area
    case WM_GETOBJECT: {
        LRESULT result = 0;
        if (accessible_.Answer(Handle(), wParam, lParam, result)) return result;
        break;
    }
    case WM_DESTROY:
        // Destroyed by the system: a client may keep the object, which no longer reaches the strip.
        accessible_.Disconnect();
        break;
    case kShowTrayIcon:
        // The loop runs: every message sent before it, for the window's first place, is handled.
        placed_ = true;
        startCorner_.reset();
        if (IsWindowVisible(Handle())) UpdateWindow(Handle());  // the strip drawn first
        tray_->RefreshIcon();
        tray_->SetShowIcon(true);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // Keep the mouse while a button is held, so a fast drag does not lose the strip.
        SetCapture(Handle());
        StartDrag(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_MOUSEMOVE:
        // A drag whose button came up unseen ends here: the strip never follows a free pointer.
        if (drag_.Dragging && !(wParam & kButtons)) EndDrag();
        DragTo(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        EndDrag();
        if (!(wParam & kButtons) && GetCapture() == Handle()) ReleaseCapture();
        return Default(message, wParam, lParam);  // a right release goes on to WM_CONTEXTMENU
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != Handle()) EndDrag();
        return 0;
    case WM_CONTEXTMENU: {
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (p.x != -1 || p.y != -1) {
            menu_.Popup(p.x, p.y);
            return 0;
        }
        PopupBesideStrip();  // from the keyboard
        return 0;
    }
    case WM_HOTKEY:
        if (wParam == MenuHotKey::kId) HotKeyPressed();
        return 0;
    case WM_SYSCOLORCHANGE:
        background_ = toolkit::SystemColour(COLOR_BTNFACE);
        if (!ReadContrast(true)) paintbackground();
        return 0;
    case WM_THEMECHANGED:
        ReadContrast(false);
        break;
    case WM_DISPLAYCHANGE:
        // A monitor removed or the resolution lowered: a strip left wholly off every monitor could
        // never be found again, so it comes back where it starts on a first run.
        if (!toolkit::IsOnSomeMonitor(Left(), Top(), Size().Width, Size().Height)) place();
        return 0;
    case WM_SETTINGCHANGE:
        if (wParam == SPI_SETHIGHCONTRAST) ReadContrast(false);
        if (lParam && lstrcmpW(reinterpret_cast<const wchar_t*>(lParam), L"intl") == 0)
            thousandsSeparator_ = toolkit::ThousandsSeparator();
        return 0;
    case WM_TIMER:
        if (fullScreen_.Timer(wParam)) return 0;
        break;
    case WM_CHAR:
        FormKeyPress(static_cast<wchar_t>(wParam));
        return 0;
    case WM_SYSCHAR:
        // A window without the keyboard focus gets its character keys this way; with Alt held
        // (context bit 29) it is a system key, for the default procedure.
        if (!(lParam & (1 << 29))) {
            FormKeyPress(static_cast<wchar_t>(wParam));
            return 0;
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) FormActivate();
        // On to the default procedure, which gives the activated window the keyboard focus
        // (Wine focuses an activated window even without it; Windows does not).
        break;
    case WM_QUERYENDSESSION:
        // The session ends whatever happens here: store what can be stored, never hold it back.
        sessionSaved_ = SaveQuietly();
        return TRUE;
    case WM_ENDSESSION:
        if (wParam) {
            if (!sessionSaved_) SaveQuietly();
            timer_.SetEnabled(false);
            tray_->SetShowIcon(false);  // the process may end before the loop does
            toolkit::Application::Quit(0);
        }
        return 0;
    }
    return Form::WndProc(message, wParam, lParam);
}

}  // namespace morvane
