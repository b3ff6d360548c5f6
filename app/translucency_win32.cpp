#include "app/translucency_win32.h"

namespace morvane {

void SetTranslucency(HWND window, const Translucency& translucency) {
    const LONG before = GetWindowLongW(window, GWL_EXSTYLE);
    LONG after = before & ~(WS_EX_LAYERED | WS_EX_TRANSPARENT);
    if (translucency.Layered) after |= WS_EX_LAYERED;
    // The system passes the mouse through a transparent window only when it is layered too.
    if (translucency.ClickThrough) after |= WS_EX_TRANSPARENT;
    if (after != before) SetWindowLongW(window, GWL_EXSTYLE, after);
    if (translucency.Layered) {
        SetLayeredWindowAttributes(window, 0, translucency.Alpha, LWA_ALPHA);
    } else if (before & WS_EX_LAYERED) {
        // No longer layered: the system keeps no picture of the window, which paints itself.
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

}  // namespace morvane
