// Program entry: the application, its four windows in their order (the monitor, which thereby is
// the main window, the preferences dialog, the details window and the About box), the message loop.
// All four live for the whole run; the monitor reaches the others through its hooks.
#include <windows.h>

#include <commctrl.h>

#include "app/monitor_window.h"
#include "dialogs/about_box.h"
#include "dialogs/details_window.h"
#include "dialogs/prefs_window.h"
#include "toolkit/application.h"
#include "toolkit/single_instance.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Common controls 6 (the manifest asks for them) register their classes here.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    using morvane::toolkit::Application;
    Application::SetTitle("Morvane");
    // A second start in the same session brings the running strip forward and writes nothing.
    const morvane::toolkit::SingleInstance instance(L"Velquist.Morvane");
    if (!instance.First()) {
        morvane::toolkit::ActivateRunningInstance(L"TMorvane");
        return 0;
    }
    int result = 0;
    Application::Guard([&] {
        morvane::TMorvane monitor;
        morvane::TDPrefs prefs(monitor);
        morvane::TFDetails details(monitor.State);
        morvane::TDAbout about;
        // Disconnected again before the windows they reach go, whatever ends the run.
        struct Connection {
            morvane::TMorvane& monitor;
            ~Connection() { monitor.Windows = {}; }
        } connection{monitor};
        monitor.Windows.ShowPrefs = [&] { return prefs.ShowModal(); };
        monitor.Windows.ApplyPrefs = [&] { prefs.ApplyPrefs(); };
        monitor.Windows.ShowAbout = [&] { about.ShowModal(); };
        monitor.Windows.SetDetailsTexts = [&](const morvane::DetailsTexts& texts) {
            details.SetTexts(texts);
        };
        monitor.Windows.ShowDetails = [&](morvane::Position strip) { details.ShowUnder(strip); };
        result = Application::Run();
    });
    return result;
}
