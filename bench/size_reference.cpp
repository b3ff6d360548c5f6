// The yardstick of the shipped program's size (make bench): the least static C++ Win32 program
// that uses what Morvane's runtime brings in: a window and its message loop, a std::function
// handler, an exception thrown and caught at the window procedure, std::string and a thread. The
// thread asks the window for one message; its handler throws, and the window closes.
#include <windows.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

std::function<void(UINT)> g_handler;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        if (message == WM_APP && g_handler) g_handler(message);
    } catch (const std::exception& e) {
        OutputDebugStringA(e.what());
        DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"MorvaneSizeReference";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, L"MorvaneSizeReference", L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                  nullptr, instance, nullptr);
    if (!window) return 1;
    g_handler = [](UINT message) {
        throw std::runtime_error("message " + std::to_string(message));
    };
    std::thread worker([window] { PostMessageW(window, WM_APP, 0, 0); });
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    worker.join();
    return static_cast<int>(msg.wParam);
}
