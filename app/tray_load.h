// The tray icon's two load options as rules: a warning balloon when the load reaches a level, and
// the icon's bar filled in proportion to the load.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/image.h"

namespace morvane {

// The warning balloon's text for a load: "Memory use is at 93 %".
std::string LoadWarningText(int32_t load);

// Points the load must fall below the level before the next warning.
constexpr int32_t kWarningRearm = 5;

// One warning per crossing of the level: Due answers true for the first load at or above it, then
// false until a load at or below level - kWarningRearm has re-armed it. Level 0 is off, and
// re-arms.
class LoadWarning {
public:
    bool Due(int32_t load, int32_t level);

private:
    bool armed_ = true;
};

// The bar of the tray picture (resources/tray_icon.h, at any of its sizes): the columns and rows
// inside its well, where the used part (blue) and the free part (silver) lie side by side with a
// grey divider between them, and the columns that give each part's colour, row by row.
struct TrayBar {
    int32_t left = 0;  // first and last column of the inside
    int32_t right = 0;
    int32_t top = 0;  // first and last row of the inside
    int32_t bottom = 0;
    int32_t usedColumn = 0;     // a column of the used part's colours
    int32_t dividerColumn = 0;  // the divider's first column
    int32_t dividerWidth = 0;
    int32_t Width() const { return right - left + 1; }
    friend bool operator==(const TrayBar&, const TrayBar&) = default;
};

// The bar of a tray picture, found by its colours: the rows that hold the free part's silver; in
// their middle row, from the first used pixel (blue, cyan or navy) to the last silver one. None
// when the picture has no such bar.
std::optional<TrayBar> FindTrayBar(const Image& picture);

// Columns of a bar `barWidth` wide that a load fills: load x width / 100, rounded half up, the
// load taken from 0 to 100.
int32_t TrayFillWidth(int32_t load, int32_t barWidth);

// The tray picture with its bar filled `fill` columns from the left in the used part's colours,
// then the divider where there is room for it, then the free part's silver; the rest as it was.
Image FillTrayBar(const Image& picture, const TrayBar& bar, int32_t fill);

}  // namespace morvane
