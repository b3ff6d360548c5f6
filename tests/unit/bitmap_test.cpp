#include "app/bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"

namespace morvane {
namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Writes a bitmap file field by field, so that each field can be set to anything.
struct BitmapFile {
    uint32_t header_size = 40;  // 12 writes a BITMAPCOREHEADER
    int32_t width = 1;
    int32_t height = 1;
    uint32_t planes = 1;
    uint32_t bit_count = 24;
    uint32_t compression = 0;
    uint32_t colors_used = 0;
    std::vector<uint32_t>
        palette;                  // 0x00RRGGBB; RGBTRIPLEs after a core header, RGBQUADs otherwise
    std::vector<uint32_t> masks;  // after a 40-byte header, or inside a larger one
    std::optional<uint32_t> offset;  // bfOffBits; by default where the pixels are written
    Bytes pixels;

    Bytes Build() const {
        Bytes info;
        Put32(info, header_size);
        if (header_size == 12) {
            Put16(info, static_cast<uint32_t>(width));
            Put16(info, static_cast<uint32_t>(height));
            Put16(info, planes);
            Put16(info, bit_count);
        } else {
            Put32(info, static_cast<uint32_t>(width));
            Put32(info, static_cast<uint32_t>(height));
            Put16(info, planes);
            Put16(info, bit_count);
            Put32(info, compression);
            Put32(info, static_cast<uint32_t>(pixels.size()));
            Put32(info, 2835);
            Put32(info, 2835);
            Put32(info, colors_used);
            Put32(info, 0);
            if (header_size > 40) {
                for (uint32_t m : masks) Put32(info, m);
            }
        }
        info.resize(header_size, 0);  // also cuts a short OS/2 header
        if (header_size == 40) {
            for (uint32_t m : masks) Put32(info, m);
        }
        for (uint32_t c : palette) {
            info.push_back(static_cast<uint8_t>(c));
            info.push_back(static_cast<uint8_t>(c >> 8));
            info.push_back(static_cast<uint8_t>(c >> 16));
            if (header_size != 12) info.push_back(0);
        }
        const uint32_t natural = 14 + static_cast<uint32_t>(info.size());
        const uint32_t start = offset.value_or(natural);
        if (start > natural) info.resize(start - 14, 0xEE);  // a gap the decoder must skip

        Bytes out = {'B', 'M'};
        Put32(out, 14 + static_cast<uint32_t>(info.size() + pixels.size()));
        Put32(out, 0);
        Put32(out, start);
        out.insert(out.end(), info.begin(), info.end());
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    }
};

Image Pixels(int32_t w, int32_t h, std::vector<uint32_t> top_down) {
    Image image(w, h);
    image.pixels = std::move(top_down);
    return image;
}

Bytes Le32(std::initializer_list<uint32_t> values) {
    Bytes out;
    for (uint32_t v : values) Put32(out, v);
    return out;
}

Image Decode(const Bytes& file) { return DecodeBitmap(file); }

std::string Describe(const Image& image) {
    std::string out = std::to_string(image.width) + "x" + std::to_string(image.height);
    for (size_t i = 0; i < image.pixels.size() && i < 32; ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, " %06X", image.pixels[i]);
        out += hex;
    }
    return out;
}

constexpr uint32_t P0 = 0x102030, A = 0xFF0000, B = 0x00FF00, C = 0x0000FF;
constexpr uint32_t kBlack = 0;

// --- Encoder -------------------------------------------------------------------------------------

TEST(BitmapEncode, WritesPaddedBottomUpRowsThatDecodeBack) {
    const Image image = Pixels(3, 2, {A, B, C, 0x123456, 0xFFFFFF, 0x010203});
    const Bytes file = EncodeBitmap24(image);
    ASSERT_EQ(file.size(), 54u + 2 * 12);  // 9 bytes of pixels per row, padded to 12
    EXPECT_EQ(file[28], 24);
    // The first row in the file is the bottom one, in BGR order.
    EXPECT_EQ((Bytes{file.begin() + 54, file.begin() + 57}), (Bytes{0x56, 0x34, 0x12}));
    EXPECT_TRUE(Decode(file) == image) << Describe(Decode(file));
}

// --- Well-formed files ---------------------------------------------------------------------------

struct GoodCase {
    const char* name;
    BitmapFile file;
    Image expected;
};

BitmapFile Paletted(uint32_t bpp, int32_t w, int32_t h, std::vector<uint32_t> palette,
                    Bytes pixels) {
    BitmapFile f;
    f.bit_count = bpp;
    f.width = w;
    f.height = h;
    f.palette = std::move(palette);
    f.colors_used = static_cast<uint32_t>(f.palette.size());
    f.pixels = std::move(pixels);
    return f;
}

BitmapFile Masked(uint32_t header_size, uint32_t bpp, uint32_t compression,
                  std::vector<uint32_t> masks, int32_t w, Bytes pixels) {
    BitmapFile f;
    f.header_size = header_size;
    f.bit_count = bpp;
    f.compression = compression;
    f.masks = std::move(masks);
    f.width = w;
    f.pixels = std::move(pixels);
    return f;
}

template <typename F>
BitmapFile With(BitmapFile f, F change) {
    change(f);
    return f;
}

std::vector<GoodCase> GoodCases() {
    const std::vector<uint32_t> pal4 = {P0, A, B, C};
    const Bytes row8 = {0, 1, 2, 3};
    std::vector<GoodCase> cases = {
        {"1 bpp across a byte boundary, bottom-up",
         Paletted(1, 9, 2, {A, B}, {0x4F, 0x00, 0, 0, 0xB0, 0x80, 0, 0}),
         Pixels(9, 2, {B, A, B, B, A, A, A, A, B, A, B, A, A, B, B, B, B, A})},
        {"2 bpp", Paletted(2, 5, 1, pal4, {0x1B, 0x80, 0, 0}), Pixels(5, 1, {P0, A, B, C, B})},
        {"4 bpp", Paletted(4, 3, 1, pal4, {0x12, 0x30, 0, 0}), Pixels(3, 1, {A, B, C})},
        {"8 bpp top-down", Paletted(8, 2, -2, pal4, {0, 1, 0, 0, 2, 3, 0, 0}),
         Pixels(2, 2, {P0, A, B, C})},
        {"short palette: an index past it is black", Paletted(8, 3, 1, {A, B}, {0, 1, 5, 0}),
         Pixels(3, 1, {A, B, kBlack})},
        {"palette larger than the bit count allows", Paletted(1, 2, 1, {A, B, C}, {0x40, 0, 0, 0}),
         Pixels(2, 1, {A, B})},
        {"no colour count: the full palette",
         With(Paletted(1, 2, 1, {A, B}, {0x40, 0, 0, 0}), [](auto& f) { f.colors_used = 0; }),
         Pixels(2, 1, {A, B})},
        {"core header, RGB triples, palette shortened by the pixel offset",
         With(Paletted(8, 4, 1, {A, B, C}, row8), [](auto& f) { f.header_size = 12; }),
         Pixels(4, 1, {A, B, C, kBlack})},
        {"OS/2 2.x 64-byte header",
         With(Paletted(8, 4, 1, pal4, row8), [](auto& f) { f.header_size = 64; }),
         Pixels(4, 1, pal4)},
        {"OS/2 2.x 16-byte header",
         With(Paletted(8, 4, 1, pal4, row8), [](auto& f) { f.header_size = 16; }),
         Pixels(4, 1, pal4)},
        {"V5 header, palette",
         With(Paletted(8, 4, 1, pal4, row8), [](auto& f) { f.header_size = 124; }),
         Pixels(4, 1, pal4)},
        {"pixel offset 0 is inferred",
         With(Paletted(8, 4, 1, pal4, row8), [](auto& f) { f.offset = 0; }), Pixels(4, 1, pal4)},
        {"pixel offset past a gap",
         With(Paletted(8, 4, 1, pal4, row8), [](auto& f) { f.offset = 14 + 40 + 16 + 7; }),
         Pixels(4, 1, pal4)},
        {"24 bpp, padded bottom-up rows",
         With(Masked(40, 24, 0, {}, 2,
                     {0xFF, 0x00, 0x00, 0xBA, 0xDC, 0xFE, 0, 0, 0x00, 0x00, 0xFF, 0x56, 0x34, 0x12,
                      0, 0}),
              [](auto& f) { f.height = 2; }),
         Pixels(2, 2, {A, 0x123456, C, 0xFEDCBA})},
        {"24 bpp, last row without its padding",
         With(Masked(40, 24, 0, {}, 1, {0x33, 0x22, 0x11, 0, 0xCC, 0xBB, 0xAA}),
              [](auto& f) { f.height = 2; }),
         Pixels(1, 2, {0xAABBCC, 0x112233})},
        {"16 bpp, default 5-5-5, top bit ignored",
         Masked(40, 16, 0, {}, 5,
                {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x21, 0x04, 0x00, 0x80, 0, 0}),
         Pixels(5, 1, {A, B, C, 0x080808, kBlack})},
        {"16 bpp, 5-6-5 masks after the header",
         Masked(40, 16, 3, {0xF800, 0x07E0, 0x001F}, 4,
                {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x20, 0x00}),
         Pixels(4, 1, {A, B, C, 0x000400})},
        {"16 bpp, 4-4-4-4 in a V5 header: short channels are not repeated",
         Masked(124, 16, 3, {0x0F00, 0x00F0, 0x000F, 0xF000}, 1, {0xF3, 0xF8, 0, 0}),
         Pixels(1, 1, {0x80F030})},
        {"32 bpp, default 8-8-8, top byte ignored",
         Masked(40, 32, 0, {}, 1, {0x33, 0x22, 0x11, 0xAA}), Pixels(1, 1, {0x112233})},
        {"32 bpp, masks in a V4 header",
         Masked(108, 32, 3, {0xFF000000, 0x00FF0000, 0x0000FF00}, 1, {0x00, 0x33, 0x22, 0x11}),
         Pixels(1, 1, {0x112233})},
        {"32 bpp, V5 header masks unused without bit fields",
         Masked(124, 32, 0, {0xFF, 0xFF00, 0xFF0000, 0}, 1, {0x33, 0x22, 0x11, 0x00}),
         Pixels(1, 1, {0x112233})},
        {"32 bpp, 10-bit channels: 16-bit value / 257",
         Masked(40, 32, 3, {0x3FF00000, 0x000FFC00, 0x000003FF}, 1, Le32({0x3FF80000 | (1 << 10)})),
         Pixels(1, 1, {0xFE7F00})},
        {"32 bpp, alpha bit fields after the header",
         Masked(40, 32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 1, {0x33, 0x22, 0x11, 0x80}),
         Pixels(1, 1, {0x112233})},
        {"RLE8: run, padded absolute run, end of line, delta, early end keeps palette 0",
         With(Paletted(8, 5, 3, pal4,
                       {0x02, 0x01, 0x00, 0x03, 0x02, 0x03, 0x01, 0x00, 0x00, 0x00,  // bottom row
                        0x00, 0x02, 0x01, 0x01,                                      // skip a row
                        0x01, 0x03, 0x00, 0x01}),
              [](auto& f) { f.compression = 1; }),
         Pixels(5, 3, {P0, C, P0, P0, P0, P0, P0, P0, P0, P0, A, A, B, C, A})},
        {"RLE4: alternating run, padded absolute run",
         With(Paletted(4, 5, 2, pal4,
                       {0x05, 0x12, 0x00, 0x00,              // bottom row
                        0x00, 0x05, 0x31, 0x23, 0x10, 0x00,  // top row
                        0x00, 0x01}),
              [](auto& f) { f.compression = 2; }),
         Pixels(5, 2, {C, A, B, C, A, A, B, A, B, A})},
    };
    return cases;
}

TEST(BitmapDecode, WellFormedFiles) {
    for (const GoodCase& c : GoodCases()) {
        try {
            const Image image = Decode(c.file.Build());
            EXPECT_TRUE(image == c.expected) << c.name << ": " << Describe(image);
        } catch (const Error& e) {
            ADD_FAILURE() << c.name << ": " << e.what();
        }
    }
}

// --- Malformed files -----------------------------------------------------------------------------

BitmapFile Base() { return Paletted(8, 4, 2, {P0, A, B, C}, {0, 1, 2, 3, 3, 2, 1, 0}); }

BitmapFile Rle(uint32_t bpp, Bytes stream) {
    BitmapFile f = Paletted(bpp, 4, 2, {P0, A, B, C}, std::move(stream));
    f.compression = bpp == 8 ? 1 : 2;
    return f;
}

BitmapFile Bits(uint32_t bpp, std::vector<uint32_t> masks) {
    BitmapFile f = Masked(40, bpp, 3, std::move(masks), 1, {0, 0, 0, 0});
    return f;
}

void ExpectInvalid(const Bytes& file, const std::string& name) {
    try {
        DecodeBitmap(file);
        ADD_FAILURE() << name << ": decoded";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Bitmap image is not valid") << name;
    }
}

TEST(BitmapDecode, MalformedHeadersAreInvalid) {
    ASSERT_NO_THROW(Decode(Base().Build()));
    const struct {
        const char* name;
        std::function<void(BitmapFile&)> change;
    } cases[] = {
        {"header size 0", [](auto& f) { f.header_size = 0; }},
        {"header size 39", [](auto& f) { f.header_size = 39; }},
        {"header size 41", [](auto& f) { f.header_size = 41; }},
        {"header size 66", [](auto& f) { f.header_size = 66; }},
        {"width 0", [](auto& f) { f.width = 0; }},
        {"negative width", [](auto& f) { f.width = -4; }},
        {"width too large", [](auto& f) { f.width = kMaxBitmapDimension + 1; }},
        {"height 0", [](auto& f) { f.height = 0; }},
        {"height too large", [](auto& f) { f.height = kMaxBitmapDimension + 1; }},
        {"top-down height too large", [](auto& f) { f.height = -kMaxBitmapDimension - 1; }},
        {"height INT32_MIN", [](auto& f) { f.height = INT32_MIN; }},
        {"too many pixels",
         [](auto& f) {
             f.width = kMaxBitmapDimension;
             f.height = 1025;
         }},
        {"core width 0",
         [](auto& f) {
             f.header_size = 12;
             f.width = 0;
         }},
        {"planes 0", [](auto& f) { f.planes = 0; }},
        {"planes 2", [](auto& f) { f.planes = 2; }},
        {"bit count 0", [](auto& f) { f.bit_count = 0; }},
        {"bit count 3", [](auto& f) { f.bit_count = 3; }},
        {"bit count 64", [](auto& f) { f.bit_count = 64; }},
        {"bit count 30000", [](auto& f) { f.bit_count = 30000; }},
        {"JPEG compression", [](auto& f) { f.compression = 4; }},
        {"PNG compression", [](auto& f) { f.compression = 5; }},
        {"unknown compression", [](auto& f) { f.compression = 7; }},
        {"RLE8 at 4 bpp",
         [](auto& f) {
             f.bit_count = 4;
             f.compression = 1;
         }},
        {"RLE4 at 8 bpp", [](auto& f) { f.compression = 2; }},
        {"bit fields at 8 bpp", [](auto& f) { f.compression = 3; }},
        {"OS/2 Huffman",
         [](auto& f) {
             f.header_size = 64;
             f.bit_count = 1;
             f.compression = 3;
         }},
        {"OS/2 RLE24",
         [](auto& f) {
             f.header_size = 64;
             f.bit_count = 24;
             f.compression = 4;
         }},
        {"colour count past the end", [](auto& f) { f.colors_used = 0xFFFFFFFF; }},
        {"colour count larger than the file", [](auto& f) { f.colors_used = 1000; }},
        {"pixel offset inside the header", [](auto& f) { f.offset = 30; }},
        {"no room for a palette", [](auto& f) { f.offset = 14 + 40; }},
        {"pixels one byte short", [](auto& f) { f.pixels.pop_back(); }},
        {"RLE top-down",
         [](auto& f) {
             f.compression = 1;
             f.height = -2;
             f.pixels = {0, 1};
         }},
    };
    for (const auto& c : cases) {
        BitmapFile f = Base();
        c.change(f);
        ExpectInvalid(f.Build(), c.name);
    }
    const struct {
        const char* name;
        size_t at;
        uint32_t value;
    } raw_cases[] = {
        {"signature AM", 0, 0x4D41},  // also zeroes the file size, which is not checked
        {"header size past the end", 14, 124},
        {"pixel offset past the end", 10, 0x7FFFFFFF},
        {"pixel offset 2^32 - 1", 10, 0xFFFFFFFF},
    };
    for (const auto& c : raw_cases) {
        Bytes file = Base().Build();
        for (int i = 0; i < 4; ++i) file[c.at + i] = static_cast<uint8_t>(c.value >> (8 * i));
        ExpectInvalid(file, c.name);
    }
}

TEST(BitmapDecode, BadMasksAreInvalid) {
    ASSERT_NO_THROW(Decode(Bits(16, {0xF800, 0x07E0, 0x001F}).Build()));
    const struct {
        const char* name;
        BitmapFile file;
    } cases[] = {
        {"zero mask", Bits(16, {0xF800, 0x0000, 0x001F})},
        {"overlapping masks", Bits(16, {0xF800, 0x0FE0, 0x001F})},
        {"non-contiguous mask", Bits(32, {0xFF0000, 0xF0F0, 0xFF})},
        {"mask beyond 16 bits", Bits(16, {0x1F0000, 0x07E0, 0x001F})},
        {"bit fields at 24 bpp", Bits(24, {0xFF0000, 0xFF00, 0xFF})},
        {"masks cut off", With(Bits(16, {0xF800}), [](auto& f) { f.pixels.clear(); })},
    };
    for (const auto& c : cases) ExpectInvalid(c.file.Build(), c.name);
}

TEST(BitmapDecode, EveryTruncationIsInvalid) {
    const struct {
        const char* name;
        BitmapFile file;
    } cases[] = {
        {"8 bpp", Base()},
        {"core header", With(Base(), [](auto& f) { f.header_size = 12; })},
        {"16 bpp bit fields", Masked(40, 16, 3, {0xF800, 0x07E0, 0x001F}, 2, {1, 2, 3, 4})},
        {"32 bpp V5", Masked(124, 32, 0, {}, 1, {1, 2, 3, 4})},
        {"RLE8",
         Rle(8, {0x01, 0x01, 0x00, 0x03, 1, 2, 3, 0, 0x00, 0x00, 0x00, 0x02, 1, 0, 0x00, 0x01})},
    };
    for (const auto& c : cases) {
        const Bytes whole = c.file.Build();
        ASSERT_NO_THROW(Decode(whole)) << c.name;
        for (size_t length = 0; length < whole.size(); ++length) {
            ExpectInvalid(Bytes(whole.begin(), whole.begin() + length),
                          std::string(c.name) + " cut to " + std::to_string(length));
        }
    }
}

TEST(BitmapDecode, HostileRleIsInvalid) {
    ASSERT_NO_THROW(Decode(Rle(8, {0x04, 0x01, 0x00, 0x00, 0x04, 0x02, 0x00, 0x01}).Build()));
    const struct {
        const char* name;
        BitmapFile file;
    } cases[] = {
        {"empty stream", Rle(8, {})},
        {"no end of bitmap", Rle(8, {0x04, 0x01, 0x00, 0x00, 0x04, 0x02})},
        {"run past the row", Rle(8, {0x05, 0x01, 0x00, 0x01})},
        {"run continuing a full row", Rle(8, {0x04, 0x01, 0x01, 0x01, 0x00, 0x01})},
        {"absolute run past the row", Rle(8, {0x00, 0x05, 1, 1, 1, 1, 1, 0, 0x00, 0x01})},
        {"absolute run past the data", Rle(8, {0x00, 0x04, 1, 2})},
        {"delta past the row", Rle(8, {0x00, 0x02, 0x05, 0x00, 0x00, 0x01})},
        {"delta past the top", Rle(8, {0x00, 0x02, 0x00, 0x03, 0x00, 0x01})},
        {"delta cut short", Rle(8, {0x00, 0x02, 0x01})},
        {"pixels above the top row", Rle(8, {0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x01})},
        {"end of line past the top", Rle(8, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01})},
        {"RLE4 run past the row", Rle(4, {0x05, 0x12, 0x00, 0x01})},
        {"RLE4 absolute run past the row",
         Rle(4, {0x00, 0x05, 0x12, 0x12, 0x10, 0x00, 0x00, 0x01})},
        {"RLE4 absolute run past the data", Rle(4, {0x00, 0x04, 0x12})},
    };
    for (const auto& c : cases) ExpectInvalid(c.file.Build(), c.name);
}

TEST(BitmapDecode, LargestDimensionIsAccepted) {
    // An RLE file that ends at once: the widest picture allowed, all palette entry 0.
    BitmapFile f = Rle(8, {0x00, 0x01});
    f.width = kMaxBitmapDimension;
    f.height = 1;
    const Image image = Decode(f.Build());
    EXPECT_EQ(image.width, kMaxBitmapDimension);
    EXPECT_EQ(image.at(kMaxBitmapDimension - 1, 0), P0);
}

// --- The public bitmap suite, checked against ImageMagick ----------------------------------------

namespace fs = std::filesystem;

const fs::path kSuite = fs::path(MORVANE_SOURCE_DIR) / ".." / "shared" / "bmpsuite";

Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// ImageMagick's decoding as a binary PPM, parsed into an Image; empty when convert fails.
Image ReferenceDecoding(const fs::path& path) {
    const std::string command =
        "convert '" + path.string() + "' -alpha off -depth 8 ppm:- 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    Bytes out;
    uint8_t buffer[65536];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.insert(out.end(), buffer, buffer + n);
    pclose(pipe);

    int w = 0, h = 0, max = 0, used = 0;
    const std::string head(out.begin(), out.begin() + std::min<size_t>(out.size(), 64));
    if (std::sscanf(head.c_str(), "P6 %d %d %d%n", &w, &h, &max, &used) != 3 || max != 255)
        return {};
    const size_t start = static_cast<size_t>(used) + 1;
    if (out.size() < start + size_t(w) * h * 3) return {};
    Image image(w, h);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const uint8_t* p = &out[start + 3 * i];
        image.pixels[i] = Rgb(p[0], p[1], p[2]);
    }
    return image;
}

bool HaveConvert() { return std::system("convert -version >/dev/null 2>&1") == 0; }

TEST(BitmapSuite, GoodFilesMatchImageMagick) {
    if (!fs::is_directory(kSuite / "g")) GTEST_SKIP() << "no bitmap suite at " << kSuite;
    if (!HaveConvert()) GTEST_SKIP() << "ImageMagick's convert is not installed";
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(kSuite / "g")) {
        if (entry.path().extension() != ".bmp") continue;
        const std::string name = entry.path().filename().string();
        const Image reference = ReferenceDecoding(entry.path());
        ASSERT_FALSE(reference.empty()) << name << ": convert gave no picture";
        try {
            const Image image = DecodeBitmap(ReadFile(entry.path()));
            EXPECT_TRUE(image == reference)
                << name << ": " << Describe(image) << " vs " << Describe(reference);
        } catch (const Error& e) {
            ADD_FAILURE() << name << ": " << e.what();
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(BitmapSuite, BadAndQuestionableFilesDecodeOrFailCleanly) {
    if (!fs::is_directory(kSuite / "b")) GTEST_SKIP() << "no bitmap suite at " << kSuite;
    for (const char* folder : {"b", "q"}) {
        for (const auto& entry : fs::directory_iterator(kSuite / folder)) {
            const Bytes file = ReadFile(entry.path());
            try {
                const Image image = DecodeBitmap(file);
                EXPECT_EQ(image.pixels.size(), size_t(image.width) * image.height) << entry.path();
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), "Bitmap image is not valid") << entry.path();
            }
        }
    }
}

}  // namespace
}  // namespace morvane
