/*
 * Decides when a load deserves a warning and redraws the tray picture's bar to match a load.
 * FindTrayBar locates the bar by exact colours, TrayFillWidth turns a percentage into a number of
 * its columns, and FillTrayBar paints that many by copying columns of the same picture. Only
 * LoadWarning keeps state between calls.
 */
#include "app/tray_load.h"

#include <algorithm>
#include <string>

#include "base/texts.h"

namespace morvane {
namespace {

// The tray picture's colours (the VGA palette's).
constexpr uint32_t kBlue = Rgb(0, 0, 255);
constexpr uint32_t kCyan = Rgb(0, 255, 255);
constexpr uint32_t kNavy = Rgb(0, 0, 128);
constexpr uint32_t kGrey = Rgb(128, 128, 128);
constexpr uint32_t kSilver = Rgb(192, 192, 192);

bool IsUsed(uint32_t pixel) { return pixel == kBlue || pixel == kCyan || pixel == kNavy; }

}  // namespace

std::string LoadWarningText(int32_t load) {
    return Format("Memory use is at %s %", {std::to_string(load)});
}

// With level 90 a load of 90 warns once; then 86 stays silent, 85 re-arms but still answers false,
// and the next load of 90 warns again.
bool LoadWarning::Due(int32_t load, int32_t level) {
    if (level <= 0) {
        armed_ = true;
        return false;
    }
    if (!armed_) {
        if (load <= level - kWarningRearm) armed_ = true;
        return false;
    }
    if (load < level) return false;
    armed_ = false;
    return true;
}

std::optional<TrayBar> FindTrayBar(const Image& picture) {
    TrayBar bar;
    bar.top = -1;
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            if (picture.at(x, y) != kSilver) continue;
            if (bar.top < 0) bar.top = y;
            bar.bottom = y;
            break;
        }
    }
    if (bar.top < 0) return std::nullopt;
    const int32_t middle = (bar.top + bar.bottom) / 2;
    bar.left = -1;
    for (int32_t x = 0; x < picture.width; ++x) {
        const uint32_t pixel = picture.at(x, middle);
        if (IsUsed(pixel)) {
            if (bar.left < 0) bar.left = x;
            bar.usedColumn = x;
        }
        if (pixel == kSilver) bar.right = x;
    }
    // Without silver in the middle row, right is still 0 or less than the used column, so that
    // picture is rejected here too.
    if (bar.left < 0 || bar.right < bar.usedColumn) return std::nullopt;
    bar.dividerColumn = bar.usedColumn + 1;
    while (bar.dividerColumn + bar.dividerWidth < bar.right &&
           picture.at(bar.dividerColumn + bar.dividerWidth, middle) == kGrey)
        ++bar.dividerWidth;
    return bar;
}

int32_t TrayFillWidth(int32_t load, int32_t barWidth) {
    const int64_t percent = std::clamp<int32_t>(load, 0, 100);
    // Adding 50 before the division rounds half up: load 50 on 13 columns gives (650 + 50) / 100 =
    // 7.
    return static_cast<int32_t>((percent * barWidth + 50) / 100);
}

Image FillTrayBar(const Image& picture, const TrayBar& bar, int32_t fill) {
    Image filled = picture;
    for (int32_t y = bar.top; y <= bar.bottom; ++y) {
        for (int32_t i = 0; i < bar.Width(); ++i) {
            int32_t from = bar.right;  // the free part
            if (i < fill)
                from = bar.usedColumn;
            else if (i < fill + bar.dividerWidth)
                from = bar.dividerColumn + (i - fill);
            // Reads from the untouched picture, since the columns that supply the colours may
            // already be overwritten in the copy.
            filled.at(bar.left + i, y) = picture.at(from, y);
        }
    }
    return filled;
}

}  // namespace morvane
