// Little-endian writers for the files the program and its tools make (bitmaps, icons) and the
// tests build field by field.
#pragma once

#include <cstdint>
#include <vector>

namespace morvane {

// The low 16 bits of `v`, low byte first.
inline void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// `v`, low byte first.
inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

}  // namespace morvane
