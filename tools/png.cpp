/*
 * Encodes an image as a PNG file held in memory, with its own deflate compression and checksums.
 * EncodePng turns the pixels into filtered rows, passes them through ZlibCompress and wraps the
 * results in chunks that PutChunk seals with a CRC. ZlibCompress encodes the same bytes twice,
 * once as LZ77 matches under the fixed Huffman codes and once as stored blocks, and keeps the
 * shorter. The only shared state is the constant tables, so calls are independent of each other.
 */
#include "tools/png.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace morvane {
namespace {

// Entry n is what the CRC register becomes after the byte n has been shifted out bit by bit, low
// bit first. This lets Crc32 take a whole byte per step.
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
    // Taken after the length has been written, because the CRC covers the type and data but not
    // the length field.
    const size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutU32BigEndian(out, Crc32(std::span(out).subspan(start)));
}

// Stored deflate blocks (RFC 1951, block type 0): the bytes as they are.
std::vector<uint8_t> StoredBlocks(std::span<const uint8_t> data) {
    std::vector<uint8_t> out;
    size_t offset = 0;
    // The body runs before the test so that empty data still yields one final block. 70000 bytes
    // make two blocks, of 65535 and 4465 bytes, and only the second is marked last.
    do {
        const size_t length = std::min(kMaxStoredBlock, data.size() - offset);
        const bool last = offset + length == data.size();
        out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00; the rest of the byte is padding
        // The length goes low byte first, followed by its ones' complement, which a decoder
        // compares with it.
        out.push_back(static_cast<uint8_t>(length));
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(~length));
        out.push_back(static_cast<uint8_t>(~length >> 8));
        out.insert(out.end(), data.begin() + offset, data.begin() + offset + length);
        offset += length;
    } while (offset < data.size());
    return out;
}

// Deflate's bit order: values go in from the least significant bit, Huffman codes from their most
// significant one.
class BitWriter {
public:
    void Bits(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
    }
    void Code(uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
    }
    // Flushes a partly filled byte, whose unused high bits are already zero. The buffer is moved
    // out, so this is the last call on a writer.
    std::vector<uint8_t> Finish() {
        if (used_ > 0) out_.push_back(current_);
        used_ = 0;
        current_ = 0;
        return std::move(out_);
    }

private:
    // Fills each byte from its lowest bit upwards: Bits(1, 1) followed by Bits(1, 2) leaves
    // current_ at 0x03 with used_ at 3.
    void Bit(uint32_t bit) {
        current_ |= static_cast<uint8_t>(bit << used_);
        if (++used_ == 8) {
            out_.push_back(current_);
            used_ = 0;
            current_ = 0;
        }
    }
    std::vector<uint8_t> out_;
    uint8_t current_ = 0;
    int used_ = 0;
};

// The fixed literal/length code (RFC 1951, 3.2.6).
void PutSymbol(BitWriter& bits, uint32_t symbol) {
    // The four ranges differ in code length: symbol 144 is 0x190 in 9 bits, 256 is 0 in 7 bits and
    // 285 is 0xC5 in 8 bits.
    if (symbol < 144) {
        bits.Code(0x30 + symbol, 8);
    } else if (symbol < 256) {
        bits.Code(0x190 + symbol - 144, 9);
    } else if (symbol < 280) {
        bits.Code(symbol - 256, 7);
    } else {
        bits.Code(0xC0 + symbol - 280, 8);
    }
}

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistanceBase[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Length must be 3..258 and distance 1..32768, or the searches below would leave the tables or the
// extra bits overflow. Each search walks down to the largest base that fits, and the remainder
// goes into extra bits. Length 20 gives code 12 (base 19), so symbol 269 and 1 in two extra bits;
// distance 100 gives code 13 (base 97) and 3 in five extra bits.
void PutMatch(BitWriter& bits, uint32_t length, uint32_t distance) {
    int code = 28;
    while (kLengthBase[code] > length) --code;
    PutSymbol(bits, 257 + code);
    bits.Bits(length - kLengthBase[code], kLengthExtra[code]);
    code = 29;
    while (kDistanceBase[code] > distance) --code;
    bits.Code(code, 5);
    bits.Bits(distance - kDistanceBase[code], kDistanceExtra[code]);
}

constexpr size_t kWindow = 32768;
constexpr size_t kMinMatch = 3;
constexpr size_t kMaxMatch = 258;
constexpr int kHashBits = 15;
// Caps the earlier positions tried at each step, which bounds the time spent on data where many
// positions share a hash.
constexpr int kChainDepth = 48;

// Reads three bytes, so callers first check that kMinMatch bytes remain. The top kHashBits of the
// product index head.
uint32_t Hash(const uint8_t* p) {
    return ((uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]) * 2654435761u) >> (32 - kHashBits);
}

// One fixed-code block: greedy LZ77 matches from hash chains. Scaled previews repeat every row and
// run of pixels, which this finds; it is no match for a full compressor, and need not be.
std::vector<uint8_t> FixedBlock(std::span<const uint8_t> data) {
    BitWriter bits;
    bits.Bits(1, 1);  // BFINAL
    bits.Bits(1, 2);  // BTYPE 01: fixed codes
    // head holds the newest position for each hash and previous links each position to the one
    // before it with the same hash; -1 ends a chain.
    std::vector<int64_t> head(size_t{1} << kHashBits, -1);
    std::vector<int64_t> previous(data.size(), -1);
    auto insert = [&](size_t at) {
        if (at + kMinMatch > data.size()) return;
        const uint32_t h = Hash(&data[at]);
        previous[at] = head[h];
        head[h] = static_cast<int64_t>(at);
    };
    size_t at = 0;
    while (at < data.size()) {
        size_t bestLength = 0;
        size_t bestDistance = 0;
        if (at + kMinMatch <= data.size()) {
            const size_t limit = std::min(kMaxMatch, data.size() - at);
            int64_t candidate = head[Hash(&data[at])];
            for (int depth = 0; candidate >= 0 && depth < kChainDepth; ++depth) {
                const size_t from = static_cast<size_t>(candidate);
                // Chains run from newest to oldest, so every later candidate would be farther away
                // still.
                if (at - from > kWindow) break;
                size_t length = 0;
                while (length < limit && data[from + length] == data[at + length]) ++length;
                // Strictly longer, so that among equal lengths the nearest match wins; a short
                // distance needs no more extra bits than a long one. The match may run past its
                // own start point: ten equal bytes become one literal and a match of length 9 at
                // distance 1.
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = at - from;
                    if (length == limit) break;
                }
                candidate = previous[from];
            }
        }
        if (bestLength >= kMinMatch) {
            PutMatch(bits, static_cast<uint32_t>(bestLength), static_cast<uint32_t>(bestDistance));
            // Every position inside the match is entered too, so later matches can begin in the
            // middle of it.
            for (size_t i = 0; i < bestLength; ++i) insert(at + i);
            at += bestLength;
        } else {
            PutSymbol(bits, data[at]);
            insert(at);
            ++at;
        }
    }
    PutSymbol(bits, 256);  // end of block
    return bits.Finish();
}

}  // namespace

std::vector<uint8_t> ZlibCompress(std::span<const uint8_t> data) {
    std::vector<uint8_t> out = {0x78, 0x01};  // deflate, 32 KB window, no dictionary, check bits
    std::vector<uint8_t> fixed = FixedBlock(data);
    std::vector<uint8_t> stored = StoredBlocks(data);
    // Stored blocks cap the growth on data with few repeats, where literals from 144 upwards cost
    // 9 bits each.
    const std::vector<uint8_t>& blocks = fixed.size() <= stored.size() ? fixed : stored;
    out.insert(out.end(), blocks.begin(), blocks.end());
    PutU32BigEndian(out, Adler32(data));
    return out;
}

uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc) {
    // Inverting on entry and again on return lets a previous result be passed as crc to continue
    // over further bytes.
    crc = ~crc;
    for (const uint8_t b : bytes) crc = kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t Adler32(std::span<const uint8_t> bytes) {
    constexpr uint32_t kModulus = 65521;
    uint32_t a = 1;
    uint32_t b = 0;
    for (const uint8_t byte : bytes) {
        // Reducing at each step keeps both sums below 65521, so they fit the two 16-bit halves of
        // the result. The single byte 0x61 gives a = b = 98, that is 0x00620062.
        a = (a + byte) % kModulus;
        b = (b + a) % kModulus;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> EncodePng(const Image& image) {
    // A negative dimension counts as 0. The pixels must hold at least width * height values, row
    // by row without padding.
    const uint32_t width = image.width > 0 ? static_cast<uint32_t>(image.width) : 0;
    const uint32_t height = image.height > 0 ? static_cast<uint32_t>(image.height) : 0;
    const size_t count = static_cast<size_t>(width) * height;

    // A picture of at most 256 colours, as most strips are, is written with a palette: a byte a
    // pixel instead of three.
    std::vector<uint32_t> palette(image.pixels.begin(), image.pixels.begin() + count);
    // Sorting makes duplicates adjacent for unique and lets the row loop find each index by binary
    // search.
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
    // The palette must come before the image data, and its entries keep the sorted order that the
    // row indices refer to.
    if (indexed) {
        std::vector<uint8_t> entries;
        for (const uint32_t colour : palette) {
            entries.push_back(static_cast<uint8_t>(colour >> 16));
            entries.push_back(static_cast<uint8_t>(colour >> 8));
            entries.push_back(static_cast<uint8_t>(colour));
        }
        PutChunk(out, "PLTE", entries);
    }
    PutChunk(out, "IDAT", ZlibCompress(rows));
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace morvane
