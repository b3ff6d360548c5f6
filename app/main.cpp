// Program entry: the application, the monitor window, the message loop.
#include <windows.h>

#include "app/monitor_window.h"
#include "toolkit/application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    using morvane::toolkit::Application;
    Application::SetTitle("Morvane");
    int result = 0;
    Application::Guard([&] {
        morvane::TMorvane monitor;
        result = Application::Run();
    });
    return result;
}
