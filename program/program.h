// The program's composition root: the monitor window (the main window) and the secondary windows,
// connected through the monitor's hooks and the dialogs' ports. The preferences dialog, the details
// window and the About box are each built when first shown, so that the strip appears as soon as
// it is ready (the dialog's folder tree lists the drives when its window is made, which a
// disconnected network drive can hold up); once built, each lives as long as the program.
#pragma once

#include <memory>
#include <optional>

#include "app/monitor_window.h"
#include "base/file_system.h"
#include "dialogs/about_box.h"
#include "dialogs/details_window.h"
#include "dialogs/prefs.h"
#include "dialogs/prefs_window.h"

namespace morvane {

// What the program reaches the system through; null or empty: the system's own.
struct ProgramPorts {
    MonitorPorts monitor;
    FileSearch* schemeFolders = nullptr;  // lists the preferences dialog's schemes folder
};

class Program {
public:
    // Makes the monitor window, the application's main form, and connects its hooks.
    explicit Program(ProgramPorts ports = {});
    // Destroys the windows before the objects go: the secondary windows, then the strip.
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    TMorvane& Monitor() { return monitor_; }
    // The secondary windows, each built on first use.
    TDPrefs& Prefs();
    TFDetails& Details();
    TDAbout& About();

private:
    // The monitor as the preferences dialog reaches it.
    class MonitorLink : public PrefsMonitor {
    public:
        explicit MonitorLink(TMorvane& monitor) : monitor_(monitor) {}
        void SetStayOnTop(bool stayOnTop) override;
        void SetTimerInterval(uint16_t interval) override;
        void LoadScheme() override { monitor_.LoadScheme(); }
        void ForceRedraw() override { monitor_.ForceRedraw(); }
        void SnapToEdge() override { monitor_.SnapToEdge(); }

    private:
        TMorvane& monitor_;
    };

    FileSearch* schemeFolders_;
    TMorvane monitor_;
    MonitorLink link_{monitor_};
    std::optional<TDPrefs> prefs_;
    std::optional<TFDetails> details_;
    std::optional<TDAbout> about_;
};

}  // namespace morvane
