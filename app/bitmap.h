// Windows bitmap (.bmp) decoder for scheme pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "app/image.h"

namespace morvane {

// Largest width or height accepted; bounds the memory a hostile header can ask for.
constexpr int32_t kMaxBitmapDimension = 16384;
// Largest picture accepted (64 MB decoded whole).
constexpr int64_t kMaxBitmapPixels = int64_t{1} << 24;
// No valid file of that many pixels is larger than this (4 bytes a pixel, headers and palette),
// unless its header declares a colour profile that ends later.
constexpr uint64_t kMaxBitmapFileBytes = 4 * uint64_t{kMaxBitmapPixels} + (uint64_t{1} << 20);
// Bytes a valid file may hold past the end of the last part its header declares (its pixels, or
// a colour profile after them), and the least limit of any file; a larger file is refused from
// its header, unread.
constexpr uint64_t kBitmapTrailingBytes = uint64_t{1} << 20;

// Where the decoder reads a file from, a range at a time, so that it never needs the whole file.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // At most `count` bytes from `offset`: fewer at the end of the file, none from its end on.
    virtual std::vector<uint8_t> Read(uint64_t offset, size_t count) = 0;
};

// What a bitmap file's headers declare, as the decoder takes them.
struct BitmapHeader {
    int32_t width = 0;
    int32_t height = 0;  // rows, whichever way they run
    uint32_t bitCount = 0;
    uint32_t compression = 0;       // 0 none, 1 RLE8, 2 RLE4, 3 and 6 bit fields
    uint64_t declaredColours = 0;   // the colours-used count; 0 when it declares none
    uint64_t paletteOffset = 0;     // where the palette starts
    uint32_t paletteEntrySize = 4;  // 3 after a BITMAPCOREHEADER
    uint64_t paletteColours = 0;    // entries the decoder takes; 0 above 8 bits a pixel
    uint64_t largestFileSize = 0;   // a larger file is refused
};

// Reads and checks the headers (and the palette) of a .bmp file as DecodeBitmapPart does, and
// nothing after them; throws Error("Bitmap image is not valid") on what they refuse. The file's
// size is not compared with largestFileSize here.
BitmapHeader ReadBitmapHeader(ByteSource& file);

// Decodes the top-left part of a .bmp file (file header included), at most maxWidth x maxHeight
// pixels, and gives the whole picture's size. Whether a file is valid does not depend on the part
// kept. The headers are read first; a file larger than any valid file of its header is refused
// unread; of the pixel rows only those kept are read (an RLE stream is read through in pieces), so
// memory stays bounded by the part kept. Throws Error("Bitmap image is not valid") on anything
// malformed.
PicturePart DecodeBitmapPart(ByteSource& file, int32_t maxWidth, int32_t maxHeight);
PicturePart DecodeBitmapPart(std::span<const uint8_t> file, int32_t maxWidth, int32_t maxHeight);

// Decodes a whole .bmp file held in memory; never reads outside `file`.
Image DecodeBitmap(std::span<const uint8_t> file);

// Encodes a 24-bit bottom-up BI_RGB file; used by the scheme tool and by tests to make fixtures.
std::vector<uint8_t> EncodeBitmap24(const Image& image);

}  // namespace morvane
