// The tray icon's picture as text rows, and icon files (.ico) of paletted pictures and other
// images. tools/make_icons writes resources/tray.ico and resources/morvane.ico with these.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "base/little_endian.h"

namespace morvane::icons {

struct Colour {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

// The standard 16-colour VGA palette in its usual order.
inline constexpr std::array<Colour, 16> kVgaPalette = {{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

// The tray icon, 16 x 16, top row first; '.' is transparent.
inline constexpr int32_t kTrayIconSize = 16;
inline constexpr std::array<std::string_view, kTrayIconSize> kTrayIconRows = {
    "................", "................", "................", "GGGGGGGGGGGGGGGW",
    "GCCCCCCCCCBBGSSW", "GCBBBBBBBBNBGSSW", "GCBBBBBBBBNBGSSW", "GCBBBBBBBBNBGSSW",
    "GCBBBBBBBBNBGSSW", "GCBBBBBBBBNBGSSW", "GBNNNNNNNNNBGSSW", "WWWWWWWWWWWWWWWW",
    "................", "................", "................", "................",
};

struct PaletteLetter {
    char letter;
    uint8_t index;  // into kVgaPalette
};

// G grey, W white, C cyan, B blue, N navy, S silver.
inline constexpr std::array<PaletteLetter, 6> kTrayIconLetters = {{
    {'G', 8},
    {'W', 15},
    {'C', 14},
    {'B', 12},
    {'N', 4},
    {'S', 7},
}};

// A paletted picture, top row first. Transparent pixels keep palette index 0 (black) in the
// colour image and are set in the mask.
struct IconPicture {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitsPerPixel = 0;      // 4 or 8
    std::vector<Colour> palette;    // 1 to 2^bitsPerPixel entries
    std::vector<uint8_t> indices;   // width * height
    std::vector<bool> transparent;  // width * height
};

// The tray icon as a 16-colour picture with the VGA palette.
inline IconPicture TrayIconPicture() {
    IconPicture picture;
    picture.width = kTrayIconSize;
    picture.height = kTrayIconSize;
    picture.bitsPerPixel = 4;
    picture.palette.assign(kVgaPalette.begin(), kVgaPalette.end());
    for (std::string_view row : kTrayIconRows) {
        for (char letter : row) {
            bool found = letter == '.';
            uint8_t index = 0;
            for (const PaletteLetter& entry : kTrayIconLetters) {
                if (entry.letter == letter) {
                    index = entry.index;
                    found = true;
                }
            }
            if (!found) throw std::logic_error("tray icon: unknown letter");
            picture.indices.push_back(index);
            picture.transparent.push_back(letter == '.');
        }
    }
    return picture;
}

namespace detail {

// Bytes of one row of `bits` bits per pixel, padded to 32 bits.
inline size_t RowBytes(int32_t width, uint32_t bits) {
    return (static_cast<size_t>(width) * bits + 31) / 32 * 4;
}

}  // namespace detail

// One image of an icon file: the fields of its directory entry and its stored bytes (a
// BITMAPINFOHEADER image with its mask, or a PNG file).
struct IconImage {
    int32_t width = 0;  // 1 to 256
    int32_t height = 0;
    uint16_t bitsPerPixel = 0;
    uint8_t colourCount = 0;  // palette entries below 256, else 0
    std::vector<uint8_t> bytes;
};

// A paletted picture as an icon image: BITMAPINFOHEADER (height doubled), palette, colour image
// and 1-bit mask, rows bottom up. A palette shorter than the depth's is stored as it is, its
// length in biClrUsed; the directory entry still gives the depth's colours.
inline IconImage EncodeIconImage(const IconPicture& picture) {
    const uint32_t bits = picture.bitsPerPixel;
    const size_t pixelCount =
        static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    if ((bits != 4 && bits != 8) || picture.width <= 0 || picture.width > 255 ||
        picture.height <= 0 || picture.height > 255 || picture.palette.empty() ||
        picture.palette.size() > (1u << bits) || picture.indices.size() != pixelCount ||
        picture.transparent.size() != pixelCount) {
        throw std::invalid_argument("icon picture is not well formed");
    }
    const size_t colourRow = detail::RowBytes(picture.width, bits);
    const size_t maskRow = detail::RowBytes(picture.width, 1);
    const uint32_t imageSize = static_cast<uint32_t>((colourRow + maskRow) * picture.height);

    IconImage image;
    image.width = picture.width;
    image.height = picture.height;
    image.bitsPerPixel = static_cast<uint16_t>(bits);
    image.colourCount = static_cast<uint8_t>(bits >= 8 ? 0 : 1u << bits);
    std::vector<uint8_t>& out = image.bytes;
    PutU32(out, 40);
    PutU32(out, static_cast<uint32_t>(picture.width));
    PutU32(out, static_cast<uint32_t>(picture.height * 2));
    PutU16(out, 1);
    PutU16(out, bits);
    PutU32(out, 0);  // BI_RGB
    PutU32(out, imageSize);
    PutU32(out, 0);
    PutU32(out, 0);
    const uint32_t colours = static_cast<uint32_t>(picture.palette.size());
    PutU32(out, colours == 1u << bits ? 0 : colours);  // biClrUsed
    PutU32(out, 0);
    for (const Colour& colour : picture.palette) {
        out.push_back(colour.b);
        out.push_back(colour.g);
        out.push_back(colour.r);
        out.push_back(0);
    }
    for (int32_t y = picture.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(colourRow, 0);
        for (int32_t x = 0; x < picture.width; ++x) {
            const size_t at = static_cast<size_t>(y) * picture.width + x;
            const uint8_t index = picture.transparent[at] ? 0 : picture.indices[at];
            if (index >= colours) throw std::invalid_argument("icon pixel is off the palette");
            if (bits == 8) {
                row[x] = index;
            } else {
                row[x / 2] |= static_cast<uint8_t>(x % 2 == 0 ? index << 4 : index & 0x0F);
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int32_t y = picture.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskRow, 0);
        for (int32_t x = 0; x < picture.width; ++x) {
            if (picture.transparent[static_cast<size_t>(y) * picture.width + x]) {
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return image;
}

// The icon file of `images`, in their order: the directory, then each image's bytes.
inline std::vector<uint8_t> EncodeIconFile(const std::vector<IconImage>& images) {
    std::vector<uint8_t> out;
    PutU16(out, 0);  // reserved
    PutU16(out, 1);  // icon
    PutU16(out, static_cast<uint32_t>(images.size()));
    uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
    for (const IconImage& image : images) {
        if (image.width <= 0 || image.width > 256 || image.height <= 0 || image.height > 256) {
            throw std::invalid_argument("icon image is not well formed");
        }
        out.push_back(static_cast<uint8_t>(image.width & 0xFF));  // 256 is written as 0
        out.push_back(static_cast<uint8_t>(image.height & 0xFF));
        out.push_back(image.colourCount);
        out.push_back(0);
        PutU16(out, 1);  // planes
        PutU16(out, image.bitsPerPixel);
        PutU32(out, static_cast<uint32_t>(image.bytes.size()));
        PutU32(out, offset);
        offset += static_cast<uint32_t>(image.bytes.size());
    }
    for (const IconImage& image : images) {
        out.insert(out.end(), image.bytes.begin(), image.bytes.end());
    }
    return out;
}

// The icon file of one paletted picture.
inline std::vector<uint8_t> EncodeIconFile(const IconPicture& picture) {
    return EncodeIconFile(std::vector<IconImage>{EncodeIconImage(picture)});
}

}  // namespace morvane::icons
