#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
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

// An image of an icon file, read back independently of the encoder.
struct DecodedIcon {
    int width = 0;
    int height = 0;
    int bits = 0;
    bool png = false;
    std::vector<Rgb> palette;
    std::vector<std::vector<Rgb>> pixels;  // top row first
    std::vector<std::vector<bool>> transparent;
};

struct DirectoryEntry {
    int width = 0;  // 256 for a stored 0
    int height = 0;
    int colours = 0;
    int bits = 0;
    size_t size = 0;
    size_t offset = 0;
};

std::vector<DirectoryEntry> Directory(const Bytes& file) {
    EXPECT_EQ(U16(file, 0), 0u);
    EXPECT_EQ(U16(file, 2), 1u);  // icon
    std::vector<DirectoryEntry> entries;
    for (size_t i = 0; i < U16(file, 4); ++i) {
        const size_t at = 6 + 16 * i;
        DirectoryEntry entry;
        entry.width = file.at(at) == 0 ? 256 : file.at(at);
        entry.height = file.at(at + 1) == 0 ? 256 : file.at(at + 1);
        entry.colours = file.at(at + 2);
        EXPECT_EQ(U16(file, at + 4), 1u);  // planes
        entry.bits = static_cast<int>(U16(file, at + 6));
        entry.size = U32(file, at + 8);
        entry.offset = U32(file, at + 12);
        entries.push_back(entry);
    }
    return entries;
}

uint32_t BigEndian32(const Bytes& b, size_t at) {
    return uint32_t{b.at(at)} << 24 | uint32_t{b.at(at + 1)} << 16 | uint32_t{b.at(at + 2)} << 8 |
           b.at(at + 3);
}

// A PNG image of 8-bit RGBA, every chunk's CRC checked, any of the five row filters undone.
void DecodePng(const Bytes& png, DecodedIcon& icon) {
    const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
    Bytes packed;
    for (size_t at = 8; at < png.size();) {
        const size_t length = BigEndian32(png, at);
        const std::string type(png.begin() + at + 4, png.begin() + at + 8);
        ASSERT_LE(at + 12 + length, png.size());
        EXPECT_EQ(BigEndian32(png, at + 8 + length),
                  crc32(0, png.data() + at + 4, static_cast<uInt>(length + 4)))
            << type;
        const size_t data = at + 8;
        if (type == "IHDR") {
            icon.width = static_cast<int>(BigEndian32(png, data));
            icon.height = static_cast<int>(BigEndian32(png, data + 4));
            EXPECT_EQ(png.at(data + 8), 8);   // bits per sample
            EXPECT_EQ(png.at(data + 9), 6);   // RGBA
            EXPECT_EQ(png.at(data + 12), 0);  // not interlaced
        } else if (type == "IDAT") {
            packed.insert(packed.end(), png.begin() + data, png.begin() + data + length);
        }
        at += 12 + length;
    }
    const size_t stride = static_cast<size_t>(icon.width) * 4;
    Bytes raw((stride + 1) * icon.height);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    ASSERT_EQ(uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())),
              Z_OK);
    ASSERT_EQ(rawSize, raw.size());
    Bytes previous(stride, 0);
    for (int y = 0; y < icon.height; ++y) {
        const uint8_t filter = raw[y * (stride + 1)];
        Bytes row(raw.begin() + y * (stride + 1) + 1, raw.begin() + (y + 1) * (stride + 1));
        for (size_t i = 0; i < stride; ++i) {
            const int left = i >= 4 ? row[i - 4] : 0;
            const int up = previous[i];
            const int upLeft = i >= 4 ? previous[i - 4] : 0;
            int predicted = 0;
            switch (filter) {
            case 0:
                break;
            case 1:
                predicted = left;
                break;
            case 2:
                predicted = up;
                break;
            case 3:
                predicted = (left + up) / 2;
                break;
            case 4: {
                const int p = left + up - upLeft;
                const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
                predicted = pa <= pb && pa <= pc ? left : (pb <= pc ? up : upLeft);
                break;
            }
            default:
                FAIL() << "filter " << int{filter};
            }
            row[i] = static_cast<uint8_t>(row[i] + predicted);
        }
        std::vector<Rgb> pixels;
        std::vector<bool> mask;
        for (int x = 0; x < icon.width; ++x) {
            const uint8_t* p = &row[x * 4];
            // Crisp: every pixel is wholly drawn or wholly clear.
            EXPECT_TRUE(p[3] == 0 || p[3] == 255)
                << "alpha " << int{p[3]} << " at " << x << "," << y;
            pixels.push_back({p[0], p[1], p[2]});
            mask.push_back(p[3] == 0);
        }
        icon.pixels.push_back(pixels);
        icon.transparent.push_back(mask);
        previous = row;
    }
}

// The image of directory entry `entry`: a BITMAPINFOHEADER image with its mask, or a PNG image.
DecodedIcon Decode(const Bytes& file, const DirectoryEntry& entry) {
    DecodedIcon icon;
    const size_t image = entry.offset;
    EXPECT_LE(image + entry.size, file.size());
    if (file.at(image) == 0x89) {
        icon.png = true;
        icon.bits = 32;
        DecodePng(Bytes(file.begin() + image, file.begin() + image + entry.size), icon);
        return icon;
    }
    EXPECT_EQ(U32(file, image), 40u);
    icon.width = static_cast<int>(U32(file, image + 4));
    icon.height = static_cast<int>(U32(file, image + 8)) / 2;
    icon.bits = static_cast<int>(U16(file, image + 14));
    EXPECT_EQ(entry.width, icon.width);
    EXPECT_EQ(entry.height, icon.height);
    EXPECT_EQ(U32(file, image + 16), 0u);  // uncompressed
    // biClrUsed: a palette shorter than the depth's; 0 for the depth's own.
    const size_t colours =
        U32(file, image + 32) != 0 ? U32(file, image + 32) : size_t{1} << icon.bits;
    EXPECT_LE(colours, size_t{1} << icon.bits);
    const size_t palette = image + 40;
    for (size_t i = 0; i < colours; ++i) {
        icon.palette.push_back(
            {file.at(palette + 4 * i + 2), file.at(palette + 4 * i + 1), file.at(palette + 4 * i)});
    }
    const size_t xorBits = palette + 4 * colours;
    const size_t xorRow = (icon.width * icon.bits + 31) / 32 * 4;
    const size_t andBits = xorBits + xorRow * icon.height;
    const size_t andRow = (icon.width + 31) / 32 * 4;
    EXPECT_EQ(andBits + andRow * icon.height, image + entry.size);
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

const std::vector<Rgb> kVga = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

// The shell's small-icon sizes at 96, 120, 144, 192 and 240 DPI.
constexpr int kTraySizes[] = {16, 20, 24, 32, 40};

TEST(IconTest, TrayIconHoldsTheSmallIconSizesOfEveryDpi) {
    const Bytes file = ReadFile("tray.ico");
    const std::vector<DirectoryEntry> entries = Directory(file);
    ASSERT_EQ(entries.size(), std::size(kTraySizes));
    size_t next = 6 + 16 * entries.size();  // the images follow the directory, in its order
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(kTraySizes[i]);
        const size_t side = static_cast<size_t>(kTraySizes[i]);
        EXPECT_EQ(entries[i].width, kTraySizes[i]);
        EXPECT_EQ(entries[i].height, kTraySizes[i]);
        // 16 colours: the image (two pixels a byte) and its mask, rows padded to 4 bytes.
        EXPECT_EQ(entries[i].bits, 4);
        EXPECT_EQ(entries[i].colours, 16);
        EXPECT_EQ(entries[i].offset, next);
        const size_t colourRow = (side * 4 + 31) / 32 * 4;
        const size_t maskRow = (side + 31) / 32 * 4;
        EXPECT_EQ(entries[i].size, 40 + 16 * 4 + colourRow * side + maskRow * side);
        next += entries[i].size;
        EXPECT_EQ(Decode(file, entries[i]).palette, kVga);
    }
    EXPECT_EQ(next, file.size());
    // The 16 x 16 image is the table's picture, byte for byte.
    const Bytes table = morvane::icons::EncodeIconImage(morvane::icons::TrayIconPicture()).bytes;
    ASSERT_EQ(entries[0].size, table.size());
    EXPECT_TRUE(std::equal(table.begin(), table.end(), file.begin() + entries[0].offset));
}

TEST(IconTest, TrayIconPicture) {
    const Bytes file = ReadFile("tray.ico");
    const DecodedIcon icon = Decode(file, Directory(file).at(0));
    ASSERT_EQ(icon.width, 16);
    ASSERT_EQ(icon.height, 16);
    ASSERT_EQ(icon.bits, 4);
    EXPECT_EQ(icon.palette, kVga);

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

// Where the tray design's parts lie at each size (inclusive rows and columns): the well across
// the whole width, its frame, and the bar inside it from the left: the raised blue block, a blue
// column, the grey divider, then silver up to the frame.
struct TrayIconCase {
    int size;
    int top, bottom;  // the well, its frame included
    int frame;        // width of the well's frame
    int bevel;        // width of the block's edges
    int blockRight, blueRight, dividerRight;
};

TEST(IconTest, EveryTraySizeIsTheSameSharpBarInItsWell) {
    // 16 is the picture above; the others scale its measures by 1.25, 1.5, 2 and 2.5, in whole
    // pixels, with frames and edges of two pixels from 32 on.
    const TrayIconCase cases[] = {
        {16, 3, 11, 1, 1, 10, 11, 12}, {20, 4, 14, 1, 1, 13, 14, 15}, {24, 5, 17, 1, 1, 16, 17, 18},
        {32, 6, 23, 2, 2, 21, 23, 25}, {40, 8, 29, 2, 2, 27, 29, 31},
    };
    const Rgb grey{128, 128, 128}, white{255, 255, 255}, cyan{0, 255, 255}, blue{0, 0, 255},
        navy{0, 0, 128}, silver{192, 192, 192}, black{0, 0, 0};
    const Bytes file = ReadFile("tray.ico");
    const std::vector<DirectoryEntry> entries = Directory(file);
    ASSERT_EQ(entries.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TrayIconCase& c = cases[i];
        SCOPED_TRACE(c.size);
        const DecodedIcon icon = Decode(file, entries[i]);
        ASSERT_EQ(icon.width, c.size);
        ASSERT_EQ(icon.height, c.size);
        const int innerTop = c.top + c.frame, innerBottom = c.bottom - c.frame;
        const int innerLeft = c.frame, innerRight = c.size - 1 - c.frame;
        // The expected colour of each pixel; every pixel is wholly one colour of the design.
        auto expected = [&](int x, int y) -> Rgb {
            if (y < c.top || y > c.bottom) return black;  // clear
            // The frame, sunken: grey top and left, white bottom and right with the corners.
            if (y > innerBottom || x > innerRight) return white;
            if (y < innerTop || x < innerLeft) return grey;
            if (x <= c.blockRight) {
                // The block, raised: cyan top and left, navy bottom and right; where a light
                // and a dark edge meet, blue.
                const bool top = y < innerTop + c.bevel, left = x < innerLeft + c.bevel;
                const bool bottom = y > innerBottom - c.bevel, right = x > c.blockRight - c.bevel;
                if ((top && !right) || (left && !bottom)) return cyan;
                if ((bottom && !left) || (right && !top)) return navy;
                return blue;
            }
            if (x <= c.blueRight) return blue;
            if (x <= c.dividerRight) return grey;
            return silver;
        };
        for (int y = 0; y < c.size; ++y) {
            for (int x = 0; x < c.size; ++x) {
                SCOPED_TRACE(testing::Message() << "row " << y << " column " << x);
                EXPECT_EQ(icon.transparent[y][x], y < c.top || y > c.bottom);
                EXPECT_EQ(icon.pixels[y][x], expected(x, y));
            }
        }
        // The same proportions at every size: the well a little over half the height, the
        // block about seven tenths of the bar.
        const double height = (c.bottom - c.top + 1.0) / c.size;
        EXPECT_GT(height, 0.52);
        EXPECT_LT(height, 0.58);
        const double block = (c.blockRight - innerLeft + 1.0) / (innerRight - innerLeft + 1);
        EXPECT_GT(block, 0.7);
        EXPECT_LT(block, 0.75);
    }
}

TEST(IconTest, AShortPaletteIsStoredAsItIsAndEveryPixelMustNameOneOfItsColours) {
    morvane::icons::IconPicture picture;
    picture.width = 2;
    picture.height = 1;
    picture.bitsPerPixel = 8;
    picture.palette = {{1, 2, 3}, {4, 5, 6}};
    picture.indices = {1, 0};
    picture.transparent = {false, true};
    const Bytes file = morvane::icons::EncodeIconFile(picture);
    const std::vector<DirectoryEntry> entries = Directory(file);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].colours, 0);                  // an 8-bit image: the depth's 256
    EXPECT_EQ(U32(file, entries[0].offset + 32), 2u);  // biClrUsed
    EXPECT_EQ(entries[0].size, 40u + 2 * 4 + 4 + 4);   // the two colours, a row, its mask
    const DecodedIcon icon = Decode(file, entries[0]);
    EXPECT_EQ(icon.pixels[0][0], (Rgb{4, 5, 6}));
    EXPECT_TRUE(icon.transparent[0][1]);

    picture.indices = {2, 0};
    EXPECT_THROW(morvane::icons::EncodeIconFile(picture), std::invalid_argument);
    picture.palette.clear();
    EXPECT_THROW(morvane::icons::EncodeIconFile(picture), std::invalid_argument);
}

TEST(IconTest, MainIconHoldsTheSizesWindowsAsksFor) {
    const Bytes file = ReadFile("morvane.ico");
    const std::vector<DirectoryEntry> entries = Directory(file);
    // The small and big icon sizes from 96 to 240 DPI (16, 20, 24, 32, 40 and 48), and 256.
    const int sizes[] = {16, 20, 24, 32, 40, 48, 256};
    ASSERT_EQ(entries.size(), std::size(sizes));
    size_t next = 6 + 16 * entries.size();  // the images follow the directory, in its order
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(sizes[i]);
        EXPECT_EQ(entries[i].width, sizes[i]);
        EXPECT_EQ(entries[i].height, sizes[i]);
        EXPECT_EQ(entries[i].offset, next);
        next += entries[i].size;
        if (sizes[i] < 256) {
            // 256 colours (count 0): read by every Windows; the palette (the colours used, at
            // most 256), the image and its mask.
            EXPECT_EQ(entries[i].bits, 8);
            EXPECT_EQ(entries[i].colours, 0);
            const size_t side = static_cast<size_t>(sizes[i]);
            const size_t maskRow = (side + 31) / 32 * 4;
            const size_t used = U32(file, entries[i].offset + 32);
            EXPECT_LE(used, 256u);
            const size_t colours = used == 0 ? 256 : used;
            EXPECT_EQ(entries[i].size, 40 + colours * 4 + side * side + maskRow * side);
            // Only the colours used: every entry is some pixel's (8-bit rows of a width that is
            // a multiple of 4 need no padding).
            const auto pixels = file.begin() + entries[i].offset + 40 + colours * 4;
            const std::set<uint8_t> indices(pixels, pixels + side * side);
            EXPECT_EQ(indices.size(), colours);
        } else {
            // A PNG image of 32 bits, stored compressed.
            EXPECT_EQ(entries[i].bits, 32);
            EXPECT_EQ(file.at(entries[i].offset), 0x89);
            EXPECT_LT(entries[i].size, 16u * 1024);
        }
    }
    EXPECT_EQ(next, file.size());
}

// Where the design's parts lie at each size: the 32-pixel design and its scaled layouts (inclusive
// rows and columns).
struct MainIconCase {
    int size;
    int bevel;  // width of the panel's edges
    int panelTop, panelBottom;
    int tubeLeft, tubeTop, tubeRight, tubeBottom;
    int silverX, silverY;  // a point of the panel's face below the tube
};

TEST(IconTest, EverySizeIsTheSameCrispPanelWithATubeDarkeningToTheRight) {
    const MainIconCase cases[] = {
        {16, 1, 1, 14, 2, 3, 13, 6, 3, 8},
        {20, 1, 2, 17, 2, 4, 17, 8, 3, 10},
        {24, 1, 3, 20, 3, 6, 20, 11, 4, 13},
        {32, 1, 4, 27, 4, 8, 27, 15, 6, 19},
        {40, 1, 5, 34, 5, 10, 34, 19, 7, 22},
        {48, 1, 6, 41, 6, 11, 41, 22, 8, 28},
        {256, 4, 32, 223, 28, 60, 227, 131, 40, 150},
    };
    const Bytes file = ReadFile("morvane.ico");
    const std::vector<DirectoryEntry> entries = Directory(file);
    ASSERT_EQ(entries.size(), std::size(cases));
    const Rgb white{255, 255, 255}, silver{192, 192, 192}, dark{64, 64, 64};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const MainIconCase& c = cases[i];
        SCOPED_TRACE(c.size);
        const DecodedIcon icon = Decode(file, entries[i]);
        ASSERT_EQ(icon.width, c.size);
        ASSERT_EQ(icon.height, c.size);

        // Clear above and below the panel; the panel opaque from edge to edge, lit from the top
        // left: a white top row, a dark bottom row the full width and a dark right edge.
        for (int y = 0; y < c.size; ++y) {
            const bool panel = y >= c.panelTop && y <= c.panelBottom;
            for (int x = 0; x < c.size; ++x) {
                ASSERT_EQ(icon.transparent[y][x], !panel) << x << "," << y;
            }
        }
        for (int x = 0; x < c.size; ++x) {
            EXPECT_EQ(icon.pixels[c.panelTop][x], x < c.size - c.bevel ? white : dark) << x;
            EXPECT_EQ(icon.pixels[c.panelBottom][x], dark) << x;
        }
        EXPECT_EQ(icon.pixels[c.silverY][c.silverX], silver);

        // The tube: blue over red at every point, every step to the right no lighter, from light
        // to dark; its top lighter than its bottom. Grey frames it on the left and top.
        const int middle = (c.tubeTop + c.tubeBottom) / 2;
        auto brightness = [&](int x, int y) {
            const Rgb& p = icon.pixels[y][x];
            return p.r + p.g + p.b;
        };
        for (int x = c.tubeLeft; x <= c.tubeRight; ++x) {
            SCOPED_TRACE(x);
            EXPECT_GT(icon.pixels[middle][x].b, icon.pixels[middle][x].r);
            if (x > c.tubeLeft) {
                EXPECT_LE(brightness(x, middle), brightness(x - 1, middle));
            }
            EXPECT_GT(brightness(x, c.tubeTop), brightness(x, c.tubeBottom));
        }
        EXPECT_GT(brightness(c.tubeLeft, middle), brightness(c.tubeRight, middle) + 300);
        EXPECT_EQ(icon.pixels[middle][c.tubeLeft - 1], (Rgb{128, 128, 128}));
        EXPECT_EQ(icon.pixels[c.tubeTop - 1][c.tubeLeft], (Rgb{128, 128, 128}));
    }
}

}  // namespace
