// The built-in scheme's five pictures, drawn from code so the program carries no bitmap files.
#include "app/builtin_scheme.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "app/scheme.h"

namespace morvane {
namespace {

constexpr uint32_t kBlack = Rgb(0x00, 0x00, 0x00);
constexpr uint32_t kWhite = Rgb(0xFF, 0xFF, 0xFF);
constexpr uint32_t kFace = Rgb(0xDE, 0xDF, 0xDE);        // panel face and light edges
constexpr uint32_t kShadow = Rgb(0x9C, 0x9A, 0x9C);      // inner shadow of the panel
constexpr uint32_t kDarkShadow = Rgb(0x52, 0x55, 0x52);  // outer shadow, grip dots, end shadow
constexpr uint32_t kTrackEdge = Rgb(0xAD, 0xAA, 0xAD);   // track's top row and left column
constexpr uint32_t kFloor = Rgb(0xBD, 0xBA, 0xBD);
constexpr uint32_t kFloorShadow = Rgb(0x8C, 0x8A, 0x8C);

// The bar's rows, top to bottom: rows 0, 1, 11 and 12 lie on the track's border and frame, rows 2
// to 10 are the blue tube lit along its middle.
constexpr std::array<uint32_t, 13> kBarRows = {
    kTrackEdge,
    kBlack,
    Rgb(0x63, 0x65, 0xCE),
    Rgb(0x9C, 0x9A, 0xFF),
    Rgb(0xCE, 0xCF, 0xFF),
    Rgb(0xEF, 0xEF, 0xEF),
    Rgb(0xCE, 0xCF, 0xFF),
    Rgb(0x9C, 0x9A, 0xFF),
    Rgb(0x63, 0x65, 0xCE),
    Rgb(0x31, 0x30, 0x9C),
    Rgb(0x00, 0x00, 0x8C),
    kBlack,
    kWhite,
};
constexpr int32_t kPieceHeight = 13;

void HLine(Image& image, int32_t x0, int32_t x1, int32_t y, uint32_t colour) {
    for (int32_t x = x0; x <= x1; ++x) image.at(x, y) = colour;
}

void VLine(Image& image, int32_t x, int32_t y0, int32_t y1, uint32_t colour) {
    for (int32_t y = y0; y <= y1; ++y) image.at(x, y) = colour;
}

// A grip of raised dots, a white dot with a dark one below right, in a staggered pattern that
// repeats every 4 pixels. The area's first column stays empty.
void DrawGrip(Image& image, int32_t left, int32_t top, int32_t width, int32_t height) {
    for (int32_t dy = 0; dy + 1 < height; dy += 2) {
        for (int32_t dx = (dy % 4 == 0) ? 1 : 3; dx + 1 < width; dx += 4) {
            image.at(left + dx, top + dy) = kWhite;
            image.at(left + dx + 1, top + dy + 1) = kDarkShadow;
        }
    }
}

Image DrawBack() {
    Image back(Strip::kWidth, Strip::kHeight, kFace);
    const int32_t r = Strip::kWidth - 1;
    const int32_t b = Strip::kHeight - 1;

    // Raised panel: black outline, then white and face inside on the top and left, dark shadow and
    // shadow inside on the bottom and right.
    HLine(back, 0, r, 0, kBlack);
    HLine(back, 0, r, b, kBlack);
    VLine(back, 0, 0, b, kBlack);
    VLine(back, r, 0, b, kBlack);
    HLine(back, 1, r - 1, 1, kWhite);
    VLine(back, 1, 1, b - 1, kWhite);
    HLine(back, 1, r - 1, b - 1, kDarkShadow);
    VLine(back, r - 1, 1, b - 1, kDarkShadow);
    HLine(back, 2, r - 2, b - 2, kShadow);
    VLine(back, r - 2, 2, b - 2, kShadow);

    // Sunken track over x 16..160, y 4..16.
    HLine(back, 16, 159, 4, kTrackEdge);
    VLine(back, 16, 4, 15, kTrackEdge);
    HLine(back, 17, 160, 16, kWhite);
    VLine(back, 160, 5, 16, kWhite);
    HLine(back, 17, 159, 5, kBlack);
    HLine(back, 17, 159, 15, kBlack);
    VLine(back, 17, 5, 15, kBlack);
    VLine(back, 159, 5, 15, kBlack);
    for (int32_t y = 6; y <= 14; ++y) HLine(back, 18, 158, y, kFloor);
    HLine(back, 18, 157, 6, kFloorShadow);
    VLine(back, 18, 6, 13, kFloorShadow);
    HLine(back, 18, 158, 14, kFace);
    VLine(back, 158, 6, 14, kFace);

    DrawGrip(back, 3, 5, 13, 10);
    DrawGrip(back, 161, 5, 13, 10);
    return back;
}

Image DrawBar() {
    Image bar(136, kPieceHeight);
    for (int32_t y = 0; y < kPieceHeight; ++y) HLine(bar, 0, bar.width - 1, y, kBarRows[y]);
    return bar;
}

// The tube's rounded left end, sitting on the track's left border.
Image DrawStartPiece() {
    Image piece(4, kPieceHeight);
    VLine(piece, 0, 0, 11, kTrackEdge);
    piece.at(0, 12) = kFace;
    VLine(piece, 1, 0, 11, kBlack);
    piece.at(1, 12) = kWhite;
    for (int32_t x = 2; x <= 3; ++x) {
        for (int32_t y = 0; y < kPieceHeight; ++y) piece.at(x, y) = kBarRows[y];
    }
    return piece;
}

// The tube's rounded right end, its end line and its shadow on the track's floor.
Image DrawEndPiece() {
    Image piece(6, kPieceHeight);
    for (int32_t x = 0; x <= 2; ++x) {
        for (int32_t y = 0; y < kPieceHeight; ++y) piece.at(x, y) = kBarRows[y];
    }
    VLine(piece, 3, 2, 10, kBlack);
    VLine(piece, 4, 2, 10, kDarkShadow);
    VLine(piece, 5, 2, 10, kFloorShadow);
    HLine(piece, 0, 5, 0, kTrackEdge);
    HLine(piece, 0, 5, 1, kBlack);
    HLine(piece, 0, 5, 11, kBlack);
    HLine(piece, 0, 5, 12, kWhite);
    return piece;
}

// The track's right border at x 159..161, y 4..16, drawn over the end piece at full load.
Image DrawCoverPiece() {
    Image piece(3, kPieceHeight, kFace);
    piece.at(0, 0) = kTrackEdge;
    VLine(piece, 0, 1, 11, kBlack);
    piece.at(0, 12) = kWhite;
    VLine(piece, 1, 1, 12, kWhite);
    return piece;
}

// The columns and rows of the strip with no line or dot in them, which take up what a scale adds
// beyond its whole part: the face inside the panel's bevel, the grips' empty first columns and the
// track's floor (whose rows the grips' dots share: those grow taller).
struct Range {
    int32_t first, last;
};
constexpr Range kWideColumns[] = {{2, 3}, {19, 157}, {161, 161}};
constexpr Range kWideRows[] = {{2, 3}, {7, 13}, {17, 17}};

// `source` pixels over `target`: each the whole part of the scale, and the pixels of `wide` share
// the remainder, spread evenly along them.
std::vector<int32_t> Widths(int32_t source, int32_t target, std::span<const Range> wide) {
    const int32_t whole = target / source;
    const int32_t extra = target - whole * source;
    int32_t count = 0;
    for (const Range& range : wide) count += range.last - range.first + 1;
    std::vector<int32_t> widths(static_cast<size_t>(source), whole);
    int32_t i = 0;
    for (const Range& range : wide) {
        for (int32_t p = range.first; p <= range.last; ++p, ++i)
            widths[p] += (i + 1) * extra / count - i * extra / count;
    }
    return widths;
}

// A built-in picture's colour in the three of `colours`: the black and dark lines and dots are
// lines, the tube's nine rows (colours used nowhere else) the bar, everything else face.
uint32_t InColours(uint32_t pixel, const SchemeColours& colours) {
    if (pixel == kBlack || pixel == kDarkShadow) return colours.lines;
    const auto tube = std::span(kBarRows).subspan(2, 9);
    if (std::find(tube.begin(), tube.end(), pixel) != tube.end()) return colours.bar;
    return colours.face;
}

}  // namespace

PixelScaler BuiltinStripScaler(StripSize size) {
    return PixelScaler::Blocks(
        Widths(Strip::kWidth, std::max(size.Width, Strip::kWidth), kWideColumns),
        Widths(Strip::kHeight, std::max(size.Height, Strip::kHeight), kWideRows));
}

const SchemePictures& BuiltinScheme() {
    static const SchemePictures pictures{DrawBack(), DrawBar(), DrawStartPiece(), DrawEndPiece(),
                                         DrawCoverPiece()};
    return pictures;
}

SchemePictures BuiltinScheme(const SchemeColours& colours) {
    SchemePictures pictures = BuiltinScheme();
    for (Image* image :
         {&pictures.back, &pictures.bar, &pictures.bbar, &pictures.ebar, &pictures.cache})
        for (uint32_t& pixel : image->pixels) pixel = InColours(pixel, colours);
    return pictures;
}

}  // namespace morvane
