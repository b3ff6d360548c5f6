#include "app/bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/strip.h"
#include "base/error.h"
#include "tests/fixtures/bitmaps.h"

namespace morvane {
namespace {

using namespace fixtures;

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

// Invalid whole, in part and through a byte source: validity does not depend on what is kept.
void ExpectInvalid(const Bytes& file, const std::string& name) {
    MemorySource source(file);
    const std::function<void()> decodes[] = {
        [&] { DecodeBitmap(file); },
        [&] { DecodeBitmapPart(file, 1, 1); },
        [&] { DecodeBitmapPart(source, Strip::kWidth, Strip::kHeight); },
    };
    for (const auto& decode : decodes) {
        try {
            decode();
            ADD_FAILURE() << name << ": decoded";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Bitmap image is not valid") << name;
        }
    }
}

TEST(BitmapDecode, MalformedHeadersAreInvalid) {
    ASSERT_NO_THROW(Decode(Base().Build()));
    const struct {
        const char* name;
        std::function<void(BitmapFile&)> change;
    } cases[] = {
        {"header size 0", [](auto& f) { f.headerSize = 0; }},
        {"header size 39", [](auto& f) { f.headerSize = 39; }},
        {"header size 41", [](auto& f) { f.headerSize = 41; }},
        {"header size 66", [](auto& f) { f.headerSize = 66; }},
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
             f.headerSize = 12;
             f.width = 0;
         }},
        {"planes 0", [](auto& f) { f.planes = 0; }},
        {"planes 2", [](auto& f) { f.planes = 2; }},
        {"bit count 0", [](auto& f) { f.bitCount = 0; }},
        {"bit count 3", [](auto& f) { f.bitCount = 3; }},
        {"bit count 64", [](auto& f) { f.bitCount = 64; }},
        {"bit count 30000", [](auto& f) { f.bitCount = 30000; }},
        {"JPEG compression", [](auto& f) { f.compression = 4; }},
        {"PNG compression", [](auto& f) { f.compression = 5; }},
        {"unknown compression", [](auto& f) { f.compression = 7; }},
        {"RLE8 at 4 bpp",
         [](auto& f) {
             f.bitCount = 4;
             f.compression = 1;
         }},
        {"RLE4 at 8 bpp", [](auto& f) { f.compression = 2; }},
        {"bit fields at 8 bpp", [](auto& f) { f.compression = 3; }},
        {"OS/2 Huffman",
         [](auto& f) {
             f.headerSize = 64;
             f.bitCount = 1;
             f.compression = 3;
         }},
        {"OS/2 RLE24",
         [](auto& f) {
             f.headerSize = 64;
             f.bitCount = 24;
             f.compression = 4;
         }},
        {"colour count past the end", [](auto& f) { f.colorsUsed = 0xFFFFFFFF; }},
        {"colour count larger than the file", [](auto& f) { f.colorsUsed = 1000; }},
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
    } rawCases[] = {
        {"signature AM", 0, 0x4D41},  // also zeroes the file size, which is not checked
        {"header size past the end", 14, 124},
        {"pixel offset past the end", 10, 0x7FFFFFFF},
        {"pixel offset 2^32 - 1", 10, 0xFFFFFFFF},
    };
    for (const auto& c : rawCases) {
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
        {"core header", With(Base(), [](auto& f) { f.headerSize = 12; })},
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

// --- The kept part -------------------------------------------------------------------------------

// Decodes `file` keeping `w` x `h`, from memory and through a byte source, and checks both against
// the top-left of the whole decoding.
void ExpectPartOfWhole(const Bytes& file, const Image& whole, int32_t w, int32_t h,
                       const std::string& name) {
    const Image expected = Crop(whole, std::min(w, whole.width), std::min(h, whole.height));
    MemorySource source(file);
    const PicturePart parts[] = {DecodeBitmapPart(file, w, h), DecodeBitmapPart(source, w, h)};
    for (const PicturePart& part : parts) {
        EXPECT_EQ(part.width, whole.width) << name;
        EXPECT_EQ(part.height, whole.height) << name;
        EXPECT_TRUE(part.pixels == expected)
            << name << " kept " << w << " x " << h << ": " << Describe(part.pixels);
    }
}

TEST(BitmapDecodePart, SmallFilesInEveryPartAreTheTopLeftOfTheWhole) {
    for (const GoodCase& c : GoodCases()) {
        const Bytes file = c.file.Build();
        for (int32_t h = 1; h <= c.expected.height + 1; ++h) {
            for (int32_t w = 1; w <= c.expected.width + 1; ++w)
                ExpectPartOfWhole(file, c.expected, w, h, c.name);
        }
    }
}

TEST(BitmapDecodePart, LargerFilesKeepTheirTopLeftWhateverTheCompression) {
    const struct {
        const char* name;
        BitmapFile file;
    } cases[] = {
        {"1 bpp", PatternFile(1, 301, 40)},
        {"2 bpp", PatternFile(2, 301, 40)},
        {"4 bpp", PatternFile(4, 301, 40)},
        {"8 bpp", PatternFile(8, 301, 40)},
        {"8 bpp top-down", PatternFile(8, 301, -40)},
        {"16 bpp", PatternFile(16, 301, 40)},
        {"24 bpp", PatternFile(24, 301, 40)},
        {"24 bpp top-down", PatternFile(24, 301, -40)},
        {"32 bpp", PatternFile(32, 301, 40)},
        {"16 bpp 5-6-5 bit fields", With(PatternFile(16, 301, 40),
                                         [](auto& f) {
                                             f.compression = 3;
                                             f.masks = {0xF800, 0x07E0, 0x001F};
                                         })},
        {"RLE8", PatternRle(8, 301, 40)},
        {"RLE4", PatternRle(4, 301, 40)},
        {"RLE8 one row", PatternRle(8, 400, 1)},
    };
    const struct {
        int32_t w, h;
    } kept[] = {{Strip::kWidth, Strip::kHeight}, {1, 1}, {9, 40}, {301, 3}, {1000, 1000}};
    for (const auto& c : cases) {
        const Bytes file = c.file.Build();
        const Image whole = DecodeBitmap(file);
        ASSERT_EQ(whole.width, c.file.width) << c.name;
        for (const auto& k : kept) ExpectPartOfWhole(file, whole, k.w, k.h, c.name);
    }
}

TEST(BitmapDecodePart, ReadsOnlyTheHeadersAndTheKeptRows) {
    // 2000 x 1000 at 24 bits, 6 MB of pixels: the strip's part is 21 rows of 531 bytes.
    const Bytes file = PatternFile(24, 2000, 1000).Build();
    MemorySource source(file);
    const PicturePart part = DecodeBitmapPart(source, Strip::kWidth, Strip::kHeight);
    EXPECT_EQ(part.width, 2000);
    EXPECT_EQ(part.height, 1000);
    EXPECT_EQ(part.pixels, Crop(DecodeBitmap(file), Strip::kWidth, Strip::kHeight));
    EXPECT_LE(source.bytesRead, 2048u + 21u * 531u);
}

TEST(BitmapDecode, AFileLargerThanItsHeaderAllowsIsRefusedUnread) {
    // The largest valid size: the end of the pixels (for RLE 4 bytes for each position in the
    // picture, counting one past each row and column, and the end mark), then 1 MB more.
    const BitmapFile rgb = PatternFile(24, 3, 2);             // pixels end at 54 + 2 * 12
    const BitmapFile rle = Rle(8, {0x04, 0x01, 0x00, 0x01});  // 4 x 2, pixels from 54 + 16
    const struct {
        const char* name;
        Bytes file;
        uint64_t largest;
    } cases[] = {
        {"24 bpp", rgb.Build(), 54 + 24 + kBitmapTrailingBytes},
        {"RLE8", rle.Build(), 70 + 4 * 5 * 3 + 2 + kBitmapTrailingBytes},
    };
    for (const auto& c : cases) {
        Bytes file = c.file;
        file.resize(c.largest, 0xEE);
        MemorySource header(file);
        EXPECT_EQ(ReadBitmapHeader(header).largestFileSize, c.largest) << c.name;
        EXPECT_LE(header.bytesRead, 2048u) << c.name << ": the header read past the headers";
        EXPECT_NO_THROW(DecodeBitmap(file)) << c.name << " at the largest size";
        file.push_back(0xEE);
        ExpectInvalid(file, std::string(c.name) + " one byte larger");
        MemorySource source(file);
        EXPECT_THROW(DecodeBitmapPart(source, 1, 1), Error);
        EXPECT_LE(source.bytesRead, 2048u) << c.name << ": read past the headers";
    }
}

TEST(BitmapDecode, AColourProfileTheHeaderDeclaresCountsTowardsTheLargestSize) {
    // A BITMAPV5HEADER picture of 3 x 2 at 24 bits: the pixels end at 14 + 124 + 2 * 12 = 162.
    // Its colour space type and profile fields (offset from the info header, size) are set here.
    constexpr uint64_t kPixelsEnd = 162;
    constexpr uint32_t kMbed = 0x4D424544, kLink = 0x4C494E4B, kSrgb = 0x73524742;
    constexpr uint32_t kTwoMB = 2u << 20;
    const auto v5 = [](uint32_t csType, uint32_t profileOffset, uint32_t profileSize) {
        BitmapFile f = PatternFile(24, 3, 2);
        f.headerSize = 124;
        Bytes file = f.Build();
        const auto put = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
        };
        put(14 + 56, csType);
        put(14 + 112, profileOffset);
        put(14 + 116, profileSize);
        return file;
    };
    const struct {
        const char* name;
        Bytes file;
        uint64_t largest;
    } cases[] = {
        {"a 2 MB embedded profile after the pixels", v5(kMbed, kPixelsEnd - 14, kTwoMB),
         kPixelsEnd + kTwoMB + kBitmapTrailingBytes},
        {"an embedded profile 1 MB past the pixels", v5(kMbed, kPixelsEnd - 14 + (1u << 20), 1000),
         kPixelsEnd + (1u << 20) + 1000 + kBitmapTrailingBytes},
        {"a linked profile's name 3 MB on", v5(kLink, 3u << 20, 260),
         14 + (3u << 20) + 260 + kBitmapTrailingBytes},
        {"a profile within the pixels' reach", v5(kMbed, 60, 40),
         kPixelsEnd + kBitmapTrailingBytes},
        {"no profile for an sRGB picture", v5(kSrgb, kPixelsEnd - 14, kTwoMB),
         kPixelsEnd + kBitmapTrailingBytes},
        {"an empty embedded profile", v5(kMbed, 4u << 20, 0), kPixelsEnd + kBitmapTrailingBytes},
    };
    for (const auto& c : cases) {
        Bytes file = c.file;
        file.resize(c.largest, 0xEE);
        MemorySource header(file);
        EXPECT_EQ(ReadBitmapHeader(header).largestFileSize, c.largest) << c.name;
        EXPECT_LE(header.bytesRead, 2048u) << c.name << ": the header read past the headers";
        try {
            EXPECT_EQ(DecodeBitmap(file), DecodeBitmap(PatternFile(24, 3, 2).Build())) << c.name;
        } catch (const Error& e) {
            ADD_FAILURE() << c.name << " at the largest size: " << e.what();
        }
        MemorySource kept(file);
        EXPECT_NO_THROW(DecodeBitmapPart(kept, Strip::kWidth, Strip::kHeight)) << c.name;
        EXPECT_LE(kept.bytesRead, 2048u) << c.name << ": read the profile";
        file.push_back(0xEE);
        ExpectInvalid(file, std::string(c.name) + " one byte larger");
        MemorySource refused(file);
        EXPECT_THROW(DecodeBitmapPart(refused, 1, 1), Error);
        EXPECT_LE(refused.bytesRead, 2048u) << c.name << ": read past the headers";
    }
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
            const std::string name = entry.path().filename().string();
            std::optional<Image> image;
            try {
                image = DecodeBitmap(file);
                EXPECT_EQ(image->pixels.size(), size_t(image->width) * image->height) << name;
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), "Bitmap image is not valid") << name;
            }
            // The strip's part, through a byte source, where the whole decodes; else invalid too.
            if (image) {
                ExpectPartOfWhole(file, *image, Strip::kWidth, Strip::kHeight, name);
            } else {
                ExpectInvalid(file, name);
            }
        }
    }
}

TEST(BitmapSuite, GoodFilesKeepTheTopLeftOfTheWhole) {
    if (!fs::is_directory(kSuite / "g")) GTEST_SKIP() << "no bitmap suite at " << kSuite;
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(kSuite / "g")) {
        if (entry.path().extension() != ".bmp") continue;
        const Bytes file = ReadFile(entry.path());
        const Image whole = DecodeBitmap(file);
        for (const int32_t size : {1, 7, 64})
            ExpectPartOfWhole(file, whole, size, size, entry.path().filename().string());
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// --- The check ----------------------------------------------------------------------------------

// A fact of a check, by its field's name.
int64_t Fact(const BitmapCheck& check, const std::string& name) {
    const BitmapHeader& h = check.header;
    const std::map<std::string, int64_t> facts = {
        {"headerSize", int64_t(check.headerSize)},
        {"declaredWidth", check.declaredWidth},
        {"declaredHeight", check.declaredHeight},
        {"fileSize", int64_t(check.fileSize)},
        {"bytesNeeded", int64_t(check.bytesNeeded)},
        {"width", h.width},
        {"height", h.height},
        {"bitCount", h.bitCount},
        {"compression", h.compression},
        {"declaredColours", int64_t(h.declaredColours)},
        {"paletteOffset", int64_t(h.paletteOffset)},
        {"paletteColours", int64_t(h.paletteColours)},
        {"indexableColours", int64_t(h.indexableColours)},
        {"largestFileSize", int64_t(h.largestFileSize)},
    };
    EXPECT_TRUE(facts.count(name)) << name;
    return facts.count(name) ? facts.at(name) : 0;
}

TEST(BitmapCheck, GivesTheFirstFaultAndItsFacts) {
    // 8 bits a pixel, 4 x 2: 54 bytes of headers, 16 of palette from 54, 8 of pixels from 70.
    const auto base = [](const std::function<void(BitmapFile&)>& change) {
        BitmapFile f = Base();
        change(f);
        return f.Build();
    };
    const auto none = [](BitmapFile&) {};
    // 24 bits a pixel, 3 x 2: rows of 9 bytes padded to 12 from 54; at most 1 MB past them.
    const Bytes rgb = PatternFile(24, 3, 2).Build();
    constexpr int64_t kRgbLargest = 54 + 24 + kBitmapTrailingBytes;
    using F = BitmapFault;
    const struct {
        const char* name;
        Bytes file;
        BitmapFault fault;
        std::vector<std::pair<std::string, int64_t>> facts;
    } cases[] = {
        {"valid",
         base(none),
         F::None,
         {{"width", 4},
          {"height", 2},
          {"bitCount", 8},
          {"headerSize", 40},
          {"paletteOffset", 54},
          {"declaredColours", 4},
          {"paletteColours", 4},
          {"indexableColours", 256},
          {"bytesNeeded", 78},
          {"fileSize", 78},
          {"largestFileSize", 78 + kBitmapTrailingBytes}}},
        {"empty", {}, F::NotBitmap, {{"fileSize", 0}}},
        {"signature AM", Put32At(base(none), 0, 0x4D41), F::NotBitmap, {}},
        {"file header cut",
         Cut(base(none), 17),
         F::Truncated,
         {{"bytesNeeded", 18}, {"fileSize", 17}}},
        {"header size 41",
         base([](auto& f) { f.headerSize = 41; }),
         F::HeaderSize,
         {{"headerSize", 41}}},
        {"info header cut",
         Cut(base(none), 53),
         F::Truncated,
         {{"bytesNeeded", 54}, {"fileSize", 53}}},
        {"core header cut",
         Cut(base([](auto& f) { f.headerSize = 12; }), 25),
         F::Truncated,
         {{"bytesNeeded", 26}}},
        {"bit masks cut",
         With(Bits(16, {0xF800}), [](auto& f) { f.pixels.clear(); }).Build(),
         F::Truncated,
         {{"bytesNeeded", 66}, {"fileSize", 58}}},
        {"width 0",
         base([](auto& f) { f.width = 0; }),
         F::Dimensions,
         {{"declaredWidth", 0}, {"declaredHeight", 2}}},
        {"height INT32_MIN",
         base([](auto& f) { f.height = INT32_MIN; }),
         F::Dimensions,
         {{"declaredWidth", 4}, {"declaredHeight", INT32_MIN}}},
        {"core width 65535, unsigned",
         base([](auto& f) {
             f.headerSize = 12;
             f.width = 65535;
         }),
         F::Dimensions,
         {{"declaredWidth", 65535}}},
        {"width 0 and 3 bits a pixel",
         base([](auto& f) {
             f.width = 0;
             f.bitCount = 3;
         }),
         F::Dimensions,
         {}},
        {"3 bits a pixel",
         base([](auto& f) { f.bitCount = 3; }),
         F::Format,
         {{"bitCount", 3}, {"compression", 0}}},
        {"bit fields in an OS/2 header",
         base([](auto& f) {
             f.headerSize = 64;
             f.bitCount = 16;
             f.compression = 3;
         }),
         F::Format,
         {{"bitCount", 16}, {"compression", 3}}},
        {"3 bits a pixel and 2 planes",
         base([](auto& f) {
             f.bitCount = 3;
             f.planes = 2;
         }),
         F::Format,
         {}},
        {"2 planes", base([](auto& f) { f.planes = 2; }), F::Planes, {}},
        {"too many pixels",
         base([](auto& f) {
             f.width = kMaxBitmapDimension;
             f.height = 1025;
         }),
         F::TooManyPixels,
         {{"width", kMaxBitmapDimension}, {"height", 1025}}},
        {"RLE top-down",
         base([](auto& f) {
             f.compression = 1;
             f.height = -2;
             f.pixels = {0, 1};
         }),
         F::TopDownRle,
         {}},
        {"overlapping masks", Bits(16, {0xF800, 0x0FE0, 0x001F}).Build(), F::Masks, {}},
        {"palette of 1000 past the end",
         base([](auto& f) { f.colorsUsed = 1000; }),
         F::PaletteBeyondEnd,
         {{"declaredColours", 1000}, {"indexableColours", 256}}},
        {"24-bit palette past the end",
         Put32At(rgb, 14 + 32, 1000),
         F::PaletteBeyondEnd,
         {{"declaredColours", 1000}, {"indexableColours", 0}}},
        {"pixel offset inside the header",
         base([](auto& f) { f.offset = 30; }),
         F::PixelOffset,
         {}},
        {"pixel offset past the end",
         Put32At(base(none), 10, 0x7FFFFFFF),
         F::PixelsBeyondEnd,
         {{"bytesNeeded", 0x7FFFFFFFll + 4 + 4}, {"fileSize", 78}}},
        {"RLE pixel offset past the end",
         Put32At(Rle(8, {0x00, 0x01}).Build(), 10, 1000),
         F::PixelsBeyondEnd,
         {{"bytesNeeded", 1000}, {"fileSize", 72}}},
        {"no room for a palette", base([](auto& f) { f.offset = 14 + 40; }), F::NoPalette, {}},
        {"pixels one byte short",
         base([](auto& f) { f.pixels.pop_back(); }),
         F::PixelsBeyondEnd,
         {{"bytesNeeded", 78}, {"fileSize", 77}}},
        {"24-bit last row without its padding", Cut(rgb, 75), F::None, {{"bytesNeeded", 75}}},
        {"24-bit last row short",
         Cut(rgb, 74),
         F::PixelsBeyondEnd,
         {{"bytesNeeded", 75}, {"fileSize", 74}}},
        {"at the largest size", Cut(rgb, kRgbLargest), F::None, {{"largestFileSize", kRgbLargest}}},
        {"one byte larger",
         Cut(rgb, kRgbLargest + 1),
         F::TooLarge,
         {{"largestFileSize", kRgbLargest}, {"fileSize", kRgbLargest + 1}}},
        {"RLE stream without an end, not decoded", Rle(8, {0x04, 0x01}).Build(), F::None, {}},
    };
    for (const auto& c : cases) {
        MemorySource source(c.file);
        const BitmapCheck check = CheckBitmap(source, c.file.size());
        EXPECT_EQ(int(check.fault), int(c.fault)) << c.name;
        for (const auto& [name, value] : c.facts)
            EXPECT_EQ(Fact(check, name), value) << c.name << ": " << name;
        EXPECT_LE(source.bytesRead, 2048u) << c.name << ": read past the headers";
        // The decoder refuses what the check faults; an RLE stream only it reads.
        if (c.fault != F::None) ExpectInvalid(c.file, c.name);
    }
}

// The check and the decoder agree on every cut of files of each kind, and on the public suite:
// whatever the check faults is refused, and whatever is refused is faulted, but for a malformed
// RLE stream.
void ExpectCheckAgrees(const Bytes& file, const std::string& name) {
    MemorySource source(file);
    const BitmapCheck check = CheckBitmap(source, file.size());
    bool refused = false;
    try {
        DecodeBitmap(file);
    } catch (const Error&) {
        refused = true;
    }
    const bool rle =
        check.header.compression == kBitmapRle8 || check.header.compression == kBitmapRle4;
    if (check.fault != BitmapFault::None || !rle) {
        EXPECT_EQ(check.fault != BitmapFault::None, refused)
            << name << ": fault " << int(check.fault);
    }
}

TEST(BitmapCheck, AgreesWithTheDecoder) {
    std::vector<std::pair<std::string, Bytes>> files;
    for (const GoodCase& c : GoodCases()) {
        const Bytes whole = c.file.Build();
        for (size_t length = 0; length <= whole.size(); ++length)
            files.emplace_back(c.name + (" cut to " + std::to_string(length)),
                               Bytes(whole.begin(), whole.begin() + length));
    }
    if (fs::is_directory(kSuite / "b")) {
        for (const char* folder : {"g", "q", "b"}) {
            for (const auto& entry : fs::directory_iterator(kSuite / folder))
                files.emplace_back(entry.path().filename().string(), ReadFile(entry.path()));
        }
    }
    for (const auto& [name, file] : files) ExpectCheckAgrees(file, name);
}

}  // namespace
}  // namespace morvane
