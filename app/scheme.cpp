#include "app/scheme.h"

#include <utility>

#include "app/bitmap.h"
#include "base/error.h"

namespace morvane {
namespace {

// The pieces of a scheme folder, in the order they load: each one's strip image and file; back and
// bar are required.
using StripSlot = StripImage Strip::*;  // which of the strip's images a piece loads into
struct SchemePiece {
    StripSlot image;
    const char* file;
    bool required;
};
constexpr SchemePiece kSchemePieces[] = {
    {&Strip::IBack, "back.bmp", true},     // the background
    {&Strip::Ibar, "bar.bmp", true},       // the bar
    {&Strip::ICache, "cache.bmp", false},  // the cover over the track's right end
    {&Strip::Ibbar, "bbar.bmp", false},    // the bar's start
    {&Strip::Iebar, "ebar.bmp", false},    // the bar's end
};

// An optional piece: its picture when the file exists, else width 0 with the old picture kept.
void LoadOptional(StripImage& image, FileSystem& fs, const std::string& path) {
    if (fs.Exists(path)) {
        image.SetPicture(LoadBitmapFile(fs, path));
    } else {
        image.Width = 0;
    }
}

// The five images take the built-in scheme's pictures, in its colours or others.
void InstallPictures(Strip& strip, SchemePictures pictures) {
    strip.IBack.SetPicture(std::move(pictures.back));
    strip.Ibar.SetPicture(std::move(pictures.bar));
    strip.Ibbar.SetPicture(std::move(pictures.bbar));
    strip.Iebar.SetPicture(std::move(pictures.ebar));
    strip.ICache.SetPicture(std::move(pictures.cache));
}

void SetBarGeometry(Strip& strip, MonitorState& state) {
    state.MaxBarWidth = strip.Ibar.Width;
    strip.Ibar.Left = strip.Ibbar.Width + Strip::kBarOffset;
    state.PixelsPerPercent = strip.Ibar.Width * 0.01;
}

}  // namespace

PicturePart LoadBitmapFile(FileSystem& fs, const std::string& path) {
    FileByteSource source(fs, path);
    return DecodeBitmapPart(source, Strip::kWidth, Strip::kHeight);
}

void LoadBuiltinScheme(Strip& strip) { InstallPictures(strip, BuiltinScheme()); }

std::optional<std::string> LoadScheme(Strip& strip, MonitorState& state,
                                      const MonitorSettings& settings, FileSystem& fs,
                                      const std::optional<SchemeColours>& contrast) {
    if (contrast) {
        InstallPictures(strip, BuiltinScheme(*contrast));
        SetBarGeometry(strip, state);
        return std::nullopt;
    }
    const std::string folder = settings.Dir + settings.Scheme;
    bool complete = true;  // every required piece's file exists
    for (const SchemePiece& piece : kSchemePieces)
        if (piece.required && !fs.Exists(folder + "\\" + piece.file)) complete = false;

    std::optional<std::string> failure;
    if (!complete || settings.Scheme == kBuiltinSchemeName) {
        LoadBuiltinScheme(strip);
    } else {
        try {
            for (const SchemePiece& piece : kSchemePieces) {
                const std::string path = folder + "\\" + piece.file;
                if (piece.required)
                    (strip.*piece.image).SetPicture(LoadBitmapFile(fs, path));
                else
                    LoadOptional(strip.*piece.image, fs, path);
            }
        } catch (const Error& error) {
            // A file that exists but does not load: carry on with the built-in scheme so the strip
            // stays usable, and hand the message to the caller to show.
            LoadBuiltinScheme(strip);
            failure = error.what();
        }
    }
    SetBarGeometry(strip, state);
    return failure;
}

}  // namespace morvane
