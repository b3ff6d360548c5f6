// The monitor window: the strip on the desktop, its settings, sampler, scheme, placement and menu.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "app/fullscreen_win32.h"
#include "app/hotkey_win32.h"
#include "app/placement.h"
#include "app/sampler.h"
#include "app/scaling.h"
#include "app/scheme.h"
#include "app/settings.h"
#include "app/strip.h"
#include "app/tray_load_win32.h"
#include "base/callback.h"
#include "components/taskbar.h"
#include "toolkit/accessible.h"
#include "toolkit/form.h"
#include "toolkit/menu.h"
#include "toolkit/timer.h"
#include "toolkit/window.h"

namespace morvane {

// The secondary windows as the monitor uses them; the program entry connects them, since the
// monitor does not know the dialogs. A hook that is not set does nothing.
struct SecondaryWindows {
    // The preferences dialog, modal, on these settings: the edited settings after OK, none after
    // Cancel. Its Apply button and scheme list reach the monitor through the program meanwhile.
    Callback<std::optional<MonitorSettings>(const MonitorSettings&)> EditPrefs;
    Callback<void()> ShowAbout;  // the About box, modal
    Callback<void(const DetailsTexts&)> SetDetailsTexts;
    // Opens the details window (or brings it to the front) under the strip at this place.
    Callback<void(Position strip, StripSize size)> ShowDetails;
    // The high-contrast state, or its colours, changed: windows drawn for it are drawn anew, in
    // the system's colours while `on`.
    Callback<void(bool on)> ContrastChanged;
};

// What the monitor reaches the system through, every one of them given: the program's entry
// passes the system's own, tests and benchmarks their own. Each outlives the monitor.
struct MonitorPorts {
    Callback<std::unique_ptr<SettingsStore>()> openStore;  // one store per read or write
    MemorySource* memory = nullptr;
    FileSystem* files = nullptr;             // the scheme's pictures
    bool (*highContrast)() = nullptr;        // whether a high-contrast theme is on
    TrayShell* tray = nullptr;               // the tray icon's shell
    ForegroundSource* foreground = nullptr;  // the foreground window, for HideFullScreen
};

// To assistive technology the strip is a read-only meter: its value the load the tray tip shows,
// its description the tip's text, its name the window's text (the standard object's answer).
class TMorvane : public toolkit::Form, private toolkit::AccessibleSource {
    friend class toolkit::Window<TMorvane>;  // its one maker
    // Throws std::logic_error when a port is missing.
    explicit TMorvane(MonitorPorts ports);

public:
    // The settings in force, and the state of the last sample.
    const MonitorSettings& Settings() const { return settings_; }
    const MonitorState& State() const { return state_; }
    // Whether a high-contrast theme was on when last read: the strip is then drawn in the
    // system's colours.
    bool HighContrast() const { return highContrast_; }
    // The monitor's one way in for settings: takes them over, as `scope` says.
    void Apply(const MonitorSettings& settings, ApplyScope scope = ApplyScope::All);
    void SetWindows(SecondaryWindows windows) { windows_ = std::move(windows); }
    // The sampling timer (SuperTimer1), whose OnTimer is one tick, and the tray icon
    // (WinTaskbar1), for measurements.
    const toolkit::SuperTimer& SampleTimer() const { return timer_; }
    void SetSampling(bool enabled) { timer_.SetEnabled(enabled); }
    TWinTaskbar& Tray() { return *tray_; }
    // The pop-up menu (PopupMenu1), for tests.
    const toolkit::PopupMenu& Menu() const { return menu_; }

    // The strip's top-left corner on the screen, and its size there: 177 x 21 at 96 DPI, scaled
    // with the window's DPI.
    Position CurrentPosition() const { return {Left(), Top()}; }
    StripSize Size() const { return StripSizeAt(Dpi()); }

    // The strip as it is drawn now.
    const Image& Frame() const { return frame_.Frame(); }
    const Strip& Images() const { return strip_; }

    // The menu's commands.
    void ShowAbout();        // About1Click
    void ShowDetails();      // ShowDetails1Click
    void EditPreferences();  // Prefs1Click: the dialog, and its settings taken over after OK
    void Quit();             // Quit1Click
    // The user closed the details window: its texts are no longer written.
    void DetailsClosed() { state_.DetailsVisible = false; }
    // Whether the menu's hot key of this stored value is held by another program now, so that
    // the strip could not hold it: never for the key it holds itself, nor for none.
    bool HotKeyTaken(int32_t hotKey) { return hotKey_.Taken(Handle(), hotKey); }

private:
    // The menu's one handler: runs the command of the item chosen.
    void RunCommand(uint8_t command);
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool CloseQuery() override { return FormCloseQuery(); }
    std::wstring AccessibleValue() override;
    std::wstring AccessibleDescription() override;
    long AccessibleRole() const override;
    long AccessibleStates() const override;

    void FormCreate();
    bool FormCloseQuery();
    // A tick of the sampling timer: one sample, drawn when the bar's width changed.
    void Timer();
    // The bar drawn anew for the current load, whether or not its width changed.
    void ForceRedraw();
    // The scheme of the settings (or, under high contrast, the built-in one) loaded and shown.
    void LoadScheme();
    // Composes the frame; the next WM_PAINT shows it.
    void paintbackground();
    // A pinned strip moved onto its edge.
    void SnapToEdge();
    // The strip moved to the top centre of the primary screen.
    void place();
    // The settings and the strip's corner stored.
    void writeprefs();
    bool SaveQuietly() noexcept;
    void FormActivate();
    void FormKeyPress(wchar_t key);
    // Out of a full-screen program's way (HideFullScreen): the watch started or stopped.
    void ApplyFullScreenRule();
    // Translucent, and clicks through (Opacity, ClickThrough): the window's styles and alpha.
    void ApplyTranslucency();
    // Dragging the strip (Shape1MouseDown, Shape1MouseMove, Shape1MouseUp).
    void StartDrag(int x, int y);
    void DragTo(int x, int y);
    void EndDrag();

    // One sample; draws and rewrites the hint only when the width changed. True when it drew.
    bool SampleAndDraw();
    // Puts the bar at state_.BarWidth and shows the whole frame.
    void DrawBar();
    void ShowFrame(HDC dc) const;
    // Prepares the frame for the pictures and the window's DPI, and sizes the window to it.
    void PrepareFrame();
    // Reads the high-contrast state again; the strip is drawn anew, in the system colours in
    // force, when the state changed or, while it is on, when `coloursChanged`. True when it drew.
    bool ReadContrast(bool coloursChanged);
    RECT DpiRect(const RECT& suggested) override;
    void DpiChanged() override;
    // No tick may reach for a window that is going, and its hot key is given back.
    void BeforeWindowDestroyed() override {
        timer_.SetEnabled(false);
        fullScreen_.Stop();
        hotKey_.Release(Handle());
    }
    void MoveTo(Position p) { Form::MoveTo(p.Left, p.Top); }
    // The menu opened beside the strip, as the keyboard opens it.
    void PopupBesideStrip();

    // The menu's hot key: the settings' key held (silently none when another program holds it);
    // a press brings the strip forward with the focus and opens its menu there.
    void ApplyHotKey() { hotKey_.Hold(Handle(), settings_.HotKey); }
    void HotKeyPressed();

    MonitorSettings settings_;
    MonitorState state_;
    std::optional<int32_t> shownLoad_;  // the load of the tray tip, as the strip's value
    toolkit::AccessibleObject accessible_{*this};
    SecondaryWindows windows_;
    DragState drag_;
    MonitorPorts ports_;
    Strip strip_;
    StripFrame frame_;
    BITMAPINFO frameInfo_{};
    uint32_t background_ = 0;
    std::string thousandsSeparator_;
    bool sessionSaved_ = false;
    bool writeFailed_ = false;  // a close has already shown that the settings cannot be written
    bool started_ = false;      // the settings have been read: before that, nothing may be written
    bool highContrast_ = false;
    // Until start-up has placed the strip (the message loop has begun: kShowTrayIcon), a DPI
    // change takes the new size only, neither the system's corner nor the edge: the system may
    // have reckoned its corner while the window still sat where it was made. The corner kept is
    // the stored one once read, before that the window's own.
    bool placed_ = false;
    std::optional<Position> startCorner_;
    FullScreenWatch fullScreen_{*ports_.foreground};
    toolkit::SuperTimer timer_;        // SuperTimer1
    toolkit::PopupMenu menu_;          // PopupMenu1
    std::optional<TWinTaskbar> tray_;  // WinTaskbar1, made once the window is

    // The tray icon's load options (WarnAt, TrayLoad).
    // The load the tray icon shows in its bar; none while TrayLoad is off.
    std::optional<int32_t> TrayLoad() const;
    // The tray picture for the shell's DPI placed in the icon, its bar filled while TrayLoad is on.
    void PlaceTrayIcon(int dpi);
    // After a sample that changed the tip: the tip and, when its filled width changed, the
    // picture to the shell in one call; the warning balloon when the load reaches WarnAt.
    void ShowLoadInTray();
    TrayLoadIcon trayIcon_;
    LoadWarning warning_;
    MenuHotKey hotKey_;
};

}  // namespace morvane
