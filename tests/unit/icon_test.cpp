#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resources/tray_icon.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadFile(const std::string& name) {
    std::ifstream in(std::string(MORVANE_SOURCE_DIR) + "/resources/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t U16(const Bytes& b, size_t at) { return b.at(at) | b.at(at + 1) << 8; }
uint32_t U32(const Bytes& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// An icon file of one image, read back independently of the encoder.
struct DecodedIcon {
    int width = 0;
    int height = 0;
    int bits = 0;
    std::vector<Rgb> palette;
    std::vector<std::vector<Rgb>> pixels;  // top row first
    std::vector<std::vector<bool>> transparent;
};

DecodedIcon Decode(const Bytes& file) {
    DecodedIcon icon;
    EXPECT_EQ(U16(file, 0), 0u);
    EXPECT_EQ(U16(file, 2), 1u);  // icon
    EXPECT_EQ(U16(file, 4), 1u);  // one image
    const size_t image = U32(file, 18);
    EXPECT_EQ(U32(file, 14), file.size() - image);
    EXPECT_EQ(U32(file, image), 40u);
    icon.width = static_cast<int>(U32(file, image + 4));
    icon.height = static_cast<int>(U32(file, image + 8)) / 2;
    icon.bits = static_cast<int>(U16(file, image + 14));
    EXPECT_EQ(file.at(6), icon.width);
    EXPECT_EQ(file.at(7), icon.height);
    EXPECT_EQ(U32(file, image + 16), 0u);  // uncompressed
    const size_t colours = size_t{1} << icon.bits;
    const size_t palette = image + 40;
    for (size_t i = 0; i < colours; ++i) {
        icon.palette.push_back(
            {file.at(palette + 4 * i + 2), file.at(palette + 4 * i + 1), file.at(palette + 4 * i)});
    }
    const size_t xorBits = palette + 4 * colours;
    const size_t xorRow = (icon.width * icon.bits + 31) / 32 * 4;
    const size_t andBits = xorBits + xorRow * icon.height;
    const size_t andRow = (icon.width + 31) / 32 * 4;
    EXPECT_EQ(andBits + andRow * icon.height, file.size());
    for (int y = 0; y < icon.height; ++y) {
        const size_t stored = static_cast<size_t>(icon.height - 1 - y);  // bottom up
        std::vector<Rgb> row;
        std::vector<bool> mask;
        for (int x = 0; x < icon.width; ++x) {
            const uint8_t byte = file.at(xorBits + stored * xorRow + x * icon.bits / 8);
            const uint8_t index = icon.bits == 8 ? byte : (x % 2 == 0 ? byte >> 4 : byte & 15);
            row.push_back(icon.palette.at(index));
            mask.push_back((file.at(andBits + stored * andRow + x / 8) >> (7 - x % 8)) & 1);
        }
        icon.pixels.push_back(row);
        icon.transparent.push_back(mask);
    }
    return icon;
}

TEST(IconTest, TrayIconFileIsTheImageOfTheTable) {
    const Bytes file = ReadFile("tray.ico");
    EXPECT_EQ(file.size(), 318u);
    EXPECT_EQ(file, morvane::icons::EncodeIconFile(morvane::icons::TrayIconPicture()));
}

TEST(IconTest, TrayIconPicture) {
    const DecodedIcon icon = Decode(ReadFile("tray.ico"));
    ASSERT_EQ(icon.width, 16);
    ASSERT_EQ(icon.height, 16);
    ASSERT_EQ(icon.bits, 4);
    const std::vector<Rgb> vga = {
        {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
        {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
        {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
        {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
    };
    EXPECT_EQ(icon.palette, vga);

    auto colour = [](char letter) -> Rgb {
        switch (letter) {
        case 'G':
            return {128, 128, 128};
        case 'W':
            return {255, 255, 255};
        case 'C':
            return {0, 255, 255};
        case 'B':
            return {0, 0, 255};
        case 'N':
            return {0, 0, 128};
        case 'S':
            return {192, 192, 192};
        }
        ADD_FAILURE() << "letter " << letter;
        return {};
    };
    std::array<std::string, 16> rows;
    rows[3] = "GGGGGGGGGGGGGGGW";
    rows[4] = "GCCCCCCCCCBBGSSW";
    for (int y = 5; y <= 9; ++y) rows[y] = "GCBBBBBBBBNBGSSW";
    rows[10] = "GBNNNNNNNNNBGSSW";
    rows[11] = "WWWWWWWWWWWWWWWW";
    for (int y = 0; y < 16; ++y) {
        const bool opaque = y >= 3 && y <= 11;
        for (int x = 0; x < 16; ++x) {
            SCOPED_TRACE(testing::Message() << "row " << y << " column " << x);
            EXPECT_EQ(icon.transparent[y][x], !opaque);
            const Rgb expected = opaque ? colour(rows[y][x]) : Rgb{0, 0, 0};
            EXPECT_EQ(icon.pixels[y][x], expected);
        }
    }
}

TEST(IconTest, MainIconIsA256ColourPanelWithATubeDarkeningToTheRight) {
    const Bytes file = ReadFile("morvane.ico");
    EXPECT_EQ(file.size(), 6u + 16 + 40 + 256 * 4 + 32 * 32 + 32 * 4);
    const DecodedIcon icon = Decode(file);
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    ASSERT_EQ(icon.bits, 8);
    EXPECT_EQ(file.at(8), 0);  // colour count 0: 256 colours

    // Along the tube's middle row the blue dominates and every step to the right is darker.
    auto brightness = [&](int x) {
        const Rgb& p = icon.pixels[11][x];
        return p.r + p.g + p.b;
    };
    for (int x = 4; x <= 27; ++x) {
        SCOPED_TRACE(x);
        EXPECT_FALSE(icon.transparent[11][x]);
        EXPECT_GT(icon.pixels[11][x].b, icon.pixels[11][x].r);
        if (x > 4) {
            EXPECT_LT(brightness(x), brightness(x - 1));
        }
    }
    // The panel is grey around the tube.
    EXPECT_EQ(icon.pixels[19][6], (Rgb{192, 192, 192}));
}

}  // namespace
