// libFuzzer target for the scheme loader (built and run by `make fuzz`). The input is a whole
// scheme folder (tests/fuzz/scheme_input.h), loaded from an in-memory file system over the
// built-in scheme. For any folder: the outcome is the one the files give when each is decoded on
// its own (the built-in scheme when back.bmp or bar.bmp is missing; else the first file in load
// order that is a folder or does not decode gives the built-in scheme and its message); the bar's
// geometry follows the bar picture's whole width; nothing kept is larger than the strip; and the
// strip drawn from what is kept equals the strip drawn from larger parts of the pictures, at bar
// widths from empty to past full.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "app/bitmap.h"
#include "app/scheme.h"
#include "base/error.h"
#include "tests/fixtures/file_systems.h"
#include "tests/fuzz/scheme_input.h"

namespace {

using namespace morvane;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// Larger than anything the strip can show of a picture, whatever its place.
constexpr int32_t kLargerWidth = 400;
constexpr int32_t kLargerHeight = 64;

void CheckGeometry(const Strip& strip, const MonitorState& state) {
    Check(state.MaxBarWidth == strip.Ibar.Width);
    Check(state.PixelsPerPercent == strip.Ibar.Width * 0.01);
    Check(strip.Ibar.Left == strip.Ibbar.Width + Strip::kBarOffset);
    for (const StripImage* image :
         {&strip.IBack, &strip.Ibar, &strip.Ibbar, &strip.Iebar, &strip.ICache}) {
        Check(image->picture.width <= Strip::kWidth && image->picture.height <= Strip::kHeight);
        Check(image->picture.pixels.size() ==
              static_cast<size_t>(image->picture.width) * image->picture.height);
    }
}

bool SamePictures(const Strip& a, const Strip& b) {
    const StripImage* left[] = {&a.IBack, &a.Ibar, &a.Ibbar, &a.Iebar, &a.ICache};
    const StripImage* right[] = {&b.IBack, &b.Ibar, &b.Ibbar, &b.Iebar, &b.ICache};
    for (int i = 0; i < 5; ++i) {
        if (!(left[i]->picture == right[i]->picture) || left[i]->Width != right[i]->Width ||
            left[i]->Height != right[i]->Height)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::SchemeInput files = fuzz::SplitSchemeInput(std::span<const uint8_t>(data, size));
    fixtures::MemoryFileSystem fs;
    for (int i = 0; i < 5; ++i) {
        const std::string path = std::string("S\\blue\\") + fuzz::kSchemeInputFiles[i];
        if (files[i].folder) {
            fs.AddFolder(path);
        } else if (files[i].exists) {
            fs.AddFile(path, files[i].bytes);
        }
    }
    MonitorSettings settings;
    settings.Dir = "S\\";
    settings.Scheme = "blue";

    Strip strip;
    MonitorState state;
    LoadBuiltinScheme(strip);
    const std::optional<std::string> failure = LoadScheme(strip, state, settings, fs);
    CheckGeometry(strip, state);

    // The expected outcome, from each file decoded on its own into larger parts.
    Strip builtin;
    LoadBuiltinScheme(builtin);
    Strip larger;
    LoadBuiltinScheme(larger);
    std::optional<std::string> expectedFailure;
    const bool used = files[0].exists && files[1].exists;
    // Load order: back, bar, cache, bbar, ebar.
    const int order[] = {0, 1, 4, 2, 3};
    StripImage* targets[] = {&larger.IBack, &larger.Ibar, &larger.Ibbar, &larger.Iebar,
                             &larger.ICache};
    for (const int i : order) {
        if (!used || expectedFailure) break;
        if (!files[i].exists) {
            targets[i]->Width = 0;
        } else if (files[i].folder) {
            expectedFailure = "Cannot open file \"S\\blue\\" +
                              std::string(fuzz::kSchemeInputFiles[i]) + "\". Access is denied.";
        } else {
            try {
                targets[i]->SetPicture(
                    DecodeBitmapPart(files[i].bytes, kLargerWidth, kLargerHeight));
            } catch (const Error& error) {
                expectedFailure = error.what();
            }
        }
    }
    Check(failure == expectedFailure);
    if (!used || failure) {
        Check(SamePictures(strip, builtin));
        return 0;
    }
    larger.Ibar.Left = larger.Ibbar.Width + Strip::kBarOffset;

    // Drawn as the sampler sets the bar: its width, then the end piece right after it.
    const int32_t full = state.MaxBarWidth;
    for (const int32_t barWidth : {0, 1, full / 3, full / 2, full - 1, full, full + 5}) {
        for (Strip* s : {&strip, &larger}) {
            s->Ibar.Width = barWidth;
            s->Iebar.Left = barWidth + s->Ibbar.Width + Strip::kBarOffset;
        }
        Check(strip.Compose(0xC0C0C0) == larger.Compose(0xC0C0C0));
    }
    return 0;
}
