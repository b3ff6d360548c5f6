// Windows bitmap (.bmp) decoder for scheme pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "app/image.h"

namespace morvane {

// Largest width or height accepted; bounds the memory a hostile header can ask for.
constexpr int32_t kMaxBitmapDimension = 16384;
// Largest picture accepted (64 MB decoded): a small RLE file cannot ask for more, even in a
// 32-bit process.
constexpr int64_t kMaxBitmapPixels = int64_t{1} << 24;
// No valid file of that many pixels is larger than this (4 bytes a pixel, headers and palette).
constexpr uint64_t kMaxBitmapFileBytes = 4 * uint64_t{kMaxBitmapPixels} + (uint64_t{1} << 20);

// Decodes a whole .bmp file (file header included). Throws Error("Bitmap image is not valid") on
// anything malformed; never reads outside `file`.
Image DecodeBitmap(std::span<const uint8_t> file);

// Encodes a 24-bit bottom-up BI_RGB file; used by the scheme tool and by tests to make fixtures.
std::vector<uint8_t> EncodeBitmap24(const Image& image);

}  // namespace morvane
