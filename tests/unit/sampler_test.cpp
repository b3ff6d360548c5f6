/*
 * Feeds made-up memory readings and scheme bar widths to the sampling code and compares what it
 * leaves in a MonitorState: shown load, bar widths, hint and repaint verdict. A reading becomes a
 * load percentage, the load times PixelsPerPercent becomes a width, and the width is compared with
 * the last one to pick Repaint, Grown or Unchanged. State carries over between calls, so the
 * multi-step tests depend on the order of their samples. The last two tests cover the texts:
 * kilobyte formatting alone, then the details lines built from a total and a load.
 */
#include "app/sampler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace morvane {
namespace {

// 64-bit, so that 16 * 1024 * kMB (2^34) does not overflow int arithmetic.
constexpr uint64_t kMB = 1024 * 1024;

// A state as the scheme load leaves it for a bar image of `barWidth` pixels.
MonitorState StateForBar(int32_t barWidth) {
    MonitorState state;
    state.MaxBarWidth = barWidth;
    // For example, 136 pixels give 1.36 per percent, so a load of 50 asks for 68.
    state.PixelsPerPercent = barWidth * 0.01;
    return state;
}

// A status whose reported load makes the shown load `percent` on the older platforms.
MemoryStatus Reported(int32_t percent) {
    // Holds for isNT = false, where Sample adds 1 to the reported load. `percent` must be at least
    // 1, since 0 would wrap to UINT32_MAX. The total stays well above one kilobyte, below which
    // Sample ignores a status.
    return {static_cast<uint32_t>(percent - 1), 256 * kMB, 128 * kMB};
}

struct LoadCase {
    const char* name;
    MemoryStatus status;
    bool isNT;
    int32_t load;
};

TEST(Sample, ComputesTheShownLoad) {
    const uint64_t k16GB = 16 * 1024 * kMB;
    // On NT the load is 101 minus the whole percent available, so it runs from 1 to 101: 999 of
    // 1000 KB free is 99.9, cut to 99, giving 2. Bytes are cut to kilobytes first: 2047 total and
    // 1023 available count as 1 KB and 0 KB, hence 101, where plain bytes would give 52.
    const LoadCase cases[] = {
        {"NT all available", {50, 256 * kMB, 256 * kMB}, true, 1},
        {"NT none available", {50, 256 * kMB, 0}, true, 101},
        {"NT half available", {0, 256 * kMB, 128 * kMB}, true, 51},
        {"NT free percent truncates", {0, 1000 * 1024, 999 * 1024}, true, 2},
        {"NT kilobytes truncate", {0, 1024 + 1023, 1023}, true, 101},
        {"NT 16 GB, 25% free", {0, k16GB, k16GB / 4}, true, 76},
        {"NT 16 GB, all but 1 KB free", {0, k16GB, k16GB - 1024}, true, 2},
        {"NT ignores the reported load", {90, 1024, 1024}, true, 1},
        {"other reports 0", {0, 256 * kMB, 0}, false, 1},
        {"other reports 100", {100, 256 * kMB, 256 * kMB}, false, 101},
        {"other reports 56", {56, 16 * 1024 * kMB, 0}, false, 57},
    };
    for (const LoadCase& c : cases) {
        MonitorState state = StateForBar(136);
        Sample(state, c.status, c.isNT);
        EXPECT_EQ(state.LoadPercent, c.load) << c.name;
        EXPECT_EQ(state.MemStatus.TotalPhys, c.status.TotalPhys) << c.name;
        EXPECT_EQ(state.MemStatus.AvailPhys, c.status.AvailPhys) << c.name;
        EXPECT_EQ(state.MemStatus.MemoryLoad, c.status.MemoryLoad) << c.name;
    }
}

TEST(Sample, RoundsTheWidthHalfToEven) {
    // At 1.5 pixels per percent the odd loads land on halves: 1.5 goes up to 2, but 4.5 goes down
    // to 4, and 7.5 up to 8, but 10.5 down to 10.
    const std::pair<int32_t, int32_t> cases[] = {{1, 2}, {2, 3},  {3, 4},
                                                 {5, 8}, {7, 10}, {100, 150}};
    for (const auto& [percent, width] : cases) {
        MonitorState state = StateForBar(150);
        // A fresh state repaints on its first visible width rather than reporting Grown.
        EXPECT_EQ(Sample(state, Reported(percent), false), SampleResult::Repaint);
        EXPECT_EQ(state.BarWidth, width) << percent;
        EXPECT_EQ(state.LastBarWidth, width) << percent;
    }
}

struct Step {
    int32_t percent;
    SampleResult result;
    // Width to draw, capped at MaxBarWidth.
    int32_t barWidth;
    // Rounded width before the cap, which the next sample is compared with.
    int32_t lastBarWidth;
    const char* hint;
};

TEST(Sample, BuiltinBarClampsAndRepaintsWhenItShrinks) {
    // Each step starts from the state the previous one left. Load 101 asks for 137.36, so 137 is
    // remembered while 136 is drawn; going back to 100 therefore counts as shrinking and repaints,
    // although the drawn width stays 136.
    const Step steps[] = {
        {50, SampleResult::Repaint, 68, 68, "Morvane - 50% Load / 50% Free"},
        {101, SampleResult::Grown, 136, 137, "Morvane - 101% Load / -1% Free"},
        {101, SampleResult::Unchanged, 136, 137, "Morvane - 101% Load / -1% Free"},
        {100, SampleResult::Repaint, 136, 136, "Morvane - 100% Load / 0% Free"},
        {57, SampleResult::Repaint, 78, 78, "Morvane - 57% Load / 43% Free"},
        {1, SampleResult::Repaint, 1, 1, "Morvane - 1% Load / 99% Free"},
    };
    MonitorState state = StateForBar(136);
    for (const Step& step : steps) {
        EXPECT_EQ(Sample(state, Reported(step.percent), false), step.result) << step.percent;
        EXPECT_EQ(state.LoadPercent, step.percent);
        EXPECT_EQ(state.BarWidth, step.barWidth) << step.percent;
        EXPECT_EQ(state.LastBarWidth, step.lastBarWidth) << step.percent;
        EXPECT_EQ(state.HintText, step.hint);
    }
}

TEST(Sample, KeepsBarAndHintWhenTheWidthDoesNotMove) {
    MonitorState state = StateForBar(50);  // half a pixel per percent
    EXPECT_EQ(Sample(state, Reported(3), false), SampleResult::Repaint);    // 1.5 -> 2
    EXPECT_EQ(Sample(state, Reported(4), false), SampleResult::Unchanged);  // 2
    EXPECT_EQ(state.LoadPercent, 4);
    EXPECT_EQ(state.MemStatus.MemoryLoad, 3u);
    EXPECT_EQ(state.BarWidth, 2);
    // The hint changes only along with the width, so it still shows 3% while LoadPercent is
    // already 4.
    EXPECT_EQ(state.HintText, "Morvane - 3% Load / 97% Free");
    EXPECT_EQ(Sample(state, Reported(6), false), SampleResult::Grown);  // 3
    EXPECT_EQ(state.HintText, "Morvane - 6% Load / 94% Free");
}

TEST(Sample, ZeroWidthBeforeAnythingIsDrawnChangesNothing) {
    MonitorState state = StateForBar(0);
    // The computed width 0 equals the width a fresh state starts with, so no hint is made, yet the
    // load is still stored.
    EXPECT_EQ(Sample(state, Reported(50), false), SampleResult::Unchanged);
    EXPECT_EQ(state.LoadPercent, 50);
    EXPECT_EQ(state.HintText, "");
}

TEST(Sample, IgnoresATotalBelowOneKilobyte) {
    for (const bool isNT : {true, false}) {
        for (const uint64_t total : {uint64_t{0}, uint64_t{1023}}) {
            MonitorState state = StateForBar(136);
            // A valid sample first, so that the fields hold values a wrongly accepted status would
            // visibly change.
            Sample(state, Reported(50), false);
            const MonitorState before = state;
            EXPECT_EQ(Sample(state, {90, total, 0}, isNT), SampleResult::Unchanged);
            EXPECT_EQ(state.MemStatus.TotalPhys, before.MemStatus.TotalPhys);
            EXPECT_EQ(state.MemStatus.MemoryLoad, before.MemStatus.MemoryLoad);
            EXPECT_EQ(state.LoadPercent, before.LoadPercent);
            EXPECT_EQ(state.BarWidth, before.BarWidth);
            EXPECT_EQ(state.LastBarWidth, before.LastBarWidth);
            EXPECT_EQ(state.HintText, before.HintText);
        }
    }
}

TEST(Sample, SaturatesABogusStatusInsteadOfOverflowing) {
    MonitorState state = StateForBar(136);
    Sample(state, {UINT32_MAX, 256 * kMB, 0}, false);
    // Adding 1 to UINT32_MAX must neither wrap to 0 nor leave the int32_t range; the huge width is
    // then capped at 136.
    EXPECT_EQ(state.LoadPercent, INT32_MAX);
    EXPECT_EQ(state.BarWidth, 136);
    Sample(state, {0, 1024, UINT64_MAX}, true);  // available far above total
    EXPECT_EQ(state.LoadPercent, INT32_MIN);
    // The cap works only from above, so a hugely negative load carries through to the width.
    EXPECT_EQ(state.BarWidth, INT32_MIN);
}

struct KilobyteCase {
    double kilobytes;
    const char* separator;
    const char* text;
};

TEST(FormatKilobytes, RoundsAndGroupsByThrees) {
    // Halves round away from zero here, unlike the bar width: 2.5 gives 3. Rounding comes before
    // grouping, so 999.5 gains a separator. A value that rounds to zero has no digits and no sign,
    // just " Kb". Separators of several bytes must go in whole and in order; their literals are
    // split because a hex escape would otherwise swallow the digits after it.
    const KilobyteCase cases[] = {
        {0, ",", " Kb"},
        {0.4, ",", " Kb"},
        {-0.4, ",", " Kb"},
        {0.5, ",", "1 Kb"},
        {-0.5, ",", "-1 Kb"},
        {1.5, ",", "2 Kb"},
        {2.5, ",", "3 Kb"},
        {999, ",", "999 Kb"},
        {999.5, ",", "1,000 Kb"},
        {1000, ",", "1,000 Kb"},
        {-999, ",", "-999 Kb"},
        {-1000, ",", "-1,000 Kb"},
        {123456, ",", "123,456 Kb"},
        {1234567, ",", "1,234,567 Kb"},
        {-1234567.5, ",", "-1,234,568 Kb"},
        {9007199254740992.0, ",", "9,007,199,254,740,992 Kb"},
        {1e21, ",", "1,000,000,000,000,000,000,000 Kb"},
        // Around 2^64 and up to the largest double: every integral digit, exactly.
        {18446744073709549568.0, ",", "18,446,744,073,709,549,568 Kb"},
        {18446744073709551616.0, ",", "18,446,744,073,709,551,616 Kb"},
        {-1e22, "", "-10000000000000000000000 Kb"},
        {std::numeric_limits<double>::max(), ",",
         "179,769,313,486,231,570,814,527,423,731,704,356,798,070,567,525,844,996,598,917,"
         "476,803,157,260,780,028,538,760,589,558,632,766,878,171,540,458,953,514,382,464,"
         "234,321,326,889,464,182,768,467,546,703,537,516,986,049,910,576,551,282,076,245,"
         "490,090,389,328,944,075,868,508,455,133,942,304,583,236,903,222,948,165,808,559,"
         "332,123,348,274,797,826,204,144,723,168,738,177,180,919,299,881,250,404,026,184,"
         "124,858,368 Kb"},
        {1234567, ".", "1.234.567 Kb"},
        {1234567, "", "1234567 Kb"},
        {1234567, "\xC2\xA0",
         "1\xC2\xA0"
         "234\xC2\xA0"
         "567 Kb"},
        {-1234, "\xE2\x80\xAF",
         "-1\xE2\x80\xAF"
         "234 Kb"},
    };
    for (const KilobyteCase& c : cases) {
        EXPECT_EQ(FormatKilobytes(c.kilobytes, c.separator), c.text) << c.kilobytes;
    }
}

struct DetailsCase {
    uint64_t total;
    int32_t load;
    const char* separator;
    DetailsTexts texts;
};

TEST(MakeDetailsTexts, SplitsTheTotalInTheShownProportions) {
    const uint64_t k16GB = 16 * 1024 * kMB;
    // 134127616 bytes are 130,984 KB; 57% of that is 74,660.88 and 43% is 56,323.12, each rounded
    // on its own. At load 101 the free share is -1%, or -1,309.84, shown as -1,310. At load 100 it
    // is zero, whose missing digits leave two spaces before "Kb".
    const DetailsCase cases[] = {
        {134127616, 57, ",", {"130,984 Kb", "57% | 74,661 Kb", "43% | 56,323 Kb"}},
        {134127616, 57, ".", {"130.984 Kb", "57% | 74.661 Kb", "43% | 56.323 Kb"}},
        {134127616, 100, ",", {"130,984 Kb", "100% | 130,984 Kb", "0% |  Kb"}},
        {134127616, 101, ",", {"130,984 Kb", "101% | 132,294 Kb", "-1% | -1,310 Kb"}},
        {134127616, 1, "", {"130984 Kb", "1% | 1310 Kb", "99% | 129674 Kb"}},
        {k16GB, 76, ",", {"16,777,216 Kb", "76% | 12,750,684 Kb", "24% | 4,026,532 Kb"}},
    };
    for (const DetailsCase& c : cases) {
        MonitorState state;
        // The total and the load are enough: the free part comes from 100 minus the load, not from
        // AvailPhys.
        state.MemStatus.TotalPhys = c.total;
        state.LoadPercent = c.load;
        const DetailsTexts texts = MakeDetailsTexts(state, c.separator);
        EXPECT_EQ(texts.Total, c.texts.Total) << c.total << ' ' << c.load;
        EXPECT_EQ(texts.Load, c.texts.Load) << c.total << ' ' << c.load;
        EXPECT_EQ(texts.Free, c.texts.Free) << c.total << ' ' << c.load;
    }
}

}  // namespace
}  // namespace morvane
