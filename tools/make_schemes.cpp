// Draws the sample schemes into OUTPUT_FOLDER (the repository's schemes/):
//   make_schemes OUTPUT_FOLDER
// Each shows another use of the optional pieces:
//   capsule   a green glass capsule with rounded start and end pieces (bbar.bmp, ebar.bmp)
//   ember     a heat bar whose end runs under a steel collar, the cover piece (cache.bmp)
//   slate     a light flat strip in the smallest form: back.bmp and bar.bmp only
//   contrast  high contrast, black, white and yellow in 8-bit files, with an end marker (ebar.bmp)
// Every picture is computed from the geometry the program uses (the bar at x 16 + the start
// piece's width, every piece at y 4, the cover piece at x 159), so pieces meet the background
// pixel for pixel. The output depends on nothing but this file: a second run writes the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/bitmap.h"
#include "app/image.h"
#include "base/little_endian.h"

namespace morvane {
namespace {

constexpr int kWidth = 177;
constexpr int kHeight = 21;
constexpr int kBarOffset = 16;  // the bar starts this far right of the start piece's width
constexpr int kPieceTop = 4;
constexpr int kCacheLeft = 159;

constexpr uint32_t kBlack = Rgb(0, 0, 0);
constexpr uint32_t kWhite = Rgb(0xFF, 0xFF, 0xFF);

// ---- colour arithmetic ----

double Channel(uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

uint32_t FromChannels(double r, double g, double b) {
    auto byte = [](double v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
    };
    return Rgb(byte(r), byte(g), byte(b));
}

// a at t = 0, b at t = 1.
uint32_t Mix(uint32_t a, uint32_t b, double t) {
    return FromChannels(Channel(a, 16) + (Channel(b, 16) - Channel(a, 16)) * t,
                        Channel(a, 8) + (Channel(b, 8) - Channel(a, 8)) * t,
                        Channel(a, 0) + (Channel(b, 0) - Channel(a, 0)) * t);
}

uint32_t Brighten(uint32_t colour, double factor) {
    return FromChannels(Channel(colour, 16) * factor, Channel(colour, 8) * factor,
                        Channel(colour, 0) * factor);
}

// A colour along stops at positions 0..1, in order.
uint32_t Ramp(const std::vector<std::pair<double, uint32_t>>& stops, double u) {
    if (u <= stops.front().first) return stops.front().second;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (u <= stops[i].first) {
            const double t = (u - stops[i - 1].first) / (stops[i].first - stops[i - 1].first);
            return Mix(stops[i - 1].second, stops[i].second, t);
        }
    }
    return stops.back().second;
}

// ---- shapes ----

using Shape = std::function<bool(double x, double y)>;

// The share of pixel (x, y) that the shape covers, from 4 x 4 samples.
double Coverage(const Shape& inside, int x, int y) {
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
    }
    return hits / 16.0;
}

// The rectangle [left, right) x [top, bottom) with corners rounded by `radius`.
Shape RoundRect(double left, double top, double right, double bottom, double radius) {
    return [=](double x, double y) {
        if (x < left || x >= right || y < top || y >= bottom) return false;
        const double cx = std::clamp(x, left + radius, right - radius);
        const double cy = std::clamp(y, top + radius, bottom - radius);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}

// Paints `colour(x, y)` over the picture wherever the shape covers it, blended by coverage.
void Paint(Image& image, const Shape& shape, const std::function<uint32_t(int, int)>& colour) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const double cover = Coverage(shape, x, y);
            if (cover > 0) image.at(x, y) = Mix(image.at(x, y), colour(x, y), cover);
        }
    }
}

void Fill(Image& image, int left, int top, int right, int bottom, uint32_t colour) {
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) image.at(x, y) = colour;
    }
}

Image Cut(const Image& image, int left, int top, int width, int height) {
    Image piece(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) piece.at(x, y) = image.at(left + x, top + y);
    }
    return piece;
}

// ---- files ----

// An 8-bit bottom-up BI_RGB file whose palette holds exactly the picture's colours.
std::vector<uint8_t> EncodeBitmap8(const Image& image, const std::vector<uint32_t>& palette) {
    const uint32_t width = static_cast<uint32_t>(image.width);
    const uint32_t height = static_cast<uint32_t>(image.height);
    const uint32_t stride = (width + 3) & ~3u;
    const uint32_t offset = 14 + 40 + 4 * static_cast<uint32_t>(palette.size());
    std::vector<uint8_t> out = {'B', 'M'};
    PutU32(out, offset + stride * height);
    PutU32(out, 0);
    PutU32(out, offset);
    PutU32(out, 40);
    PutU32(out, width);
    PutU32(out, height);
    PutU16(out, 1);  // planes
    PutU16(out, 8);  // bits a pixel
    PutU32(out, 0);  // BI_RGB
    PutU32(out, stride * height);
    PutU32(out, 2835);  // 72 dpi
    PutU32(out, 2835);
    PutU32(out, static_cast<uint32_t>(palette.size()));  // colours used
    PutU32(out, static_cast<uint32_t>(palette.size()));  // colours important
    for (const uint32_t colour : palette) {
        out.push_back(static_cast<uint8_t>(colour));
        out.push_back(static_cast<uint8_t>(colour >> 8));
        out.push_back(static_cast<uint8_t>(colour >> 16));
        out.push_back(0);
    }
    for (uint32_t row = height; row-- > 0;) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t colour = image.at(static_cast<int32_t>(x), static_cast<int32_t>(row));
            const auto found = std::find(palette.begin(), palette.end(), colour);
            if (found == palette.end()) throw std::runtime_error("colour missing from the palette");
            out.push_back(static_cast<uint8_t>(found - palette.begin()));
        }
        for (uint32_t pad = width; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

struct Scheme {
    std::string name;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
};

// ---- capsule: start and end pieces ----
//
// A dark panel with a groove at x 15..162, y 3..17; inside it a green glass capsule whose rounded
// ends are the start piece (x 16..22) and the end piece (7 columns right after the bar). At 100 %
// the capsule fills the groove: 7 + 132 + 7 columns, x 16..161.

Scheme Capsule() {
    constexpr int kCap = 7;                                     // start and end piece width
    constexpr int kBar = 132;                                   // bar width: 100 %
    constexpr int kBarLeft = kBarOffset + kCap;                 // 23
    constexpr int kGrooveLeft = 15, kGrooveRight = 163;         // [left, right)
    constexpr int kGrooveTop = 3, kGrooveBottom = 18;           // [top, bottom)
    constexpr int kTube = 13;                                   // rows 4..16
    static_assert(kBarLeft + kBar + kCap == kGrooveRight - 1);  // full: up to the groove's rim

    const uint32_t bodyTop = Rgb(0x40, 0x46, 0x50);
    const uint32_t bodyBottom = Rgb(0x23, 0x27, 0x2D);
    auto body = [&](int y) { return Mix(bodyTop, bodyBottom, y / double(kHeight - 1)); };
    // The groove's floor: darkest under its upper lip.
    auto floor = [&](int y) {
        return Mix(Rgb(0x0A, 0x0B, 0x0D), Rgb(0x1D, 0x20, 0x25), (y - 4) / 12.0);
    };

    Image back(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) Fill(back, 0, y, kWidth - 1, y, body(y));
    Fill(back, 1, 1, kWidth - 2, 1, Mix(body(1), kWhite, 0.16));  // lit top edge
    Fill(back, 1, kHeight - 2, kWidth - 2, kHeight - 2, Mix(body(19), kBlack, 0.25));
    for (int x = 0; x < kWidth; ++x)
        back.at(x, 0) = back.at(x, kHeight - 1) = Rgb(0x10, 0x12, 0x15);
    for (int y = 0; y < kHeight; ++y)
        back.at(0, y) = back.at(kWidth - 1, y) = Rgb(0x10, 0x12, 0x15);
    // Grips: three ridges on each side.
    for (const int left : {4, 167}) {
        for (int ridge = 0; ridge < 3; ++ridge) {
            const int x = left + 2 * ridge;
            for (int y = 6; y <= 14; ++y) {
                back.at(x, y) = Mix(body(y), kBlack, 0.45);
                back.at(x + 1, y) = Mix(body(y), kWhite, 0.14);
            }
        }
    }
    // The groove: a lit lip below it, a dark rim, and the floor.
    Fill(back, kGrooveLeft + 1, kGrooveBottom, kGrooveRight - 2, kGrooveBottom,
         Mix(body(kGrooveBottom), kWhite, 0.13));
    Paint(back, RoundRect(kGrooveLeft, kGrooveTop, kGrooveRight, kGrooveBottom, 2.5),
          [&](int, int) { return Rgb(0x08, 0x09, 0x0B); });
    for (int y = kGrooveTop + 1; y < kGrooveBottom - 1; ++y)
        Fill(back, kGrooveLeft + 1, y, kGrooveRight - 2, y, floor(y));

    // The glass: a green tube lit from above, with a bright streak in its upper third.
    const uint32_t green = Rgb(0x2F, 0xC4, 0x6A);
    auto glass = [&](int row, double endShade) {
        const double t = (row + 0.5) / kTube;
        uint32_t colour = Brighten(green, (0.62 + 0.55 * (1 - t)) * endShade);
        const double streak = std::exp(-std::pow((t - 0.24) / 0.11, 2));
        colour = Mix(colour, Rgb(0xE8, 0xFF, 0xF0), 0.75 * streak);
        if (row == kTube - 1) colour = Brighten(colour, 0.62);            // the underside
        if (row == 0) colour = Mix(colour, Rgb(0x0E, 0x3B, 0x22), 0.55);  // the upper rim
        return colour;
    };

    // Round ends of radius 6.5, drawn over the groove's floor and shaded darker to the tip.
    constexpr double kRadius = kTube / 2.0;
    auto end = [&](bool left) {
        Image piece(kCap, kTube);
        for (int y = 0; y < kTube; ++y)
            for (int x = 0; x < kCap; ++x) piece.at(x, y) = floor(kPieceTop + y);
        const double centre = left ? kCap - 0.5 : 0.5;  // where the straight part begins
        const Shape shape = [=](double x, double y) {
            const double dx = left ? std::max(0.0, centre - x) : std::max(0.0, x - centre);
            const double dy = y - kRadius;
            return dx * dx + dy * dy <= kRadius * kRadius;
        };
        Paint(piece, shape, [&](int x, int y) {
            const double dx = std::abs(x + 0.5 - centre) / kRadius;
            return glass(y, 1 - 0.28 * dx * dx);
        });
        return piece;
    };

    Image bar(kBar, kTube);
    for (int y = 0; y < kTube; ++y) Fill(bar, 0, y, kBar - 1, y, glass(y, 1));

    return {"capsule",
            {{"back.bmp", EncodeBitmap24(back)},
             {"bar.bmp", EncodeBitmap24(bar)},
             {"bbar.bmp", EncodeBitmap24(end(true))},
             {"ebar.bmp", EncodeBitmap24(end(false))}}};
}

// ---- ember: the cover piece ----
//
// A glass tube between two steel collars; the bar, from green through yellow and orange to red,
// runs from the left collar (in the background, x 4..15) under the right one, which is the cover
// piece at x 159..170. The bar is 150 wide, x 16..165: from 96 % its end is under the collar.

Scheme Ember() {
    constexpr int kBar = 150;
    constexpr int kCollar = 12;
    constexpr int kTube = 13;
    constexpr int kLeftCollar = kBarOffset - kCollar;  // 4
    static_assert(kBarOffset + kBar > kCacheLeft && kBarOffset + kBar <= kCacheLeft + kCollar);

    const uint32_t bodyTop = Rgb(0x33, 0x2B, 0x27);
    const uint32_t bodyBottom = Rgb(0x1B, 0x17, 0x15);
    auto body = [&](int y) { return Mix(bodyTop, bodyBottom, y / double(kHeight - 1)); };
    auto glassFloor = [&](int y) {  // the empty tube: dark, with a faint reflection
        uint32_t colour = Mix(Rgb(0x0C, 0x09, 0x08), Rgb(0x1E, 0x17, 0x14), (y - 4) / 12.0);
        if (y == 6) colour = Mix(colour, kWhite, 0.07);
        return colour;
    };

    Image back(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) Fill(back, 0, y, kWidth - 1, y, body(y));
    Fill(back, 1, 1, kWidth - 2, 1, Mix(body(1), kWhite, 0.12));
    for (int x = 0; x < kWidth; ++x)
        back.at(x, 0) = back.at(x, kHeight - 1) = Rgb(0x0D, 0x0B, 0x0A);
    for (int y = 0; y < kHeight; ++y)
        back.at(0, y) = back.at(kWidth - 1, y) = Rgb(0x0D, 0x0B, 0x0A);
    // The tube's bed, from collar to collar.
    Fill(back, kLeftCollar, 3, kCacheLeft + kCollar - 1, 3, Rgb(0x08, 0x06, 0x06));
    Fill(back, kLeftCollar, 17, kCacheLeft + kCollar - 1, 17, Mix(body(17), kWhite, 0.10));
    for (int y = 4; y <= 16; ++y) Fill(back, kBarOffset, y, kCacheLeft - 1, y, glassFloor(y));

    // A steel collar, rows 3..17: a ring around the tube, lit from above, with two turned grooves.
    auto collar = [&](int x, int y) {
        const double t = (y - 2.5) / 15.0;
        uint32_t colour = Brighten(Rgb(0x9C, 0xA3, 0xAB), 0.55 + 0.75 * (1 - t));
        colour = Mix(colour, kWhite, 0.5 * std::exp(-std::pow((t - 0.22) / 0.12, 2)));
        if (x == 0 || x == kCollar - 1) colour = Brighten(colour, 0.45);  // its rims
        if (x == 1) colour = Mix(colour, kWhite, 0.25);
        if (x == 4 || x == 8) colour = Brighten(colour, 0.7);
        if (y == 3 || y == 17) colour = Brighten(colour, 0.7);
        return colour;
    };
    for (int y = 3; y <= 17; ++y) {
        for (int x = 0; x < kCollar; ++x) {
            back.at(kLeftCollar + x, y) = collar(x, y);
            back.at(kCacheLeft + x, y) = collar(x, y);
        }
    }
    const Image cache = Cut(back, kCacheLeft, kPieceTop, kCollar, kTube);

    // The heat: a glass tube whose colour runs along its length, lit from above.
    Image bar(kBar, kTube);
    for (int x = 0; x < kBar; ++x) {
        const uint32_t heat = Ramp({{0.00, Rgb(0x22, 0xB8, 0x5A)},
                                    {0.28, Rgb(0x9C, 0xCC, 0x2C)},
                                    {0.50, Rgb(0xF5, 0xC8, 0x1B)},
                                    {0.75, Rgb(0xF2, 0x7A, 0x1A)},
                                    {1.00, Rgb(0xE0, 0x2B, 0x2B)}},
                                   x / double(kBar - 1));
        for (int y = 0; y < kTube; ++y) {
            const double t = (y + 0.5) / kTube;
            uint32_t colour = Brighten(heat, 0.6 + 0.55 * (1 - t));
            colour =
                Mix(colour, Rgb(0xFF, 0xF6, 0xE0), 0.55 * std::exp(-std::pow((t - 0.2) / 0.1, 2)));
            if (y == 0 || y == kTube - 1) colour = Mix(colour, glassFloor(kPieceTop + y), 0.55);
            bar.at(x, y) = colour;
        }
    }

    return {"ember",
            {{"back.bmp", EncodeBitmap24(back)},
             {"bar.bmp", EncodeBitmap24(bar)},
             {"cache.bmp", EncodeBitmap24(cache)}}};
}

// ---- slate: back and bar only ----
//
// A light flat strip with a thin rounded track at x 16..159, y 8..12, and marks at 0, 25, 50, 75
// and 100 % below it. The bar is 144 x 9: it is drawn from y 4, so its top four rows repeat the
// background and its lower five are the blue fill, rounded at both ends like the track.

Scheme Slate() {
    constexpr int kBar = 144;
    constexpr int kBarHeight = 9;
    const uint32_t face = Rgb(0xF3, 0xF5, 0xF8);
    const uint32_t track = Rgb(0xDC, 0xE1, 0xE8);
    const uint32_t accent = Rgb(0x2F, 0x7B, 0xF0);
    const Shape trackShape = RoundRect(kBarOffset, 8, kBarOffset + kBar, 13, 2.5);

    Image back(kWidth, kHeight, face);
    for (int x = 0; x < kWidth; ++x)
        back.at(x, 0) = back.at(x, kHeight - 1) = Rgb(0xC8, 0xCF, 0xD8);
    for (int y = 0; y < kHeight; ++y)
        back.at(0, y) = back.at(kWidth - 1, y) = Rgb(0xC8, 0xCF, 0xD8);
    Paint(back, trackShape, [&](int, int) { return track; });
    for (const int step : {0, 1, 2, 3, 4}) {
        const int x = kBarOffset + std::min(kBar - 1, step * kBar / 4);
        back.at(x, 15) = back.at(x, 16) = Rgb(0xB4, 0xBD, 0xC9);
    }

    // The fill takes the track's shape over the plain background.
    Image bar(kBar, kBarHeight, face);
    for (int y = 0; y < kBarHeight; ++y) {
        for (int x = 0; x < kBar; ++x) {
            const double cover = Coverage(trackShape, kBarOffset + x, kPieceTop + y);
            bar.at(x, y) = Mix(face, accent, cover);
        }
    }

    return {"slate", {{"back.bmp", EncodeBitmap24(back)}, {"bar.bmp", EncodeBitmap24(bar)}}};
}

// ---- contrast: high contrast ----
//
// Black, white and yellow only, in 8-bit files with a three-colour palette: a white frame at
// x 14..162, y 3..17, a yellow bar (rows 5..15) and a white end marker, the end piece, that shows
// the load even at 0 %. Marks below the frame at 25, 50 and 75 %.

Scheme Contrast() {
    constexpr int kBar = 142;
    constexpr int kMarker = 3;
    constexpr int kTube = 13;
    constexpr int kFrameLeft = 14, kFrameRight = 162, kFrameTop = 3, kFrameBottom = 17;
    static_assert(kBarOffset + kBar + kMarker ==
                  kFrameRight - 1);  // a black column before the frame
    const uint32_t yellow = Rgb(0xFF, 0xFF, 0x00);
    const std::vector<uint32_t> palette = {kBlack, kWhite, yellow};

    Image back(kWidth, kHeight, kBlack);
    for (int x = kFrameLeft; x <= kFrameRight; ++x)
        back.at(x, kFrameTop) = back.at(x, kFrameBottom) = kWhite;
    for (int y = kFrameTop; y <= kFrameBottom; ++y)
        back.at(kFrameLeft, y) = back.at(kFrameRight, y) = kWhite;
    for (const int quarter : {1, 2, 3}) {
        const int x = kBarOffset + quarter * kBar / 4;
        back.at(x, 18) = back.at(x, 19) = kWhite;
    }

    Image bar(kBar, kTube, kBlack);
    Fill(bar, 0, 1, kBar - 1, kTube - 2, yellow);
    Image marker(kMarker, kTube, kBlack);
    Fill(marker, 1, 1, kMarker - 1, kTube - 2, kWhite);

    return {"contrast",
            {{"back.bmp", EncodeBitmap8(back, palette)},
             {"bar.bmp", EncodeBitmap8(bar, palette)},
             {"ebar.bmp", EncodeBitmap8(marker, palette)}}};
}

}  // namespace
}  // namespace morvane

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_schemes OUTPUT_FOLDER\n");
        return 2;
    }
    namespace fs = std::filesystem;
    try {
        for (const morvane::Scheme& scheme :
             {morvane::Capsule(), morvane::Ember(), morvane::Slate(), morvane::Contrast()}) {
            const fs::path folder = fs::path(argv[1]) / scheme.name;
            fs::create_directories(folder);
            for (const auto& [name, bytes] : scheme.files) {
                std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
                out.write(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<std::streamsize>(bytes.size()));
                if (!out) throw std::runtime_error("cannot write " + (folder / name).string());
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_schemes: %s\n", error.what());
        return 1;
    }
    return 0;
}
