#include "toolkit/application.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "toolkit/text.h"

namespace morvane::toolkit {
namespace {

std::string g_title = "Morvane";
Callback<void(const std::string&)> g_errorHandler;
LoopWindow* g_mainForm = nullptr;
// The attached windows: a few at a time, so a list.
std::vector<std::pair<HWND, LoopWindow*>> g_windows;
int g_openMenus = 0;
bool g_quitInMenu = false;  // a Quit while a menu was open, to be posted again after it
int g_quitCode = 0;

}  // namespace

void Application::SetTitle(std::string title) { g_title = std::move(title); }
const std::string& Application::Title() { return g_title; }

void Application::SetErrorHandler(Callback<void(const std::string&)> handler) {
    g_errorHandler = std::move(handler);
}

void Application::ShowError(std::string_view message) {
    if (g_errorHandler) {
        g_errorHandler(std::string(message));
        return;
    }
    MessageBoxW(GetActiveWindow(), Widen(message).c_str(), Widen(g_title).c_str(),
                MB_OK | MB_ICONERROR);
}

void Application::ReportCurrentException() noexcept {
    try {
        // Has to run inside a catch block: the bare throw raises the exception in hand again to
        // sort it by type, and with none in hand it ends the program.
        throw;
    } catch (const std::exception& e) {
        // Showing the message can throw too, and an exception leaving a noexcept function ends the
        // program.
        try {
            ShowError(e.what());
        } catch (...) {
        }
    } catch (...) {
        try {
            ShowError("Unknown error");
        } catch (...) {
        }
    }
}

void Application::Quit(int code) {
    PostQuitMessage(code);
    if (g_openMenus == 0) return;
    g_quitInMenu = true;
    g_quitCode = code;
    EndMenu();
}

Application::MenuLoop::MenuLoop() { ++g_openMenus; }

Application::MenuLoop::~MenuLoop() {
    if (--g_openMenus != 0 || !g_quitInMenu) return;
    g_quitInMenu = false;
    // A queue holds one quit at most: posting it again is harmless where it is still there.
    PostQuitMessage(g_quitCode);
}

bool Application::MenuLoop::Quitting() const { return g_quitInMenu; }

LoopWindow* Application::MainForm() { return g_mainForm; }

void Application::SetMainForm(LoopWindow* form) { g_mainForm = form; }

void Application::Attach(HWND window, LoopWindow& loopWindow) {
    Detach(window);
    g_windows.emplace_back(window, &loopWindow);
}

void Application::RetextWindows() {
    // A copy: a window may come or go meanwhile.
    const std::vector<std::pair<HWND, LoopWindow*>> windows = g_windows;
    for (const auto& [window, loopWindow] : windows)
        if (std::find(g_windows.begin(), g_windows.end(), std::pair{window, loopWindow}) !=
            g_windows.end())
            loopWindow->Retext();
}

void Application::Detach(HWND window) {
    std::erase_if(g_windows, [window](const auto& entry) { return entry.first == window; });
}

void Application::ProcessMessage(MSG& msg) {
    if (msg.hwnd) {
        const HWND root = GetAncestor(msg.hwnd, GA_ROOT);
        const auto found = std::find_if(g_windows.begin(), g_windows.end(),
                                        [root](const auto& entry) { return entry.first == root; });
        if (found != g_windows.end() && found->second->PreTranslate(msg)) return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

int Application::Run() {
    if (g_mainForm) g_mainForm->Show();
    return RunMessages(nullptr);
}

int Application::RunMessages(HWND window) {
    MSG msg{};
    for (;;) {
        const BOOL got = GetMessageW(&msg, window, 0, 0);
        // GetMessageW gives 0 for WM_QUIT and -1 for a failure, so a plain truth test would take a
        // failure for a message.
        if (got == 0) return static_cast<int>(msg.wParam);
        if (got == -1) return kLoopFailed;
        ProcessMessage(msg);
    }
}

}  // namespace morvane::toolkit
