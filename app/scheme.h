// Schemes: folders of bitmaps under the schemes folder, and the built-in scheme.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/bitmap.h"
#include "app/image.h"
#include "app/sampler.h"
#include "app/settings.h"
#include "app/strip.h"
#include "base/file_system.h"

namespace morvane {

// The five pictures of the built-in scheme, drawn once from their description.
struct SchemePictures {
    Image back;   // 177 x 21
    Image bar;    // 136 x 13
    Image bbar;   // 4 x 13
    Image ebar;   // 6 x 13
    Image cache;  // 3 x 13
};
const SchemePictures& BuiltinScheme();

// The three colours the built-in scheme is drawn in under a high-contrast theme, 0x00RRGGBB.
struct SchemeColours {
    uint32_t face = 0;   // the panel, the track's floor and the light edges
    uint32_t lines = 0;  // the outlines, the shadows and the grips' dots
    uint32_t bar = 0;    // the bar's tube
};
// The built-in pictures in these colours, laid out alike.
SchemePictures BuiltinScheme(const SchemeColours& colours);

// A file read a range at a time through the file system.
class FileByteSource : public ByteSource {
public:
    FileByteSource(FileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {}
    std::vector<uint8_t> Read(uint64_t offset, size_t count) override {
        return fs_.ReadFile(path_, offset, count);
    }

private:
    FileSystem& fs_;
    std::string path_;
};

// Reads and decodes one bitmap file, keeping of its picture only the part that can lie within the
// strip (every image is drawn from a position at or right of and below the strip's corner), with
// the whole picture's size. Reads the headers first, then only what it keeps: a file too large to
// be a valid bitmap of its header is refused unread.
PicturePart LoadBitmapFile(FileSystem& fs, const std::string& path);

// Gives the five images copies of the built-in pictures: the fallback scheme, which the designers
// call LoadTamsel.
void LoadBuiltinScheme(Strip& strip);

// Installs the scheme `settings.Scheme` from folder prefix `settings.Dir` (or the built-in one) and
// sets MaxBarWidth and PixelsPerPercent. When a file that exists does not load, the built-in scheme
// is installed instead and the loader's message is returned for the caller to show. With
// `contrast` (a high-contrast theme is on) the built-in scheme in those colours is installed,
// whatever the settings name, and no file is read.
std::optional<std::string> LoadScheme(Strip& strip, MonitorState& state,
                                      const MonitorSettings& settings, FileSystem& fs,
                                      const std::optional<SchemeColours>& contrast = std::nullopt);

}  // namespace morvane
