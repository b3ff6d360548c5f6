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

// Codes of the header's compression field.
constexpr uint32_t kBitmapRgb = 0;
constexpr uint32_t kBitmapRle8 = 1;
constexpr uint32_t kBitmapRle4 = 2;
constexpr uint32_t kBitmapBitFields = 3;  // Huffman 1D in an OS/2 2.x header
constexpr uint32_t kBitmapAlphaBitFields = 6;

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
    uint64_t indexableColours = 0;  // 2^bitCount up to 8 bits a pixel; 0 above (no palette)
    uint64_t largestFileSize = 0;   // a larger file is refused
};

// The first reason a file is refused that its headers, its palette and its size show.
enum class BitmapFault {
    None,
    NotBitmap,         // it does not start with "BM"
    Truncated,         // it ends inside its headers (file header, info header or bit masks)
    HeaderSize,        // an info header size no bitmap version has
    Dimensions,        // a width or height outside 1..kMaxBitmapDimension
    Format,            // a bit count and compression it cannot be read in
    Planes,            // a plane count other than 1
    TooManyPixels,     // more than kMaxBitmapPixels
    TopDownRle,        // RLE rows that run top-down
    Masks,             // bit masks empty, overlapping, not contiguous or wider than a pixel
    PaletteBeyondEnd,  // it ends before the colours its header declares
    PixelOffset,       // its pixel offset points inside its headers
    NoPalette,         // its pixel offset leaves no room for one palette entry
    TooLarge,          // it is larger than any valid file of its header can be
    PixelsBeyondEnd,   // it ends before its pixels do
};

// A file's fault and the facts it was found from.
struct BitmapCheck {
    BitmapFault fault = BitmapFault::None;
    // As far as the headers were read before the fault; largestFileSize once they are all valid.
    BitmapHeader header;
    uint64_t headerSize = 0;    // the info header's size field
    int64_t declaredWidth = 0;  // as the header gives them: a negative height runs top-down
    int64_t declaredHeight = 0;
    uint64_t fileSize = 0;  // bytes the file has
    // Truncated: where the headers end; PixelsBeyondEnd: where the pixels end (where an RLE stream
    // starts).
    uint64_t bytesNeeded = 0;
};

// Checks a .bmp file of `fileSize` bytes by the decoder's rules and gives the first fault found:
// those of the headers first, then those of the palette and of where the pixels start, then the
// file's size. Reads the headers and the palette and nothing after them; throws only what `file`
// throws. A file without a fault is one DecodeBitmapPart decodes, unless its RLE stream is
// malformed: a stream is checked only as it is decoded.
BitmapCheck CheckBitmap(ByteSource& file, uint64_t fileSize);

// Reads and checks the headers (and the palette) of a .bmp file as DecodeBitmapPart does, and
// nothing after them; throws Error("Bitmap image is not valid") on a fault CheckBitmap finds in
// them. The file's size is not compared with largestFileSize here.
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
