#include "app/bitmap.h"

#include <algorithm>
#include <array>

#include "base/error.h"

namespace morvane {

namespace {

[[noreturn]] void Invalid() { throw Error("Bitmap image is not valid"); }

constexpr uint64_t kFileHeaderSize = 14;

// Compression codes of the header's compression field.
constexpr uint32_t kRgb = 0;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;  // Huffman 1D in an OS/2 2.x header
constexpr uint32_t kAlphaBitFields = 6;

// Little-endian reads that refuse anything outside the file. Offsets are 64-bit so that no sum of
// header fields can wrap, whatever the width of size_t.
class Bytes {
public:
    explicit Bytes(std::span<const uint8_t> data) : data_(data) {}

    uint64_t size() const { return data_.size(); }
    bool Has(uint64_t offset, uint64_t count) const {
        return offset <= size() && count <= size() - offset;
    }
    const uint8_t* At(uint64_t offset, uint64_t count) const {
        if (!Has(offset, count)) Invalid();
        return data_.data() + static_cast<size_t>(offset);
    }
    uint32_t U16(uint64_t offset) const {
        const uint8_t* p = At(offset, 2);
        return p[0] | (uint32_t{p[1]} << 8);
    }
    uint32_t U32(uint64_t offset) const {
        const uint8_t* p = At(offset, 4);
        return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
    }
    int32_t I32(uint64_t offset) const { return static_cast<int32_t>(U32(offset)); }

private:
    std::span<const uint8_t> data_;
};

// One colour channel of a 16 or 32-bit pixel, described by its bit mask. The value is widened or
// narrowed to 8 bits the way ImageMagick does it, so decoded pictures match that reference exactly:
// the channel is left-aligned to 16 bits; in a 16-bit pixel a channel of up to 8 bits is then taken
// as is (5 bits, and 6 bits of green, repeat their top bits to fill the byte), in a 32-bit pixel an
// 8-bit channel is taken as is; any other channel becomes its 16-bit value / 257, rounded down.
class Channel {
public:
    Channel() = default;
    Channel(uint32_t mask, uint32_t bit_count, bool green) : mask_(mask) {
        if (mask == 0) return;
        while ((mask << lead_ & 0x80000000u) == 0) ++lead_;
        while (lead_ + bits_ < 32 && (mask << (lead_ + bits_) & 0x80000000u) != 0) ++bits_;
        byte_exact_ = bit_count == 16 ? bits_ <= 8 : bits_ == 8;
        replicate_ = bit_count == 16 && (bits_ == 5 || (green && bits_ == 6));
    }

    // Non-empty and contiguous.
    bool valid() const { return mask_ != 0 && (mask_ << lead_) == ~0u << (32 - bits_); }

    uint32_t Extract(uint32_t pixel) const {
        const uint32_t top16 = ((pixel & mask_) << lead_) >> 16;
        if (!byte_exact_) return top16 / 257;
        uint32_t byte = top16 >> 8;
        if (replicate_) byte |= byte >> bits_;
        return byte;
    }

private:
    uint32_t mask_ = 0;
    int lead_ = 0;  // zero bits above the mask
    int bits_ = 0;  // width of the mask's top run of ones
    bool byte_exact_ = false;
    bool replicate_ = false;
};

struct Layout {
    int32_t width = 0;
    int32_t height = 0;  // always positive; see top_down
    bool top_down = false;
    uint32_t bit_count = 0;
    uint32_t compression = kRgb;
    uint64_t pixel_offset = 0;
    // Palette images: one colour per possible index; indices the file's palette does not cover are
    // black.
    std::vector<uint32_t> palette;
    Channel red, green, blue;
};

uint32_t ReadRgbQuad(const uint8_t* p) { return Rgb(p[2], p[1], p[0]); }

Layout ReadLayout(const Bytes& bytes) {
    if (bytes.size() < kFileHeaderSize + 4) Invalid();
    const uint8_t* signature = bytes.At(0, 2);
    if (signature[0] != 'B' || signature[1] != 'M') Invalid();
    const uint64_t declared_offset = bytes.U32(10);
    const uint64_t header_size = bytes.U32(kFileHeaderSize);
    const uint64_t h = kFileHeaderSize;  // start of the info header
    bytes.At(h, header_size);

    Layout layout;
    int64_t width = 0;
    int64_t height = 0;
    uint32_t planes = 0;
    uint64_t colors_used = 0;
    uint64_t palette_entry_size = 4;
    bool os2 = false;
    if (header_size == 12) {  // BITMAPCOREHEADER: 16-bit unsigned sizes, RGBTRIPLE palette
        width = bytes.U16(h + 4);
        height = bytes.U16(h + 6);
        planes = bytes.U16(h + 8);
        layout.bit_count = bytes.U16(h + 10);
        palette_entry_size = 3;
    } else if (header_size == 16 || header_size == 40 || header_size == 52 || header_size == 56 ||
               header_size == 64 || header_size == 108 || header_size == 124) {
        // BITMAPINFOHEADER and its extensions; 16 and 64 are the OS/2 2.x header, whose fields
        // beyond its size count as zero.
        os2 = header_size == 16 || header_size == 64;
        width = bytes.I32(h + 4);
        height = bytes.I32(h + 8);
        planes = bytes.U16(h + 12);
        layout.bit_count = bytes.U16(h + 14);
        if (header_size >= 40) {
            layout.compression = bytes.U32(h + 16);
            colors_used = bytes.U32(h + 32);
        }
    } else {
        Invalid();
    }

    if (planes != 1) Invalid();
    if (width <= 0 || width > kMaxBitmapDimension) Invalid();
    if (height == 0 || height < -kMaxBitmapDimension || height > kMaxBitmapDimension) Invalid();
    layout.width = static_cast<int32_t>(width);
    layout.top_down = height < 0;
    layout.height = static_cast<int32_t>(height < 0 ? -height : height);
    if (int64_t{layout.width} * layout.height > kMaxBitmapPixels) Invalid();

    const uint32_t bpp = layout.bit_count;
    switch (layout.compression) {
    case kRgb:
        if (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
            Invalid();
        }
        break;
    case kRle8:
    case kRle4:
        if (bpp != (layout.compression == kRle8 ? 8u : 4u) || layout.top_down) Invalid();
        break;
    case kBitFields:
    case kAlphaBitFields:
        if (os2 || (bpp != 16 && bpp != 32)) Invalid();
        break;
    default:
        Invalid();
    }

    // Bit masks follow a 40-byte header, or sit inside the larger ones.
    uint64_t palette_offset = h + header_size;
    if (layout.compression == kBitFields || layout.compression == kAlphaBitFields) {
        if (header_size == 40) palette_offset += layout.compression == kBitFields ? 12 : 16;
        uint32_t masks[3] = {bytes.U32(h + 40), bytes.U32(h + 44), bytes.U32(h + 48)};
        for (uint32_t mask : masks) {
            if (bpp == 16 && mask > 0xFFFF) Invalid();
        }
        if ((masks[0] & masks[1]) != 0 || (masks[0] & masks[2]) != 0 ||
            (masks[1] & masks[2]) != 0) {
            Invalid();
        }
        layout.red = Channel(masks[0], bpp, false);
        layout.green = Channel(masks[1], bpp, true);
        layout.blue = Channel(masks[2], bpp, false);
        if (!layout.red.valid() || !layout.green.valid() || !layout.blue.valid()) Invalid();
    } else if (bpp == 16) {
        layout.red = Channel(0x7C00, bpp, false);
        layout.green = Channel(0x03E0, bpp, true);
        layout.blue = Channel(0x001F, bpp, false);
    } else if (bpp == 32) {
        layout.red = Channel(0xFF0000, bpp, false);
        layout.green = Channel(0xFF00, bpp, true);
        layout.blue = Channel(0xFF, bpp, false);
    }

    // The palette: as many entries as declared (all 2^bpp when not declared), of which the first
    // 2^bpp count; a pixel offset that leaves room for fewer makes the palette shorter.
    const uint64_t max_colors = bpp <= 8 ? uint64_t{1} << bpp : 0;
    if (colors_used != 0 && !bytes.Has(palette_offset, colors_used * palette_entry_size)) Invalid();
    uint64_t declared_colors = colors_used;
    if (declared_colors == 0) declared_colors = max_colors;
    if (declared_offset == 0) {
        layout.pixel_offset = palette_offset + declared_colors * palette_entry_size;
    } else {
        if (declared_offset < palette_offset) Invalid();
        layout.pixel_offset = declared_offset;
    }
    if (layout.pixel_offset > bytes.size()) Invalid();

    if (bpp <= 8) {
        const uint64_t room = (layout.pixel_offset - palette_offset) / palette_entry_size;
        const uint64_t count = std::min({declared_colors, max_colors, room});
        if (count == 0) Invalid();
        layout.palette.assign(static_cast<size_t>(max_colors), 0);
        const uint8_t* entries = bytes.At(palette_offset, count * palette_entry_size);
        for (uint64_t i = 0; i < count; ++i) {
            layout.palette[static_cast<size_t>(i)] = ReadRgbQuad(entries + i * palette_entry_size);
        }
    }
    return layout;
}

// Uncompressed rows, bottom-up or top-down, each padded to 4 bytes. The rows are checked to be in
// the file before the picture is allocated, so a small file cannot ask for a large picture.
Image DecodeRows(const Bytes& bytes, const Layout& layout) {
    const uint64_t bpp = layout.bit_count;
    const uint64_t row_bytes = (uint64_t(layout.width) * bpp + 7) / 8;
    const uint64_t stride = (uint64_t(layout.width) * bpp + 31) / 32 * 4;
    // The last row's padding may be missing; its pixels may not.
    const uint8_t* data =
        bytes.At(layout.pixel_offset, stride * uint64_t(layout.height - 1) + row_bytes);
    Image image(layout.width, layout.height);

    const int32_t width = layout.width;
    for (int32_t row = 0; row < layout.height; ++row) {
        const uint8_t* src = data + static_cast<size_t>(stride) * row;
        const int32_t y = layout.top_down ? row : layout.height - 1 - row;
        uint32_t* dst = image.pixels.data() + static_cast<size_t>(y) * width;
        switch (bpp) {
        case 1:
        case 2:
        case 4:
        case 8: {
            // Pixels are packed from the most significant bits of each byte.
            const uint32_t bits = static_cast<uint32_t>(bpp);
            const uint32_t index_mask = (1u << bits) - 1;
            for (uint32_t x = 0, bit = 0; x < static_cast<uint32_t>(width); ++x, bit += bits) {
                dst[x] = layout.palette[(src[bit >> 3] >> (8 - bits - (bit & 7))) & index_mask];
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
Image DecodeRle(const Bytes& bytes, const Layout& layout) {
    Image image(layout.width, layout.height, layout.palette[0]);
    const bool rle4 = layout.compression == kRle4;
    const uint64_t end = bytes.size();
    uint64_t pos = layout.pixel_offset;
    const int64_t width = layout.width;
    const int64_t height = layout.height;
    int64_t x = 0;
    int64_t y = 0;  // counted from the bottom row

    auto next = [&]() -> uint32_t {
        if (pos >= end) Invalid();
        return *bytes.At(pos++, 1);
    };
    auto row = [&](int64_t count) -> uint32_t* {
        if (y >= height || count > width - x) Invalid();
        uint32_t* p = image.pixels.data() + static_cast<size_t>(height - 1 - y) * width + x;
        x += count;
        return p;
    };

    for (;;) {
        const uint32_t count = next();
        const uint32_t value = next();
        if (count > 0) {  // encoded run
            uint32_t* dst = row(count);
            if (rle4) {
                const uint32_t colors[2] = {layout.palette[value >> 4], layout.palette[value & 15]};
                for (uint32_t i = 0; i < count; ++i) dst[i] = colors[i & 1];
            } else {
                std::fill(dst, dst + count, layout.palette[value]);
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
            uint32_t* dst = row(value);
            if (rle4) {
                for (uint32_t i = 0; i < value; ++i) {
                    dst[i] = layout.palette[(i & 1) ? src[i / 2] & 15 : src[i / 2] >> 4];
                }
            } else {
                for (uint32_t i = 0; i < value; ++i) dst[i] = layout.palette[src[i]];
            }
            pos += length + (length & 1);
            break;
        }
        }
    }
}

void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

}  // namespace

Image DecodeBitmap(std::span<const uint8_t> file) {
    const Bytes bytes(file);
    const Layout layout = ReadLayout(bytes);
    if (layout.compression == kRle8 || layout.compression == kRle4) return DecodeRle(bytes, layout);
    return DecodeRows(bytes, layout);
}

std::vector<uint8_t> EncodeBitmap24(const Image& image) {
    const uint32_t width = image.width > 0 ? static_cast<uint32_t>(image.width) : 0;
    const uint32_t height = image.height > 0 ? static_cast<uint32_t>(image.height) : 0;
    const uint32_t stride = (width * 3 + 3) & ~3u;
    const uint32_t pixel_bytes = stride * height;
    const uint32_t offset = kFileHeaderSize + 40;
    std::vector<uint8_t> out;
    out.reserve(offset + pixel_bytes);
    // BITMAPFILEHEADER
    out.push_back('B');
    out.push_back('M');
    PutU32(out, offset + pixel_bytes);
    PutU32(out, 0);
    PutU32(out, offset);
    // BITMAPINFOHEADER
    PutU32(out, 40);
    PutU32(out, width);
    PutU32(out, height);
    PutU16(out, 1);     // planes
    PutU16(out, 24);    // bit count
    PutU32(out, kRgb);  // compression
    PutU32(out, pixel_bytes);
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
