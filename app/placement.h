// Placement of the strip: dragging, the top-centre place and the pinned edge, as pure arithmetic.
// Positions are not clamped to the screen; a sum that leaves the 32-bit range saturates at its end.
// `strip` is the strip's size on the screen: Strip::kSize at 96 DPI, StripSizeAt(dpi) at others.
#pragma once

#include <cstdint>
#include <optional>

#include "app/settings.h"
#include "app/strip.h"
#include "base/screen.h"

namespace morvane {

struct DragState {
    bool Dragging = false;
    int32_t DragOriginX = 0;  // mouse-down point in the strip's client coordinates
    int32_t DragOriginY = 0;
};

// The strip's top-left corner in screen pixels.
struct Position {
    int32_t Left = 0;
    int32_t Top = 0;
    friend bool operator==(const Position&, const Position&) = default;
};

// Shape1MouseDown: any button starts a drag at the client point (x, y).
void DragStart(DragState& drag, int32_t x, int32_t y);

// Shape1MouseUp: any button ends the drag.
void DragEnd(DragState& drag);

// Shape1MouseMove: the strip's new position for the pointer at client point (x, y); `current` when
// no drag is going on, NoMove is nonzero, or the strip is pinned to an edge outside 1..4.
Position DragMove(const DragState& drag, const MonitorSettings& settings, Position current,
                  int32_t x, int32_t y, ScreenSize screen, StripSize strip);

// place: the top centre of the screen, whatever NoMove and FixPos say.
Position PlaceTopCentre(ScreenSize screen, StripSize strip);

// SnapToEdge: with FixPos 1, the position moved onto edge BarPos (only the coordinate across that
// edge changes); otherwise, or for a BarPos outside 1..4, `current`.
Position SnapToEdge(const MonitorSettings& settings, Position current, ScreenSize screen,
                    StripSize strip);

// The strip's place after a change of its DPI, at which it is `strip` large. `startCorner` is set
// until start-up has placed the strip (the stored corner, once read): the system reckoned its
// `suggested` corner for a strip that start-up is still moving, so the strip keeps `startCorner`
// and takes the new size only. Afterwards it takes the suggested corner and, pinned, goes back onto
// its edge as SnapToEdge does.
Position PlaceAfterDpiChange(const std::optional<Position>& startCorner, Position suggested,
                             const MonitorSettings& settings, ScreenSize screen, StripSize strip);

// A rectangle in screen pixels; Right and Bottom lie just outside it.
struct ScreenRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

// Where the pop-up menu asked for from the keyboard opens for the strip on `area` (the usable part
// of its monitor): at the strip's left edge, moved onto `area`, and beside the strip, never over
// it: below it when there is at least as much room below it on `area` as above it, else above it.
// (X, Y) is the menu's top-left corner, or its bottom-left corner when Above.
struct MenuAnchor {
    int32_t X = 0;
    int32_t Y = 0;
    bool Above = false;
    friend bool operator==(const MenuAnchor&, const MenuAnchor&) = default;
};
MenuAnchor KeyboardMenuAnchor(ScreenRect strip, ScreenRect area);

// Where the details window of `width` x `height` pixels opens for the strip at `strip`, `size`
// large, on `area` (the usable part of the strip's monitor): directly below the strip (its top +
// its height, 21 at 96 DPI) when those rows lie on `area`, else directly above it when those do,
// and never over the strip while either fits; its left is the strip's, moved sideways just as far
// as needed to lie on `area`. A window larger than `area` keeps its left and top edges on it.
Position DetailsPlace(Position strip, StripSize size, int32_t width, int32_t height,
                      ScreenRect area);

}  // namespace morvane
