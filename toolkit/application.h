// The application object: the message loop and the default error handler. It knows the program's
// top-level windows only as LoopWindows (the forms are built on top of it).
#pragma once

#include <windows.h>

#include <exception>
#include <string>
#include <string_view>

#include "base/callback.h"

namespace morvane::toolkit {

// A top-level window of the program's (a form), as the message loop sees it.
class LoopWindow {
public:
    // The window, created on first use.
    virtual HWND Handle() = 0;
    // Shows the window (modeless) and activates it.
    virtual void Show() = 0;
    // A message for the window or one of its children, before it is translated and dispatched:
    // true when it was used up here (a shortcut, a key the window routes itself, a message the
    // dialog manager took).
    virtual bool PreTranslate(MSG& msg) = 0;
    // Shows the window's texts in the language in use.
    virtual void Retext() {}

protected:
    ~LoopWindow() = default;
};

class Application {
public:
    // The title of the error box.
    static void SetTitle(std::string title);
    static const std::string& Title();

    // Shows a message in the error box: the title, an error icon and an OK button. A handler set
    // with SetErrorHandler (tests) receives the message instead.
    static void ShowError(std::string_view message);
    static void SetErrorHandler(Callback<void(const std::string&)> handler);

    // The one entry of every window procedure and system callback the toolkit registers: runs
    // `body` and returns its answer; an exception that leaves it is shown in the error box and
    // answered with `fallback`, so that none crosses into the system.
    template <typename Result, typename Body>
    static Result Entry(Result fallback, Body&& body) noexcept {
        try {
            return body();
        } catch (...) {
            ReportCurrentException();
        }
        return fallback;
    }

    // Runs `action`; an exception that leaves it is shown in the error box and goes no further.
    template <typename Action>
    static bool Guard(Action&& action) noexcept {
        return Entry(false, [&] {
            action();
            return true;
        });
    }
    static void ReportCurrentException() noexcept;

    // The main form, set by the program's entry: closing it ends the loop, and every other form's
    // window is owned by its window (so no other form has a taskbar button). Null for none.
    static LoopWindow* MainForm();
    static void SetMainForm(LoopWindow* form);
    // The loop's window `window`, from its creation (Attach) until it goes (Detach): its messages,
    // and its children's, pass its PreTranslate.
    static void Attach(HWND window, LoopWindow& loopWindow);
    static void Detach(HWND window);
    // Every attached window shows the language in use (LoopWindow::Retext), in the order they
    // were made.
    static void RetextWindows();

    // Shows the main form and runs the message loop until the main form has closed; returns the
    // exit code of WM_QUIT, or kLoopFailed when the system fails to deliver messages.
    static int Run();
    // The loop alone, for the messages of `window` (null: all of the thread's).
    static int RunMessages(HWND window);
    static constexpr int kLoopFailed = -1;

    // One message through the program's filters (the PreTranslate of its top-level window), then
    // translated and dispatched.
    static void ProcessMessage(MSG& msg);

    // Ends the message loop with `code` (PostQuitMessage). A pop-up menu open meanwhile is ended
    // first: the system's menu loop may take the quit message from the queue and drop it.
    static void Quit(int code = 0);

    // Held while a pop-up menu's own loop runs: a Quit meanwhile ends the menu, and the quit is
    // posted again once the menu has closed.
    class MenuLoop {
    public:
        MenuLoop();
        ~MenuLoop();
        MenuLoop(const MenuLoop&) = delete;
        MenuLoop& operator=(const MenuLoop&) = delete;
        // A Quit came while the menu was open: nothing it chose is to run.
        bool Quitting() const;
    };
};

}  // namespace morvane::toolkit
