#include "app/strip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace morvane {
namespace {

constexpr uint32_t kBackground = 0xC0C0C0;

// A picture whose every pixel tells where in the picture it lies: tag in the top byte, then y, x.
Image Tagged(uint8_t tag, int32_t width, int32_t height) {
    Image image(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            image.at(x, y) =
                (uint32_t{tag} << 24) | (static_cast<uint32_t>(y) << 8) | static_cast<uint32_t>(x);
        }
    }
    return image;
}

uint32_t TagAt(uint8_t tag, int32_t x, int32_t y) {
    return (uint32_t{tag} << 24) | (static_cast<uint32_t>(y) << 8) | static_cast<uint32_t>(x);
}

enum : uint8_t { kBack = 1, kBar, kStart, kEnd, kCover };

struct PixelCase {
    int32_t x, y;
    uint32_t expected;
};

void ExpectPixels(const Image& out, std::initializer_list<PixelCase> cases) {
    for (const PixelCase& c : cases) {
        EXPECT_EQ(out.at(c.x, c.y), c.expected) << "at " << c.x << ", " << c.y;
    }
}

TEST(StripImage, AutoSizeTakesEachNewPicturesSize) {
    StripImage image;
    image.SetPicture(Image(6, 13));
    EXPECT_EQ(image.Width, 6);
    EXPECT_EQ(image.Height, 13);

    image.Width = 0;  // set afterwards: stays until the next replacement
    image.SetPicture(Image(6, 13));
    EXPECT_EQ(image.Width, 6) << "an equal picture resizes too";

    const struct {
        const char* name;
        int32_t width, height;
    } empties[] = {{"zero wide", 0, 13}, {"zero high", 6, 0}, {"empty", 0, 0}};
    for (const auto& c : empties) {
        image.Width = 4;
        image.Height = 9;
        image.SetPicture(Image(c.width, c.height));
        EXPECT_EQ(image.Width, 4) << c.name;
        EXPECT_EQ(image.Height, 9) << c.name;
        EXPECT_EQ(image.picture.width, c.width) << c.name << ": the picture is still replaced";
    }
}

TEST(StripImage, APartOfAPictureGivesTheWholeSizeAndDrawsWhatItHolds) {
    Strip strip;
    strip.Ibar.SetPicture(PicturePart{Tagged(kBar, 30, 13), 5000, 600});
    EXPECT_EQ(strip.Ibar.Width, 5000);
    EXPECT_EQ(strip.Ibar.Height, 600);
    EXPECT_EQ(strip.Ibar.PictureWidth, 5000);
    EXPECT_EQ(strip.Ibar.picture.width, 30);
    strip.Ibar.Left = 20;
    const Image out = strip.Compose(kBackground);
    ExpectPixels(out, {{20, 4, TagAt(kBar, 0, 0)},
                       {49, 16, TagAt(kBar, 29, 12)},
                       {50, 4, kBackground},
                       {20, 17, kBackground}});

    // An empty part of a picture that has a size still sizes the image; one of no size does not.
    strip.ICache.SetPicture(PicturePart{Image(), 40, 9});
    EXPECT_EQ(strip.ICache.Width, 40);
    EXPECT_EQ(strip.ICache.Height, 9);
    strip.ICache.SetPicture(PicturePart{Image(), 0, 9});
    EXPECT_EQ(strip.ICache.Width, 40);
}

TEST(StripImage, BackgroundKeepsItsFixedSize) {
    Strip strip;
    strip.IBack.SetPicture(Image(100, 30));
    EXPECT_EQ(strip.IBack.Width, Strip::kWidth);
    EXPECT_EQ(strip.IBack.Height, Strip::kHeight);
}

TEST(StripCompose, BackgroundColourWhereNothingIsDrawn) {
    Strip strip;
    EXPECT_EQ(strip.Compose(kBackground), Image(Strip::kWidth, Strip::kHeight, kBackground));

    strip.IBack.SetPicture(Tagged(kBack, 100, 15));
    const Image out = strip.Compose(kBackground);
    ExpectPixels(out, {{0, 0, TagAt(kBack, 0, 0)},
                       {99, 14, TagAt(kBack, 99, 14)},
                       {100, 0, kBackground},
                       {176, 20, kBackground},
                       {0, 15, kBackground},
                       {99, 20, kBackground}});
}

TEST(StripCompose, DrawsPicturesAtNaturalSizeClippedToTheirBounds) {
    Strip strip;
    strip.IBack.SetPicture(Tagged(kBack, 177, 21));
    strip.Ibar.SetPicture(Tagged(kBar, 50, 13));
    strip.Ibar.Left = 20;
    strip.Ibar.Width = 10;  // as the sampler narrows it: only the bar picture's left part shows
    strip.Ibar.Height = 5;
    const Image out = strip.Compose(kBackground);
    ExpectPixels(out, {{19, 4, TagAt(kBack, 19, 4)},
                       {20, 4, TagAt(kBar, 0, 0)},
                       {29, 8, TagAt(kBar, 9, 4)},
                       {30, 4, TagAt(kBack, 30, 4)},
                       {20, 9, TagAt(kBack, 20, 9)},
                       {20, 3, TagAt(kBack, 20, 3)}});

    // Bounds larger than the picture show the picture at its size and nothing more.
    strip.Ibar.Width = 80;
    strip.Ibar.Height = 20;
    const Image wide = strip.Compose(kBackground);
    ExpectPixels(wide, {{69, 16, TagAt(kBar, 49, 12)},
                        {70, 4, TagAt(kBack, 70, 4)},
                        {20, 17, TagAt(kBack, 20, 17)}});
}

TEST(StripCompose, ZeroWidthOrHeightShowsNothing) {
    for (const bool zeroWidth : {true, false}) {
        Strip strip;
        strip.IBack.SetPicture(Tagged(kBack, 177, 21));
        strip.ICache.SetPicture(Tagged(kCover, 3, 13));
        (zeroWidth ? strip.ICache.Width : strip.ICache.Height) = 0;
        const Image out = strip.Compose(kBackground);
        ExpectPixels(out, {{159, 4, TagAt(kBack, 159, 4)}, {161, 16, TagAt(kBack, 161, 16)}});
    }
}

TEST(StripCompose, LaterImagesCoverEarlierOnesOpaquely) {
    Strip strip;
    strip.IBack.SetPicture(Tagged(kBack, 177, 21));
    strip.Ibar.SetPicture(Image(140, 13, 0));  // black is drawn, not transparent
    strip.Ibar.Left = 16;
    strip.Ibbar.SetPicture(Tagged(kStart, 4, 13));
    strip.Iebar.SetPicture(Tagged(kEnd, 6, 13));
    strip.Iebar.Left = 155;
    strip.ICache.SetPicture(Tagged(kCover, 3, 13));
    const Image out = strip.Compose(kBackground);
    ExpectPixels(out, {{16, 4, TagAt(kStart, 0, 0)},  // start piece over the bar
                       {19, 16, TagAt(kStart, 3, 12)},
                       {20, 4, 0},  // the bar over the background
                       {154, 10, 0},
                       {155, 4, TagAt(kEnd, 0, 0)},  // end piece over the bar
                       {158, 16, TagAt(kEnd, 3, 12)},
                       {159, 4, TagAt(kCover, 0, 0)},  // cover piece over the end piece
                       {161, 16, TagAt(kCover, 2, 12)},
                       {162, 4, TagAt(kBack, 162, 4)},
                       {16, 3, TagAt(kBack, 16, 3)},
                       {16, 17, TagAt(kBack, 16, 17)}});
}

TEST(StripCompose, ClipsToTheStrip) {
    Strip strip;
    strip.IBack.SetPicture(Tagged(kBack, 300, 40));
    strip.ICache.SetPicture(Tagged(kCover, 40, 30));  // at 159, 4: runs past the right and bottom
    strip.Iebar.SetPicture(Tagged(kEnd, 6, 13));
    strip.Iebar.Left = -3;
    strip.Iebar.Top = -2;
    const Image out = strip.Compose(kBackground);
    ASSERT_EQ(out.width, Strip::kWidth);
    ASSERT_EQ(out.height, Strip::kHeight);
    ExpectPixels(out, {{176, 3, TagAt(kBack, 176, 3)},
                       {176, 20, TagAt(kCover, 17, 16)},
                       {159, 20, TagAt(kCover, 0, 16)},
                       {0, 0, TagAt(kEnd, 3, 2)},
                       {2, 10, TagAt(kEnd, 5, 12)},
                       {3, 0, TagAt(kBack, 3, 0)},
                       {0, 11, TagAt(kBack, 0, 11)}});
}

TEST(StripCompose, ReusesTheGivenImage) {
    Strip strip;
    strip.IBack.SetPicture(Tagged(kBack, 100, 21));
    Image out(Strip::kWidth, Strip::kHeight, 0x123456);  // stale contents are all overwritten
    const uint32_t* buffer = out.pixels.data();
    strip.Compose(out, kBackground);
    EXPECT_EQ(out.pixels.data(), buffer);
    EXPECT_EQ(out, strip.Compose(kBackground));
}

}  // namespace
}  // namespace morvane
