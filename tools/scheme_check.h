// What the scheme tool tells a scheme author about a scheme folder: each file as the program loads
// it, where each piece lands on the strip, every problem with the file it lies in and what to
// change, and which scheme the program shows in the end.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/file_system.h"

namespace morvane {

// What a bitmap file's header says, beyond the decoded picture.
struct BitmapFacts {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t bitCount = 0;
    uint32_t compression = 0;       // the header's code: 0 none, 1 RLE8, 2 RLE4, 3 and 6 bit fields
    uint64_t declaredColours = 0;   // the header's colours-used count; 0 when it declares none
    uint64_t paletteColours = 0;    // palette entries the picture takes (at most 2^bitCount)
    uint64_t indexableColours = 0;  // 2^bitCount up to 8 bits a pixel; 0 above (no palette)
    uint64_t pixelsOffPalette = 0;  // of the part the program keeps, pixels whose index has no
                                    // palette entry; they show black
};

// Reads the facts of a bitmap file through the program's loader, reading what it reads and
// refusing what it refuses, with its error (and the reason, for the common faults).
BitmapFacts ReadBitmapFacts(FileSystem& files, const std::string& path);

// "24-bit", "8-bit, 16 colours", "8-bit RLE, 256 colours", "16-bit bit fields".
std::string DescribeFormat(const BitmapFacts& facts);

// How the tool reaches the platform.
struct CheckPorts {
    FileSystem& files;
    FileSearch& search;
    // A path in the program's form (backslashes) as the platform writes it.
    std::function<std::string(const std::string&)> display;
    char separator;  // the platform's folder separator, for advice on DIR
};

struct SchemeCheck {
    std::vector<std::string> files;     // one line per file, in the order the program loads them
    std::vector<std::string> problems;  // each names its file, what is wrong and what to change
    std::vector<std::string> notes;     // worth knowing, but not wrong
    std::string verdict;                // which scheme the program shows, and why
    bool valid() const { return problems.empty(); }
};

// Looks at scheme `scheme` of schemes folder `dir` (a prefix, as the program keeps it) the way
// LoadScheme does, but reads every file, so that all problems are reported at once.
SchemeCheck CheckScheme(CheckPorts& ports, const std::string& dir, const std::string& scheme);

}  // namespace morvane
