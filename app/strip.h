// The strip's images and their composition into one 177 x 21 picture.
#pragma once

#include <cstddef>  // image.h uses size_t without including it
#include <cstdint>

#include "app/image.h"

namespace morvane {

// An image control: a picture drawn opaque at its natural size from the control's top-left corner,
// clipped to the control's bounds. A width or height of 0 shows nothing.
struct StripImage {
    Image picture;  // the picture, or of a large one the part kept (see SetPicture)
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool AutoSize = true;      // takes its picture's size each time the picture is replaced
    int32_t PictureWidth = 0;  // the whole picture's size
    int32_t PictureHeight = 0;

    // Replaces the picture; an auto-sized image takes its size unless the picture is 0 wide or
    // high.
    void SetPicture(Image image);
    // The same for a picture of which only the top-left part is kept: the image takes the whole
    // picture's size and draws what the part holds. A part that holds all of the picture that can
    // lie within the strip draws the same as the whole picture.
    void SetPicture(PicturePart part);
};

// The strip's size in pixels on the screen: 177 x 21 at 96 DPI, larger at a larger scale.
struct StripSize {
    int32_t Width = 0;
    int32_t Height = 0;
    friend bool operator==(const StripSize&, const StripSize&) = default;
};

struct Strip {
    static constexpr int32_t kWidth = 177;
    static constexpr int32_t kHeight = 21;
    static constexpr StripSize kSize{kWidth, kHeight};  // at 96 DPI, where it is composed
    static constexpr int32_t kBarOffset =
        16;  // the bar starts this far right of the start piece's width
    static constexpr int32_t kPieceTop = 4;
    static constexpr int32_t kCacheLeft = 159;

    // In paint order, bottom first.
    StripImage IBack{{}, 0, 0, kWidth, kHeight, false};
    StripImage Ibar{{}, kBarOffset, kPieceTop, 0, 0, true};
    StripImage Ibbar{{}, kBarOffset, kPieceTop, 0, 0, true};
    StripImage Iebar{{}, kBarOffset, kPieceTop, 0, 0, true};
    StripImage ICache{{}, kCacheLeft, kPieceTop, 0, 0, true};

    // Draws every image in paint order into `out`, which must be kWidth x kHeight; pixels that no
    // image covers get `background` (the window's button-face colour). Allocates nothing.
    void Compose(Image& out, uint32_t background) const;
    Image Compose(uint32_t background) const;
};

}  // namespace morvane
