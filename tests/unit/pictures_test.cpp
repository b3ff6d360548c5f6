// The stored dialog pictures: their headers read field by field, then decoded by the program's
// own bitmap decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "app/bitmap.h"

namespace morvane {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadResource(const std::string& name) {
    std::ifstream in(std::string(MORVANE_SOURCE_DIR) + "/resources/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t U16(const Bytes& b, size_t at) { return b.at(at) | b.at(at + 1) << 8; }
uint32_t U32(const Bytes& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

struct Picture {
    const char* name;
    const char* file;
    int32_t width;
    int32_t height;
    uint32_t palette;  // colours in the palette
};

class PictureTest : public testing::TestWithParam<Picture> {};

TEST_P(PictureTest, IsAnUncompressedEightBitPaletteBitmap) {
    const Picture& picture = GetParam();
    const Bytes file = ReadResource(picture.file);
    ASSERT_GE(file.size(), 54u) << picture.file;

    // BITMAPFILEHEADER
    EXPECT_EQ(U16(file, 0), 0x4D42u);  // "BM"
    EXPECT_EQ(U32(file, 2), file.size());
    const uint32_t pixels = U32(file, 10);
    // BITMAPINFOHEADER
    EXPECT_EQ(U32(file, 14), 40u);
    EXPECT_EQ(static_cast<int32_t>(U32(file, 18)), picture.width);
    EXPECT_EQ(static_cast<int32_t>(U32(file, 22)), picture.height);  // positive: rows bottom up
    EXPECT_EQ(U16(file, 26), 1u);                                    // planes
    EXPECT_EQ(U16(file, 28), 8u);                                    // bits per pixel
    EXPECT_EQ(U32(file, 30), 0u);                                    // BI_RGB
    const uint32_t used = U32(file, 46);
    const uint32_t colours = used == 0 ? 256 : used;  // 0 means the full 256 at 8 bits
    EXPECT_EQ(colours, picture.palette);

    // The palette sits right after the headers; the rows, padded to 4 bytes, fill the rest, and
    // every pixel names an entry of the palette.
    EXPECT_EQ(pixels, 54 + 4 * colours);
    const size_t stride = (static_cast<size_t>(picture.width) + 3) / 4 * 4;
    ASSERT_EQ(file.size(), pixels + stride * picture.height);
    uint32_t top_index = 0;
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            top_index = std::max<uint32_t>(top_index, file[pixels + y * stride + x]);
        }
    }
    EXPECT_LT(top_index, colours);

    const Image image = DecodeBitmap(std::span<const uint8_t>(file));
    EXPECT_EQ(image.width, picture.width);
    EXPECT_EQ(image.height, picture.height);
    EXPECT_EQ(image.pixels.size(), static_cast<size_t>(picture.width) * picture.height);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, PictureTest,
                         testing::Values(Picture{"Header", "header.bmp", 375, 42, 246},
                                         Picture{"Logo", "logo.bmp", 120, 64, 256}),
                         [](const testing::TestParamInfo<Picture>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace morvane
