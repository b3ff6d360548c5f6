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

// A rectangle of one colour, its corners included: mostly a line one pixel wide, or a dot.
struct Fill {
    int16_t left, top, right, bottom;
    uint32_t colour;
};

// The fills in their order: a later one covers an earlier one.
void Draw(Image& image, std::span<const Fill> fills) {
    for (const Fill& f : fills)
        for (int32_t y = f.top; y <= f.bottom; ++y)
            for (int32_t x = f.left; x <= f.right; ++x) image.at(x, y) = f.colour;
}

// The tube's rows in each of the columns `first` to `last`.
void DrawTube(Image& image, int32_t first, int32_t last) {
    for (int32_t y = 0; y < kPieceHeight; ++y)
        for (int32_t x = first; x <= last; ++x) image.at(x, y) = kBarRows[y];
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

constexpr int16_t kRight = Strip::kWidth - 1;
constexpr int16_t kBottom = Strip::kHeight - 1;

// clang-format off
constexpr Fill kBackFills[] = {
    // Raised panel: black outline, then white and face inside on the top and left, dark shadow and
    // shadow inside on the bottom and right.
    {0, 0, kRight, 0, kBlack},
    {0, kBottom, kRight, kBottom, kBlack},
    {0, 0, 0, kBottom, kBlack},
    {kRight, 0, kRight, kBottom, kBlack},
    {1, 1, kRight - 1, 1, kWhite},
    {1, 1, 1, kBottom - 1, kWhite},
    {1, kBottom - 1, kRight - 1, kBottom - 1, kDarkShadow},
    {kRight - 1, 1, kRight - 1, kBottom - 1, kDarkShadow},
    {2, kBottom - 2, kRight - 2, kBottom - 2, kShadow},
    {kRight - 2, 2, kRight - 2, kBottom - 2, kShadow},
    // Sunken track over x 16..160, y 4..16.
    {16, 4, 159, 4, kTrackEdge},
    {16, 4, 16, 15, kTrackEdge},
    {17, 16, 160, 16, kWhite},
    {160, 5, 160, 16, kWhite},
    {17, 5, 159, 5, kBlack},
    {17, 15, 159, 15, kBlack},
    {17, 5, 17, 15, kBlack},
    {159, 5, 159, 15, kBlack},
    {18, 6, 158, 14, kFloor},
    {18, 6, 157, 6, kFloorShadow},
    {18, 6, 18, 13, kFloorShadow},
    {18, 14, 158, 14, kFace},
    {158, 6, 158, 14, kFace},
};

// The tube's rounded left end, sitting on the track's left border; the tube in columns 2 and 3.
constexpr Fill kStartFills[] = {
    {0, 0, 0, 11, kTrackEdge},
    {0, 12, 0, 12, kFace},
    {1, 0, 1, 11, kBlack},
    {1, 12, 1, 12, kWhite},
};

// The tube's rounded right end over the tube in columns 0 to 2: its end line and its shadow on
// the track's floor.
constexpr Fill kEndFills[] = {
    {3, 2, 3, 10, kBlack},
    {4, 2, 4, 10, kDarkShadow},
    {5, 2, 5, 10, kFloorShadow},
    {0, 0, 5, 0, kTrackEdge},
    {0, 1, 5, 1, kBlack},
    {0, 11, 5, 11, kBlack},
    {0, 12, 5, 12, kWhite},
};

// The track's right border at x 159..161, y 4..16, drawn over the end piece at full load.
constexpr Fill kCoverFills[] = {
    {0, 0, 0, 0, kTrackEdge},
    {0, 1, 0, 11, kBlack},
    {0, 12, 0, 12, kWhite},
    {1, 1, 1, 12, kWhite},
};
// clang-format on

Image DrawBack() {
    Image back(Strip::kWidth, Strip::kHeight, kFace);
    Draw(back, kBackFills);
    DrawGrip(back, 3, 5, 13, 10);
    DrawGrip(back, 161, 5, 13, 10);
    return back;
}

Image DrawBar() {
    Image bar(136, kPieceHeight);
    DrawTube(bar, 0, bar.width - 1);
    return bar;
}

Image DrawStartPiece() {
    Image piece(4, kPieceHeight);
    Draw(piece, kStartFills);
    DrawTube(piece, 2, 3);
    return piece;
}

Image DrawEndPiece() {
    Image piece(6, kPieceHeight);
    DrawTube(piece, 0, 2);
    Draw(piece, kEndFills);
    return piece;
}

Image DrawCoverPiece() {
    Image piece(3, kPieceHeight, kFace);
    Draw(piece, kCoverFills);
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
