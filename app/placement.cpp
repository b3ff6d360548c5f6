// Placement of the strip: dragging, the top-centre place and the pinned edge.
#include "app/placement.h"

#include <algorithm>

#include "base/int32.h"

namespace morvane {

namespace {

enum Edge : int32_t { kTop = 1, kRight = 2, kBottom = 3, kLeft = 4 };

// coordinate + pointer - origin, in 64 bits.
int32_t Follow(int32_t coordinate, int32_t pointer, int32_t origin) {
    return SaturateToInt32(int64_t{coordinate} + pointer - origin);
}

int32_t FlushRight(ScreenSize screen, StripSize strip) {
    return SaturateToInt32(int64_t{screen.Width} - strip.Width);
}
int32_t FlushBottom(ScreenSize screen, StripSize strip) {
    return SaturateToInt32(int64_t{screen.Height} - strip.Height);
}

}  // namespace

void DragStart(DragState& drag, int32_t x, int32_t y) {
    drag.Dragging = true;
    drag.DragOriginX = x;
    drag.DragOriginY = y;
}

void DragEnd(DragState& drag) { drag.Dragging = false; }

Position DragMove(const DragState& drag, const MonitorSettings& settings, Position current,
                  int32_t x, int32_t y, ScreenSize screen, StripSize strip) {
    if (!drag.Dragging || settings.NoMove != 0) return current;
    const int32_t followX = Follow(current.Left, x, drag.DragOriginX);
    const int32_t followY = Follow(current.Top, y, drag.DragOriginY);
    if (settings.FixPos != 1) return {followX, followY};
    switch (settings.BarPos) {
    case kTop:
        return {followX, 0};
    case kRight:
        return {FlushRight(screen, strip), followY};
    case kBottom:
        return {followX, FlushBottom(screen, strip)};
    case kLeft:
        return {0, followY};
    default:
        return current;
    }
}

Position PlaceTopCentre(ScreenSize screen, StripSize strip) {
    return {screen.Width / 2 - strip.Width / 2, 0};
}

Position SnapToEdge(const MonitorSettings& settings, Position current, ScreenSize screen,
                    StripSize strip) {
    if (settings.FixPos != 1) return current;
    switch (settings.BarPos) {
    case kTop:
        current.Top = 0;
        break;
    case kRight:
        current.Left = FlushRight(screen, strip);
        break;
    case kBottom:
        current.Top = FlushBottom(screen, strip);
        break;
    case kLeft:
        current.Left = 0;
        break;
    default:
        break;
    }
    return current;
}

Position PlaceAfterDpiChange(const std::optional<Position>& startCorner, Position suggested,
                             const MonitorSettings& settings, ScreenSize screen, StripSize strip) {
    if (startCorner) return *startCorner;
    return SnapToEdge(settings, suggested, screen, strip);
}

MenuAnchor KeyboardMenuAnchor(ScreenRect strip, ScreenRect area) {
    const int64_t right = std::max(int64_t{area.Left}, int64_t{area.Right} - 1);
    const int32_t x = static_cast<int32_t>(std::clamp<int64_t>(strip.Left, area.Left, right));
    const int64_t roomBelow = int64_t{area.Bottom} - strip.Bottom;
    const int64_t roomAbove = int64_t{strip.Top} - area.Top;
    if (roomBelow >= roomAbove) return {x, std::max(strip.Bottom, area.Top), false};
    return {x, std::min(strip.Top, area.Bottom), true};
}

Position DetailsPlace(Position strip, StripSize size, int32_t width, int32_t height,
                      ScreenRect area) {
    // Into [low, high), the far edge first, so that a window too large for it keeps its near edge.
    const auto into = [](int64_t start, int64_t extent, int32_t low, int32_t high) {
        if (start + extent > high) start = high - extent;
        if (start < low) start = low;
        return start;
    };
    const auto fits = [&](int64_t top) { return top >= area.Top && top + height <= area.Bottom; };
    // Sideways only as far as the area needs; the rows decide whether it goes below or above.
    const int64_t left = into(strip.Left, width, area.Left, area.Right);
    const int64_t below = int64_t{strip.Top} + size.Height;
    const int64_t above = int64_t{strip.Top} - height;
    int64_t top = below;
    if (!fits(below)) {
        // No room below: above when that fits; else (a strip beyond the area's top or bottom, or
        // an area too short for either) the place below moved onto the area.
        top = fits(above) ? above : into(below, height, area.Top, area.Bottom);
    }
    return {SaturateToInt32(left), SaturateToInt32(top)};
}

}  // namespace morvane
