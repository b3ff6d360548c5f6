// The program's composition root: the monitor window (the main window) and the secondary windows,
// connected through the monitor's hooks and the dialogs' ports. The preferences dialog, the details
// window and the About box are each built when first shown, so that the strip appears as soon as
// it is ready (the dialog's folder tree lists the drives when its window is made, which a
// disconnected network drive can hold up); once built, each lives as long as the program.
#pragma once

#include <memory>

#include "app/monitor_window.h"
#include "base/file_system.h"
#include "dialogs/about_box.h"
#include "dialogs/details_window.h"
#include "dialogs/prefs.h"
#include "dialogs/prefs_window.h"
#include "toolkit/window.h"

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

    TMorvane& Monitor() { return *monitor_; }
    // The secondary windows, each built on first use.
    TDPrefs& Prefs();
    TFDetails& Details();
    TDAbout& About();

private:
    FileSearch* schemeFolders_;
    // Declared in the order they are destroyed backwards: the secondary windows, then the strip.
    toolkit::Window<TMorvane> monitor_;
    toolkit::Window<TDPrefs> prefs_;
    toolkit::Window<TFDetails> details_;
    toolkit::Window<TDAbout> about_;
};

}  // namespace morvane
