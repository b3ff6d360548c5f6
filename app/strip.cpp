/*
 * Flattens the strip's five images into one pixel buffer by copying rows, with no blending, so a
 * later image overwrites an earlier one. SetPicture stores the pixels and sizes that Compose later
 * reads. Compose readies the buffer, fills it if the back picture leaves gaps, then has DrawImage
 * clip and copy each image.
 */
#include "app/strip.h"

#include <algorithm>
#include <utility>

namespace morvane {

void StripImage::SetPicture(Image image) {
    // Both sizes are read before the image is moved from.
    const int32_t width = image.width;
    const int32_t height = image.height;
    SetPicture(PicturePart{std::move(image), width, height});
}

void StripImage::SetPicture(PicturePart part) {
    picture = std::move(part.pixels);
    PictureWidth = part.width;
    PictureHeight = part.height;
    if (AutoSize && PictureWidth > 0 && PictureHeight > 0) {
        Width = PictureWidth;
        Height = PictureHeight;
    }
}

namespace {

// Copies the part of `image`'s picture that lies within its bounds and within `out`.
void DrawImage(const StripImage& image, Image& out) {
    const Image& picture = image.picture;
    if (picture.empty() || image.Width <= 0 || image.Height <= 0) return;
    // 64-bit so that no position or size, however large, can overflow the sums.
    const int64_t left = image.Left;
    const int64_t top = image.Top;
    // The kept pixels may be narrower than the control, so the smaller width bounds the copy.
    const int64_t right = left + std::min<int64_t>(image.Width, picture.width);
    const int64_t bottom = top + std::min<int64_t>(image.Height, picture.height);
    const int64_t x0 = std::max<int64_t>(left, 0);
    const int64_t y0 = std::max<int64_t>(top, 0);
    const int64_t x1 = std::min<int64_t>(right, out.width);
    const int64_t y1 = std::min<int64_t>(bottom, out.height);
    if (x0 >= x1 || y0 >= y1) return;

    const size_t count = static_cast<size_t>(x1 - x0);
    // Skips what is clipped off at the top and left: with Left = -5, x0 is 0 and each row starts
    // at source column 5.
    const uint32_t* src = picture.pixels.data() + (y0 - top) * picture.width + (x0 - left);
    uint32_t* dst = out.pixels.data() + y0 * out.width + x0;
    for (int64_t y = y0; y < y1; ++y) {
        std::copy_n(src, count, dst);
        src += picture.width;
        dst += out.width;
    }
}

bool CoversStrip(const StripImage& image) {
    return image.Left <= 0 && image.Top <= 0 &&
           int64_t{image.Left} + std::min(image.Width, image.picture.width) >= Strip::kWidth &&
           int64_t{image.Top} + std::min(image.Height, image.picture.height) >= Strip::kHeight;
}

}  // namespace

void Strip::Compose(Image& out, uint32_t background) const {
    // DrawImage trusts these dimensions when it writes, so the pixel count must match too.
    if (out.width != kWidth || out.height != kHeight ||
        out.pixels.size() != static_cast<size_t>(kWidth) * kHeight) {
        out = Image(kWidth, kHeight);
    }
    // The background fill is needed only where the back picture leaves the strip uncovered.
    if (!CoversStrip(IBack)) std::fill(out.pixels.begin(), out.pixels.end(), background);
    // Must come first: when the fill was skipped, this copy is what replaces the buffer's old
    // pixels.
    DrawImage(IBack, out);
    DrawImage(Ibar, out);
    DrawImage(Ibbar, out);
    DrawImage(Iebar, out);
    DrawImage(ICache, out);
}

Image Strip::Compose(uint32_t background) const {
    Image out(kWidth, kHeight);
    Compose(out, background);
    return out;
}

}  // namespace morvane
