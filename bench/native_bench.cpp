// Benchmarks of the portable drawing path: a sample, composing the strip (also magnified for 150
// and 200 % display scale), decoding a picture. Absolute times are noisy here, so each figure is
// also given as a ratio of medians to a baseline of the same run: a changed sample beside an
// unchanged one, composing and decoding beside a bare copy of a frame. Then the heap a scheme load
// takes, for a plain scheme and for hostile ones, counted by the program's own allocator.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/bitmap.h"
#include "app/sampler.h"
#include "app/scaling.h"
#include "app/scheme.h"
#include "app/strip.h"
#include "bench/counting_heap.h"
#include "bench/ratio_reporter.h"
#include "tests/fixtures/file_systems.h"
#include "tests/fixtures/schemes.h"

namespace {

using namespace morvane;

constexpr uint64_t kGB = 1024ull * 1024 * 1024;
constexpr MemoryStatus kHalfFree{0, 16 * kGB, 8 * kGB};     // 51 % shown: 69 pixels of 136
constexpr MemoryStatus kQuarterFree{0, 16 * kGB, 4 * kGB};  // 76 %: 103 pixels

MonitorState BuiltinState() {
    MonitorState state;
    state.MaxBarWidth = 136;
    state.PixelsPerPercent = 136 * 0.01;
    return state;
}

void SampleUnchanged(benchmark::State& bench) {
    MonitorState state = BuiltinState();
    Sample(state, kHalfFree, true);
    for (auto _ : bench) {
        MemoryStatus status = kHalfFree;
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(Sample(state, status, true));
    }
}
BENCHMARK(SampleUnchanged)->Repetitions(5)->ReportAggregatesOnly(true);

// Every sample changes the width and rebuilds the hint.
void SampleChanged(benchmark::State& bench) {
    MonitorState state = BuiltinState();
    const MemoryStatus statuses[2] = {kHalfFree, kQuarterFree};
    size_t i = 0;
    for (auto _ : bench) {
        MemoryStatus status = statuses[i++ & 1];
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(Sample(state, status, true));
    }
}
BENCHMARK(SampleChanged)->Repetitions(5)->ReportAggregatesOnly(true);

// The floor for anything that fills a frame: one copy of 177 x 21 pixels.
void FrameCopy(benchmark::State& bench) {
    const Image& back = BuiltinScheme().back;
    Image out(Strip::kWidth, Strip::kHeight);
    for (auto _ : bench) {
        std::copy(back.pixels.begin(), back.pixels.end(), out.pixels.begin());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FrameCopy)->Repetitions(5)->ReportAggregatesOnly(true);

void Compose(benchmark::State& bench) {
    Strip strip;
    LoadBuiltinScheme(strip);
    strip.Ibar.Width = 69;
    strip.Iebar.Left = 69 + strip.Ibbar.Width + Strip::kBarOffset;
    Image out(Strip::kWidth, Strip::kHeight);
    for (auto _ : bench) {
        strip.Compose(out, 0xC0C0C0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Compose)->Repetitions(5)->ReportAggregatesOnly(true);

void DecodeBitmap24(benchmark::State& bench) {
    const std::vector<uint8_t> file = EncodeBitmap24(BuiltinScheme().back);
    for (auto _ : bench) benchmark::DoNotOptimize(DecodeBitmap(file));
}
BENCHMARK(DecodeBitmap24)->Repetitions(5)->ReportAggregatesOnly(true);

MonitorSettings SchemeSettings(const char* scheme) {
    MonitorSettings settings;
    settings.Dir = "S\\";
    settings.Scheme = scheme;
    return settings;
}

// Loads of a plain scheme and of the largest RLE pictures, each from the built-in scheme.
void LoadPlainScheme(benchmark::State& bench) {
    fixtures::MemoryFileSystem fs;
    fixtures::AddScheme(fs, "S\\plain", fixtures::kAll);
    for (auto _ : bench) {
        Strip strip;
        MonitorState state;
        benchmark::DoNotOptimize(LoadScheme(strip, state, SchemeSettings("plain"), fs));
    }
}
BENCHMARK(LoadPlainScheme)->Repetitions(5)->ReportAggregatesOnly(true);

void LoadLargestRleScheme(benchmark::State& bench) {
    fixtures::MemoryFileSystem fs;
    fixtures::HostileSchemes()[0].add(fs, "S\\rle");
    for (auto _ : bench) {
        Strip strip;
        MonitorState state;
        benchmark::DoNotOptimize(LoadScheme(strip, state, SchemeSettings("rle"), fs));
    }
}
BENCHMARK(LoadLargestRleScheme)->Repetitions(5)->ReportAggregatesOnly(true);

// A tick's drawing at a display scale above 100 %: the strip composed at 96 DPI and magnified, a
// scheme's bitmaps with blended edges, the built-in scheme in blocks.
void DrawScaled(benchmark::State& bench, const char* scheme, int32_t dpi) {
    fixtures::MemoryFileSystem fs;
    fixtures::AddScheme(fs, "S\\plain", fixtures::kAll);
    Strip strip;
    MonitorState state;
    LoadScheme(strip, state, SchemeSettings(scheme), fs);
    strip.Ibar.Width = state.MaxBarWidth / 2;
    strip.Iebar.Left = strip.Ibar.Width + strip.Ibbar.Width + Strip::kBarOffset;
    StripFrame frame;
    frame.Prepare(strip, dpi);
    for (auto _ : bench) {
        frame.Draw(strip, 0xC0C0C0);
        benchmark::ClobberMemory();
    }
}
void ComposeScheme150(benchmark::State& bench) { DrawScaled(bench, "plain", 144); }
void ComposeScheme200(benchmark::State& bench) { DrawScaled(bench, "plain", 192); }
void ComposeBuiltin150(benchmark::State& bench) { DrawScaled(bench, "<none>", 144); }
BENCHMARK(ComposeScheme150)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ComposeScheme200)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ComposeBuiltin150)->Repetitions(5)->ReportAggregatesOnly(true);

// The heap a scheme load takes above what was live before it: at its peak, and kept once loaded
// (the pictures it replaced are given back, so a small scheme can keep less than nothing).
void ReportSchemeMemory() {
    struct Case {
        const char* name;
        void (*add)(fixtures::MemoryFileSystem& fs, const std::string& folder);
    };
    std::vector<Case> cases = {{"plain scheme: five small 24-bit files",
                                [](fixtures::MemoryFileSystem& fs, const std::string& folder) {
                                    fixtures::AddScheme(fs, folder, fixtures::kAll);
                                }}};
    for (const fixtures::HostileScheme& c : fixtures::HostileSchemes())
        cases.push_back({c.name, c.add});

    std::printf(
        "\nHeap while loading a scheme (counting allocator; peak and kept above the start):\n");
    for (const Case& c : cases) {
        fixtures::MemoryFileSystem fs;
        c.add(fs, "S\\x");
        Strip strip;
        MonitorState state;
        LoadBuiltinScheme(strip);
        const size_t before = bench::heap::liveBytes;
        bench::heap::peakBytes = before;
        const std::optional<std::string> failure =
            LoadScheme(strip, state, SchemeSettings("x"), fs);
        const double peak = double(bench::heap::peakBytes - before) / 1024;
        const double kept = (double(bench::heap::liveBytes) - double(before)) / 1024;
        std::printf("  %-66s peak %+9.1f KB  kept %+9.1f KB  read %8.1f KB  %s\n", c.name, peak,
                    kept, double(fs.bytesRead) / 1024, failure ? "refused" : "loaded");
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto ratio = [&](const char* label, const char* a, const char* b) {
        if (!reporter.ns.count(a) || !reporter.ns.count(b)) return;
        std::printf("%-44s %8.2f ns / %8.2f ns = %6.2f\n", label, reporter.ns[a], reporter.ns[b],
                    reporter.ns[a] / reporter.ns[b]);
    };
    std::printf("\nRatios (same run):\n");
    ratio("sample, width changed / unchanged", "SampleChanged", "SampleUnchanged");
    ratio("compose 177x21 / bare frame copy", "Compose", "FrameCopy");
    ratio("compose, magnify a scheme to 150 % / compose", "ComposeScheme150", "Compose");
    ratio("compose, magnify a scheme to 200 % / compose", "ComposeScheme200", "Compose");
    ratio("compose, lay the built-in out at 150 % / compose", "ComposeBuiltin150", "Compose");
    ratio("decode 177x21 24-bit .bmp / bare frame copy", "DecodeBitmap24", "FrameCopy");
    ratio("load five 16384x1024 RLE files / plain scheme", "LoadLargestRleScheme",
          "LoadPlainScheme");
    ReportSchemeMemory();
    return 0;
}
