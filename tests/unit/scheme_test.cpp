/*
 * Tests the pictures, geometry and loading of the strip's schemes. The first tests pin the pixels
 * that BuiltinScheme returns and compose them with a full bar. The next ones put files into an
 * in-memory file system, call LoadScheme with a folder and a name, and check what reaches the
 * Strip and the MonitorState, including the fallback to the built-in pictures and the message
 * returned with it. The last ones load oversized and malformed bitmaps and bound what is read and
 * kept. ExpectBuiltin is the shared check for a fallback.
 */
#include "app/scheme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/bitmap.h"
#include "base/error.h"
#include "tests/fixtures/file_systems.h"
#include "tests/fixtures/schemes.h"

namespace morvane {
namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

// --- The built-in scheme -------------------------------------------------------------------------

TEST(BuiltinScheme, PictureSizes) {
    const SchemePictures& s = BuiltinScheme();
    const struct {
        const char* name;
        const Image& picture;
        int32_t width, height;
    } cases[] = {{"back", s.back, 177, 21},
                 {"bar", s.bar, 136, 13},
                 {"bbar", s.bbar, 4, 13},
                 {"ebar", s.ebar, 6, 13},
                 {"cache", s.cache, 3, 13}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.picture.width, c.width) << c.name;
        EXPECT_EQ(c.picture.height, c.height) << c.name;
        // Rows are stored without padding, so the count is exactly width times height: 177 x 21
        // gives 3717 pixels for the background.
        EXPECT_EQ(c.picture.pixels.size(), static_cast<size_t>(c.width * c.height)) << c.name;
    }
}

TEST(BuiltinScheme, BarRowsAreTheTubeShading) {
    // Rows 0, 1, 11 and 12 have the colours of the background's track border at y 4, 5, 15 and 16.
    // The bar is drawn from y 4, so it covers that border with equal colours and only rows 2 to 10
    // show as a tube.
    const uint32_t rows[13] = {0xADAAAD, kBlack,   0x6365CE, 0x9C9AFF, 0xCECFFF, 0xEFEFEF, 0xCECFFF,
                               0x9C9AFF, 0x6365CE, 0x31309C, 0x00008C, kBlack,   kWhite};
    const Image& bar = BuiltinScheme().bar;
    for (int32_t y = 0; y < 13; ++y) {
        for (int32_t x = 0; x < bar.width; ++x) {
            // Stops at the first wrong pixel, because one shifted row would otherwise report a
            // failure for every pixel it holds.
            ASSERT_EQ(bar.at(x, y), rows[y]) << "at " << x << ", " << y;
        }
    }
}

struct PixelCase {
    const char* what;
    int32_t x, y;
    uint32_t colour;
};

// Samples the lines from the outside in. On the left and at the top the grey border is at x 16 and
// y 4, the black frame at x 17 and y 5, the shadow at x 18 and y 6, and then comes the floor. The
// samples at x 90 or y 10 sit away from the corners, so a line that moves by one pixel changes the
// colour found.
TEST(BuiltinScheme, BackgroundOutlineAndTrack) {
    const PixelCase cases[] = {
        {"outline top left", 0, 0, kBlack},
        {"outline bottom right", 176, 20, kBlack},
        {"outline left", 0, 10, kBlack},
        {"outline bottom", 90, 20, kBlack},
        {"panel face", 90, 2, 0xDEDFDE},
        {"track top row", 90, 4, 0xADAAAD},
        {"track left column", 16, 10, 0xADAAAD},
        {"frame top", 17, 5, kBlack},
        {"frame bottom", 90, 15, kBlack},
        {"frame right", 159, 10, kBlack},
        {"track right highlight", 160, 10, kWhite},
        {"track bottom highlight", 90, 16, kWhite},
        {"floor", 90, 10, 0xBDBABD},
        {"floor top shadow", 90, 6, 0x8C8A8C},
        {"floor left shadow", 18, 10, 0x8C8A8C},
        {"floor bottom edge", 90, 14, 0xDEDFDE},
        {"floor right edge", 158, 10, 0xDEDFDE},
    };
    const Image& back = BuiltinScheme().back;
    for (const PixelCase& c : cases) EXPECT_EQ(back.at(c.x, c.y), c.colour) << c.what;
}

TEST(BuiltinScheme, GripsAreWhiteAndDarkDotsOnTheFace) {
    const Image& back = BuiltinScheme().back;
    // The two left edges give areas of 13 x 10 pixels at x 3..15 and x 161..173, one at each end
    // of the track.
    for (const int32_t left : {3, 161}) {
        int white = 0, dark = 0;
        for (int32_t y = 5; y <= 14; ++y) {
            for (int32_t x = left; x < left + 13; ++x) {
                const uint32_t p = back.at(x, y);
                white += p == kWhite;
                dark += p == 0x525552;
                EXPECT_TRUE(p == kWhite || p == 0x525552 || p == 0xDEDFDE) << x << ", " << y;
            }
        }
        // At least five white dots must be there. Without this an empty face would pass the
        // comparison below with 0 against 0.
        EXPECT_GT(white, 4) << left;
        EXPECT_EQ(white, dark) << left;
    }
}

TEST(BuiltinScheme, PiecesFitTheTrack) {
    const SchemePictures& s = BuiltinScheme();
    // The cover piece is the background's own track border at x 159..161, y 4..16.
    for (int32_t y = 0; y < 13; ++y) {
        for (int32_t x = 0; x < 3; ++x) {
            // Pixel (0, 0) of the piece answers to pixel (159, 4) of the background. Because all
            // 39 pixels agree, drawing the piece there brings the border back after a bar or end
            // piece has been drawn over it.
            EXPECT_EQ(s.cache.at(x, y), s.back.at(159 + x, 4 + y)) << x << ", " << y;
        }
    }
    // Start piece: grey column (face at the bottom), black column (white at the bottom), tube.
    EXPECT_EQ(s.bbar.at(0, 5), 0xADAAAD);
    EXPECT_EQ(s.bbar.at(0, 12), 0xDEDFDE);
    EXPECT_EQ(s.bbar.at(1, 5), kBlack);
    EXPECT_EQ(s.bbar.at(1, 12), kWhite);
    // Rows 1 and 11 hold the black frame lines above and below the tube. They must line up with
    // the same rows of the bar, or the frame would show a step where the two pieces meet.
    for (const int32_t y : {1, 11}) EXPECT_EQ(s.bbar.at(2, y), kBlack);
    // Row 5 is the lightest row of the tube, 0xEFEFEF, so the last column of the start piece must
    // run into the bar without a seam.
    EXPECT_EQ(s.bbar.at(3, 5), s.bar.at(0, 5));
    // End piece: tube, black end line, two-column shadow on rows 2..10; the frame rows stay.
    for (int32_t y = 2; y <= 10; ++y) {
        EXPECT_EQ(s.ebar.at(0, y), s.bar.at(0, y)) << y;
        EXPECT_EQ(s.ebar.at(3, y), kBlack) << y;
        EXPECT_EQ(s.ebar.at(4, y), 0x525552) << y;
        EXPECT_EQ(s.ebar.at(5, y), 0x8C8A8C) << y;
    }
    // The border rows cross all six columns, under the end line and its shadow as well, so the end
    // piece can stand anywhere along the track without breaking the border.
    for (int32_t x = 0; x < 6; ++x) {
        EXPECT_EQ(s.ebar.at(x, 0), 0xADAAAD);
        EXPECT_EQ(s.ebar.at(x, 1), kBlack);
        EXPECT_EQ(s.ebar.at(x, 11), kBlack);
        EXPECT_EQ(s.ebar.at(x, 12), kWhite);
    }
}

TEST(BuiltinScheme, FullBarEndsCleanlyAtTheFrame) {
    Strip strip;
    LoadBuiltinScheme(strip);
    // Places the pieces by hand for a full bar: the bar starts at 4 + 16 = 20 and ends at x 155,
    // and the end piece takes x 156..161. Its black line and shadow, columns 3 to 5, then fall on
    // x 159..161. The cover piece must be drawn after it to hide them, which the loop at the end
    // checks.
    strip.Ibar.Left = strip.Ibbar.Width + 16;
    strip.Ibar.Width = 136;
    strip.Iebar.Left = 136 + strip.Ibbar.Width + 16;
    const Image out = strip.Compose(0xC0C0C0);
    const Image& back = BuiltinScheme().back;
    EXPECT_EQ(out.at(20, 8), 0xCECFFF);   // bar from x 20
    EXPECT_EQ(out.at(155, 8), 0xCECFFF);  // to x 155
    EXPECT_EQ(out.at(158, 8), 0xCECFFF);  // the end piece's tube
    for (int32_t y = 4; y <= 16; ++y) {
        for (int32_t x = 159; x <= 161; ++x)
            EXPECT_EQ(out.at(x, y), back.at(x, y)) << x << ", " << y;
    }
}

// --- Loading -------------------------------------------------------------------------------------

using fixtures::AddScheme;
using fixtures::kAll;
using fixtures::kBack;
using fixtures::kBar;
using fixtures::kBbar;
using fixtures::kCache;
using fixtures::kEbar;
using FakeFileSystem = fixtures::MemoryFileSystem;
using Fixture = fixtures::SchemeFixture;

// Sets just the folder and the scheme name; the other settings keep their defaults.
MonitorSettings Settings(std::string dir, std::string scheme) {
    MonitorSettings settings;
    settings.Dir = std::move(dir);
    settings.Scheme = std::move(scheme);
    return settings;
}

// Checks the state that a load of the built-in scheme leaves, chosen or as a fallback. The full
// width is 136 pixels, which makes 1.36 pixels a percent, and the bar starts behind the 4-pixel
// start piece at 4 + 16 = 20. The bar's current width is not covered here, so tests that change it
// first check it themselves.
void ExpectBuiltin(const Strip& strip, const MonitorState& state) {
    const SchemePictures& builtin = BuiltinScheme();
    EXPECT_EQ(strip.IBack.picture, builtin.back);
    EXPECT_EQ(strip.Ibar.picture, builtin.bar);
    EXPECT_EQ(strip.Ibbar.picture, builtin.bbar);
    EXPECT_EQ(strip.Iebar.picture, builtin.ebar);
    EXPECT_EQ(strip.ICache.picture, builtin.cache);
    EXPECT_EQ(strip.ICache.Width, 3);
    EXPECT_EQ(state.MaxBarWidth, 136);
    EXPECT_DOUBLE_EQ(state.PixelsPerPercent, 1.36);
    EXPECT_EQ(strip.Ibar.Left, 20);
}

TEST(LoadScheme, BuiltinGeometry) {
    FakeFileSystem fs;
    Strip strip;
    MonitorState state;
    strip.Ibar.Width = 50;  // a width the sampler set before: the reload gives the picture's back
    EXPECT_EQ(LoadScheme(strip, state, Settings("", kBuiltinSchemeName), fs), std::nullopt);
    ExpectBuiltin(strip, state);
    EXPECT_EQ(strip.Ibar.Width, 136);
    EXPECT_EQ(strip.Ibar.Top, 4);
    EXPECT_EQ(strip.Ibbar.Left, 16);
    EXPECT_EQ(strip.ICache.Left, 159);
}

// A missing folder or a missing required file is no failure: LoadScheme is expected to return no
// message and to leave the built-in scheme in place. Dir and scheme name are joined as they stand,
// so a Dir without its last backslash names another folder.
TEST(LoadScheme, ChoosesTheSchemeOrTheBuiltinOne) {
    const struct {
        const char* name;
        const char* dir;
        const char* scheme;
        const char* folder;  // where the scheme's files are
        // A bit mask of the files that AddScheme writes; kAll & ~kBack leaves out back.bmp alone.
        unsigned pieces;
        bool builtin;
    } cases[] = {
        {"complete scheme", "C:\\Schemes\\", "blue", "C:\\Schemes\\blue", kAll, false},
        {"required files only", "C:\\Schemes\\", "blue", "C:\\Schemes\\blue", kBack | kBar, false},
        {"no back.bmp", "C:\\Schemes\\", "blue", "C:\\Schemes\\blue", kAll & ~kBack, true},
        {"no bar.bmp", "C:\\Schemes\\", "blue", "C:\\Schemes\\blue", kAll & ~kBar, true},
        {"no folder", "C:\\Schemes\\", "blue", "C:\\Other\\blue", kAll, true},
        {"<none> is built-in whatever the folder", "C:\\Schemes\\", "<none>", "C:\\Schemes\\<none>",
         kAll, true},
        {"<NONE> is an ordinary name", "C:\\Schemes\\", "<NONE>", "C:\\Schemes\\<NONE>", kAll,
         false},
        {"empty Dir is the current folder", "", "blue", "blue", kAll, false},
        {"Dir is a plain prefix", "C:\\Schemes", "blue", "C:\\Schemesblue", kAll, false},
    };
    // Holds the pictures that a loaded scheme is compared with. Its bar is 100 pixels wide, which
    // makes one pixel a percent and sets it apart from the built-in 136.
    const Fixture f;
    for (const auto& c : cases) {
        // A new file system for each case keeps the folders of earlier cases from being found.
        FakeFileSystem fs;
        AddScheme(fs, c.folder, c.pieces);
        Strip strip;
        MonitorState state;
        EXPECT_EQ(LoadScheme(strip, state, Settings(c.dir, c.scheme), fs), std::nullopt) << c.name;
        if (c.builtin) {
            SCOPED_TRACE(c.name);
            ExpectBuiltin(strip, state);
        } else {
            EXPECT_EQ(strip.IBack.picture, f.back) << c.name;
            EXPECT_EQ(strip.Ibar.picture, f.bar) << c.name;
            EXPECT_EQ(state.MaxBarWidth, 100) << c.name;
            EXPECT_DOUBLE_EQ(state.PixelsPerPercent, 1.0) << c.name;
        }
    }
}

// Under a high-contrast theme: the built-in scheme in three colours, whatever the settings name,
// with the built-in geometry; every pixel takes the colour of its part.
TEST(LoadScheme, HighContrastDrawsTheBuiltInSchemeInThreeColours) {
    // All nine components differ, so a swapped channel or a mix-up between two of the parts
    // changes a pixel value.
    constexpr SchemeColours kColours{Rgb(1, 2, 3), Rgb(4, 5, 6), Rgb(7, 8, 9)};
    FakeFileSystem fs;
    AddScheme(fs, "C:\\Schemes\\blue", kAll);
    Strip strip;
    MonitorState state;
    EXPECT_EQ(LoadScheme(strip, state, Settings("C:\\Schemes\\", "blue"), fs, kColours),
              std::nullopt);
    EXPECT_EQ(state.MaxBarWidth, 136);
    const SchemePictures& builtin = BuiltinScheme();
    // The named scheme exists and is complete, so zero bytes read shows that its files were passed
    // over and not loaded and then replaced.
    EXPECT_EQ(fs.bytesRead, 0u);
    // The six different colours of bar rows 2 to 10. The grey, black and white border rows are
    // left out because they belong to the face and the lines.
    const std::vector<uint32_t> tube = {0x6365CE, 0x9C9AFF, 0xCECFFF, 0xEFEFEF, 0x31309C, 0x00008C};
    const struct {
        const char* name;
        const Image& shown;
        const Image& builtin;
    } pieces[] = {{"back", strip.IBack.picture, builtin.back},
                  {"bar", strip.Ibar.picture, builtin.bar},
                  {"bbar", strip.Ibbar.picture, builtin.bbar},
                  {"ebar", strip.Iebar.picture, builtin.ebar},
                  {"cache", strip.ICache.picture, builtin.cache}};
    for (const auto& p : pieces) {
        ASSERT_EQ(p.shown.width, p.builtin.width) << p.name;
        ASSERT_EQ(p.shown.height, p.builtin.height) << p.name;
        for (size_t i = 0; i < p.shown.pixels.size(); ++i) {
            const uint32_t was = p.builtin.pixels[i];
            // Lines are black and the dark grey 0x525552, which is found in the grips and in the
            // end piece's shadow. What is neither a line nor a tube colour, such as white, must
            // become the face colour.
            const bool line = was == kBlack || was == Rgb(0x52, 0x55, 0x52);
            const bool bar = std::find(tube.begin(), tube.end(), was) != tube.end();
            const uint32_t want = line ? kColours.lines : bar ? kColours.bar : kColours.face;
            ASSERT_EQ(p.shown.pixels[i], want) << p.name << " pixel " << i;
        }
    }
    // Three fixed pixels, one for each part, check the outcome without going through the colour
    // lists above.
    EXPECT_EQ(strip.Ibar.picture.at(0, 6), kColours.bar);
    EXPECT_EQ(strip.IBack.picture.at(0, 0), kColours.lines);
    EXPECT_EQ(strip.IBack.picture.at(2, 2), kColours.face);
}

TEST(LoadScheme, OptionalPieces) {
    const struct {
        const char* name;
        unsigned pieces;
        int32_t cacheWidth, startWidth, endWidth, barLeft;
    } cases[] = {
        {"all pieces", kAll, 5, 7, 3, 23},
        {"no cache.bmp", kAll & ~kCache, 0, 7, 3, 23},
        {"no bbar.bmp: the bar starts at 16", kAll & ~kBbar, 5, 0, 3, 16},
        {"no ebar.bmp", kAll & ~kEbar, 5, 7, 0, 23},
        {"no optional piece", kBack | kBar, 0, 0, 0, 16},
    };
    for (const auto& c : cases) {
        FakeFileSystem fs;
        AddScheme(fs, "S\\blue", c.pieces);
        Strip strip;
        MonitorState state;
        // Fills every piece first, so that a piece whose file is missing has an earlier picture
        // and width. A width of 0 afterwards can then only come from the load.
        LoadBuiltinScheme(strip);
        ASSERT_EQ(LoadScheme(strip, state, Settings("S\\", "blue"), fs), std::nullopt) << c.name;
        EXPECT_EQ(strip.ICache.Width, c.cacheWidth) << c.name;
        EXPECT_EQ(strip.Ibbar.Width, c.startWidth) << c.name;
        EXPECT_EQ(strip.Iebar.Width, c.endWidth) << c.name;
        // The bar starts 16 pixels plus the start piece's width from the left: 7 + 16 = 23 with
        // the piece, 0 + 16 = 16 without it.
        EXPECT_EQ(strip.Ibar.Left, c.barLeft) << c.name;
        EXPECT_EQ(strip.Ibar.Width, 100) << c.name;
        // A missing piece keeps its previous picture, hidden by width 0.
        if (c.cacheWidth == 0) {
            EXPECT_EQ(strip.ICache.picture, BuiltinScheme().cache) << c.name;
        }
        if (c.startWidth == 0) {
            EXPECT_EQ(strip.Ibbar.picture, BuiltinScheme().bbar) << c.name;
        }
    }
}

TEST(LoadScheme, BuiltinSchemeRestoresAHiddenCoverPiece) {
    FakeFileSystem fs;
    AddScheme(fs, "S\\plain", kBack | kBar);
    Strip strip;
    MonitorState state;
    LoadScheme(strip, state, Settings("S\\", "plain"), fs);
    // The cover piece must be hidden at this point, or the second load would have nothing to
    // restore.
    ASSERT_EQ(strip.ICache.Width, 0);
    LoadScheme(strip, state, Settings("S\\", kBuiltinSchemeName), fs);
    ExpectBuiltin(strip, state);
    EXPECT_EQ(strip.Ibbar.Width, 4);
    EXPECT_EQ(strip.Iebar.Width, 6);
}

// An optional file may be missing, but one that is there and cannot be read rejects the whole
// scheme, as the cache.bmp and ebar.bmp cases show. The message is returned for display while the
// strip already holds the built-in scheme.
TEST(LoadScheme, AFileThatDoesNotLoadGivesTheBuiltinSchemeAndItsMessage) {
    const struct {
        const char* name;
        const char* file;
        bool folder;  // else the file holds bytes that are no bitmap
        const char* message;
    } cases[] = {
        {"back.bmp is a folder", "back.bmp", true,
         "Cannot open file \"S\\blue\\back.bmp\". Access is denied."},
        {"bar.bmp is damaged", "bar.bmp", false, "Bitmap image is not valid"},
        {"cache.bmp is damaged", "cache.bmp", false, "Bitmap image is not valid"},
        {"ebar.bmp is a folder", "ebar.bmp", true,
         "Cannot open file \"S\\blue\\ebar.bmp\". Access is denied."},
    };
    for (const auto& c : cases) {
        FakeFileSystem fs;
        AddScheme(fs, "S\\blue", kAll);
        const std::string path = std::string("S\\blue\\") + c.file;
        if (c.folder) {
            fs.AddFolder(path);
        } else {
            // The signature is right, but six bytes end inside the 14-byte file header, so the
            // file cannot be decoded.
            fs.AddFile(path, {'B', 'M', 0, 1, 2, 3});
        }
        AddScheme(fs, "S\\green", kAll);
        Strip strip;
        MonitorState state;
        LoadScheme(strip, state, Settings("S\\", "green"), fs);  // stale geometry to be replaced
        strip.Ibar.Width = 40;
        EXPECT_EQ(LoadScheme(strip, state, Settings("S\\", "blue"), fs), c.message) << c.name;
        SCOPED_TRACE(c.name);
        ExpectBuiltin(strip, state);
        EXPECT_EQ(strip.Ibar.Width, 136);
    }
}

// --- Memory stays bounded ------------------------------------------------------------------------

// A picture whose every pixel tells where in the picture it lies.
Image Tagged(uint32_t tag, int32_t width, int32_t height) {
    Image image(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // The tag takes the bits from 20 up, the row bits 10 to 19 and the column bits 0 to 9,
            // so width and height may be at most 1024. For tag 2, x 255 and y 1 the pixel is
            // 0x2004FF. A picture that is cut or shifted wrongly therefore shows up as a different
            // colour.
            image.at(x, y) =
                (tag << 20) | (static_cast<uint32_t>(y) << 10) | static_cast<uint32_t>(x);
        }
    }
    return image;
}

TEST(LoadScheme, KeepsOfLargePicturesWhatTheStripCanShowAndDrawsTheSame) {
    // Pictures larger than the strip; the bar picture is 300 wide, so 100 % is 300 pixels.
    const struct {
        const char* file;
        Image picture;
    } files[] = {{"back.bmp", Tagged(1, 400, 40)},
                 {"bar.bmp", Tagged(2, 300, 30)},
                 {"cache.bmp", Tagged(3, 50, 25)},
                 {"bbar.bmp", Tagged(4, 9, 22)},
                 {"ebar.bmp", Tagged(5, 200, 19)}};
    FakeFileSystem fs;
    Strip whole;  // the same scheme from the whole pictures
    // The order must match that of the files table, because one index serves both; the same holds
    // for the images array below.
    StripImage* wholeImages[] = {&whole.IBack, &whole.Ibar, &whole.ICache, &whole.Ibbar,
                                 &whole.Iebar};
    for (size_t i = 0; i < 5; ++i) {
        const std::vector<uint8_t> bytes = EncodeBitmap24(files[i].picture);
        fs.AddFile(std::string("S\\big\\") + files[i].file, bytes);
        wholeImages[i]->SetPicture(DecodeBitmap(bytes));
    }
    whole.Ibar.Left = whole.Ibbar.Width + Strip::kBarOffset;

    Strip strip;
    MonitorState state;
    ASSERT_EQ(LoadScheme(strip, state, Settings("S\\", "big"), fs), std::nullopt);
    EXPECT_EQ(state.MaxBarWidth, 300);
    EXPECT_DOUBLE_EQ(state.PixelsPerPercent, 3.0);
    EXPECT_EQ(strip.Ibar.Left, 9 + 16);
    const StripImage* images[] = {&strip.IBack, &strip.Ibar, &strip.ICache, &strip.Ibbar,
                                  &strip.Iebar};
    for (size_t i = 0; i < 5; ++i) {
        const Image& picture = files[i].picture;
        // PictureWidth and PictureHeight keep the size found in the file, while the stored picture
        // is cut to the strip. The bar needs the full size, since its 300 pixels stand for 100 %.
        EXPECT_EQ(images[i]->PictureWidth, picture.width) << files[i].file;
        EXPECT_EQ(images[i]->PictureHeight, picture.height) << files[i].file;
        EXPECT_LE(images[i]->picture.width, Strip::kWidth) << files[i].file;
        EXPECT_LE(images[i]->picture.height, Strip::kHeight) << files[i].file;
    }
    EXPECT_EQ(strip.IBack.Width, Strip::kWidth);
    EXPECT_EQ(strip.Ibar.Width, 300);
    EXPECT_EQ(strip.Iebar.Width, 200);

    // Every bar width from empty to beyond full draws as the whole pictures do.
    for (int32_t barWidth = 0; barWidth <= 320; barWidth += 7) {
        for (Strip* s : {&strip, &whole}) {
            s->Ibar.Width = barWidth;
            // The end piece follows the bar's right edge: with the 9-pixel start piece it stands
            // at barWidth + 25. The widths tried run up to 315, so the bar is also asked to be
            // wider than its picture.
            s->Iebar.Left = barWidth + s->Ibbar.Width + Strip::kBarOffset;
        }
        EXPECT_EQ(strip.Compose(0xC0C0C0), whole.Compose(0xC0C0C0)) << "bar width " << barWidth;
    }
}

TEST(LoadScheme, HostileFilesKeepLittleAndAreReadLittle) {
    for (const fixtures::HostileScheme& c : fixtures::HostileSchemes()) {
        SCOPED_TRACE(c.name);
        FakeFileSystem fs;
        c.add(fs, "S\\hostile");
        Strip strip;
        MonitorState state;
        const std::optional<std::string> failure =
            LoadScheme(strip, state, Settings("S\\", "hostile"), fs);
        // A refused file is refused from its header: nothing near its size is read.
        EXPECT_LE(fs.bytesRead, 256u * 1024);
        // Limits a single read as well as the total, so that one large request cannot hide behind
        // a small sum.
        EXPECT_LE(fs.largestRead, 64u * 1024);
        for (const StripImage* image :
             {&strip.IBack, &strip.Ibar, &strip.ICache, &strip.Ibbar, &strip.Iebar}) {
            EXPECT_LE(image->picture.width, Strip::kWidth);
            EXPECT_LE(image->picture.height, Strip::kHeight);
        }
        if (!c.loads) {
            EXPECT_EQ(failure, "Bitmap image is not valid");
            ExpectBuiltin(strip, state);
            continue;
        }
        ASSERT_EQ(failure, std::nullopt);
        EXPECT_EQ(strip.IBack.PictureWidth, c.backWidth);
        EXPECT_EQ(strip.IBack.PictureHeight, c.backHeight);
        // The background covers the whole strip in one colour, so comparing it with a plain image
        // checks each pixel that was kept.
        EXPECT_EQ(strip.IBack.picture, Image(Strip::kWidth, Strip::kHeight, c.backColour));
        EXPECT_EQ(state.MaxBarWidth, strip.Ibar.PictureWidth);
    }
}

TEST(LoadScheme, RLEFilesOfTheLargestPictureGiveTheFullGeometry) {
    FakeFileSystem fs;
    // Relies on the first entry of the list being the scheme of RLE files with the largest size; a
    // change to the order of that list changes what this test loads.
    fixtures::HostileSchemes()[0].add(fs, "S\\rle");
    Strip strip;
    MonitorState state;
    ASSERT_EQ(LoadScheme(strip, state, Settings("S\\", "rle"), fs), std::nullopt);
    // The bar's whole width is 100 %; the start piece's whole width moves the bar.
    EXPECT_EQ(state.MaxBarWidth, 16384);
    // 16384 pixels for 100 % make 163.84 pixels a percent.
    EXPECT_DOUBLE_EQ(state.PixelsPerPercent, 163.84);
    EXPECT_EQ(strip.Ibbar.Width, 16384);
    // The start piece's uncut width pushes the bar to x 16400, far past the strip's right edge, so
    // no part of the bar can be seen.
    EXPECT_EQ(strip.Ibar.Left, 16384 + 16);
    EXPECT_EQ(strip.ICache.Width, 16384);
    EXPECT_EQ(strip.Iebar.Height, 1024);
    // On the strip: the background and, from x 159, y 4, the cover piece, both palette entry 0.
    EXPECT_EQ(strip.Compose(0xC0C0C0), Image(Strip::kWidth, Strip::kHeight, fixtures::P0));
}

}  // namespace
}  // namespace morvane
