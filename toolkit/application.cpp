#include "toolkit/application.h"

#include "toolkit/form.h"
#include "toolkit/text.h"

namespace morvane::toolkit {
namespace {

std::string g_title = "Morvane";
std::function<void(const std::string&)> g_errorHandler;
Form* g_mainForm = nullptr;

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

Form* Application::MainForm() { return g_mainForm; }

void Application::SetMainForm(Form* form) {
    if (!g_mainForm || !form) g_mainForm = form;
}

void Application::ProcessMessage(MSG& msg) {
    if (Form* form = msg.hwnd ? Form::FromHandle(GetAncestor(msg.hwnd, GA_ROOT)) : nullptr) {
        // Shortcuts of the active form's menu; a key used as one is not also a key press.
        if (msg.message == WM_KEYDOWN && form->HandleShortcut(msg)) return;
        if (form->IsDialog() && IsDialogMessageW(form->Handle(), &msg)) return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

int Application::Run() {
    if (g_mainForm) g_mainForm->Show();
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) ProcessMessage(msg);
    return static_cast<int>(msg.wParam);
}

}  // namespace morvane::toolkit
