#include "app/scaling.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "app/builtin_scheme.h"
#include "app/scheme.h"

namespace morvane {

StripSize StripSizeAt(int32_t dpi) {
    dpi = std::max(dpi, kBaseDpi);
    return {ScaleLength(Strip::kWidth, dpi), ScaleLength(Strip::kHeight, dpi)};
}

// In units where a source pixel is `target` long and a target pixel `source` long, target pixel j
// starts at j * source and covers the source pixel under its start up to that pixel's end or its
// own, and the next source pixel for the rest: never a third, as a target pixel is no longer than a
// source pixel. Both lengths are divided by their greatest common divisor.
PixelScaler::Axis PixelScaler::BlendedAxis(int32_t source, int32_t target) {
    const int64_t common = std::gcd(source, target);
    Axis axis;
    axis.unit = static_cast<uint32_t>(source / common);
    axis.spans.resize(static_cast<size_t>(target));
    for (int32_t j = 0; j < target; ++j) {
        const int64_t start = int64_t{j} * source;
        const int64_t first = start / target;
        const int64_t covered = std::min((first + 1) * target, start + source) - start;
        axis.spans[j] = {static_cast<int32_t>(first), static_cast<uint32_t>(covered / common)};
    }
    return axis;
}

// Source pixel p covers target pixels from p * target / source rounded to the nearest (halves up)
// to the same for p + 1: at least one, as the target is at least as long.
PixelScaler::Axis PixelScaler::CrispAxis(int32_t source, int32_t target) {
    const auto edge = [&](int64_t p) { return (2 * p * target + source) / (2 * int64_t{source}); };
    std::vector<int32_t> widths(static_cast<size_t>(source));
    for (int32_t p = 0; p < source; ++p) widths[p] = static_cast<int32_t>(edge(p + 1) - edge(p));
    return BlockAxis(widths);
}

PixelScaler::Axis PixelScaler::BlockAxis(const std::vector<int32_t>& widths) {
    Axis axis;
    for (size_t p = 0; p < widths.size(); ++p)
        axis.spans.insert(axis.spans.end(), static_cast<size_t>(std::max(widths[p], 1)),
                          Span{static_cast<int32_t>(p), 1});
    return axis;
}

PixelScaler PixelScaler::Blocks(const std::vector<int32_t>& columnWidths,
                                const std::vector<int32_t>& rowHeights) {
    PixelScaler scaler;
    if (columnWidths.empty() || rowHeights.empty()) return scaler;
    scaler.columns_ = BlockAxis(columnWidths);
    scaler.rows_ = BlockAxis(rowHeights);
    return scaler;
}

PixelScaler::PixelScaler(int32_t sourceWidth, int32_t sourceHeight, int32_t targetWidth,
                         int32_t targetHeight, Edges edges) {
    if (sourceWidth <= 0 || sourceHeight <= 0) return;
    targetWidth = std::max(targetWidth, sourceWidth);
    targetHeight = std::max(targetHeight, sourceHeight);
    if (edges == Edges::Blended) {
        columns_ = BlendedAxis(sourceWidth, targetWidth);
        rows_ = BlendedAxis(sourceHeight, targetHeight);
        // A blend's sums, up to 255 times the product of the units, must stay within 32 bits; a
        // picture too large for that (over 4096 x 4096 pixels) is magnified with crisp edges.
        if (uint64_t{columns_.unit} * rows_.unit < (uint64_t{1} << 24)) return;
    }
    columns_ = CrispAxis(sourceWidth, targetWidth);
    rows_ = CrispAxis(sourceHeight, targetHeight);
}

void PixelScaler::Scale(const Image& in, Image& out) const {
    const int32_t width = Width();
    const int32_t height = Height();
    if (out.width != width || out.height != height ||
        out.pixels.size() != static_cast<size_t>(width) * height) {
        out = Image(width, height);
    }
    const uint32_t total = columns_.unit * rows_.unit;
    uint32_t* dst = out.pixels.data();
    for (int32_t y = 0; y < height; ++y, dst += width) {
        const Span row = rows_.spans[y];
        if (y > 0 && row == rows_.spans[y - 1]) {  // the same rows in the same parts: the same row
            std::copy_n(dst - width, width, dst);
            continue;
        }
        const uint32_t upper = row.weight;
        const uint32_t lower = rows_.unit - upper;
        const uint32_t* top = in.pixels.data() + static_cast<size_t>(row.first) * in.width;
        const uint32_t* bottom = lower != 0 ? top + in.width : top;
        for (int32_t x = 0; x < width; ++x) {
            const Span column = columns_.spans[x];
            const uint32_t left = column.weight;
            const uint32_t right = columns_.unit - left;
            const int32_t first = column.first;
            if (right == 0 && lower == 0) {
                dst[x] = top[first];
                continue;
            }
            const int32_t next = right != 0 ? first + 1 : first;
            uint32_t pixel = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                const auto channel = [shift](uint32_t value) { return (value >> shift) & 0xFF; };
                const uint32_t sum =
                    upper * (left * channel(top[first]) + right * channel(top[next])) +
                    lower * (left * channel(bottom[first]) + right * channel(bottom[next]));
                pixel |= ((sum + total / 2) / total) << shift;
            }
            dst[x] = pixel;
        }
    }
}

Image PixelScaler::Scale(const Image& in) const {
    Image out;
    Scale(in, out);
    return out;
}

Image ScalePixelArt(Image image, int32_t dpi) {
    if (dpi <= kBaseDpi) return image;
    return PixelScaler(image.width, image.height, ScaleLength(image.width, dpi),
                       ScaleLength(image.height, dpi))
        .Scale(image);
}

StripFrame::StripFrame() : base_(Strip::kWidth, Strip::kHeight) {}

void StripFrame::Prepare(int32_t dpi, bool builtin) {
    const StripSize size = StripSizeAt(dpi);
    magnified_ = size != Strip::kSize;
    if (!magnified_) {
        scaler_ = PixelScaler();
        scaled_ = Image();
        return;
    }
    scaler_ = builtin ? BuiltinStripScaler(size)
                      : PixelScaler(Strip::kWidth, Strip::kHeight, size.Width, size.Height);
    scaled_ = Image(size.Width, size.Height);
}

const Image& StripFrame::Draw(const Strip& strip, uint32_t background) {
    strip.Compose(base_, background);
    if (magnified_) scaler_.Scale(base_, scaled_);
    return Frame();
}

bool ShowsBuiltinPictures(const Strip& strip) {
    const SchemePictures& builtin = BuiltinScheme();
    return strip.IBack.picture == builtin.back && strip.Ibar.picture == builtin.bar &&
           strip.Ibbar.picture == builtin.bbar && strip.Iebar.picture == builtin.ebar &&
           strip.ICache.picture == builtin.cache;
}

}  // namespace morvane
