#include "app/scaling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "app/sampler.h"
#include "app/scheme.h"
#include "tests/fixtures/file_systems.h"
#include "tests/fixtures/schemes.h"

namespace morvane {
namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;

Image Row(std::vector<uint32_t> pixels) {
    Image image(static_cast<int32_t>(pixels.size()), 1);
    image.pixels = std::move(pixels);
    return image;
}

Image Column(std::vector<uint32_t> pixels) {
    Image image(1, static_cast<int32_t>(pixels.size()));
    image.pixels = std::move(pixels);
    return image;
}

TEST(ScaleLength, RoundsToTheNearestHalvesAwayFromZero) {
    const struct {
        int32_t value, dpi, expected;
    } cases[] = {
        {177, 96, 177},
        {21, 96, 21},
        {177, 120, 221},  // 221.25
        {21, 120, 26},    // 26.25
        {177, 144, 266},  // 265.5
        {21, 144, 32},    // 31.5
        {177, 192, 354},
        {21, 192, 42},
        {177, 288, 531},
        {21, 288, 63},
        {1, 120, 1},    // 1.25
        {2, 120, 3},    // 2.5
        {3, 120, 4},    // 3.75
        {1, 144, 2},    // 1.5
        {-1, 144, -2},  // -1.5
        {-2, 120, -3},  // -2.5
        {-3, 120, -4},  // -3.75
        {-1, 120, -1},  // -1.25
        {0, 144, 0},
        {159, 144, 239},  // 238.5
        {std::numeric_limits<int32_t>::max(), 192, std::numeric_limits<int32_t>::max()},
        {std::numeric_limits<int32_t>::min(), 192, std::numeric_limits<int32_t>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScaleLength(c.value, c.dpi), c.expected) << c.value << " at " << c.dpi;
    }
}

TEST(StripSizeAt, ScalesTheStripAndNeverShrinksIt) {
    const struct {
        int32_t dpi;
        StripSize expected;
    } cases[] = {{96, {177, 21}},  {120, {221, 26}}, {144, {266, 32}}, {192, {354, 42}},
                 {288, {531, 63}}, {72, {177, 21}},  {0, {177, 21}}};
    for (const auto& c : cases) {
        const StripSize size = StripSizeAt(c.dpi);
        EXPECT_EQ(size, c.expected) << c.dpi << ": " << size.Width << " x " << size.Height;
    }
}

TEST(PixelScaler, AWholeFactorRepeatsEveryPixelAsABlock) {
    // A one-pixel checkerboard of two colours, 3 x 2, twice as large: 2 x 2 blocks of one colour.
    Image board(3, 2);
    for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 3; ++x) board.at(x, y) = (x + y) % 2 ? 0x123456 : 0xFEDCBA;
    }
    for (const auto edges : {PixelScaler::Edges::Blended, PixelScaler::Edges::Crisp}) {
        const Image out = PixelScaler(3, 2, 6, 4, edges).Scale(board);
        ASSERT_EQ(out.width, 6);
        ASSERT_EQ(out.height, 4);
        for (int32_t y = 0; y < 4; ++y) {
            for (int32_t x = 0; x < 6; ++x) {
                EXPECT_EQ(out.at(x, y), (x / 2 + y / 2) % 2 ? 0x123456u : 0xFEDCBAu)
                    << x << ", " << y;
            }
        }
    }

    // Each direction by its own factor: 2 across, 3 down.
    Image expected(4, 3);
    expected.pixels = {kRed, kRed, kBlue, kBlue,  //
                       kRed, kRed, kBlue, kBlue,  //
                       kRed, kRed, kBlue, kBlue};
    EXPECT_EQ(PixelScaler(2, 1, 4, 3).Scale(Row({kRed, kBlue})), expected);
}

TEST(PixelScaler, AFractionalScaleBlendsOnlyTheBoundaries) {
    const struct {
        const char* name;
        std::vector<uint32_t> source;
        std::vector<uint32_t> expected;
    } cases[] = {
        // 1.5: B B W W reduced 4 to 3; the middle pixel covers 2/3 of a B and 2/3 of a W, half
        // each: 127.5 rounds up.
        {"black, white at 1.5", {kBlack, kWhite}, {kBlack, 0x808080, kWhite}},
        // 4/3: R R G G B B reduced 6 to 4, each target pixel 1.5 of them: R; 1/3 R + 2/3 G;
        // 2/3 G + 1/3 B; B.
        {"red, green, blue at 4/3", {kRed, kGreen, kBlue}, {kRed, 0x55AA00, 0x00AA55, kBlue}},
        // 1.5 over four pixels: every pixel 1.5 wide, a half and half between each pair.
        {"alternating at 1.5",
         {kBlack, kWhite, kBlack, kWhite},
         {kBlack, 0x808080, kWhite, kBlack, 0x808080, kWhite}},
        // 1.25: A A B B C C D D reduced 8 to 5, each target pixel 1.6 of them: A; 1/4 A + 3/4 B;
        // 1/2 B + 1/2 C; 3/4 C + 1/4 D; D. 62.5 and 187.5 round up.
        {"1.25",
         {0x0000FA, 0x00FA00, 0xFA0000, 0x000000},
         {0x0000FA, 0x00BC3F, 0x7D7D00, 0xBC0000, 0x000000}},
        // Halves round up: 1.5 -> 2, 0.5 -> 1.
        {"rounding", {0x010201, 0x020100}, {0x010201, 0x020201, 0x020100}},
    };
    for (const auto& c : cases) {
        const int32_t n = static_cast<int32_t>(c.source.size());
        const int32_t m = static_cast<int32_t>(c.expected.size());
        EXPECT_EQ(PixelScaler(n, 1, m, 1).Scale(Row(c.source)), Row(c.expected)) << c.name;
        EXPECT_EQ(PixelScaler(1, n, 1, m).Scale(Column(c.source)), Column(c.expected)) << c.name;
    }

    // Both directions at 1.5: the middle pixel is a quarter of each corner's.
    Image square(2, 2);
    square.pixels = {kBlack, kRed, kGreen, kBlue};
    Image expected(3, 3);
    expected.pixels = {kBlack,   0x800000, kRed,      //
                       0x008000, 0x404040, 0x800080,  // 63.75 rounds to 64
                       kGreen,   0x008080, kBlue};
    EXPECT_EQ(PixelScaler(2, 2, 3, 3).Scale(square), expected);
}

TEST(PixelScaler, AUniformPictureStaysUniform) {
    // Every blend of one colour is that colour exactly, whatever the weights and their total.
    const struct {
        int32_t sourceWidth, sourceHeight, targetWidth, targetHeight;
    } sizes[] = {{177, 21, 266, 32}, {177, 21, 221, 26}, {1000, 3, 1499, 5}, {2895, 2, 2896, 3}};
    for (const auto& c : sizes) {
        const PixelScaler scaler(c.sourceWidth, c.sourceHeight, c.targetWidth, c.targetHeight);
        for (const uint32_t colour : {0xFFFFFFu, 0x010203u, 0x7F80FEu}) {
            EXPECT_EQ(scaler.Scale(Image(c.sourceWidth, c.sourceHeight, colour)),
                      Image(c.targetWidth, c.targetHeight, colour))
                << c.sourceWidth << " x " << c.sourceHeight << ", " << colour;
        }
    }
}

TEST(PixelScaler, CrispEdgesGiveEveryPixelABlockFromItsRoundedEdges) {
    const struct {
        const char* name;
        std::vector<uint32_t> source;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"1.5: edges 0, 1.5 -> 2, 3", {kBlack, kWhite}, {kBlack, kBlack, kWhite}},
        {"4/3: edges 0, 1.33 -> 1, 2.67 -> 3, 4",
         {kRed, kGreen, kBlue},
         {kRed, kGreen, kGreen, kBlue}},
        {"1.25: edges 0, 1.25 -> 1, 2.5 -> 3, 3.75 -> 4, 5", {1, 2, 3, 4}, {1, 2, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        const int32_t n = static_cast<int32_t>(c.source.size());
        const int32_t m = static_cast<int32_t>(c.expected.size());
        EXPECT_EQ(PixelScaler(n, 1, m, 1, PixelScaler::Edges::Crisp).Scale(Row(c.source)),
                  Row(c.expected))
            << c.name;
        EXPECT_EQ(PixelScaler(1, n, 1, m, PixelScaler::Edges::Crisp).Scale(Column(c.source)),
                  Column(c.expected))
            << c.name;
    }
}

TEST(PixelScaler, ReusesTheGivenImage) {
    const PixelScaler scaler(2, 1, 3, 2);
    Image out(3, 2, 0x123456);  // stale contents are all overwritten
    const uint32_t* buffer = out.pixels.data();
    scaler.Scale(Row({kBlack, kWhite}), out);
    EXPECT_EQ(out.pixels.data(), buffer);
    Image expected(3, 2);
    expected.pixels = {kBlack, 0x808080, kWhite, kBlack, 0x808080, kWhite};
    EXPECT_EQ(out, expected);
}

TEST(ScalePixelArt, ScalesAPictureForADpi) {
    const Image pair = Row({kBlack, kWhite});
    Image at144(3, 2);  // 2 x 1.5 = 3, 1 x 1.5 = 1.5 -> 2
    at144.pixels = {kBlack, 0x808080, kWhite, kBlack, 0x808080, kWhite};
    EXPECT_EQ(ScalePixelArt(pair, 144), at144);
    Image at192(4, 2);
    at192.pixels = {kBlack, kBlack, kWhite, kWhite, kBlack, kBlack, kWhite, kWhite};
    EXPECT_EQ(ScalePixelArt(pair, 192), at192);
    EXPECT_EQ(ScalePixelArt(pair, 96), pair);
    EXPECT_EQ(ScalePixelArt(pair, 72), pair);
    EXPECT_TRUE(ScalePixelArt(Image(), 144).empty());
}

// The fixture scheme: back 0x111111, a 100-pixel bar 0x222222, a 7-pixel start piece 0x444444, a
// 3-pixel end piece 0x555555 and a 5-pixel cover piece 0x333333; at load 50 the bar is 50 pixels.
struct LoadedStrip {
    Strip strip;
    MonitorState state;
};

LoadedStrip LoadAtHalf(const char* scheme) {
    fixtures::MemoryFileSystem fs;
    fixtures::AddScheme(fs, "S\\plain", fixtures::kAll);
    MonitorSettings settings;
    settings.Dir = "S\\";
    settings.Scheme = scheme;
    LoadedStrip loaded;
    LoadScheme(loaded.strip, loaded.state, settings, fs);
    Sample(loaded.state, MemoryStatus{49, 1 << 30, 1 << 29}, false);  // shown: 50 %
    loaded.strip.Ibar.Width = std::min(loaded.state.BarWidth, loaded.state.MaxBarWidth);
    loaded.strip.Iebar.Left = EndPieceLeft(loaded.state, loaded.strip.Ibbar.Width);
    return loaded;
}

TEST(StripFrame, AtTwiceTheScaleTheBarIsTwiceAsWideAndWhereItWas) {
    const LoadedStrip loaded = LoadAtHalf("plain");
    ASSERT_EQ(loaded.state.BarWidth, 50);
    StripFrame frame;
    frame.Prepare(loaded.strip, 192);
    EXPECT_EQ(frame.Size(), (StripSize{354, 42}));
    const Image& out = frame.Draw(loaded.strip, 0xC0C0C0);
    ASSERT_EQ(out.width, 354);
    ASSERT_EQ(out.height, 42);

    // At 96 DPI: start piece x 16..22, bar 23..72, end piece 73..75, cover piece 159..163, all on
    // rows 4..16. Twice that: 32..45, 46..145, 146..151, 318..327 on rows 8..33.
    const struct {
        int32_t x, y;
        uint32_t expected;
    } pixels[] = {
        {31, 20, 0x111111},  {32, 8, 0x444444},   {45, 33, 0x444444},  {46, 8, 0x222222},
        {145, 33, 0x222222}, {146, 20, 0x555555}, {151, 20, 0x555555}, {152, 20, 0x111111},
        {317, 20, 0x111111}, {318, 8, 0x333333},  {327, 33, 0x333333}, {328, 20, 0x111111},
        {100, 7, 0x111111},  {100, 34, 0x111111}, {353, 41, 0x111111},
    };
    for (const auto& p : pixels) EXPECT_EQ(out.at(p.x, p.y), p.expected) << p.x << ", " << p.y;
    int32_t barColumns = 0;
    for (int32_t x = 0; x < out.width; ++x) barColumns += out.at(x, 20) == 0x222222;
    EXPECT_EQ(barColumns, 100);
}

TEST(StripFrame, At96DpiIsTheComposedStrip) {
    const LoadedStrip loaded = LoadAtHalf("plain");
    StripFrame frame;
    frame.Prepare(loaded.strip, 96);
    EXPECT_EQ(frame.Size(), Strip::kSize);
    EXPECT_EQ(frame.Draw(loaded.strip, 0xC0C0C0), loaded.strip.Compose(0xC0C0C0));
}

// The colours of a picture.
std::set<uint32_t> Colours(const Image& image) {
    return std::set<uint32_t>(image.pixels.begin(), image.pixels.end());
}

TEST(StripFrame, ASchemesBoundariesBlend) {
    const LoadedStrip plain = LoadAtHalf("plain");
    EXPECT_FALSE(ShowsBuiltinPictures(plain.strip));
    StripFrame frame;
    frame.Prepare(plain.strip, 144);
    const std::set<uint32_t> blended = Colours(frame.Draw(plain.strip, 0xC0C0C0));
    const std::set<uint32_t> pieces = {0x111111, 0x222222, 0x333333, 0x444444, 0x555555};
    EXPECT_GT(blended.size(), pieces.size());
    for (const uint32_t colour : pieces) EXPECT_EQ(blended.count(colour), 1u) << colour;
}

constexpr uint32_t kDarkShadow = 0x525552;
constexpr uint32_t kShadow = 0x9C9A9C;
constexpr uint32_t kTubeMiddle = 0xEFEFEF;  // the bar's row 5, found nowhere else in the scheme

TEST(StripFrame, TheBuiltinSchemeKeepsItsLinesThinAndCrisp) {
    const LoadedStrip builtin = LoadAtHalf(kBuiltinSchemeName);
    ASSERT_TRUE(ShowsBuiltinPictures(builtin.strip));
    const std::set<uint32_t> colours = Colours(builtin.strip.Compose(0xC0C0C0));
    // The panel's bevel, outside in: black, then white on the top and left, dark shadow and shadow
    // on the bottom and right, each line as many pixels as the scale's whole part.
    const struct {
        int32_t dpi, line;
    } scales[] = {{120, 1}, {144, 1}, {168, 1}, {192, 2}, {288, 3}};
    for (const auto& c : scales) {
        StripFrame frame;
        frame.Prepare(builtin.strip, c.dpi);
        const Image& out = frame.Draw(builtin.strip, 0xC0C0C0);
        ASSERT_EQ(frame.Size(), StripSizeAt(c.dpi)) << c.dpi;
        EXPECT_EQ(Colours(out), colours) << c.dpi << ": every pixel one of the scheme's colours";
        const int32_t w = out.width;
        const int32_t h = out.height;
        const int32_t x = w / 2;
        const int32_t y = h / 2;
        const uint32_t expected[] = {kBlack, kWhite, kShadow, kDarkShadow, kBlack};
        for (int32_t i = 0; i < c.line; ++i) {
            const uint32_t across[] = {out.at(x, i), out.at(x, c.line + i),
                                       out.at(x, h - 3 * c.line + i), out.at(x, h - 2 * c.line + i),
                                       out.at(x, h - c.line + i)};
            const uint32_t along[] = {out.at(i, y), out.at(c.line + i, y),
                                      out.at(w - 3 * c.line + i, y), out.at(w - 2 * c.line + i, y),
                                      out.at(w - c.line + i, y)};
            for (int k = 0; k < 5; ++k) {
                EXPECT_EQ(across[k], expected[k]) << c.dpi << ": line " << k << ", row " << i;
                EXPECT_EQ(along[k], expected[k]) << c.dpi << ": line " << k << ", column " << i;
            }
        }
        EXPECT_NE(out.at(x, 2 * c.line), kWhite) << c.dpi << ": the white line is no wider";
        EXPECT_NE(out.at(2 * c.line, y), kWhite) << c.dpi;
    }
}

// At 50 % the tube's middle colour runs over x 18..90 at 96 DPI: the start piece's last two
// columns, the bar's 68 and the end piece's first three. Column 18 is a line (the track floor's
// shadow), 19..90 are floor: 72 of the 142 columns that share what a scale adds beyond its whole
// part, evenly, so any k of them get k * extra / 142 more columns, rounded down or up; before
// column 18, columns 2 and 3 are two of them.
TEST(StripFrame, TheBuiltinBarLiesOnItsTrackAtEveryScale) {
    const LoadedStrip builtin = LoadAtHalf(kBuiltinSchemeName);
    ASSERT_EQ(builtin.state.BarWidth, 68);
    const auto share = [](int32_t k, int32_t extra) {  // rounded down and up
        return std::pair{k * extra / 142, (k * extra + 141) / 142};
    };
    for (const int32_t dpi : {96, 120, 144, 192}) {
        StripFrame frame;
        frame.Prepare(builtin.strip, dpi);
        const Image& out = frame.Draw(builtin.strip, 0xC0C0C0);
        const int32_t whole = out.width / 177, extra = out.width - whole * 177;
        const auto [startLeast, startMost] = share(2, extra);
        const auto [floorLeast, floorMost] = share(72, extra);
        int rows = 0;
        for (int32_t y = 0; y < out.height; ++y) {
            int32_t first = -1;
            int32_t count = 0;
            for (int32_t x = 0; x < out.width; ++x) {
                if (out.at(x, y) != kTubeMiddle) continue;
                if (first < 0) first = x;
                ++count;
                EXPECT_EQ(x, first + count - 1) << dpi << ": one run in row " << y;
            }
            if (first < 0) continue;
            ++rows;
            EXPECT_GE(first, 18 * whole + startLeast) << dpi;
            EXPECT_LE(first, 18 * whole + startMost) << dpi;
            EXPECT_GE(count, 73 * whole + floorLeast) << dpi;
            EXPECT_LE(count, 73 * whole + floorMost) << dpi;
        }
        EXPECT_GT(rows, 0) << dpi << ": the tube's middle colour is shown";
    }
}

TEST(StripFrame, AtAWholeScaleTheBuiltinSchemeIsRepeatedPixelForPixel) {
    const LoadedStrip builtin = LoadAtHalf(kBuiltinSchemeName);
    const Image base = builtin.strip.Compose(0xC0C0C0);
    StripFrame frame;
    frame.Prepare(builtin.strip, 288);
    const Image& out = frame.Draw(builtin.strip, 0xC0C0C0);
    ASSERT_EQ(frame.Size(), (StripSize{531, 63}));
    for (int32_t y = 0; y < out.height; ++y) {
        for (int32_t x = 0; x < out.width; ++x)
            ASSERT_EQ(out.at(x, y), base.at(x / 3, y / 3)) << x << ", " << y;
    }
}

TEST(PixelScaler, BlocksOfGivenSizes) {
    Image source(3, 2);
    source.pixels = {1, 2, 3, 4, 5, 6};
    Image expected(6, 3);
    expected.pixels = {1, 2, 2, 2, 3, 3,  //
                       1, 2, 2, 2, 3, 3,  //
                       4, 5, 5, 5, 6, 6};
    EXPECT_EQ(PixelScaler::Blocks({1, 3, 2}, {2, 1}).Scale(source), expected);
}

}  // namespace
}  // namespace morvane
