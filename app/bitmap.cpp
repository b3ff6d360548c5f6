#include "app/bitmap.h"

#include <algorithm>
#include <array>

#include "base/error.h"
#include "base/little_endian.h"

namespace morvane {

namespace {

[[noreturn]] void Invalid() { throw Error(TextId("Bitmap image is not valid")); }

constexpr uint64_t kFileHeaderSize = 14;
// The file and info headers, bit masks and the largest palette used all lie in this many first
// bytes, which are read before anything else.
constexpr size_t kHeadBytes = kFileHeaderSize + 124 + 16 + 256 * 4;
// Later reads take this much at a time: the kept rows of a normal scheme picture in one go, an RLE
// stream in pieces.
constexpr size_t kWindowBytes = 65536;

// Colour space types of a BITMAPV5HEADER whose profile fields locate a profile in the file: its
// data ('MBED') or the name of the profile's file ('LINK').
constexpr uint32_t kProfileEmbedded = 0x4D424544;
constexpr uint32_t kProfileLinked = 0x4C494E4B;

// Little-endian reads that refuse anything outside the file, from a file held in memory or through
// a window onto a byte source. Offsets are 64-bit so that no sum of header fields can wrap,
// whatever the width of size_t.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> whole) : data_(whole), whole_(true) {}
    explicit Reader(ByteSource& source) : source_(&source) {}
    // A source whose size is known: whether the file reaches an offset is not read.
    Reader(ByteSource& source, uint64_t size) : source_(&source), size_(size), sized_(true) {}

    // How much a read from the source takes at least.
    void SetReadAhead(size_t bytes) { readAhead_ = bytes; }

    // `count` bytes at `offset`, valid until the next call; null when the file ends before.
    const uint8_t* TryAt(uint64_t offset, uint64_t count) {
        if (offset >= start_ && offset - start_ <= data_.size() &&
            count <= data_.size() - (offset - start_)) {
            return data_.data() + static_cast<size_t>(offset - start_);
        }
        if (whole_ || count > kWindowBytes) return nullptr;
        data_ = {};
        window_ = {};  // given back before the next window is taken
        window_ = source_->Read(offset, std::max(static_cast<size_t>(count), readAhead_));
        start_ = offset;
        data_ = window_;
        if (data_.size() < count) return nullptr;
        return data_.data();
    }
    // As TryAt; invalid when the file ends before.
    const uint8_t* At(uint64_t offset, uint64_t count) {
        const uint8_t* bytes = TryAt(offset, count);
        if (!bytes) Invalid();
        return bytes;
    }
    // True when the file holds at least `end` bytes.
    bool Reaches(uint64_t end) {
        if (whole_) return end <= data_.size();
        if (sized_) return end <= size_;
        if (end == 0 || (end > start_ && end - start_ <= data_.size())) return true;
        return !source_->Read(end - 1, 1).empty();
    }

    uint32_t U16(uint64_t offset) {
        const uint8_t* p = At(offset, 2);
        return p[0] | (uint32_t{p[1]} << 8);
    }
    uint32_t U32(uint64_t offset) {
        const uint8_t* p = At(offset, 4);
        return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
    }
    int32_t I32(uint64_t offset) { return static_cast<int32_t>(U32(offset)); }

private:
    std::span<const uint8_t> data_;  // the bytes at hand, from start_ on
    uint64_t start_ = 0;
    bool whole_ = false;
    ByteSource* source_ = nullptr;
    std::vector<uint8_t> window_;
    size_t readAhead_ = kHeadBytes;
    uint64_t size_ = 0;
    bool sized_ = false;
};

// One colour channel of a 16 or 32-bit pixel, described by its bit mask. The value is widened or
// narrowed to 8 bits the way ImageMagick does it, so decoded pictures match that reference exactly:
// the channel is left-aligned to 16 bits; in a 16-bit pixel a channel of up to 8 bits is then taken
// as is (5 bits, and 6 bits of green, repeat their top bits to fill the byte), in a 32-bit pixel an
// 8-bit channel is taken as is; any other channel becomes its 16-bit value / 257, rounded down.
class Channel {
public:
    Channel() = default;
    Channel(uint32_t mask, uint32_t bitCount, bool green) : mask_(mask) {
        if (mask == 0) return;
        while ((mask << lead_ & 0x80000000u) == 0) ++lead_;
        while (lead_ + bits_ < 32 && (mask << (lead_ + bits_) & 0x80000000u) != 0) ++bits_;
        byteExact_ = bitCount == 16 ? bits_ <= 8 : bits_ == 8;
        replicate_ = bitCount == 16 && (bits_ == 5 || (green && bits_ == 6));
    }

    // Non-empty and contiguous.
    bool valid() const { return mask_ != 0 && (mask_ << lead_) == ~0u << (32 - bits_); }

    uint32_t Extract(uint32_t pixel) const {
        const uint32_t top16 = ((pixel & mask_) << lead_) >> 16;
        if (!byteExact_) return top16 / 257;
        uint32_t byte = top16 >> 8;
        if (replicate_) byte |= byte >> bits_;
        return byte;
    }

private:
    uint32_t mask_ = 0;
    int lead_ = 0;  // zero bits above the mask
    int bits_ = 0;  // width of the mask's top run of ones
    bool byteExact_ = false;
    bool replicate_ = false;
};

struct Layout {
    int32_t width = 0;
    int32_t height = 0;  // always positive; see topDown
    bool topDown = false;
    uint32_t bitCount = 0;
    uint32_t compression = kBitmapRgb;
    uint64_t pixelOffset = 0;
    uint64_t paletteEnd = 0;  // where the declared palette ends; 0 when none is declared
    uint64_t profileEnd = 0;  // where the declared colour profile ends; 0 when none is declared
    uint64_t colorsUsed = 0;  // the header's count; 0 when it declares none
    uint64_t paletteOffset = 0;
    uint32_t paletteEntrySize = 4;
    uint64_t paletteColors = 0;  // entries taken from the file; 0 above 8 bits a pixel
    // Palette images: one colour per possible index; indices the file's palette does not cover are
    // black.
    std::vector<uint32_t> palette;
    Channel red, green, blue;

    bool rle() const { return compression == kBitmapRle8 || compression == kBitmapRle4; }
    uint64_t stride() const { return (uint64_t(width) * bitCount + 31) / 32 * 4; }
};

uint32_t ReadRgbQuad(const uint8_t* p) { return Rgb(p[2], p[1], p[0]); }

// Whether pixels of `bpp` bits with `compression` can be read; bit fields are not those of an OS/2
// 2.x header, where code 3 is Huffman 1D.
bool KnownFormat(uint32_t bpp, uint32_t compression, bool os2) {
    switch (compression) {
    case kBitmapRgb:
        return bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
    case kBitmapRle8:
        return bpp == 8;
    case kBitmapRle4:
        return bpp == 4;
    case kBitmapBitFields:
    case kBitmapAlphaBitFields:
        return !os2 && (bpp == 16 || bpp == 32);
    default:
        return false;
    }
}

// Where the last row of uncompressed pixels ends: its padding may be missing, its pixels may not.
uint64_t PixelsEnd(const Layout& layout) {
    const uint64_t rowBytes = (uint64_t(layout.width) * layout.bitCount + 7) / 8;
    return layout.pixelOffset + layout.stride() * uint64_t(layout.height - 1) + rowBytes;
}

// Reads the headers and the palette into `layout`, and what they declare into `check`, up to the
// first fault, which it gives.
BitmapFault ReadLayout(Reader& bytes, Layout& layout, BitmapCheck& check) {
    const uint8_t* signature = bytes.TryAt(0, 2);
    if (!signature || signature[0] != 'B' || signature[1] != 'M') return BitmapFault::NotBitmap;
    check.bytesNeeded = kFileHeaderSize + 4;
    if (!bytes.TryAt(0, check.bytesNeeded)) return BitmapFault::Truncated;
    const uint64_t declaredOffset = bytes.U32(10);
    const uint64_t headerSize = bytes.U32(kFileHeaderSize);
    const uint64_t h = kFileHeaderSize;  // start of the info header
    check.headerSize = headerSize;
    // BITMAPCOREHEADER, and BITMAPINFOHEADER and its extensions; 16 and 64 are the OS/2 2.x
    // header.
    if (headerSize != 12 && headerSize != 16 && headerSize != 40 && headerSize != 52 &&
        headerSize != 56 && headerSize != 64 && headerSize != 108 && headerSize != 124) {
        return BitmapFault::HeaderSize;
    }
    check.bytesNeeded = h + headerSize;
    if (!bytes.TryAt(h, headerSize)) return BitmapFault::Truncated;

    int64_t width = 0;
    int64_t height = 0;
    uint32_t planes = 0;
    uint64_t paletteEntrySize = 4;
    bool os2 = false;
    if (headerSize == 12) {  // 16-bit unsigned sizes, RGBTRIPLE palette
        width = bytes.U16(h + 4);
        height = bytes.U16(h + 6);
        planes = bytes.U16(h + 8);
        layout.bitCount = bytes.U16(h + 10);
        paletteEntrySize = 3;
    } else {  // an OS/2 header's fields beyond its size count as zero
        os2 = headerSize == 16 || headerSize == 64;
        width = bytes.I32(h + 4);
        height = bytes.I32(h + 8);
        planes = bytes.U16(h + 12);
        layout.bitCount = bytes.U16(h + 14);
        if (headerSize >= 40) {
            layout.compression = bytes.U32(h + 16);
            layout.colorsUsed = bytes.U32(h + 32);
        }
        if (headerSize == 124) {
            // The profile's offset counts from the start of the info header. It is not read, but
            // it is part of the file.
            const uint32_t csType = bytes.U32(h + 56);
            const uint64_t profileSize = bytes.U32(h + 116);
            if ((csType == kProfileEmbedded || csType == kProfileLinked) && profileSize != 0)
                layout.profileEnd = h + bytes.U32(h + 112) + profileSize;
        }
    }
    layout.paletteEntrySize = static_cast<uint32_t>(paletteEntrySize);
    check.declaredWidth = width;
    check.declaredHeight = height;

    if (width <= 0 || width > kMaxBitmapDimension || height == 0 || height < -kMaxBitmapDimension ||
        height > kMaxBitmapDimension) {
        return BitmapFault::Dimensions;
    }
    layout.width = static_cast<int32_t>(width);
    layout.topDown = height < 0;
    layout.height = static_cast<int32_t>(height < 0 ? -height : height);
    const uint32_t bpp = layout.bitCount;
    if (!KnownFormat(bpp, layout.compression, os2)) return BitmapFault::Format;
    if (planes != 1) return BitmapFault::Planes;
    if (int64_t{layout.width} * layout.height > kMaxBitmapPixels) return BitmapFault::TooManyPixels;
    if (layout.rle() && layout.topDown) return BitmapFault::TopDownRle;

    // Bit masks follow a 40-byte header, or sit inside the larger ones.
    uint64_t paletteOffset = h + headerSize;
    if (layout.compression == kBitmapBitFields || layout.compression == kBitmapAlphaBitFields) {
        if (headerSize == 40) paletteOffset += layout.compression == kBitmapBitFields ? 12 : 16;
        check.bytesNeeded = h + 52;
        if (!bytes.TryAt(h + 40, 12)) return BitmapFault::Truncated;
        uint32_t masks[3] = {bytes.U32(h + 40), bytes.U32(h + 44), bytes.U32(h + 48)};
        for (uint32_t mask : masks) {
            if (bpp == 16 && mask > 0xFFFF) return BitmapFault::Masks;
        }
        if ((masks[0] & masks[1]) != 0 || (masks[0] & masks[2]) != 0 ||
            (masks[1] & masks[2]) != 0) {
            return BitmapFault::Masks;
        }
        layout.red = Channel(masks[0], bpp, false);
        layout.green = Channel(masks[1], bpp, true);
        layout.blue = Channel(masks[2], bpp, false);
        if (!layout.red.valid() || !layout.green.valid() || !layout.blue.valid())
            return BitmapFault::Masks;
    } else if (bpp == 16) {
        layout.red = Channel(0x7C00, bpp, false);
        layout.green = Channel(0x03E0, bpp, true);
        layout.blue = Channel(0x001F, bpp, false);
    } else if (bpp == 32) {
        layout.red = Channel(0xFF0000, bpp, false);
        layout.green = Channel(0xFF00, bpp, true);
        layout.blue = Channel(0xFF, bpp, false);
    }
    layout.paletteOffset = paletteOffset;

    // The palette: as many entries as declared (all 2^bpp when not declared), of which the first
    // 2^bpp count; a pixel offset that leaves room for fewer makes the palette shorter.
    const uint64_t maxColors = bpp <= 8 ? uint64_t{1} << bpp : 0;
    const uint64_t colorsUsed = layout.colorsUsed;
    if (colorsUsed != 0) {
        layout.paletteEnd = paletteOffset + colorsUsed * paletteEntrySize;
        if (!bytes.Reaches(layout.paletteEnd)) return BitmapFault::PaletteBeyondEnd;
    }
    uint64_t declaredColors = colorsUsed;
    if (declaredColors == 0) declaredColors = maxColors;
    if (declaredOffset == 0) {
        layout.pixelOffset = paletteOffset + declaredColors * paletteEntrySize;
    } else {
        if (declaredOffset < paletteOffset) return BitmapFault::PixelOffset;
        layout.pixelOffset = declaredOffset;
    }
    if (!bytes.Reaches(layout.pixelOffset)) {
        check.bytesNeeded = layout.rle() ? layout.pixelOffset : PixelsEnd(layout);
        return BitmapFault::PixelsBeyondEnd;
    }

    if (bpp <= 8) {
        const uint64_t room = (layout.pixelOffset - paletteOffset) / paletteEntrySize;
        const uint64_t count = std::min({declaredColors, maxColors, room});
        if (count == 0) return BitmapFault::NoPalette;
        const uint8_t* entries = bytes.TryAt(paletteOffset, count * paletteEntrySize);
        if (!entries) return BitmapFault::PaletteBeyondEnd;  // a file shorter than its size
        layout.paletteColors = count;
        layout.palette.assign(static_cast<size_t>(maxColors), 0);
        for (uint64_t i = 0; i < count; ++i) {
            layout.palette[static_cast<size_t>(i)] = ReadRgbQuad(entries + i * paletteEntrySize);
        }
    }
    return BitmapFault::None;
}

// The largest file a valid bitmap of this layout can be: its palette and pixels, then a little
// more, and never more than the largest picture's file; or, when the header declares a colour
// profile that ends later, that profile's end and a little more. An RLE stream is counted at 4
// bytes for each step from pixel to pixel (a delta or a one-pixel run is the longest way to take
// one); a stream that lingers with empty deltas beyond that is not a picture.
uint64_t LargestFileSize(const Layout& layout) {
    const uint64_t width = static_cast<uint64_t>(layout.width);
    const uint64_t height = static_cast<uint64_t>(layout.height);
    const uint64_t pixels =
        layout.rle() ? 4 * (width + 1) * (height + 1) + 2 : layout.stride() * height;
    const uint64_t end = std::max(layout.pixelOffset + pixels, layout.paletteEnd);
    const uint64_t largest = std::min(end + kBitmapTrailingBytes, kMaxBitmapFileBytes);
    if (layout.profileEnd == 0) return largest;
    return std::max(largest, layout.profileEnd + kBitmapTrailingBytes);
}

// Checks a file whose headers are valid against its layout: that it is no larger than such a file
// can be, which is found before any pixel is read, and that it holds its uncompressed pixels.
BitmapFault CheckExtent(Reader& bytes, const Layout& layout, BitmapCheck& check) {
    if (bytes.Reaches(LargestFileSize(layout) + 1)) return BitmapFault::TooLarge;
    if (!layout.rle()) {
        check.bytesNeeded = PixelsEnd(layout);
        if (!bytes.Reaches(check.bytesNeeded)) return BitmapFault::PixelsBeyondEnd;
    }
    return BitmapFault::None;
}

// What the headers declare, as far as `layout` holds it.
BitmapHeader HeaderOf(const Layout& layout) {
    BitmapHeader header;
    header.width = layout.width;
    header.height = layout.height;
    header.bitCount = layout.bitCount;
    header.compression = layout.compression;
    header.declaredColours = layout.colorsUsed;
    header.paletteOffset = layout.paletteOffset;
    header.paletteEntrySize = layout.paletteEntrySize;
    header.paletteColours = layout.paletteColors;
    header.indexableColours = layout.bitCount <= 8 ? uint64_t{1} << layout.bitCount : 0;
    return header;
}

// Uncompressed rows, bottom-up or top-down, each padded to 4 bytes, all of them in the file (see
// CheckExtent); only the kept part of the kept rows is read.
Image DecodeRows(Reader& bytes, const Layout& layout, int32_t keepWidth, int32_t keepHeight) {
    const uint64_t bpp = layout.bitCount;
    const uint64_t stride = layout.stride();
    Image image(keepWidth, keepHeight);
    if (keepWidth == 0 || keepHeight == 0) return image;
    const uint64_t keptBytes = (uint64_t(keepWidth) * bpp + 7) / 8;
    // The kept rows in one read when they lie close together, else each on its own.
    const uint64_t span = stride * uint64_t(keepHeight - 1) + keptBytes;
    bytes.SetReadAhead(static_cast<size_t>(span <= kWindowBytes ? span : keptBytes));

    // The kept rows in file order: the first ones of a top-down file, the last of a bottom-up one.
    const int32_t width = keepWidth;
    const int32_t first = layout.topDown ? 0 : layout.height - keepHeight;
    for (int32_t row = first; row < first + keepHeight; ++row) {
        const uint8_t* src = bytes.At(layout.pixelOffset + stride * uint64_t(row), keptBytes);
        const int32_t y = layout.topDown ? row : layout.height - 1 - row;
        uint32_t* dst = image.pixels.data() + static_cast<size_t>(y) * width;
        switch (bpp) {
        case 1:
        case 2:
        case 4:
        case 8: {
            // Pixels are packed from the most significant bits of each byte.
            const uint32_t bits = static_cast<uint32_t>(bpp);
            const uint32_t indexMask = (1u << bits) - 1;
            for (uint32_t x = 0, bit = 0; x < static_cast<uint32_t>(width); ++x, bit += bits) {
                dst[x] = layout.palette[(src[bit >> 3] >> (8 - bits - (bit & 7))) & indexMask];
            }
            break;
        }
        case 16:
            for (int32_t x = 0; x < width; ++x) {
                const uint32_t pixel = src[2 * x] | (uint32_t{src[2 * x + 1]} << 8);
                dst[x] = (layout.red.Extract(pixel) << 16) | (layout.green.Extract(pixel) << 8) |
                         layout.blue.Extract(pixel);
            }
            break;
        case 24:
            for (int32_t x = 0; x < width; ++x)
                dst[x] = Rgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            break;
        case 32:
            for (int32_t x = 0; x < width; ++x) {
                const uint8_t* p = src + 4 * x;
                const uint32_t pixel =
                    p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
                dst[x] = (layout.red.Extract(pixel) << 16) | (layout.green.Extract(pixel) << 8) |
                         layout.blue.Extract(pixel);
            }
            break;
        }
    }
    return image;
}

// RLE8 / RLE4 stream, always bottom-up; it must stay inside the picture and end with an
// end-of-bitmap mark. Pixels it skips (by delta, end of line or an early end) are palette entry 0.
// The whole stream is checked; only pixels of the kept part are written.
Image DecodeRle(Reader& bytes, const Layout& layout, int32_t keepWidth, int32_t keepHeight) {
    Image image(keepWidth, keepHeight, layout.palette[0]);
    const bool rle4 = layout.compression == kBitmapRle4;
    uint64_t pos = layout.pixelOffset;
    const int64_t width = layout.width;
    const int64_t height = layout.height;
    const int64_t firstKept = height - keepHeight;  // rows are counted from the bottom
    int64_t x = 0;
    int64_t y = 0;

    auto next = [&]() -> uint32_t { return *bytes.At(pos++, 1); };
    // Takes `count` pixels of the current row; gives where the kept ones of them go, if any.
    struct Kept {
        uint32_t* dst = nullptr;
        int64_t count = 0;
    };
    auto row = [&](int64_t count) -> Kept {
        if (y >= height || count > width - x) Invalid();
        Kept kept;
        if (y >= firstKept && x < keepWidth) {
            kept.dst = image.pixels.data() + static_cast<size_t>(height - 1 - y) * keepWidth + x;
            kept.count = std::min<int64_t>(count, keepWidth - x);
        }
        x += count;
        return kept;
    };

    for (;;) {
        const uint32_t count = next();
        const uint32_t value = next();
        if (count > 0) {  // encoded run
            const Kept kept = row(count);
            if (rle4) {
                const uint32_t colors[2] = {layout.palette[value >> 4], layout.palette[value & 15]};
                for (int64_t i = 0; i < kept.count; ++i) kept.dst[i] = colors[i & 1];
            } else {
                std::fill(kept.dst, kept.dst + kept.count, layout.palette[value]);
            }
            continue;
        }
        switch (value) {
        case 0:  // end of line
            x = 0;
            if (++y > height) Invalid();
            break;
        case 1:  // end of bitmap
            return image;
        case 2: {  // delta
            const uint32_t dx = next();
            const uint32_t dy = next();
            x += dx;
            y += dy;
            if (x > width || y > height) Invalid();
            break;
        }
        default: {  // absolute run, padded to a 16-bit boundary
            const uint64_t length = rle4 ? (uint64_t{value} + 1) / 2 : value;
            const uint8_t* src = bytes.At(pos, length);
            const Kept kept = row(value);
            if (rle4) {
                for (int64_t i = 0; i < kept.count; ++i) {
                    kept.dst[i] = layout.palette[(i & 1) ? src[i / 2] & 15 : src[i / 2] >> 4];
                }
            } else {
                for (int64_t i = 0; i < kept.count; ++i) kept.dst[i] = layout.palette[src[i]];
            }
            pos += length + (length & 1);
            break;
        }
        }
    }
}

PicturePart Decode(Reader& bytes, int32_t maxWidth, int32_t maxHeight) {
    Layout layout;
    BitmapCheck check;
    if (ReadLayout(bytes, layout, check) != BitmapFault::None ||
        CheckExtent(bytes, layout, check) != BitmapFault::None) {
        Invalid();
    }
    bytes.SetReadAhead(kWindowBytes);

    const int32_t keepWidth = std::clamp(maxWidth, 0, layout.width);
    const int32_t keepHeight = std::clamp(maxHeight, 0, layout.height);
    PicturePart part;
    part.width = layout.width;
    part.height = layout.height;
    part.pixels = layout.rle() ? DecodeRle(bytes, layout, keepWidth, keepHeight)
                               : DecodeRows(bytes, layout, keepWidth, keepHeight);
    return part;
}

}  // namespace

BitmapHeader ReadBitmapHeader(ByteSource& file) {
    Reader bytes(file);
    Layout layout;
    BitmapCheck check;
    if (ReadLayout(bytes, layout, check) != BitmapFault::None) Invalid();
    BitmapHeader header = HeaderOf(layout);
    header.largestFileSize = LargestFileSize(layout);
    return header;
}

BitmapCheck CheckBitmap(ByteSource& file, uint64_t fileSize) {
    Reader bytes(file, fileSize);
    Layout layout;
    BitmapCheck check;
    check.fileSize = fileSize;
    check.fault = ReadLayout(bytes, layout, check);
    check.header = HeaderOf(layout);
    if (check.fault != BitmapFault::None) return check;
    check.header.largestFileSize = LargestFileSize(layout);
    check.fault = CheckExtent(bytes, layout, check);
    return check;
}

PicturePart DecodeBitmapPart(ByteSource& file, int32_t maxWidth, int32_t maxHeight) {
    Reader bytes(file);
    return Decode(bytes, maxWidth, maxHeight);
}

PicturePart DecodeBitmapPart(std::span<const uint8_t> file, int32_t maxWidth, int32_t maxHeight) {
    Reader bytes(file);
    return Decode(bytes, maxWidth, maxHeight);
}

Image DecodeBitmap(std::span<const uint8_t> file) {
    return DecodeBitmapPart(file, kMaxBitmapDimension, kMaxBitmapDimension).pixels;
}

std::vector<uint8_t> EncodeBitmap24(const Image& image) {
    const uint32_t width = image.width > 0 ? static_cast<uint32_t>(image.width) : 0;
    const uint32_t height = image.height > 0 ? static_cast<uint32_t>(image.height) : 0;
    const uint32_t stride = (width * 3 + 3) & ~3u;
    const uint32_t pixelBytes = stride * height;
    const uint32_t offset = kFileHeaderSize + 40;
    std::vector<uint8_t> out;
    out.reserve(offset + pixelBytes);
    // BITMAPFILEHEADER
    out.push_back('B');
    out.push_back('M');
    PutU32(out, offset + pixelBytes);
    PutU32(out, 0);
    PutU32(out, offset);
    // BITMAPINFOHEADER
    PutU32(out, 40);
    PutU32(out, width);
    PutU32(out, height);
    PutU16(out, 1);           // planes
    PutU16(out, 24);          // bit count
    PutU32(out, kBitmapRgb);  // compression
    PutU32(out, pixelBytes);
    PutU32(out, 2835);  // 72 dpi
    PutU32(out, 2835);
    PutU32(out, 0);  // colours used
    PutU32(out, 0);  // colours important
    // Rows bottom-up, BGR, padded to 4 bytes.
    for (uint32_t row = height; row-- > 0;) {
        const uint32_t* src = image.pixels.data() + static_cast<size_t>(row) * width;
        for (uint32_t x = 0; x < width; ++x) {
            out.push_back(static_cast<uint8_t>(src[x]));
            out.push_back(static_cast<uint8_t>(src[x] >> 8));
            out.push_back(static_cast<uint8_t>(src[x] >> 16));
        }
        for (uint32_t pad = width * 3; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

}  // namespace morvane
