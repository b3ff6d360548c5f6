// What the monitor reads from the system: memory status, screen size, locale and colours.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

#include "base/screen.h"
#include "base/memory_source.h"

namespace morvane::toolkit {

// GlobalMemoryStatusEx: the real sizes, also beyond 2 GB in a 32-bit process.
class SystemMemory : public MemorySource {
public:
    MemoryStatus Query() override;
    bool IsNT() const override;
};

// The system's message text for an error code, without the trailing line break.
std::string SystemErrorMessage(unsigned long error);

ScreenSize PrimaryScreenSize();

// True when some part of the rectangle lies on a monitor.
bool IsOnSomeMonitor(int left, int top, int width, int height);

// The user's thousands separator, UTF-8.
std::string ThousandsSeparator();

// A system colour as 0x00RRGGBB.
uint32_t SystemColour(int index);

// The bytes of one of the program's raw-data (RCDATA) resources; throws Error when it is missing.
std::span<const uint8_t> ResourceData(int id);

// The work area (the monitor less the taskbar and the like) of the monitor that a rectangle lies
// on most, or nearest to.
RECT WorkAreaNear(const RECT& rect);

}  // namespace morvane::toolkit
