// Writes the program's two icon files from their pixel tables and drawings:
//   make_icons OUTPUT_FOLDER   ->  OUTPUT_FOLDER/tray.ico, OUTPUT_FOLDER/morvane.ico
//                                  (with --png, also OUTPUT_FOLDER/morvane-SIZE.png and
//                                  OUTPUT_FOLDER/tray-SIZE.png of each size)
// tray.ico: the tray picture at 16, 20, 24, 32 and 40 pixels, the shell's small-icon sizes from 96
// to 240 DPI. The 16 x 16 picture is the table of resources/tray_icon.h; the others are the same
// design drawn below with a whole-pixel layout for each size. All are 16-colour images with the
// VGA palette: the design uses six of its colours, so nothing is lost and every edge is sharp.
// morvane.ico: the program icon, drawn below at 16, 20, 24, 32, 40, 48 and 256 pixels: a grey
// bevelled panel holding a horizontal blue tube that shades from light to dark towards the right,
// with a small slider below. Each size has its own whole-pixel layout, so every edge is sharp; 16
// to 48 are 256-colour images (at 40 and 48 the tube shades in steps of two columns to fit) whose
// palettes hold only the colours they use, 256 is a 32-bit PNG image.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "resources/tray_icon.h"

using morvane::icons::Colour;
using morvane::icons::IconImage;
using morvane::icons::IconPicture;

namespace {

// A 32-bit canvas with transparency.
class Canvas {
public:
    explicit Canvas(int32_t size)
        : size_(size), pixels_(static_cast<size_t>(size) * size), opaque_(pixels_.size(), false) {}

    int32_t Size() const { return size_; }

    void Set(int32_t x, int32_t y, Colour colour) {
        const size_t at = static_cast<size_t>(y) * size_ + x;
        pixels_[at] = colour;
        opaque_[at] = true;
    }

    void Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, Colour colour) {
        for (int32_t y = top; y <= bottom; ++y) {
            for (int32_t x = left; x <= right; ++x) Set(x, y, colour);
        }
    }

    // A frame `width` pixels wide: `light` along the top and left, `dark` along the bottom and
    // right; the corners where they meet go to the dark side, as a light from the top left gives.
    void Bevel(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width,
               Colour light, Colour dark) {
        Fill(left, top, right, top + width - 1, light);
        Fill(left, top, left + width - 1, bottom, light);
        Fill(left, bottom - width + 1, right, bottom, dark);
        Fill(right - width + 1, top, right, bottom, dark);
    }

    // A paletted picture: colours get palette slots in order of first use, and the palette holds
    // only the colours used.
    IconPicture ToPicture() const {
        IconPicture picture;
        picture.width = size_;
        picture.height = size_;
        picture.bitsPerPixel = 8;
        picture.palette.push_back(Colour{0, 0, 0});
        for (size_t i = 0; i < pixels_.size(); ++i) {
            uint8_t index = 0;
            if (opaque_[i]) {
                auto found = std::find(picture.palette.begin(), picture.palette.end(), pixels_[i]);
                if (found == picture.palette.end()) {
                    if (picture.palette.size() == 256) throw std::runtime_error("too many colours");
                    found = picture.palette.insert(picture.palette.end(), pixels_[i]);
                }
                index = static_cast<uint8_t>(found - picture.palette.begin());
            }
            picture.indices.push_back(index);
            picture.transparent.push_back(!opaque_[i]);
        }
        return picture;
    }

    // A 16-colour picture with the VGA palette; every drawn colour must be one of it.
    IconPicture ToVgaPicture() const {
        IconPicture picture;
        picture.width = size_;
        picture.height = size_;
        picture.bitsPerPixel = 4;
        picture.palette.assign(morvane::icons::kVgaPalette.begin(),
                               morvane::icons::kVgaPalette.end());
        for (size_t i = 0; i < pixels_.size(); ++i) {
            uint8_t index = 0;
            if (opaque_[i]) {
                const auto found =
                    std::find(picture.palette.begin(), picture.palette.end(), pixels_[i]);
                if (found == picture.palette.end()) throw std::runtime_error("not a VGA colour");
                index = static_cast<uint8_t>(found - picture.palette.begin());
            }
            picture.indices.push_back(index);
            picture.transparent.push_back(!opaque_[i]);
        }
        return picture;
    }

    // A PNG file of the canvas: 8-bit RGBA, transparent pixels black with alpha 0.
    std::vector<uint8_t> ToPng() const {
        std::vector<uint8_t> raw;  // each row: filter type, then its pixels
        const size_t rowBytes = static_cast<size_t>(size_) * 4;
        std::vector<uint8_t> previous(rowBytes, 0);
        for (int32_t y = 0; y < size_; ++y) {
            std::vector<uint8_t> row;
            for (int32_t x = 0; x < size_; ++x) {
                const size_t at = static_cast<size_t>(y) * size_ + x;
                const Colour c = opaque_[at] ? pixels_[at] : Colour{};
                row.insert(row.end(), {c.r, c.g, c.b, static_cast<uint8_t>(opaque_[at] ? 255 : 0)});
            }
            // Of the five filters (none, the difference to the pixel on the left, above, to
            // their mean, to the Paeth predictor), the one with the smallest differences: it
            // compresses best.
            std::vector<uint8_t> best;
            long bestCost = 0;
            for (uint8_t filter = 0; filter < 5; ++filter) {
                std::vector<uint8_t> filtered = {filter};
                long cost = 0;
                for (size_t i = 0; i < rowBytes; ++i) {
                    const int left = i >= 4 ? row[i - 4] : 0, up = previous[i];
                    const int upLeft = i >= 4 ? previous[i - 4] : 0;
                    int predicted = 0;
                    if (filter == 1) predicted = left;
                    if (filter == 2) predicted = up;
                    if (filter == 3) predicted = (left + up) / 2;
                    if (filter == 4) {
                        const int p = left + up - upLeft;
                        const int toLeft = std::abs(p - left), toUp = std::abs(p - up);
                        const int toUpLeft = std::abs(p - upLeft);
                        predicted = toLeft <= toUp && toLeft <= toUpLeft ? left
                                    : toUp <= toUpLeft                   ? up
                                                                         : upLeft;
                    }
                    filtered.push_back(static_cast<uint8_t>(row[i] - predicted));
                    cost += std::abs(static_cast<int8_t>(filtered.back()));
                }
                if (best.empty() || cost < bestCost) {
                    best = std::move(filtered);
                    bestCost = cost;
                }
            }
            raw.insert(raw.end(), best.begin(), best.end());
            previous = row;
        }
        uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
        std::vector<uint8_t> packed(packedSize);
        if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) !=
            Z_OK) {
            throw std::runtime_error("cannot compress the PNG image");
        }
        packed.resize(packedSize);

        std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        const auto put32 = [](std::vector<uint8_t>& to, uint32_t value) {
            for (int shift = 24; shift >= 0; shift -= 8) to.push_back(uint8_t(value >> shift));
        };
        const auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
            put32(out, static_cast<uint32_t>(data.size()));
            const size_t start = out.size();
            out.insert(out.end(), type, type + 4);
            out.insert(out.end(), data.begin(), data.end());
            put32(out, static_cast<uint32_t>(
                           crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
        };
        std::vector<uint8_t> header;
        put32(header, static_cast<uint32_t>(size_));
        put32(header, static_cast<uint32_t>(size_));
        header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no interlace
        chunk("IHDR", header);
        chunk("IDAT", packed);
        chunk("IEND", {});
        return out;
    }

private:
    int32_t size_;
    std::vector<Colour> pixels_;
    std::vector<bool> opaque_;
};

uint8_t Mix(uint8_t from, uint8_t to, double t) {
    return static_cast<uint8_t>(std::clamp(from + (to - from) * t + 0.5, 0.0, 255.0));
}

Colour Mix(Colour from, Colour to, double t) {
    return Colour{Mix(from.r, to.r, t), Mix(from.g, to.g, t), Mix(from.b, to.b, t)};
}

struct Box {
    int32_t left, top, right, bottom;  // inclusive
};

// The program icon's design at one size, in whole pixels. The 32-pixel layout is the design;
// the others follow it at a half, five eighths, three quarters, one and a quarter, one and a half
// and eight times its measures, rounded to whole pixels where they stay sharp, with bevels one
// pixel wide up to 48 and four pixels at 256. At 16 and 20 the panel is a row or two taller, so
// that a row of silver keeps the groove, the thumb and the panel's edge apart, and it has one
// frame; there the thumb is three columns wide, too narrow for its shade.
struct MainIconLayout {
    int32_t size;
    int32_t bevel;      // width of each bevel
    bool innerBevel;    // a second, softer frame inside the panel's edge
    Box panel;          // spans the whole width
    Box groove;         // the sunken frame around the tube
    int32_t trackTop;   // first (grey) row of the slider's track; the white rows follow
    Box thumb;          // the slider's thumb
    bool thumbShadow;   // a grey shade inside the thumb's bottom and right edges
    int32_t tubeSteps;  // distinct colours along the tube (0: one a column), to fit 256 colours
};

constexpr std::array<MainIconLayout, 7> kMainIconLayouts = {{
    {16, 1, false, {0, 1, 15, 14}, {1, 2, 14, 7}, 10, {7, 9, 9, 12}, false, 0},
    {20, 1, false, {0, 2, 19, 17}, {1, 3, 18, 9}, 12, {9, 11, 11, 15}, false, 0},
    {24, 1, true, {0, 3, 23, 20}, {2, 5, 21, 12}, 16, {10, 14, 14, 18}, true, 0},
    {32, 1, true, {0, 4, 31, 27}, {3, 7, 28, 16}, 21, {14, 18, 18, 25}, true, 0},
    {40, 1, true, {0, 5, 39, 34}, {4, 9, 35, 20}, 26, {17, 23, 23, 32}, true, 15},
    {48, 1, true, {0, 6, 47, 41}, {5, 10, 42, 23}, 32, {21, 27, 27, 38}, true, 18},
    {256, 4, true, {0, 32, 255, 223}, {24, 56, 231, 135}, 168, {112, 144, 151, 207}, true, 0},
}};

// The tube's shade by height, top to bottom, as drawn on the eight rows of the 32-pixel design:
// above 0 towards white (the highlight near its top), below 0 towards black (its shadow).
constexpr std::array<double, 8> kTubeShade = {0.55, 0.3, 0.1, 0.0, -0.1, -0.22, -0.36, -0.5};

// The shade at a height `at` in 0..1 from the tube's top to its bottom, between the design's rows.
double TubeShade(double at) {
    const double row = std::clamp(at * kTubeShade.size() - 0.5, 0.0, kTubeShade.size() - 1.0);
    const size_t below = static_cast<size_t>(row);
    const size_t above = std::min(below + 1, kTubeShade.size() - 1);
    return kTubeShade[below] + (kTubeShade[above] - kTubeShade[below]) * (row - below);
}

Canvas DrawMainIcon(const MainIconLayout& layout) {
    const Colour white{255, 255, 255};
    const Colour light{224, 224, 224};
    const Colour silver{192, 192, 192};
    const Colour grey{128, 128, 128};
    const Colour dark{64, 64, 64};
    const Colour black{0, 0, 0};
    const int32_t w = layout.bevel;

    Canvas canvas(layout.size);
    // The panel, raised.
    const Box& p = layout.panel;
    canvas.Fill(p.left, p.top, p.right, p.bottom, silver);
    canvas.Bevel(p.left, p.top, p.right, p.bottom, w, white, dark);
    if (layout.innerBevel) {
        canvas.Bevel(p.left + w, p.top + w, p.right - w, p.bottom - w, w, light, grey);
    }

    // The tube in a sunken groove; light at the left, dark at the right, rounded by a highlight
    // near its top and a shadow along its bottom.
    const Box& g = layout.groove;
    canvas.Bevel(g.left, g.top, g.right, g.bottom, w, grey, white);
    const Box tube{g.left + w, g.top + w, g.right - w, g.bottom - w};
    const Colour tubeLeft{150, 200, 255};
    const Colour tubeRight{0, 0, 110};
    const int32_t tubeWidth = tube.right - tube.left + 1;
    const int32_t tubeHeight = tube.bottom - tube.top + 1;
    const int32_t steps = layout.tubeSteps ? layout.tubeSteps : tubeWidth;
    for (int32_t x = tube.left; x <= tube.right; ++x) {
        const int32_t step = (x - tube.left) * steps / tubeWidth;
        const Colour base = Mix(tubeLeft, tubeRight, step / (steps - 1.0));
        for (int32_t y = tube.top; y <= tube.bottom; ++y) {
            const double shade = TubeShade((y - tube.top + 0.5) / tubeHeight);
            canvas.Set(x, y, shade >= 0 ? Mix(base, white, shade) : Mix(base, black, -shade));
        }
    }

    // The slider: a sunken track under the tube's width and a raised thumb across it.
    canvas.Fill(tube.left, layout.trackTop, tube.right, layout.trackTop + w - 1, grey);
    canvas.Fill(tube.left, layout.trackTop + w, tube.right, layout.trackTop + 2 * w - 1, white);
    const Box& t = layout.thumb;
    canvas.Fill(t.left, t.top, t.right, t.bottom, silver);
    canvas.Bevel(t.left, t.top, t.right, t.bottom, w, white, dark);
    if (layout.thumbShadow) {
        canvas.Fill(t.left + w, t.bottom - 2 * w + 1, t.right - w, t.bottom - w, grey);
        canvas.Fill(t.right - 2 * w + 1, t.top + w, t.right - w, t.bottom - w, grey);
    }
    return canvas;
}

// The tray icon's design at one size, in whole pixels: a sunken well across the whole width
// (grey frame at the top and left, white at the bottom and right, white taking the corners)
// holding a memory bar: a raised blue block (cyan top and left, navy bottom and right, the two
// mixed corners left blue), a blue column, a grey divider and the silver free part up to the
// frame. The 16-pixel layout is the table of resources/tray_icon.h; the others follow it at one
// and a quarter, one and a half, two and two and a half times its measures, rounded to whole
// pixels, with frames and bevels one pixel wide up to 24 and two from 32.
struct TrayIconLayout {
    int32_t size;
    int32_t top, bottom;   // the well's first and last rows, its frame included
    int32_t frame;         // width of the well's frame
    int32_t bevel;         // width of the blue block's edges
    int32_t blockRight;    // last column of the raised block
    int32_t blueRight;     // last column of blue
    int32_t dividerRight;  // last column of the grey divider
};

constexpr std::array<TrayIconLayout, 5> kTrayIconLayouts = {{
    {16, 3, 11, 1, 1, 10, 11, 12},
    {20, 4, 14, 1, 1, 13, 14, 15},
    {24, 5, 17, 1, 1, 16, 17, 18},
    {32, 6, 23, 2, 2, 21, 23, 25},
    {40, 8, 29, 2, 2, 27, 29, 31},
}};

Canvas DrawTrayIcon(const TrayIconLayout& layout) {
    const auto& vga = morvane::icons::kVgaPalette;
    const Colour grey = vga[8], white = vga[15], cyan = vga[14], blue = vga[12], navy = vga[4],
                 silver = vga[7];
    const int32_t f = layout.frame;
    const int32_t w = layout.bevel;
    Canvas canvas(layout.size);
    canvas.Bevel(0, layout.top, layout.size - 1, layout.bottom, f, grey, white);
    const int32_t top = layout.top + f;
    const int32_t bottom = layout.bottom - f;
    const int32_t right = layout.blockRight;
    canvas.Fill(f, top, layout.blueRight, bottom, blue);
    canvas.Fill(f, top, right - w, top + w - 1, cyan);
    canvas.Fill(f, top, f + w - 1, bottom - w, cyan);
    canvas.Fill(f + w, bottom - w + 1, right, bottom, navy);
    canvas.Fill(right - w + 1, top + w, right, bottom, navy);
    canvas.Fill(layout.blueRight + 1, top, layout.dividerRight, bottom, grey);
    canvas.Fill(layout.dividerRight + 1, top, layout.size - 1 - f, bottom, silver);
    return canvas;
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::cerr << "make_icons: cannot write " << path << "\n";
        return false;
    }
    std::cout << path << ": " << bytes.size() << " bytes\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool pngs = argc == 3 && std::string(argv[2]) == "--png";
    if (argc != 2 && !pngs) {
        std::cerr << "usage: make_icons OUTPUT_FOLDER [--png]\n";
        return 2;
    }
    const std::string folder = argv[1];
    try {
        std::vector<IconImage> images;
        bool ok = true;
        for (const MainIconLayout& layout : kMainIconLayouts) {
            const Canvas canvas = DrawMainIcon(layout);
            if (layout.size == 256) {
                IconImage image;
                image.width = image.height = 256;
                image.bitsPerPixel = 32;
                image.bytes = canvas.ToPng();
                images.push_back(std::move(image));
            } else {
                images.push_back(morvane::icons::EncodeIconImage(canvas.ToPicture()));
            }
            if (pngs) {
                ok = ok && Write(folder + "/morvane-" + std::to_string(layout.size) + ".png",
                                 canvas.ToPng());
            }
        }
        std::vector<IconImage> trayImages;
        for (const TrayIconLayout& layout : kTrayIconLayouts) {
            const Canvas canvas = DrawTrayIcon(layout);
            IconPicture picture = canvas.ToVgaPicture();
            if (layout.size == morvane::icons::kTrayIconSize) {
                // The table is the picture; the layout must draw the same design.
                const IconPicture table = morvane::icons::TrayIconPicture();
                if (picture.indices != table.indices || picture.transparent != table.transparent) {
                    throw std::logic_error("the tray layout does not draw the table's picture");
                }
                picture = table;
            }
            trayImages.push_back(morvane::icons::EncodeIconImage(picture));
            if (pngs) {
                ok = ok && Write(folder + "/tray-" + std::to_string(layout.size) + ".png",
                                 canvas.ToPng());
            }
        }
        ok = ok && Write(folder + "/tray.ico", morvane::icons::EncodeIconFile(trayImages)) &&
             Write(folder + "/morvane.ico", morvane::icons::EncodeIconFile(images));
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "make_icons: " << e.what() << "\n";
        return 1;
    }
}
