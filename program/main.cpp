// Program entry: one strip per session, the program's windows (program/program.h) and the message
// loop.
#include <windows.h>

#include "program/program.h"
#include "program/system_ports.h"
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
        // The system's ports outlive the program that works through them.
        morvane::SystemPorts system;
        morvane::Program program(system.Ports());
        result = Application::Run();
    });
    return result;
}
