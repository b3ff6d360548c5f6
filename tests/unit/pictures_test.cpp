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
    uint32_t palette;      // colours in the palette
    uint32_t compression;  // 0: BI_RGB, 1: BI_RLE8
};

// The palette indices of each row of a bottom-up 8-bit picture, as its pixels are stored.
std::vector<Bytes> StoredRows(const Bytes& file, const Picture& picture, uint32_t pixels) {
    std::vector<Bytes> rows;
    if (picture.compression == 0) {
        // Rows padded to 4 bytes fill the rest of the file.
        const size_t stride = (static_cast<size_t>(picture.width) + 3) / 4 * 4;
        EXPECT_EQ(file.size(), pixels + stride * picture.height);
        for (int32_t y = 0; y < picture.height && pixels + (y + 1) * stride <= file.size(); ++y) {
            const auto row = file.begin() + pixels + y * stride;
            rows.emplace_back(row, row + picture.width);
        }
        return rows;
    }
    // BI_RLE8 with runs and literal stretches only: each row ends with an end of line, the last
    // with the end of the bitmap, and the coded pixels fill the rest of the file.
    EXPECT_EQ(U32(file, 34), file.size() - pixels);  // biSizeImage
    Bytes row;
    for (size_t at = pixels; at + 1 < file.size();) {
        const uint8_t count = file[at], value = file[at + 1];
        at += 2;
        if (count > 0) {
            row.insert(row.end(), count, value);
        } else if (value == 0 || value == 1) {  // end of line, end of bitmap
            rows.push_back(row);
            row.clear();
            if (value == 1) {
                EXPECT_EQ(at, file.size()) << "bytes after the end of the bitmap";
                return rows;
            }
        } else {
            EXPECT_NE(value, 2) << "a delta leaves pixels out";
            if (value == 2 || at + value > file.size()) break;
            row.insert(row.end(), file.begin() + at, file.begin() + at + value);
            at += value + value % 2;  // literal stretches are padded to a word
        }
    }
    ADD_FAILURE() << "no end of bitmap";
    return rows;
}

class PictureTest : public testing::TestWithParam<Picture> {};

TEST_P(PictureTest, IsAnEightBitPaletteBitmapWhosePixelsAllNameAColour) {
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
    EXPECT_EQ(U32(file, 30), picture.compression);
    const uint32_t used = U32(file, 46);
    const uint32_t colours = used == 0 ? 256 : used;  // 0 means the full 256 at 8 bits
    EXPECT_EQ(colours, picture.palette);

    // The palette sits right after the headers; every row holds the picture's width of pixels,
    // and every pixel names an entry of the palette.
    EXPECT_EQ(pixels, 54 + 4 * colours);
    const std::vector<Bytes> rows = StoredRows(file, picture, pixels);
    EXPECT_EQ(rows.size(), static_cast<size_t>(picture.height));
    for (size_t y = 0; y < rows.size(); ++y) {
        EXPECT_EQ(rows[y].size(), static_cast<size_t>(picture.width)) << "row " << y;
        EXPECT_LT(*std::max_element(rows[y].begin(), rows[y].end()), colours) << "row " << y;
    }

    const Image image = DecodeBitmap(std::span<const uint8_t>(file));
    EXPECT_EQ(image.width, picture.width);
    EXPECT_EQ(image.height, picture.height);
    ASSERT_EQ(image.pixels.size(), static_cast<size_t>(picture.width) * picture.height);
    // The decoder shows each stored index as its palette colour (rows top down).
    if (rows.size() == static_cast<size_t>(picture.height)) {
        for (int32_t y = 0; y < picture.height; ++y) {
            const Bytes& row = rows[static_cast<size_t>(picture.height - 1 - y)];
            for (int32_t x = 0; x < picture.width && x < static_cast<int32_t>(row.size()); ++x) {
                const size_t entry = 54 + 4 * size_t{row[static_cast<size_t>(x)]};
                const uint32_t colour = file[entry + 2] << 16 | file[entry + 1] << 8 | file[entry];
                ASSERT_EQ(image.pixels[static_cast<size_t>(y) * picture.width + x], colour)
                    << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, PictureTest,
                         testing::Values(Picture{"Header", "header.bmp", 375, 42, 246, 1},
                                         Picture{"Logo", "logo.bmp", 120, 64, 256, 0}),
                         [](const testing::TestParamInfo<Picture>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace morvane
