// Program entry: the application, the monitor window, the message loop.
#include <windows.h>

#include <commctrl.h>

#include "app/monitor_window.h"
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
        result = Application::Run();
    });
    return result;
}
