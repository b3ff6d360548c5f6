// The program's composition root: the monitor window (the main window) and the secondary windows,
// connected through the monitor's hooks and the dialogs' ports, each window on the system ports it
// is given (SystemPorts: the system's own; tests and benchmarks give theirs). The preferences
// dialog, the details
// window and the About box are each built when first shown, so that the strip appears as soon as
// it is ready (the dialog's folder tree lists the drives when its window is made, which a
// disconnected network drive can hold up); once built, each lives as long as the program.
#pragma once

#include <memory>

#include "app/monitor_win32.h"
#include "dialogs/about_win32.h"
#include "dialogs/details_win32.h"
#include "dialogs/prefs.h"
#include "dialogs/prefs_win32.h"
#include "toolkit/window.h"

namespace morvane {

// What the program reaches the system through, every port given; each outlives the program.
struct ProgramPorts {
    MonitorPorts monitor;
    PrefsSystem prefs;  // the preferences dialog's, its folder chooser's with them
};

class Program {
public:
    // Makes the monitor window, the application's main form, and connects its hooks.
    explicit Program(ProgramPorts ports);
    // Destroys the windows before the objects go: the secondary windows, then the strip.
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    TMorvane& Monitor() { return *monitor_; }
    // The secondary windows, each built on first use.
    TDPrefs& Prefs();
    TFDetails& Details();
    TDAbout& About();

private:
    PrefsSystem prefsSystem_;
    // Declared in the order they are destroyed backwards: the secondary windows, then the strip.
    toolkit::Window<TMorvane> monitor_;
    toolkit::Window<TDPrefs> prefs_;
    toolkit::Window<TFDetails> details_;
    toolkit::Window<TDAbout> about_;
};

}  // namespace morvane
