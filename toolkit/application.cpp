#include "toolkit/application.h"

#include "toolkit/form.h"
#include "toolkit/text.h"

namespace morvane::toolkit {
namespace {

std::string g_title = "Morvane";
std::function<void(const std::string&)> g_errorHandler;
Form* g_mainForm = nullptr;
int g_openMenus = 0;
bool g_quitInMenu = false;  // a Quit while a menu was open, to be posted again after it
int g_quitCode = 0;

}  // namespace

void Application::SetTitle(std::string title) { g_title = std::move(title); }
const std::string& Application::Title() { return g_title; }

void Application::SetErrorHandler(std::function<void(const std::string&)> handler) {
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
        throw;
    } catch (const std::exception& e) {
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

Form* Application::MainForm() { return g_mainForm; }

void Application::SetMainForm(Form* form) { g_mainForm = form; }

void Application::ProcessMessage(MSG& msg) {
    if (Form* form = msg.hwnd ? Form::FromHandle(GetAncestor(msg.hwnd, GA_ROOT)) : nullptr) {
        switch (form->RouteKey(msg)) {
        case Form::KeyRoute::Handled:
            return;
        case Form::KeyRoute::Dialog:
            if (IsDialogMessageW(form->Handle(), &msg)) return;
            break;
        case Form::KeyRoute::Dispatch:
        case Form::KeyRoute::Normal:
            break;
        }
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
        if (got == 0) return static_cast<int>(msg.wParam);
        if (got == -1) return kLoopFailed;
        ProcessMessage(msg);
    }
}

}  // namespace morvane::toolkit
