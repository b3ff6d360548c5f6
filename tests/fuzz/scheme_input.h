// A scheme folder as one fuzz input. Byte 0 tells which of the five files exist (bit i for the
// i-th of kSchemeInputFiles), byte 1 which of those are folders; then every file that exists and is
// no folder, in that order, as a 3-byte little-endian length and its bytes, the last one without a
// length, taking all that is left. A length past the end is cut to what is left.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace morvane::fuzz {

inline constexpr const char* kSchemeInputFiles[] = {"back.bmp", "bar.bmp", "bbar.bmp", "ebar.bmp",
                                                    "cache.bmp"};

struct SchemeFile {
    bool exists = false;
    bool folder = false;
    std::vector<uint8_t> bytes;
};
using SchemeInput = std::array<SchemeFile, 5>;

inline SchemeInput SplitSchemeInput(std::span<const uint8_t> data) {
    SchemeInput files;
    const uint8_t exists = data.size() > 0 ? data[0] : 0;
    const uint8_t folders = data.size() > 1 ? data[1] : 0;
    size_t pos = std::min<size_t>(data.size(), 2);
    int last = -1;
    for (int i = 0; i < 5; ++i) {
        files[i].exists = (exists >> i) & 1;
        files[i].folder = files[i].exists && ((folders >> i) & 1);
        if (files[i].exists && !files[i].folder) last = i;
    }
    for (int i = 0; i < 5; ++i) {
        if (!files[i].exists || files[i].folder) continue;
        size_t length = data.size() - pos;
        if (i != last) {
            size_t header = std::min<size_t>(3, data.size() - pos);
            size_t declared = 0;
            for (size_t b = 0; b < header; ++b) declared |= size_t{data[pos + b]} << (8 * b);
            pos += header;
            length = std::min(declared, data.size() - pos);
        }
        files[i].bytes.assign(data.begin() + pos, data.begin() + pos + length);
        pos += length;
    }
    return files;
}

inline std::vector<uint8_t> JoinSchemeInput(const SchemeInput& files) {
    std::vector<uint8_t> out(2, 0);
    int last = -1;
    for (int i = 0; i < 5; ++i) {
        if (files[i].exists) out[0] |= uint8_t(1 << i);
        if (files[i].exists && files[i].folder) out[1] |= uint8_t(1 << i);
        if (files[i].exists && !files[i].folder) last = i;
    }
    for (int i = 0; i < 5; ++i) {
        if (!files[i].exists || files[i].folder) continue;
        const size_t length = files[i].bytes.size();
        if (i != last) {
            for (int b = 0; b < 3; ++b) out.push_back(uint8_t(length >> (8 * b)));
        }
        out.insert(out.end(), files[i].bytes.begin(), files[i].bytes.end());
    }
    return out;
}

}  // namespace morvane::fuzz
