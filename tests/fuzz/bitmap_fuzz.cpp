// libFuzzer target for the bitmap decoder (built and run by `make fuzz`). For any input: the
// decoder fails only with its own error; what it keeps of a picture is the top-left of the whole,
// whatever part is kept and whether the file is read from memory or through a byte source, and
// whether a file is valid depends on neither; a small picture decodes whole to the same pixels and
// survives a round trip through the encoder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "app/bitmap.h"
#include "base/error.h"
#include "tests/fixtures/bitmaps.h"

namespace {

using namespace morvane;

// The reference keeps up to this much: as wide as the strip, the whole of any picture that small,
// and quick to fill.
constexpr int32_t kReferenceWidth = 177;
constexpr int32_t kReferenceHeight = 64;

std::optional<PicturePart> TryDecode(std::span<const uint8_t> file, bool throughSource,
                                     int32_t width, int32_t height) {
    try {
        if (throughSource) {
            fixtures::MemorySource source(file);
            return DecodeBitmapPart(source, width, height);
        }
        return DecodeBitmapPart(file, width, height);
    } catch (const Error&) {
        return std::nullopt;
    }
}

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    const std::optional<PicturePart> reference =
        TryDecode(file, false, kReferenceWidth, kReferenceHeight);
    if (reference) {
        const Image& kept = reference->pixels;
        Check(kept.width == std::min(reference->width, kReferenceWidth));
        Check(kept.height == std::min(reference->height, kReferenceHeight));
        Check(kept.pixels.size() == static_cast<size_t>(kept.width) * kept.height);
    }

    const struct {
        int32_t width, height;
        bool throughSource;
    } parts[] = {{177, 21, true}, {1, 1, false}, {5, kReferenceHeight, true}};
    for (const auto& p : parts) {
        const std::optional<PicturePart> part = TryDecode(file, p.throughSource, p.width, p.height);
        Check(part.has_value() == reference.has_value());
        if (!part) continue;
        Check(part->width == reference->width && part->height == reference->height);
        const Image& whole = reference->pixels;
        Check(part->pixels == fixtures::Crop(whole, std::min(p.width, whole.width),
                                             std::min(p.height, whole.height)));
    }

    if (reference && reference->width <= kReferenceWidth && reference->height <= kReferenceHeight) {
        Check(DecodeBitmap(file) == reference->pixels);
        const Image& image = reference->pixels;
        if (image.width <= 64 && image.height <= 64)
            Check(DecodeBitmap(EncodeBitmap24(image)) == image);
    }
    return 0;
}
