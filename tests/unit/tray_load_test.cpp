/*
 * Checks when a memory warning falls due, what it says, and how the tray icon's bar is filled to
 * show the load. The picture tests turn the icon into an image, find the bar's bounds and colour
 * columns in it, then redraw the bar at a given width. Images are compared as rows of letters, so
 * a failure prints a readable picture.
 */
#include "app/tray_load.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/tray_icon.h"

namespace morvane {
namespace {

// A warning at the first load at or above the level, then none until the load has fallen at
// least 5 points below it.
TEST(LoadWarningTest, OneWarningPerCrossingOfTheLevel) {
    struct Case {
        const char* name;
        int32_t level;
        std::vector<int32_t> loads;
        std::vector<bool> due;
    };
    // `due` holds one answer for each load, in order. At level 90 a fall to 86 keeps the warning
    // quiet and 85 re-arms it. At level 1 a load of 0 is only one point below, so the second rise
    // stays quiet.
    const Case cases[] = {
        {"below the level", 90, {50, 89, 89}, {false, false, false}},
        {"at the level", 90, {89, 90, 91}, {false, true, false}},
        {"stays above", 90, {93, 99, 90, 100}, {true, false, false, false}},
        {"falls 4 below: not re-armed", 90, {90, 86, 90}, {true, false, false}},
        {"falls 5 below: re-armed", 90, {90, 85, 90}, {true, false, true}},
        {"falls far and rises again", 90, {95, 20, 89, 92}, {true, false, false, true}},
        {"the first sample above", 80, {97}, {true}},
        {"off", 0, {0, 50, 100}, {false, false, false}},
        {"the lowest level", 1, {1, 1, 0, 1}, {true, false, false, false}},
        {"the highest level", 99, {98, 99, 100, 94, 99}, {false, true, false, false, true}},
    };
    for (const Case& c : cases) {
        // The warning remembers between calls whether it has been given, so each case needs a new
        // one.
        LoadWarning warning;
        std::vector<bool> due;
        for (int32_t load : c.loads) due.push_back(warning.Due(load, c.level));
        EXPECT_EQ(due, c.due) << c.name;
    }
}

TEST(LoadWarningTest, TurningItOffReArmsIt) {
    LoadWarning warning;
    EXPECT_TRUE(warning.Due(95, 90));
    // Level 0 turns the warning off and also clears its memory, so the same load of 95 warns again
    // without having fallen.
    EXPECT_FALSE(warning.Due(95, 0));
    EXPECT_TRUE(warning.Due(95, 90));
}

TEST(LoadWarningTest, TheTextSaysTheLoad) {
    EXPECT_EQ(LoadWarningText(93), "Memory use is at 93 %");
    EXPECT_EQ(LoadWarningText(100), "Memory use is at 100 %");
    EXPECT_EQ(LoadWarningText(1), "Memory use is at 1 %");
}

TEST(TrayFillTest, TheFilledWidthIsInProportionToTheLoad) {
    struct Case {
        int32_t load, width, fill;
    };
    // The width is rounded to the nearest pixel: 3 % of 14 is 0.42, giving 0, and 4 % is 0.56,
    // giving 1. Loads outside 0 to 100 are held to that range, and a width of 0 gives 0.
    const Case cases[] = {
        {0, 14, 0},  {100, 14, 14}, {50, 14, 7},  {93, 14, 13}, {3, 14, 0},
        {4, 14, 1},  {96, 14, 13},  {97, 14, 14}, {25, 28, 7},  {57, 36, 21},
        {-5, 14, 0}, {120, 14, 14}, {50, 0, 0},   {1, 36, 0},   {2, 36, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrayFillWidth(c.load, c.width), c.fill) << c.load << " % of " << c.width;
}

// The tray picture of resources/tray_icon.h as 0x00RRGGBB pixels, transparent pixels black.
Image TrayPicture() {
    const icons::IconPicture picture = icons::TrayIconPicture();
    Image image(picture.width, picture.height);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        // Each pixel is an index into the palette, stored in the same order as the image's pixels.
        const icons::Colour c = picture.palette[picture.indices[i]];
        image.pixels[i] = Rgb(c.r, c.g, c.b);
    }
    return image;
}

// Letters for the picture's colours, as the table in resources/tray_icon.h writes them.
std::vector<std::string> Rows(const Image& image) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < image.height; ++y) {
        std::string row;
        for (int32_t x = 0; x < image.width; ++x) {
            // A colour missing from the table stays '?', so an unexpected one shows up in the
            // comparison.
            char letter = '?';
            const uint32_t pixel = image.at(x, y);
            for (const icons::PaletteLetter& entry : icons::kTrayIconLetters) {
                const icons::Colour c = icons::kVgaPalette[entry.index];
                if (pixel == Rgb(c.r, c.g, c.b)) letter = entry.letter;
            }
            // Comes after the table search so that black is written as '.', whichever letter the
            // table has for it.
            if (pixel == 0) letter = '.';
            row += letter;
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(TrayFillTest, TheBarOfTheTrayPicture) {
    // Both ends are inclusive, so columns 1 to 14 make a bar 14 pixels wide, the width of the
    // largest fill tested below.
    TrayBar expected;
    expected.left = 1;  // inside the well's frame: columns 1 to 14, rows 4 to 10
    expected.right = 14;
    expected.top = 4;
    expected.bottom = 10;
    expected.usedColumn = 11;  // the all-blue column
    expected.dividerColumn = 12;
    expected.dividerWidth = 1;
    EXPECT_EQ(FindTrayBar(TrayPicture()), expected);
    // A picture in one colour lacks either the used or the free part, and the search then gives no
    // bar.
    EXPECT_EQ(FindTrayBar(Image(16, 16, Rgb(192, 192, 192))), std::nullopt);  // no used part
    EXPECT_EQ(FindTrayBar(Image(16, 16, Rgb(0, 0, 255))), std::nullopt);      // no free part
}

TEST(TrayFillTest, TheFilledPicture) {
    const Image picture = TrayPicture();
    const TrayBar bar = *FindTrayBar(picture);
    const std::vector<std::string> fixed = Rows(picture);
    struct Case {
        int32_t fill;
        const char* barRow;  // each of rows 4 to 10
    };
    // Columns 0 and 15 are the frame. The fill is B from column 1, followed by a one-column G
    // divider and then S for the free part. Fill 7 gives seven B, the divider in column 8 and six
    // S; fill 14 leaves no room for a divider.
    const Case cases[] = {
        {0, "GGSSSSSSSSSSSSSW"},  {1, "GBGSSSSSSSSSSSSW"},  {7, "GBBBBBBBGSSSSSSW"},
        {13, "GBBBBBBBBBBBBBGW"}, {14, "GBBBBBBBBBBBBBBW"},
    };
    for (const Case& c : cases) {
        // Starting from the untouched rows also checks that filling changes nothing above or below
        // the bar.
        std::vector<std::string> expected = fixed;
        for (int32_t y = 4; y <= 10; ++y) expected[y] = c.barRow;
        EXPECT_EQ(Rows(FillTrayBar(picture, bar, c.fill)), expected) << c.fill;
    }
}

}  // namespace
}  // namespace morvane
