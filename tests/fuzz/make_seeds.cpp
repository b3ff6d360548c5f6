// Writes the fuzzers' seed corpus from the tests' own fixtures:
//   OUT/bitmap   the decoder tests' small files of every depth and compression, larger patterned
//                ones, the built-in and fixture scheme pictures, starting points for malformed
//                files and the files that ask for the largest picture
//   OUT/scheme   scheme folders (tests/fuzz/scheme_input.h) made of those pictures, with pieces
//                missing, folders in place of files and the hostile schemes' small files
//   OUT/integer  the integer text tests' texts, for ParseInteger and StrToInt
// Usage: fuzz_seeds OUT
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/bitmap.h"
#include "app/scheme.h"
#include "tests/fixtures/bitmaps.h"
#include "tests/fixtures/integer_texts.h"
#include "tests/fixtures/schemes.h"
#include "tests/fuzz/scheme_input.h"

namespace {

using namespace morvane;
using namespace morvane::fixtures;
namespace fs = std::filesystem;

class Corpus {
public:
    explicit Corpus(fs::path folder) : folder_(std::move(folder)) {
        fs::create_directories(folder_);
    }
    void Add(const std::vector<uint8_t>& bytes) {
        char name[32];
        std::snprintf(name, sizeof name, "seed-%04d", count_++);
        std::ofstream out(folder_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    int count() const { return count_; }

private:
    fs::path folder_;
    int count_ = 0;
};

std::vector<std::vector<uint8_t>> BitmapSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    for (const GoodCase& c : GoodCases()) seeds.push_back(c.file.Build());
    for (const uint32_t bpp : {1u, 2u, 4u, 8u, 16u, 24u, 32u}) {
        seeds.push_back(PatternFile(bpp, 13, 5).Build());
        seeds.push_back(PatternFile(bpp, 190, -3).Build());
    }
    seeds.push_back(PatternRle(8, 40, 9).Build());
    seeds.push_back(PatternRle(4, 40, 9).Build());
    seeds.push_back(PatternRle(8, 200, 25).Build());
    const SchemePictures& builtin = BuiltinScheme();
    for (const Image* image :
         {&builtin.back, &builtin.bar, &builtin.bbar, &builtin.ebar, &builtin.cache}) {
        seeds.push_back(EncodeBitmap24(*image));
    }
    const SchemeFixture scheme;
    for (const SchemeFileName& file : kSchemeFiles)
        seeds.push_back(EncodeBitmap24(FixturePicture(scheme, file.piece)));
    seeds.push_back(Base().Build());
    seeds.push_back(Rle(8, {0x04, 0x01, 0x00, 0x00, 0x04, 0x02, 0x00, 0x01}).Build());
    seeds.push_back(Rle(4, {0x04, 0x12, 0x00, 0x00, 0x00, 0x04, 0x12, 0x34, 0x00, 0x01}).Build());
    seeds.push_back(Bits(16, {0xF800, 0x07E0, 0x001F}).Build());
    seeds.push_back(Bits(32, {0xFF0000, 0xFF00, 0xFF}).Build());
    seeds.push_back(EmptyRle8(16384, 1024));
    seeds.push_back(EmptyRle8(177, 21));
    return seeds;
}

fuzz::SchemeInput Scheme(const std::vector<uint8_t> (&pictures)[5], unsigned exists,
                         unsigned folders = 0) {
    fuzz::SchemeInput input;
    for (int i = 0; i < 5; ++i) {
        input[i].exists = (exists >> i) & 1;
        input[i].folder = input[i].exists && ((folders >> i) & 1);
        if (input[i].exists && !input[i].folder) input[i].bytes = pictures[i];
    }
    return input;
}

std::vector<std::vector<uint8_t>> SchemeSeeds() {
    // In the input's order: back, bar, bbar, ebar, cache.
    const SchemeFixture f;
    const std::vector<uint8_t> fixture[5] = {EncodeBitmap24(f.back), EncodeBitmap24(f.bar),
                                             EncodeBitmap24(f.bbar), EncodeBitmap24(f.ebar),
                                             EncodeBitmap24(f.cache)};
    const SchemePictures& b = BuiltinScheme();
    const std::vector<uint8_t> builtin[5] = {EncodeBitmap24(b.back), EncodeBitmap24(b.bar),
                                             EncodeBitmap24(b.bbar), EncodeBitmap24(b.ebar),
                                             EncodeBitmap24(b.cache)};
    const std::vector<uint8_t> rle[5] = {EmptyRle8(16384, 1024), EmptyRle8(16384, 1024),
                                         EmptyRle8(16384, 1024), EmptyRle8(16384, 1024),
                                         EmptyRle8(16384, 1024)};
    const std::vector<uint8_t> mixed[5] = {
        PatternFile(8, 300, 40).Build(), PatternRle(8, 200, 13).Build(),
        PatternFile(4, 9, 13).Build(), PatternRle(4, 7, 13).Build(),
        PatternFile(16, 20, 30).Build()};
    std::vector<std::vector<uint8_t>> seeds;
    for (const unsigned exists : {31u, 3u, 1u, 2u, 7u, 11u, 19u, 27u})
        seeds.push_back(fuzz::JoinSchemeInput(Scheme(fixture, exists)));
    seeds.push_back(fuzz::JoinSchemeInput(Scheme(fixture, 31, 16)));  // cache.bmp a folder
    seeds.push_back(fuzz::JoinSchemeInput(Scheme(fixture, 31, 1)));   // back.bmp a folder
    seeds.push_back(fuzz::JoinSchemeInput(Scheme(builtin, 31)));
    seeds.push_back(fuzz::JoinSchemeInput(Scheme(rle, 31)));
    seeds.push_back(fuzz::JoinSchemeInput(Scheme(mixed, 31)));
    return seeds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUT\n");
        return 2;
    }
    const fs::path out = argv[1];
    Corpus bitmaps(out / "bitmap");
    for (const auto& seed : BitmapSeeds()) bitmaps.Add(seed);
    Corpus schemes(out / "scheme");
    for (const auto& seed : SchemeSeeds()) schemes.Add(seed);
    Corpus integers(out / "integer");
    for (const ParseCase& c : IntegerTexts()) {
        const std::string text = c.text;
        integers.Add(std::vector<uint8_t>(text.begin(), text.end()));
    }
    std::printf("fuzz_seeds: %d bitmaps, %d schemes, %d integer texts in %s\n", bitmaps.count(),
                schemes.count(), integers.count(), out.string().c_str());
    return 0;
}
