// Program entry: the application, the monitor window, the message loop.
#include <windows.h>

#include <commctrl.h>

#include "app/monitor_window.h"
#include "toolkit/application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Common controls 6 (the manifest asks for them) register their classes here.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    using morvane::toolkit::Application;
    Application::SetTitle("Morvane");
    int result = 0;
    Application::Guard([&] {
        morvane::TMorvane monitor;
        result = Application::Run();
    });
    return result;
}
