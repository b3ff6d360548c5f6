#include "toolkit/system.h"

#include "toolkit/text.h"

namespace morvane::toolkit {

MemoryStatus SystemMemory::Query() {
    MEMORYSTATUSEX status{sizeof status};
    if (!GlobalMemoryStatusEx(&status)) return {};  // a zero total keeps what is shown
    return {status.dwMemoryLoad, status.ullTotalPhys, status.ullAvailPhys};
}

bool SystemMemory::IsNT() const {
    // The high bit of GetVersion is clear on the NT family.
    static const bool nt = (GetVersion() & 0x80000000u) == 0;
    return nt;
}

ScreenSize PrimaryScreenSize() {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

bool IsOnSomeMonitor(int left, int top, int width, int height) {
    const RECT rect{left, top, left + width, top + height};
    return MonitorFromRect(&rect, MONITOR_DEFAULTTONULL) != nullptr;
}

std::string ThousandsSeparator() {
    wchar_t text[8] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, text, 8) <= 0) return ",";
    return Narrow(text);
}

uint32_t SystemColour(int index) {
    const COLORREF c = GetSysColor(index);
    return (uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) | GetBValue(c);
}

}  // namespace morvane::toolkit
