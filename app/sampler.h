// The memory sampler: load percentage, bar width, tray hint and the details texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/memory_source.h"

namespace morvane {

struct MonitorState {
    MemoryStatus MemStatus;
    int32_t LoadPercent = 0;
    int32_t BarWidth = 0;
    int32_t LastBarWidth = 0;
    int32_t MaxBarWidth = 0;
    double PixelsPerPercent = 0.0;
    std::string HintText;
    bool DetailsVisible = false;
};

// What one sample asks of the strip.
enum class SampleResult {
    Unchanged,  // same width (or a failed query): draw nothing, touch no text
    Grown,      // width changed upwards: resize the bar
    Repaint,    // bar shrank or nothing drawn yet: repaint from the background up, then resize
};

// Steps 2 to 9 of a sample for the status just queried: LoadPercent, the width rules, BarWidth and
// HintText. A total below 1024 bytes leaves the state as it was and returns Unchanged.
SampleResult Sample(MonitorState& state, const MemoryStatus& status, bool isNT);

// The left of the end piece for the current bar width.
inline int32_t EndPieceLeft(const MonitorState& state, int32_t startPieceWidth) {
    return state.BarWidth + startPieceWidth + 16;
}

// "#,###" followed by " Kb": rounded half away from zero, grouped by threes with `separator`
// (empty for none), a leading "-" when negative, no digits at all when it rounds to zero.
std::string FormatKilobytes(double kilobytes, std::string_view separator);

struct DetailsTexts {
    std::string Total;  // Label4
    std::string Load;   // Label5
    std::string Free;   // Label6
};

DetailsTexts MakeDetailsTexts(const MonitorState& state, std::string_view separator);

}  // namespace morvane
