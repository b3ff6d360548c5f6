// Drawing at a monitor's DPI: lengths scaled from 96 DPI, and pictures magnified as pixel art.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/image.h"
#include "app/strip.h"
#include "base/dpi.h"

namespace morvane {

// The strip's size at `dpi`: 177 x 21 scaled, 266 x 32 at 144 DPI. A DPI below 96 counts as 96, as
// for every picture: the strip is never drawn smaller than its scheme.
StripSize StripSizeAt(int32_t dpi);

// Magnifies pictures of one size to a size at least as large in each direction, as pixel art. With
// blended edges (the sharp method): every pixel is repeated by the whole factor at or above the
// scale, and that picture is reduced to the target size by averaging its areas, so every source
// pixel keeps the same width and only the boundaries between pixels are blended; a whole factor
// repeats every pixel as an exact block. With crisp edges every source pixel becomes a block of one
// colour, from its scaled left (top) edge rounded to the nearest pixel to its right (bottom) one,
// or of the widths and heights given to Blocks.
//
// Averaging the areas of the repeated picture is averaging the areas of the source itself, so the
// tables hold, for every target column and row, the source pixels it covers and how much of each.
class PixelScaler {
public:
    enum class Edges { Blended, Crisp };

    PixelScaler() = default;  // 0 x 0 to 0 x 0
    // A target smaller than the source in a direction is taken as the source's size there.
    PixelScaler(int32_t sourceWidth, int32_t sourceHeight, int32_t targetWidth,
                int32_t targetHeight, Edges edges = Edges::Blended);
    // Crisp edges: source column x becomes columnWidths[x] target columns, row y rowHeights[y]
    // rows; each at least 1.
    static PixelScaler Blocks(const std::vector<int32_t>& columnWidths,
                              const std::vector<int32_t>& rowHeights);

    int32_t Width() const { return static_cast<int32_t>(columns_.spans.size()); }
    int32_t Height() const { return static_cast<int32_t>(rows_.spans.size()); }

    // Magnifies `in`, of the source size, into `out`, which is made the target size. Allocates
    // nothing when `out` already has that size.
    void Scale(const Image& in, Image& out) const;
    Image Scale(const Image& in) const;

private:
    // One target column or row: it covers source pixel `first` for `weight` parts of the axis'
    // unit and the next source pixel for the rest.
    struct Span {
        int32_t first = 0;
        uint32_t weight = 0;
        friend bool operator==(const Span&, const Span&) = default;
    };
    struct Axis {
        std::vector<Span> spans;
        uint32_t unit = 1;
    };
    static Axis BlendedAxis(int32_t source, int32_t target);
    static Axis CrispAxis(int32_t source, int32_t target);
    static Axis BlockAxis(const std::vector<int32_t>& widths);

    Axis columns_;
    Axis rows_;
};

// A picture magnified for `dpi` with blended edges, to ScaleLength of its width and height; at 96
// DPI and below, a copy. For pictures drawn once, such as a dialog's.
Image ScalePixelArt(Image image, int32_t dpi);

// Whether the strip's five pictures are the built-in scheme's.
bool ShowsBuiltinPictures(const Strip& strip);

// The strip as shown at a DPI: composed at 96 DPI, where every scheme's geometry is defined, and
// magnified, so every piece lies exactly where it does at 96 DPI, magnified. The built-in scheme is
// laid out at the scale with crisp edges, its lines kept thin (see BuiltinStripScaler); a scheme's
// bitmaps are magnified with blended edges.
class StripFrame {
public:
    StripFrame();

    // Takes the size and magnification for `dpi` and for the pictures `strip` holds now: after
    // each scheme load and each change of DPI. Allocates the frames.
    void Prepare(const Strip& strip, int32_t dpi) { Prepare(dpi, ShowsBuiltinPictures(strip)); }
    // The same for pictures known to be the built-in scheme's, in its colours or others, or not.
    void Prepare(int32_t dpi, bool builtin);
    // Composes `strip` and magnifies it; returns Frame(). Allocates nothing.
    const Image& Draw(const Strip& strip, uint32_t background);

    // The last frame drawn, Size() large.
    const Image& Frame() const { return magnified_ ? scaled_ : base_; }
    StripSize Size() const { return {Frame().width, Frame().height}; }

private:
    bool magnified_ = false;
    Image base_;  // 177 x 21
    PixelScaler scaler_;
    Image scaled_;
};

}  // namespace morvane
