// Program entry: the application, the monitor window (the main window) and the message loop. The
// preferences dialog, the details window and the About box are each built when first shown, so
// that the strip appears as soon as it is ready (the dialog's folder tree lists the drives when its
// window is made, which a disconnected network drive can hold up); once built, each lives for the
// rest of the run. The monitor reaches them through its hooks.
#include <windows.h>

#include <optional>

#include "app/monitor_window.h"
#include "dialogs/about_box.h"
#include "dialogs/details_window.h"
#include "dialogs/prefs_window.h"
#include "toolkit/application.h"
#include "toolkit/single_instance.h"

namespace {
// How long a second start waits for a strip that has no shown window to end (or to show one).
constexpr DWORD kEndingWaitMs = 5000;
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    using morvane::toolkit::Application;
    // A drive without media (an empty card reader, a DVD drive) answers a search of the schemes
    // folder or the folder tree with an error, never with the system's "no disk" box.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    Application::SetTitle("Morvane");
    // A second start in the same session brings the running strip forward and writes nothing. A
    // strip that is ending still holds the one-instance lock after its window has gone: then this
    // start waits for the lock and runs in its place.
    morvane::toolkit::SingleInstance instance(L"Velquist.Morvane");
    if (!instance.WaitForTurn(L"TMorvane", kEndingWaitMs)) {
        morvane::toolkit::ActivateRunningInstance(L"TMorvane");
        return 0;
    }
    int result = 0;
    Application::Guard([&] {
        morvane::TMorvane monitor;
        Application::SetMainForm(&monitor);
        std::optional<morvane::TDPrefs> prefs;
        std::optional<morvane::TFDetails> details;
        std::optional<morvane::TDAbout> about;
        // Disconnected again before the windows they reach go, whatever ends the run.
        struct Connection {
            morvane::TMorvane& monitor;
            ~Connection() { monitor.Windows = {}; }
        } connection{monitor};
        const auto Prefs = [&]() -> morvane::TDPrefs& {
            if (!prefs) prefs.emplace(monitor);
            return *prefs;
        };
        const auto Details = [&]() -> morvane::TFDetails& {
            if (!details) details.emplace(monitor.State);
            return *details;
        };
        monitor.Windows.ShowPrefs = [&] { return Prefs().ShowModal(); };
        monitor.Windows.ApplyPrefs = [&] { Prefs().ApplyPrefs(); };
        monitor.Windows.ShowAbout = [&] {
            if (!about) about.emplace();
            about->ShowModal();
        };
        monitor.Windows.SetDetailsTexts = [&](const morvane::DetailsTexts& texts) {
            Details().SetTexts(texts);
        };
        monitor.Windows.ShowDetails = [&](morvane::Position strip) { Details().ShowUnder(strip); };
        result = Application::Run();
    });
    return result;
}
