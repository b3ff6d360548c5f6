// The program's entry in the language that MORVANE_LANGUAGE names by its tag ("de", "ja"), for the
// pictures of its windows in other languages (tests/e2e/screenshots_helper.cpp): the same program
// on the system's ports, its windows made once the language is in use.
#include <windows.h>

#include <cstdlib>

#include "base/languages.h"
#include "program/program.h"
#include "program/system_ports.h"
#include "toolkit/application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    using morvane::toolkit::Application;
    if (const char* tag = std::getenv("MORVANE_LANGUAGE"))
        if (const morvane::Language* language = morvane::FindLanguage(tag))
            morvane::UseLanguage(*language);
    Application::SetTitle("Morvane");
    int result = 0;
    Application::Guard([&] {
        morvane::SystemPorts system;
        morvane::Program program(system.Ports());
        result = Application::Run();
    });
    return result;
}
