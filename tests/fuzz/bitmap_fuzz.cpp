// libFuzzer harness for the bitmap decoder. Not part of the CMake build:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. \
//       app/bitmap.cpp tests/fuzz/bitmap_fuzz.cpp -o bitmap_fuzz
//   ./bitmap_fuzz -max_len=4096 CORPUS_DIR
#include <cstddef>
#include <cstdint>
#include <span>

#include "app/bitmap.h"
#include "base/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const morvane::Image image = morvane::DecodeBitmap(std::span<const uint8_t>(data, size));
        // Every pixel must have been given a value within the picture.
        if (image.pixels.size() != static_cast<size_t>(image.width) * image.height)
            __builtin_trap();
        // Round trip through the encoder must give the same picture.
        if (image.width <= 64 && image.height <= 64 &&
            !(morvane::DecodeBitmap(morvane::EncodeBitmap24(image)) == image)) {
            __builtin_trap();
        }
    } catch (const morvane::Error&) {
    }
    return 0;
}
