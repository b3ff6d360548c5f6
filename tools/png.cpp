#include "tools/png.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace morvane {
namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// A stored deflate block holds at most this many bytes.
constexpr size_t kMaxStoredBlock = 65535;

void PutU32BigEndian(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Length, type, data, and the CRC of type and data.
void PutChunk(std::vector<uint8_t>& out, std::string_view type, std::span<const uint8_t> data) {
    PutU32BigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutU32BigEndian(out, Crc32(std::span(out).subspan(start)));
}

// A zlib stream (RFC 1950) of stored deflate blocks (RFC 1951, block type 0).
std::vector<uint8_t> StoredZlib(std::span<const uint8_t> data) {
    std::vector<uint8_t> out = {0x78, 0x01};  // deflate, 32 KB window, no dictionary, check bits
    size_t offset = 0;
    do {
        const size_t length = std::min(kMaxStoredBlock, data.size() - offset);
        const bool last = offset + length == data.size();
        out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00; the rest of the byte is padding
        out.push_back(static_cast<uint8_t>(length));
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(~length));
        out.push_back(static_cast<uint8_t>(~length >> 8));
        out.insert(out.end(), data.begin() + offset, data.begin() + offset + length);
        offset += length;
    } while (offset < data.size());
    PutU32BigEndian(out, Adler32(data));
    return out;
}

}  // namespace

uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc) {
    crc = ~crc;
    for (const uint8_t b : bytes) crc = kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t Adler32(std::span<const uint8_t> bytes) {
    constexpr uint32_t kModulus = 65521;
    uint32_t a = 1;
    uint32_t b = 0;
    for (const uint8_t byte : bytes) {
        a = (a + byte) % kModulus;
        b = (b + a) % kModulus;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> EncodePng(const Image& image) {
    const uint32_t width = image.width > 0 ? static_cast<uint32_t>(image.width) : 0;
    const uint32_t height = image.height > 0 ? static_cast<uint32_t>(image.height) : 0;
    const size_t count = static_cast<size_t>(width) * height;

    // A picture of at most 256 colours is written with a palette, a byte a pixel instead of three:
    // the stored blocks do not compress, and strips have few colours.
    std::vector<uint32_t> palette(image.pixels.begin(), image.pixels.begin() + count);
    std::sort(palette.begin(), palette.end());
    palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
    const bool indexed = !palette.empty() && palette.size() <= 256;

    // Each row: filter type 0 (none), then the palette index or R, G, B of each pixel.
    std::vector<uint8_t> rows;
    rows.reserve(static_cast<size_t>(height) * (1 + (indexed ? 1 : 3) * size_t{width}));
    for (uint32_t y = 0; y < height; ++y) {
        rows.push_back(0);
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t pixel = image.pixels[static_cast<size_t>(y) * width + x];
            if (indexed) {
                rows.push_back(static_cast<uint8_t>(
                    std::lower_bound(palette.begin(), palette.end(), pixel) - palette.begin()));
            } else {
                rows.push_back(static_cast<uint8_t>(pixel >> 16));
                rows.push_back(static_cast<uint8_t>(pixel >> 8));
                rows.push_back(static_cast<uint8_t>(pixel));
            }
        }
    }

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutU32BigEndian(header, width);
    PutU32BigEndian(header, height);
    // 8 bits, palette (3) or RGB (2), deflate, filter method 0, no interlace.
    header.insert(header.end(), {8, static_cast<uint8_t>(indexed ? 3 : 2), 0, 0, 0});
    PutChunk(out, "IHDR", header);
    if (indexed) {
        std::vector<uint8_t> entries;
        for (const uint32_t colour : palette) {
            entries.push_back(static_cast<uint8_t>(colour >> 16));
            entries.push_back(static_cast<uint8_t>(colour >> 8));
            entries.push_back(static_cast<uint8_t>(colour));
        }
        PutChunk(out, "PLTE", entries);
    }
    PutChunk(out, "IDAT", StoredZlib(rows));
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace morvane
