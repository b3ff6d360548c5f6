// What the monitor reads from the system: memory status, screen size, locale and colours; and the
// system libraries that only the secondary windows need, loaded when they are first needed.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/memory_source.h"
#include "base/screen.h"

namespace morvane::toolkit {

// GlobalMemoryStatusEx: the real sizes, also beyond 2 GB in a 32-bit process.
class SystemMemory : public MemorySource {
public:
    MemoryStatus Query() override;
    bool IsNT() const override;
};

// The system's message text for an error code, without the trailing line break.
std::string SystemErrorMessage(unsigned long error);

// The full path of the program's own file; none when the system cannot tell (GetLastError says
// why).
std::optional<std::wstring> ModulePath();

// Throws Error("<what> failed: <the system's message> (error <code>)") for the calling thread's
// last error, so that the box tells which operation failed, why, and the code to look up.
[[noreturn]] void ThrowLastError(std::string_view what);

ScreenSize PrimaryScreenSize();

// True when some part of the rectangle lies on a monitor.
bool IsOnSomeMonitor(int left, int top, int width, int height);

// The user's thousands separator, UTF-8.
std::string ThousandsSeparator();

// The Windows display language as a tag, "de-DE": GetUserDefaultUILanguage's, by its locale
// name (LCIDToLocaleName, Vista on), else by the ISO codes of its locale; empty when none is told.
std::string WindowsLanguageTag();

// A system colour as 0x00RRGGBB.
uint32_t SystemColour(int index);

// Whether the user's high-contrast theme is on (SPI_GETHIGHCONTRAST).
bool HighContrastOn();

// The bytes of one of the program's raw-data (RCDATA) resources; throws Error when it is missing.
std::span<const uint8_t> ResourceData(int id);

// The work area (the monitor less the taskbar and the like) of the monitor that a rectangle lies
// on most, or nearest to.
RECT WorkAreaNear(const RECT& rect);

// While it lives, a drive without media answers a call of this thread with an error rather than
// with the system's "no disk" box (which the program also turns off at its start).
class NoCriticalErrorBox {
public:
    NoCriticalErrorBox() {
        SetThreadErrorMode(GetThreadErrorMode() | SEM_FAILCRITICALERRORS, &previous_);
    }
    ~NoCriticalErrorBox() { SetThreadErrorMode(previous_, nullptr); }
    NoCriticalErrorBox(const NoCriticalErrorBox&) = delete;
    NoCriticalErrorBox& operator=(const NoCriticalErrorBox&) = delete;

private:
    DWORD previous_ = 0;
};

// Registers the window classes of the common controls in `classes` (ICC_* bits), once each set.
// The library is loaded here, not at start: the strip uses none of its controls, and loading it
// and what it brings along costs the start time and memory.
void InitCommonControlClasses(DWORD classes);

// COM for the calling thread (single-threaded apartment) while it lives, if it was not already
// initialised; ole32 is loaded when it is first needed, as the common controls are.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool uninitialize_ = false;
};

// COM for the calling thread (single-threaded apartment) until the process ends: for objects
// handed to other processes, which may call them at any time.
void EnterComApartmentForGood();

// A function of a loaded module, for the functions that some systems lack; null when it is
// missing.
template <typename Function>
Function ModuleFunction(HMODULE module, const char* name) {
    if (!module) return nullptr;
    // Through the one function type that matches every other, as the system's own is a stand-in.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// A function of a system library that is needed only later: the library is loaded at the first
// call and stays. Null when either is missing.
template <typename Function>
Function LibraryFunction(const wchar_t* library, const char* name) {
    return ModuleFunction<Function>(LoadLibraryW(library), name);
}

// Shell_NotifyIconA and SHGetFileInfoW, from shell32 loaded at the first call: the strip is on the
// screen before the library and what it brings along are mapped. Each fails as the call does when
// the library is missing.
BOOL ShellNotifyIcon(DWORD message, NOTIFYICONDATAA* data);
DWORD_PTR ShellFileInfo(const wchar_t* path, DWORD attributes, SHFILEINFOW* info, UINT flags);

}  // namespace morvane::toolkit
