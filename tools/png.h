// A small PNG writer for the scheme tool's previews, needing no compression library: 8 bits a
// sample, with a palette when the picture has at most 256 colours and RGB otherwise, no filtering,
// and a zlib stream of one deflate block with the fixed codes (or stored blocks, when smaller).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "app/image.h"

namespace morvane {

// CRC-32 as PNG chunks use it (ISO 3309, reflected polynomial 0xEDB88320).
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc = 0);
// The zlib stream's checksum (RFC 1950).
uint32_t Adler32(std::span<const uint8_t> bytes);

// A zlib stream (RFC 1950) of `data`: one fixed-code deflate block of greedy LZ77 matches, or
// stored blocks when those are smaller.
std::vector<uint8_t> ZlibCompress(std::span<const uint8_t> data);

// A whole .png file of `image`.
std::vector<uint8_t> EncodePng(const Image& image);

}  // namespace morvane
