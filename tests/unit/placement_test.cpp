#include "app/placement.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace morvane {
namespace {

constexpr ScreenSize kScreen{1024, 768};

MonitorSettings Options(int32_t noMove, int32_t fixPos, int32_t barPos) {
    MonitorSettings s;
    s.NoMove = noMove;
    s.FixPos = fixPos;
    s.BarPos = barPos;
    return s;
}

TEST(Drag, StartsOnPressAndEndsOnRelease) {
    DragState drag;
    DragStart(drag, 7, -3);
    EXPECT_TRUE(drag.Dragging);
    EXPECT_EQ(drag.DragOriginX, 7);
    EXPECT_EQ(drag.DragOriginY, -3);
    DragEnd(drag);
    EXPECT_FALSE(drag.Dragging);
}

struct MoveCase {
    const char* name;
    MonitorSettings settings;
    Position expected;
};

// Grabbed at (10, 5) with the strip at (300, 200); the pointer moves to (40, -15): +30, -20.
TEST(DragMove, FollowsThePointerWithinTheOptions) {
    const Position start{300, 200};
    const MoveCase cases[] = {
        {"free", Options(0, 0, 1), {330, 180}},
        {"free, FixPos 2", Options(0, 2, 2), {330, 180}},
        {"free, FixPos -1", Options(0, -1, 3), {330, 180}},
        {"NoMove 1", Options(1, 0, 1), start},
        {"NoMove 2", Options(2, 0, 1), start},
        {"NoMove -1", Options(-1, 1, 2), start},
        {"top", Options(0, 1, 1), {330, 0}},
        {"right", Options(0, 1, 2), {1024 - 177, 180}},
        {"bottom", Options(0, 1, 3), {330, 768 - 21}},
        {"left", Options(0, 1, 4), {0, 180}},
        {"edge 0", Options(0, 1, 0), start},
        {"edge 5", Options(0, 1, 5), start},
    };
    DragState drag;
    DragStart(drag, 10, 5);
    for (const MoveCase& c : cases) {
        EXPECT_EQ(DragMove(drag, c.settings, start, 40, -15, kScreen, Strip::kSize), c.expected)
            << c.name;
    }
}

TEST(DragMove, DoesNothingWithoutAPress) {
    const DragState drag{false, 10, 5};
    EXPECT_EQ(DragMove(drag, Options(0, 0, 1), {300, 200}, 40, -15, kScreen, Strip::kSize),
              (Position{300, 200}));
    EXPECT_EQ(DragMove(drag, Options(0, 1, 2), {300, 200}, 40, -15, kScreen, Strip::kSize),
              (Position{300, 200}));
}

TEST(DragMove, GoesOffScreenWithoutClampingAndSaturatesAtTheExtremes) {
    DragState drag;
    DragStart(drag, 0, 0);
    EXPECT_EQ(DragMove(drag, Options(0, 0, 1), {1000, 760}, 500, 300, kScreen, Strip::kSize),
              (Position{1500, 1060}));
    EXPECT_EQ(DragMove(drag, Options(0, 0, 1), {-100, -10}, -500, -300, kScreen, Strip::kSize),
              (Position{-600, -310}));
    EXPECT_EQ(
        DragMove(drag, Options(0, 0, 1), {INT32_MAX, INT32_MIN}, 1, -1, kScreen, Strip::kSize),
        (Position{INT32_MAX, INT32_MIN}));
    DragStart(drag, INT32_MIN, INT32_MAX);
    EXPECT_EQ(DragMove(drag, Options(0, 0, 1), {INT32_MAX, INT32_MIN}, INT32_MAX, INT32_MIN,
                       kScreen, Strip::kSize),
              (Position{INT32_MAX, INT32_MIN}));
    EXPECT_EQ(
        DragMove(drag, Options(0, 1, 2), {0, 0}, 0, 0, ScreenSize{INT32_MIN, 0}, Strip::kSize),
        (Position{INT32_MIN, -INT32_MAX}));
}

TEST(PlaceTopCentre, HalvesTheScreenWidth) {
    const std::pair<int32_t, int32_t> cases[] = {
        {1024, 424}, {1025, 424}, {1023, 423}, {177, 0}, {0, -88}};
    for (const auto& [width, left] : cases) {
        EXPECT_EQ(PlaceTopCentre({width, 600}, Strip::kSize), (Position{left, 0})) << width;
    }
}

TEST(SnapToEdge, MovesOnlyTheCoordinateAcrossThePinnedEdge) {
    const Position start{300, 200};
    const MoveCase cases[] = {
        {"top", Options(0, 1, 1), {300, 0}},
        {"right", Options(0, 1, 2), {847, 200}},
        {"bottom", Options(0, 1, 3), {300, 747}},
        {"left", Options(0, 1, 4), {0, 200}},
        {"edge 0", Options(0, 1, 0), start},
        {"edge 5", Options(0, 1, 5), start},
        {"NoMove still snaps", Options(1, 1, 3), {300, 747}},
        {"FixPos 0", Options(0, 0, 1), start},
        {"FixPos 2", Options(0, 2, 4), start},
    };
    for (const MoveCase& c : cases)
        EXPECT_EQ(SnapToEdge(c.settings, start, kScreen, Strip::kSize), c.expected) << c.name;
}

// A DPI change to 96 DPI while the strip still sits at (0, 0), where its window was made, with Top
// and Left 300 stored: until start-up has placed it the strip keeps the stored corner, pinned or
// not; afterwards it takes the system's corner and goes back onto its edge.
TEST(PlaceAfterDpiChange, KeepsTheStoredCornerUntilStartUpHasPlacedTheStrip) {
    const Position stored{300, 300}, suggested{0, 0};
    const struct {
        const char* name;
        MonitorSettings settings;
        Position starting;  // start-up not done
        Position started;   // start-up done
    } cases[] = {
        {"free", Options(0, 0, 1), stored, {0, 0}},
        {"top", Options(0, 1, 1), stored, {0, 0}},
        {"right", Options(0, 1, 2), stored, {847, 0}},
        {"bottom", Options(0, 1, 3), stored, {0, 747}},
        {"left", Options(0, 1, 4), stored, {0, 0}},
        {"edge 5", Options(0, 1, 5), stored, {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceAfterDpiChange(stored, suggested, c.settings, kScreen, Strip::kSize),
                  c.starting)
            << c.name;
        EXPECT_EQ(PlaceAfterDpiChange(std::nullopt, suggested, c.settings, kScreen, Strip::kSize),
                  c.started)
            << c.name;
    }
    // Pinned after start-up: the edge is reckoned in the size of the new DPI.
    EXPECT_EQ(PlaceAfterDpiChange(std::nullopt, {500, 400}, Options(0, 1, 3), kScreen, {266, 32}),
              (Position{500, 768 - 32}));
}

// The strip's and a window's rectangles share a pixel.
bool Overlap(Position a, int64_t aWidth, int64_t aHeight, Position b, int64_t bWidth,
             int64_t bHeight) {
    return a.Left < b.Left + bWidth && b.Left < a.Left + aWidth && a.Top < b.Top + bHeight &&
           b.Top < a.Top + aHeight;
}

TEST(DetailsPlace, BelowTheStripMovedSidewaysOntoTheAreaElseAboveAndNeverOverIt) {
    // A details window of 206 x 88 pixels on a 1024 x 768 screen, unless a case says otherwise.
    constexpr int32_t kWidth = 206, kHeight = 88;
    constexpr ScreenRect kFull{0, 0, 1024, 768};
    const struct {
        const char* name;
        Position strip;
        ScreenRect area;
        Position expected;
    } cases[] = {
        {"below, left-aligned", {300, 100}, kFull, {300, 121}},
        {"top-left corner", {0, 0}, kFull, {0, 21}},
        {"top-left corner, partly off the screen", {-50, -10}, kFull, {0, 11}},
        {"partly off the left at the top", {-100, 0}, kFull, {0, 21}},
        {"off the left: below, moved right", {-100, 300}, kFull, {0, 321}},
        {"pinned right at the top: below, moved left", {847, 0}, kFull, {818, 21}},
        {"pinned right at 300: below, moved left", {847, 300}, kFull, {818, 321}},
        {"right edge: below, moved left", {847, 100}, kFull, {818, 121}},
        {"near the top, too far right: below", {900, 10}, kFull, {818, 31}},
        {"touching the bottom-right corner", {818, 659}, kFull, {818, 680}},
        {"one row too low: above", {818, 660}, kFull, {818, 572}},
        {"bottom edge: above", {300, 747}, kFull, {300, 659}},
        {"bottom-right: above, moved left", {847, 747}, kFull, {818, 659}},
        {"partly off the bottom: above", {300, 760}, kFull, {300, 672}},
        {"second monitor, right edge", {1900, 200}, {1024, 0, 2048, 768}, {1842, 221}},
        {"second monitor, below", {1100, 200}, {1024, 0, 2048, 768}, {1100, 221}},
        {"second monitor, at its bottom", {1100, 747}, {1024, 0, 2048, 768}, {1100, 659}},
        {"over a taskbar at the top", {300, 0}, {0, 30, 1024, 768}, {300, 30}},
        {"far away", {INT32_MAX, INT32_MAX}, kFull, {818, 680}},
        {"far away the other way", {INT32_MIN, INT32_MIN}, kFull, {0, 0}},
    };
    for (const auto& c : cases) {
        const Position got = DetailsPlace(c.strip, Strip::kSize, kWidth, kHeight, c.area);
        EXPECT_EQ(got, c.expected) << c.name << ": got (" << got.Left << ", " << got.Top << ")";
        EXPECT_TRUE(got.Left >= c.area.Left && got.Left + kWidth <= c.area.Right &&
                    got.Top >= c.area.Top && got.Top + kHeight <= c.area.Bottom)
            << c.name << ": off the work area";
        EXPECT_FALSE(Overlap(got, kWidth, kHeight, c.strip, Strip::kWidth, Strip::kHeight))
            << c.name << ": over the strip";
    }
}

TEST(DetailsPlace, AWindowLargerThanTheAreaKeepsItsLeftAndTopEdgesOnIt) {
    EXPECT_EQ(DetailsPlace({50, 50}, Strip::kSize, 206, 88, {0, 0, 100, 50}), (Position{0, 0}));
    EXPECT_EQ(DetailsPlace({500, 10}, Strip::kSize, 206, 88, {400, 20, 500, 60}),
              (Position{400, 20}));
}

// On a 1024 x 768 work area, unless a case says otherwise; the strip 177 x 21 at the given corner.
TEST(KeyboardMenuAnchor, BesideTheStripOnTheSideWithMoreRoom) {
    constexpr ScreenRect kFull{0, 0, 1024, 768};
    const struct {
        const char* name;
        Position strip;
        ScreenRect area;
        MenuAnchor expected;
    } cases[] = {
        {"free, upper half: below", {300, 300}, kFull, {300, 321, false}},
        {"top edge: below", {300, 0}, kFull, {300, 21, false}},
        {"right edge: below", {847, 300}, kFull, {847, 321, false}},
        {"left edge: below", {0, 300}, kFull, {0, 321, false}},
        {"bottom edge: above", {300, 747}, kFull, {300, 747, true}},
        {"bottom-right corner: above", {847, 747}, kFull, {847, 747, true}},
        {"free, lower half: above", {300, 500}, kFull, {300, 500, true}},
        {"as much room either way: below", {300, 373}, kFull, {300, 394, false}},
        {"partly off the left: moved onto the area", {-100, 300}, kFull, {0, 321, false}},
        {"off the right", {1100, 300}, kFull, {1023, 321, false}},
        {"partly off the bottom: above, at its top", {300, 760}, kFull, {300, 760, true}},
        {"partly off the top: below, on the area", {300, -30}, kFull, {300, 0, false}},
        {"above a taskbar at the bottom", {300, 700}, {0, 0, 1024, 728}, {300, 700, true}},
        {"second monitor, its bottom", {1100, 747}, {1024, 0, 2048, 768}, {1100, 747, true}},
    };
    for (const auto& c : cases) {
        const ScreenRect strip{c.strip.Left, c.strip.Top, c.strip.Left + Strip::kWidth,
                               c.strip.Top + Strip::kHeight};
        const MenuAnchor got = KeyboardMenuAnchor(strip, c.area);
        EXPECT_EQ(got, c.expected) << c.name << ": got (" << got.X << ", " << got.Y << ", "
                                   << (got.Above ? "above" : "below") << ")";
    }
}

// At 150 % the strip is 266 x 32: the edges, the top centre and the details window use that size.
TEST(Placement, UsesTheStripsScaledSize) {
    constexpr StripSize kScaled{266, 32};
    const Position start{300, 200};
    const struct {
        const char* name;
        MonitorSettings settings;
        Position dragged;  // grabbed at (10, 5), the pointer moved to (40, -15): +30, -20
        Position snapped;
    } edges[] = {
        {"top", Options(0, 1, 1), {330, 0}, {300, 0}},
        {"right", Options(0, 1, 2), {1024 - 266, 180}, {1024 - 266, 200}},
        {"bottom", Options(0, 1, 3), {330, 768 - 32}, {300, 768 - 32}},
        {"left", Options(0, 1, 4), {0, 180}, {0, 200}},
    };
    DragState drag;
    DragStart(drag, 10, 5);
    for (const auto& c : edges) {
        EXPECT_EQ(DragMove(drag, c.settings, start, 40, -15, kScreen, kScaled), c.dragged)
            << c.name;
        EXPECT_EQ(SnapToEdge(c.settings, start, kScreen, kScaled), c.snapped) << c.name;
    }

    const std::pair<int32_t, int32_t> centres[] = {{1024, 379}, {1023, 378}, {266, 0}};
    for (const auto& [width, left] : centres)
        EXPECT_EQ(PlaceTopCentre({width, 600}, kScaled), (Position{left, 0})) << width;
    EXPECT_EQ(PlaceTopCentre({1024, 600}, {354, 42}), (Position{335, 0}));

    constexpr ScreenRect kFull{0, 0, 1024, 768};
    const struct {
        const char* name;
        Position strip;
        Position expected;
    } details[] = {
        {"below: its top + 32", {300, 100}, {300, 132}},
        {"far right: below, moved left", {900, 100}, {818, 132}},
        {"touching the bottom", {818, 648}, {818, 680}},
        {"one row too low: above", {818, 649}, {818, 561}},
        {"pinned to the bottom: above", {300, 736}, {300, 648}},
    };
    for (const auto& c : details) {
        const Position got = DetailsPlace(c.strip, kScaled, 206, 88, kFull);
        EXPECT_EQ(got, c.expected) << c.name << ": got (" << got.Left << ", " << got.Top << ")";
        EXPECT_FALSE(Overlap(got, 206, 88, c.strip, kScaled.Width, kScaled.Height)) << c.name;
    }
}

}  // namespace
}  // namespace morvane
