#include "app/scheme.h"

#include "app/bitmap.h"
#include "base/error.h"

namespace morvane {
namespace {

// An optional piece: its picture when the file exists, else width 0 with the old picture kept.
void LoadOptional(StripImage& image, FileSystem& fs, const std::string& path) {
    if (fs.Exists(path)) {
        image.SetPicture(LoadBitmapFile(fs, path));
    } else {
        image.Width = 0;
    }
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

void LoadTamsel(Strip& strip) {
    const SchemePictures& builtin = BuiltinScheme();
    strip.IBack.SetPicture(builtin.back);
    strip.Ibar.SetPicture(builtin.bar);
    strip.Ibbar.SetPicture(builtin.bbar);
    strip.Iebar.SetPicture(builtin.ebar);
    strip.ICache.SetPicture(builtin.cache);
}

std::optional<std::string> LoadScheme(Strip& strip, MonitorState& state,
                                      const MonitorSettings& settings, FileSystem& fs) {
    const std::string folder = settings.Dir + settings.Scheme;
    const bool hasBack = fs.Exists(folder + "\\back.bmp");
    const bool hasBar = fs.Exists(folder + "\\bar.bmp");

    std::optional<std::string> failure;
    if (!hasBack || !hasBar || settings.Scheme == kBuiltinSchemeName) {
        LoadTamsel(strip);
    } else {
        try {
            strip.IBack.SetPicture(LoadBitmapFile(fs, folder + "\\back.bmp"));
            strip.Ibar.SetPicture(LoadBitmapFile(fs, folder + "\\bar.bmp"));
            LoadOptional(strip.ICache, fs, folder + "\\cache.bmp");
            LoadOptional(strip.Ibbar, fs, folder + "\\bbar.bmp");
            LoadOptional(strip.Iebar, fs, folder + "\\ebar.bmp");
        } catch (const Error& error) {
            // A file that exists but does not load: carry on with the built-in scheme so the strip
            // stays usable, and hand the message to the caller to show.
            LoadTamsel(strip);
            failure = error.what();
        }
    }
    SetBarGeometry(strip, state);
    return failure;
}

}  // namespace morvane
