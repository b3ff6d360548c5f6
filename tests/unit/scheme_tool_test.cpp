// The scheme tool, run as scheme authors run it, on folders made here and on the sample schemes;
// its PNG writer; and the POSIX file system and folder search it reads through.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/bitmap.h"
#include "app/scaling.h"
#include "app/scheme.h"
#include "base/error.h"
#include "base/little_endian.h"
#include "tests/fixtures/bitmaps.h"
#include "tests/fixtures/file_systems.h"
#include "tools/png.h"
#include "tools/posix_file_system.h"
#include "tools/scheme_check.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

// The colour that render is expected to leave wherever a scheme's background does not reach, and
// the one passed to StripFrame::Draw for comparison.
constexpr uint32_t kButtonFace = 0xC0C0C0;
constexpr uint32_t kWhite = 0xFFFFFF;

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Reads in binary mode, so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    const std::string text = ReadText(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Replaces a file that already exists, which lets a test swap one picture of a finished scheme.
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// An 8-bit file of one palette index throughout, with `stored` grey palette entries (entry i of
// grey i, modulo 256) and a colours-used field of `declared`, which may differ from it.
std::vector<uint8_t> Bitmap8(int32_t width, int32_t height, uint32_t stored, uint32_t declared,
                             uint8_t index) {
    std::vector<uint32_t> greys;
    // The mask repeats the greys after 256 entries, so entry 256 is black again; the test with 300
    // entries needs this.
    for (uint32_t i = 0; i < stored; ++i) greys.push_back((i & 0xFF) * 0x010101u);
    // Rows of a bitmap are padded to a multiple of four bytes: a width of 6 gives 8 bytes, and a
    // width of 136 stays as it is.
    const uint32_t stride = (static_cast<uint32_t>(width) + 3) & ~3u;
    fixtures::Bytes pixels;
    for (int32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < stride; ++x) pixels.push_back(x < uint32_t(width) ? index : 0);
    }
    fixtures::BitmapFile file = fixtures::Paletted(8, width, height, greys, std::move(pixels));
    // Set after the palette is stored, so only the header field changes. With 16 stored and 400
    // declared colours the header promises more entries than the file holds.
    file.colorsUsed = declared;
    return file.Build();
}

// Inflates a zlib stream of stored and fixed-code deflate blocks, the kinds the tool writes,
// checking the header and the Adler-32 at its end.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& stream) {
    // Two header bytes and four checksum bytes are the least a zlib stream can have. The reads
    // below go through at(), so a stream that is cut short throws instead of reading past its end.
    EXPECT_GE(stream.size(), 6u);
    EXPECT_EQ(stream.at(0) & 0x0F, 8) << "deflate";
    // The two header bytes, read as one big-endian number, must be a multiple of 31; 0x78 0x01 is
    // 30721 = 31 * 991.
    EXPECT_EQ((stream.at(0) * 256 + stream.at(1)) % 31, 0);
    // Counts bits from the start of the stream; the first 16 are the header just checked.
    size_t bit = 16;
    auto read = [&](int count) {  // a value, least significant bit first
        uint32_t value = 0;
        for (int i = 0; i < count; ++i, ++bit)
            value |= uint32_t{(stream.at(bit / 8) >> (bit % 8)) & 1u} << i;
        return value;
    };
    auto code = [&](int count, uint32_t prefix) {  // more bits of a Huffman code, first bit on top
        for (int i = 0; i < count; ++i) prefix = prefix << 1 | read(1);
        return prefix;
    };
    // The shortest length for each of the symbols 257 to 285, and below it the shortest distance
    // for each distance code. The extra bits that follow a symbol are added to these.
    const uint16_t lengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    const uint16_t distanceBase[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                     33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                     1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    std::vector<uint8_t> out;
    for (bool last = false; !last;) {
        last = read(1);
        const uint32_t type = read(2);
        if (type == 0) {
            // The contents of a stored block begin on a byte boundary, so the rest of the current
            // byte is skipped: bit 19 moves on to bit 24.
            bit = (bit + 7) / 8 * 8;
            const uint32_t length = read(16);
            // The length is followed by its ones' complement, so the two combined by exclusive or
            // give 0xFFFF.
            EXPECT_EQ(length ^ read(16), 0xFFFFu);
            for (uint32_t i = 0; i < length; ++i) out.push_back(static_cast<uint8_t>(read(8)));
            continue;
        }
        EXPECT_EQ(type, 1u) << "only stored and fixed-code blocks";
        // A dynamic block cannot be read here, so decoding stops and the caller compares what has
        // been decoded so far.
        if (type != 1) return out;
        for (;;) {
            // Fixed codes are 7, 8 or 9 bits long, so bits are added until the value falls into a
            // known range. Seven bits up to 0x17 mean symbols 256 to 279. Eight bits from 0x30 to
            // 0xBF mean literals 0 to 143, and 0xC0 to 0xC7 mean 280 to 287. What remains takes a
            // ninth bit and starts at 0x190 for literal 144. The letter A, 65, has the code 0x30 +
            // 65 = 0x71.
            uint32_t symbol = code(7, 0);
            if (symbol <= 0x17) {
                symbol += 256;
            } else {
                symbol = code(1, symbol);
                if (symbol >= 0x30 && symbol <= 0xBF) {
                    symbol -= 0x30;
                } else if (symbol >= 0xC0 && symbol <= 0xC7) {
                    symbol = symbol - 0xC0 + 280;
                } else {
                    symbol = code(1, symbol) - 0x190 + 144;
                }
            }
            if (symbol < 256) {
                out.push_back(static_cast<uint8_t>(symbol));
                continue;
            }
            // Symbol 256 ends the block; whether another one follows was told by the bit read at
            // its start.
            if (symbol == 256) break;
            const uint32_t l = symbol - 257;
            EXPECT_LT(l, 29u);
            // Symbols 286 and 287 have a code but stand for no length, so they would index past
            // the table.
            if (l >= 29) return out;
            // From index 8 on, each group of four symbols has one more extra bit. Index 12, base
            // 19, has (12 - 4) / 4 = 2 bits and covers 19 to 22. The last index means exactly 258
            // and has none.
            const int lengthExtra = l < 8 || l == 28 ? 0 : int(l - 4) / 4;
            const uint32_t length = lengthBase[l] + read(lengthExtra);
            const uint32_t d = code(5, 0);
            EXPECT_LT(d, 30u);
            if (d >= 30) return out;
            // From code 4 on, each pair of codes has one more extra bit. Code 29 has 13, which
            // reaches 24577 + 8191 = 32768, the size of the window.
            const int distanceExtra = d < 4 ? 0 : int(d - 2) / 2;
            const uint32_t distance = distanceBase[d] + read(distanceExtra);
            EXPECT_LE(distance, std::min<size_t>(out.size(), 32768));
            // A distance that reaches before the first byte would make the index below wrap
            // around.
            if (distance > out.size()) return out;
            // Copies byte by byte because a match may overlap the bytes it produces: with distance
            // 1 the last byte is repeated length times.
            for (uint32_t i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
        }
    }
    // The checksum starts at the next whole byte and must be the last thing in the stream, so
    // trailing bytes fail as well. It is stored with its highest byte first, unlike the numbers
    // inside deflate blocks.
    const size_t at = (bit + 7) / 8;
    EXPECT_EQ(stream.size(), at + 4);
    EXPECT_EQ(uint32_t{stream.at(at)} << 24 | uint32_t{stream.at(at + 1)} << 16 |
                  uint32_t{stream.at(at + 2)} << 8 | stream.at(at + 3),
              Adler32(out));
    return out;
}

// Reads a PNG as the tool writes it: 8-bit palette or RGB, no filtering, no interlacing. Every
// chunk's CRC is checked on the way.
Image DecodePng(const std::vector<uint8_t>& file) {
    // Numbers in a PNG are stored with the highest byte first.
    auto u32 = [&](size_t at) {
        return uint32_t{file.at(at)} << 24 | uint32_t{file.at(at + 1)} << 16 |
               uint32_t{file.at(at + 2)} << 8 | file.at(at + 3);
    };
    const std::vector<uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), file.begin()));
    Image image;
    int colourType = -1;
    std::vector<uint32_t> palette;
    std::vector<uint8_t> stream;
    bool ended = false;
    // Walks the chunks after the 8-byte signature. A chunk is a 4-byte length, a 4-byte type, the
    // data and a 4-byte CRC, so the data starts at at + 8 and the next chunk 12 bytes plus the
    // data length further on.
    for (size_t at = 8; at < file.size() && !ended;) {
        const uint32_t length = u32(at);
        const std::string type(file.begin() + at + 4, file.begin() + at + 8);
        const auto data = std::span(file).subspan(at + 8, length);
        // The CRC covers the type and the data but not the length field, hence length + 4 bytes
        // from the type on.
        EXPECT_EQ(u32(at + 8 + length), Crc32(std::span(file).subspan(at + 4, length + 4))) << type;
        if (type == "IHDR") {
            image.width = static_cast<int32_t>(u32(at + 8));
            image.height = static_cast<int32_t>(u32(at + 12));
            EXPECT_EQ(data[8], 8);  // bit depth
            colourType = data[9];
            EXPECT_EQ(data[12], 0);  // no interlace
        } else if (type == "PLTE") {
            for (size_t i = 0; i + 2 < data.size(); i += 3)
                palette.push_back(Rgb(data[i], data[i + 1], data[i + 2]));
        } else if (type == "IDAT") {
            // The data of all IDAT chunks forms one zlib stream, so it is collected here and
            // inflated only after the last chunk.
            stream.insert(stream.end(), data.begin(), data.end());
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    EXPECT_TRUE(ended);
    EXPECT_TRUE(colourType == 2 || colourType == 3) << colourType;

    const std::vector<uint8_t> rows = Inflate(stream);
    const size_t bytesPerPixel = colourType == 3 ? 1 : 3;
    // Each row begins with one filter byte. A row of 177 pixels takes 178 bytes with a palette and
    // 532 as RGB.
    const size_t stride = 1 + bytesPerPixel * image.width;
    EXPECT_EQ(rows.size(), stride * image.height);
    // Returns before the pixels are allocated, because the loop below would read past the end of
    // rows that are too short.
    if (rows.size() != stride * image.height) return image;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* row = rows.data() + y * stride;
        EXPECT_EQ(row[0], 0) << "filter of row " << y;
        for (int32_t x = 0; x < image.width; ++x) {
            const uint8_t* p = row + 1 + bytesPerPixel * x;
            // at() throws when a pixel names a palette entry that the file does not have.
            image.at(x, y) = colourType == 3 ? palette.at(p[0]) : Rgb(p[0], p[1], p[2]);
        }
    }
    return image;
}

// Copies a band of full-width rows, which lie next to each other in the pixel array. The caller
// must keep top + height within the image.
Image Rows(const Image& image, int32_t top, int32_t height) {
    Image part(image.width, height);
    std::copy_n(image.pixels.begin() + top * image.width, part.pixels.size(), part.pixels.begin());
    return part;
}

struct Result {
    int exitCode;
    std::string out;
    std::string err;
};

// Gives each test an empty temporary folder, in which MakeScheme puts schemes and Run starts the
// tool as a separate process. The folder is kept in two spellings, with a closing backslash for
// arguments in the program's form and with a closing slash for the paths expected in the tool's
// output.
class SchemeToolTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(MORVANE_SCHEME_TOOL)) << "build the target morvane-scheme first";
        // mkdtemp writes the chosen name over the X characters, so this must be an array that can
        // be changed.
        char pattern[] = "/tmp/morvane-scheme-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        dir_ = root_.string() + "\\";  // the program's form of a schemes folder
        native_ = root_.string() + "/";
    }
    void TearDown() override { fs::remove_all(root_); }

    // Writes the named pictures into scheme folder `scheme`.
    void MakeScheme(const std::string& scheme, std::vector<std::pair<std::string, Image>> files) {
        // The folder is made even when the list is empty, which is how a test gets a scheme
        // without files.
        fs::create_directories(root_ / scheme);
        for (const auto& [name, image] : files)
            WriteBytes(root_ / scheme / name, EncodeBitmap24(image));
    }

    Result Run(const std::vector<std::string>& args) {
        std::string command = Quote(MORVANE_SCHEME_TOOL);
        for (const std::string& arg : args) {
            command += ' ';
            command += Quote(arg);
        }
        // Both outputs are caught in files beside the scheme folders, so a test that lists
        // everything under root_ must not call Run first.
        const fs::path out = root_ / "stdout.txt";
        const fs::path err = root_ / "stderr.txt";
        const int status = std::system((command + " >" + Quote(out) + " 2>" + Quote(err)).c_str());
        // A tool that is ended by a signal gives -1, which no test expects, so a crash cannot pass
        // for an exit code.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out), ReadText(err)};
    }

    // Runs the render command into a bitmap and returns the decoded picture. Options come before
    // the folder, as the tool's usage text has it, and the folder defaults to the program's form.
    Image Render(const std::string& scheme, const std::string& loads, int expectedExit = 0,
                 std::vector<std::string> options = {}, const std::string& dir = "") {
        const fs::path out = root_ / "strip.bmp";
        std::vector<std::string> args = {"render"};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {dir.empty() ? dir_ : dir, scheme, loads, out.string()});
        const Result result = Run(args);
        EXPECT_EQ(result.exitCode, expectedExit) << result.err;
        const std::vector<uint8_t> bytes = ReadBytes(out);
        // Removed after reading, so a later call that writes nothing cannot hand back the picture
        // of this one.
        fs::remove(out);
        return DecodeBitmap(bytes);
    }

    fs::path root_;
    std::string dir_;
    std::string native_;
};

TEST_F(SchemeToolTest, RendersTheBuiltinSchemeAtALoad) {
    // 1.36 * 101 is 137.36, so the bar is held at its full 136 pixels and ends at x 155, which is
    // column 135 of its picture.
    const Image full = Render("<none>", "101");
    const SchemePictures& builtin = BuiltinScheme();
    ASSERT_EQ(full.width, 177);
    ASSERT_EQ(full.height, 21);
    EXPECT_EQ(full.at(0, 0), builtin.back.at(0, 0));
    EXPECT_EQ(full.at(155, 8), builtin.bar.at(135, 4));
    EXPECT_EQ(full.at(160, 8), builtin.back.at(160, 8));  // the cover piece over the end piece

    // 50 % of 136 pixels: the bar runs x 20..87, its end piece 88..93.
    const Image half = Render("<none>", "50");
    EXPECT_EQ(half.at(87, 8), builtin.bar.at(67, 4));
    // x 91 is column 3 of the end piece, its black line; x 93 is the last shadow column and x 94
    // shows the track again.
    EXPECT_EQ(half.at(91, 8), 0x000000u);
    EXPECT_EQ(half.at(93, 8), builtin.ebar.at(5, 4));
    EXPECT_EQ(half.at(94, 8), builtin.back.at(94, 8));
}

TEST_F(SchemeToolTest, RendersASchemeFolder) {
    // No optional pieces: the bar starts at x 16; a narrow background leaves the button face.
    MakeScheme("blue",
               {{"back.bmp", Image(100, 21, 0x112233)}, {"bar.bmp", Image(150, 13, 0x4455FF)}});
    const Image strip = Render("blue", "3");  // 150 * 0.01 * 3 = 4.5, rounded to the even 4
    EXPECT_EQ(strip.at(0, 0), 0x112233u);
    EXPECT_EQ(strip.at(15, 8), 0x112233u);
    EXPECT_EQ(strip.at(16, 8), 0x4455FFu);
    // The last pixel of the bar: four columns from x 16 end at 19, and 13 rows from y 4 end at 16.
    EXPECT_EQ(strip.at(19, 16), 0x4455FFu);
    EXPECT_EQ(strip.at(20, 8), 0x112233u);
    // The background is 100 pixels wide, so the window's colour shows from x 100 on.
    EXPECT_EQ(strip.at(100, 0), kButtonFace);
    EXPECT_EQ(strip.at(176, 20), kButtonFace);

    // A load of 1000 would ask for 1500 pixels but is held at the picture's 150, so the bar ends
    // at x 165.
    const Image clamped = Render("blue", "1000");
    EXPECT_EQ(clamped.at(16 + 149, 8), 0x4455FFu);
    EXPECT_EQ(clamped.at(16 + 150, 8), kButtonFace);
}

TEST_F(SchemeToolTest, RendersSeveralLoadsIntoOneSheet) {
    const Image sheet = Render("<none>", "0,50,101");
    ASSERT_EQ(sheet.width, 177);
    ASSERT_EQ(sheet.height, 3 * 21 + 2 * 4);  // three strips, 4 pixels apart
    // Each strip starts 21 + 4 = 25 rows below the one before. Cut out of the sheet, it must equal
    // the same load rendered alone, so no strip affects its neighbours.
    const int32_t tops[] = {0, 25, 50};
    const char* loads[] = {"0", "50", "101"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Rows(sheet, tops[i], 21), Render("<none>", loads[i])) << loads[i];
    }
    EXPECT_EQ(Rows(sheet, 21, 4), Image(177, 4, kWhite));
    EXPECT_EQ(Rows(sheet, 46, 4), Image(177, 4, kWhite));

    // --scale 3 draws every pixel as 3 x 3.
    const Image scaled = Render("<none>", "0,50,101", 0, {"--scale", "3"});
    ASSERT_EQ(scaled.width, 3 * 177);
    ASSERT_EQ(scaled.height, 3 * 71);
    for (int32_t y = 0; y < scaled.height; ++y) {
        for (int32_t x = 0; x < scaled.width; ++x) {
            // Integer division leads each output pixel back to its source: x 0, 1 and 2 all come
            // from x 0.
            ASSERT_EQ(scaled.at(x, y), sheet.at(x / 3, y / 3)) << x << ", " << y;
        }
    }
}

TEST_F(SchemeToolTest, RendersAtAScaleAsTheProgramShowsIt) {
    // 150 %, 144 DPI: strips of 266 x 32, 6 pixels apart; the built-in scheme as the program
    // draws it there, at 50 % its 68-pixel bar from x 20 and its end piece at x 88.
    const Image sheet = Render("<none>", "0,50", 0, {"--scale", "1.5"});
    // 177 * 1.5 is 265.5 and 21 * 1.5 is 31.5, and both are rounded up; the gap of 4 becomes 6.
    ASSERT_EQ(sheet.width, 266);
    ASSERT_EQ(sheet.height, 2 * 32 + 6);
    EXPECT_EQ(Rows(sheet, 32, 6), Image(266, 6, kWhite));
    Strip strip;
    LoadBuiltinScheme(strip);
    // Sets the geometry for 50 % by hand and draws it through StripFrame, which gives the expected
    // picture without the tool. The second strip of the sheet begins at y 32 + 6 = 38.
    strip.Ibar.Left = 20;
    strip.Ibar.Width = 68;
    strip.Iebar.Left = 88;
    StripFrame frame;
    frame.Prepare(strip, 144);
    EXPECT_EQ(Rows(sheet, 38, 32), frame.Draw(strip, kButtonFace));

    // A scheme's bitmaps blend where they meet: at load 10 the bar covers x 16..30; pixel 24 of
    // 266 covers 8 / 177 of the background's x 15 and 169 / 177 of the bar's x 16.
    MakeScheme("blue",
               {{"back.bmp", Image(177, 21, 0x112233)}, {"bar.bmp", Image(150, 13, 0x4455FF)}});
    const Image blue = Render("blue", "10", 0, {"--scale", "150%"});
    EXPECT_EQ(blue.at(23, 16), 0x112233u);
    // The blend, worked out for red: (8 * 0x11 + 169 * 0x44) / 177 is 65.7, rounded to 0x42. The
    // pixels on either side lie wholly in one of the two bitmaps and keep pure colours.
    EXPECT_EQ(blue.at(24, 16), 0x4253F6u);
    EXPECT_EQ(blue.at(25, 16), 0x4455FFu);

    // Two spellings of one scale must give equal pictures, not just equal sizes. At 125 % the size
    // is 221.25 x 26.25 and is rounded down.
    const struct {
        const char* scale;
        const char* same;
        int32_t width, height;
    } spellings[] = {{"150%", "1.5", 266, 32},  {"125%", "1.25", 221, 26},
                     {"1.75", "175%", 310, 37},  // 168 DPI: 309.75, 36.75
                     {"200%", "2", 354, 42},    {"2.0", "2", 354, 42},
                     {"100%", "1", 177, 21}};
    for (const auto& c : spellings) {
        const Image image = Render("<none>", "50", 0, {"--scale", c.scale});
        EXPECT_EQ(image.width, c.width) << c.scale;
        EXPECT_EQ(image.height, c.height) << c.scale;
        EXPECT_EQ(image, Render("<none>", "50", 0, {"--scale", c.same})) << c.scale;
    }
}

TEST_F(SchemeToolTest, WritesPngWithTheSamePixels) {
    // The built-in scheme has few colours (a palette PNG); a gradient background has more than
    // 256 (an RGB PNG).
    Image gradient(177, 21);
    for (int32_t y = 0; y < 21; ++y) {
        // Each of the 3717 pixels gets a colour of its own, since red follows x and green follows
        // y, so a palette of 256 entries cannot hold them.
        for (int32_t x = 0; x < 177; ++x) gradient.at(x, y) = Rgb(x, y * 12, 255 - x);
    }
    MakeScheme("gradient", {{"back.bmp", gradient}, {"bar.bmp", Image(136, 13, 0x4455FF)}});
    for (const std::string scheme : {"<none>", "gradient"}) {
        const fs::path png = root_ / "strip.png";
        const Result result = Run({"render", "--scale", "2", dir_, scheme, "0,100", png.string()});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // The same arguments are rendered once as PNG and once as BMP, so any difference comes
        // from the way the file is written.
        EXPECT_EQ(DecodePng(ReadBytes(png)), Render(scheme, "0,100", 0, {"--scale", "2"}))
            << scheme;
    }
}

TEST(PngTest, ChecksumsMatchTheirStandards) {
    const std::string check = "123456789";  // the CRC catalogue's check input
    EXPECT_EQ(Crc32(std::span(reinterpret_cast<const uint8_t*>(check.data()), check.size())),
              0xCBF43926u);
    const uint8_t iend[] = {'I', 'E', 'N', 'D'};  // every PNG ends with this CRC
    EXPECT_EQ(Crc32(iend), 0xAE426082u);
    const std::string wikipedia = "Wikipedia";  // RFC 1950's checksum, a known example
    EXPECT_EQ(
        Adler32(std::span(reinterpret_cast<const uint8_t*>(wikipedia.data()), wikipedia.size())),
        0x11E60398u);
    // The checksum of no data is 1, because the first of its two sums starts at 1.
    EXPECT_EQ(Adler32({}), 1u);
}

TEST(PngTest, CompressedStreamsInflateToTheirData) {
    using Bytes = std::vector<uint8_t>;
    // A fixed seed gives the same bytes in every run, so a failure can be repeated.
    uint32_t seed = 12345;
    // Steps a linear congruential generator and keeps the top byte, because the low bits of such a
    // generator repeat after few steps.
    auto noise = [&](size_t count) {
        Bytes bytes(count);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
        return bytes;
    };
    Bytes runs;  // runs longer than the longest match, and lengths of every extra-bits class
    // The run lengths go from 1 to 593 in steps of 37 and add up to 5049 bytes, each run filled
    // with its own length modulo 256.
    for (int length = 1; length < 600; length += 37)
        runs.insert(runs.end(), length, uint8_t(length));
    Bytes far = noise(1000);  // a repeat exactly as far back as the window reaches
    const Bytes filler = noise(32768 - 1000);
    far.insert(far.end(), filler.begin(), filler.end());
    far.insert(far.end(), far.begin(), far.begin() + 500);
    const std::string text = "the bar, the bar's end piece and the cover piece; the bar again";
    const struct {
        const char* name;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"one byte", {42}},
        {"text", Bytes(text.begin(), text.end())},
        {"runs", runs},
        {"window", far},
        {"noise", noise(200000)},  // incompressible: stored blocks, several of them
    };
    for (const auto& c : cases) {
        const Bytes stream = ZlibCompress(c.data);
        EXPECT_EQ(Inflate(stream), c.data) << c.name;
        // Never more than stored blocks take: 5 bytes a block of 65,535, and the zlib frame.
        EXPECT_LE(stream.size(), c.data.size() + 5 * (c.data.size() / 65535 + 1) + 6) << c.name;
    }
    // The 5049 bytes of runs must shrink below 252. Without this check a writer that only stored
    // its data would pass the loop above.
    EXPECT_LT(ZlibCompress(runs).size(), runs.size() / 20);
}

TEST(PngTest, PicturesOfManyColoursAreRgb) {
    Image image(300, 300);  // 90,000 colours
    // The multiplier is odd, so different numbers below 2^24 stay different in the low 24 bits,
    // and all 90,000 pixels differ in colour.
    for (int32_t i = 0; i < 300 * 300; ++i)
        image.pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    const std::vector<uint8_t> file = EncodePng(image);
    // Finds the colour type by its place: 8 bytes of signature, 8 of chunk length and type, then 9
    // of width, height and bit depth.
    EXPECT_EQ(file.at(8 + 8 + 9), 2) << "colour type RGB";
    EXPECT_EQ(DecodePng(file), image);
    const Image few(40, 10, 0x123456);
    const std::vector<uint8_t> paletted = EncodePng(few);
    EXPECT_EQ(paletted.at(8 + 8 + 9), 3) << "colour type palette";
    EXPECT_EQ(DecodePng(paletted), few);
}

TEST_F(SchemeToolTest, PiecesShowWhereEachPieceLands) {
    // The built-in scheme at 50 %: start piece x 16..19, bar 20..87, end piece 88..93, cover piece
    // 159..161, all from y 4, 13 high; each block outlined.
    const Image strip = Render("<none>", "50", 0, {"--pieces"});
    const uint32_t back = 0xE6E6E6, bbar = 0x4CAF50, bar = 0x5B8DEF, ebar = 0xFFA726,
                   cache = 0xE53935;
    // The points lie inside the blocks or just outside them. At x 95 the end piece is over, at x
    // 162 the cover piece, and y 3 and y 17 are the rows just above and below the pieces.
    const struct {
        int32_t x, y;
        uint32_t colour;
    } cases[] = {
        {1, 1, back},     {15, 10, back},  {17, 10, bbar}, {18, 15, bbar}, {21, 10, bar},
        {86, 15, bar},    {89, 10, ebar},  {92, 15, ebar}, {95, 10, back}, {158, 10, back},
        {160, 10, cache}, {162, 10, back}, {50, 3, back},  {50, 17, back}, {175, 19, back},
    };
    for (const auto& c : cases) EXPECT_EQ(strip.at(c.x, c.y), c.colour) << c.x << ", " << c.y;
    // Outlines: the darker edge of each block.
    EXPECT_EQ(strip.at(0, 0), 0xA0A0A0u);
    EXPECT_EQ(strip.at(16, 10), 0x1B5E20u);
    EXPECT_EQ(strip.at(50, 4), 0x1F4FAFu);
    EXPECT_EQ(strip.at(93, 10), 0xB26A00u);
    EXPECT_EQ(strip.at(159, 16), 0x8E0000u);
}

TEST_F(SchemeToolTest, LayoutPrintsWhereEachPieceIsDrawn) {
    // The bar is 9 high instead of 13, so the printed height must come from the file.
    MakeScheme("plain", {{"back.bmp", Image(177, 21)}, {"bar.bmp", Image(150, 9)}});
    // A line gives the file, x, y, width and height as drawn. A piece that does not show keeps its
    // position and prints 0 0 as its size, as the bar does at load 0 and as missing optional
    // pieces do. The end piece stands where the bar ends: 16 + 150 = 166 for the full plain bar.
    const struct {
        std::string scheme;
        std::string load;
        std::string out;
    } cases[] = {
        {"<none>", "50",
         "back.bmp 0 0 177 21\nbar.bmp 20 4 68 13\nbbar.bmp 16 4 4 13\nebar.bmp 88 4 6 13\n"
         "cache.bmp 159 4 3 13\n"},
        {"<none>", "0",
         "back.bmp 0 0 177 21\nbar.bmp 20 4 0 0\nbbar.bmp 16 4 4 13\nebar.bmp 20 4 6 13\n"
         "cache.bmp 159 4 3 13\n"},
        // Without optional pieces the bar starts at x 16; 150 * 0.01 * 101 = 151.5, clamped.
        {"plain", "101",
         "back.bmp 0 0 177 21\nbar.bmp 16 4 150 9\nbbar.bmp 16 4 0 0\nebar.bmp 166 4 0 0\n"
         "cache.bmp 159 4 0 0\n"},
    };
    for (const auto& c : cases) {
        const Result result = Run({"layout", dir_, c.scheme, c.load});
        EXPECT_EQ(result.exitCode, 0) << c.scheme << " " << result.err;
        EXPECT_EQ(result.out, c.out) << c.scheme << " at " << c.load;
    }
}

TEST_F(SchemeToolTest, SaysWhenTheProgramWouldShowTheBuiltinScheme) {
    MakeScheme("blue", {{"back.bmp", Image(177, 21)}, {"bar.bmp", Image(136, 13)}});
    MakeScheme("red", {{"back.bmp", Image(177, 21)}});
    MakeScheme("broken", {{"bar.bmp", Image(150, 13, 0x4455FF)}});
    // Five bytes with a correct signature; back.bmp is there but cannot be decoded, which must be
    // reported differently from a missing file.
    WriteBytes(root_ / "broken" / "back.bmp", {'B', 'M', 1, 2, 3});
    // Without the separator the folder and the name run together, so the tool looks for a folder
    // called root plus "blue". It is expected to notice that adding the separator would find the
    // scheme.
    const std::string noSeparator = root_.string();
    const struct {
        std::string dir;
        std::string scheme;
        std::vector<std::string> lines;
    } cases[] = {
        {native_,
         "bleu",
         {"the program shows the built-in scheme, because there is no scheme folder \"" + native_ +
              "bleu\"",
          "schemes in \"" + native_ + "\": blue, broken, red"}},
        {noSeparator,
         "blue",
         {"no scheme folder \"" + noSeparator + "blue\"",
          "DIR \"" + noSeparator + "\" does not end with a separator",
          "give DIR as \"" + native_ + "\", where scheme \"blue\" is"}},
        {native_, "red", {"the program shows the built-in scheme, because bar.bmp is missing"}},
        {native_,
         "broken",
         {"the program shows an error and then the built-in scheme, because \"" + native_ +
              "broken/back.bmp\" does not load",
          "the error box says: Bitmap image is not valid"}},
    };
    const Image builtin = Render("<none>", "50");
    for (const auto& c : cases) {
        for (const std::string command : {"render", "layout"}) {
            const fs::path out = root_ / "strip.bmp";
            const Result result = command == "render"
                                      ? Run({"render", c.dir, c.scheme, "50", out.string()})
                                      : Run({"layout", c.dir, c.scheme, "50"});
            EXPECT_EQ(result.exitCode, 1) << command << " " << c.scheme;
            for (const std::string& line : c.lines) {
                // Each line is searched for anywhere in the output, so the order of the lines and
                // further text do not matter.
                EXPECT_NE(result.err.find(line), std::string::npos)
                    << command << " " << c.scheme << ": no line\n  " << line << "\nin\n"
                    << result.err;
            }
            if (command == "render") {
                // The exit code is 1, yet a picture is still written, and it must be exactly the
                // built-in scheme at the same load.
                EXPECT_EQ(DecodeBitmap(ReadBytes(out)), builtin) << c.scheme;
                EXPECT_NE(result.err.find("drew the built-in scheme into \"" + out.string() + "\""),
                          std::string::npos)
                    << result.err;
            }
        }
    }
}

TEST_F(SchemeToolTest, CheckNamesEachProblemWithItsFileAndTheFix) {
    // The end piece is 11 high beside a bar of 13. That earns a note but counts as no problem, so
    // the exit code stays 0.
    MakeScheme("good", {{"back.bmp", Image(177, 21)},
                        {"bar.bmp", Image(136, 13)},
                        {"bbar.bmp", Image(4, 13)},
                        {"ebar.bmp", Image(6, 11)},
                        {"cache.bmp", Image(3, 13)}});
    MakeScheme("narrow", {{"back.bmp", Image(100, 21)}, {"bar.bmp", Image(136, 13)}});
    MakeScheme("large", {{"back.bmp", Image(180, 25)}, {"bar.bmp", Image(136, 13)}});
    // From y 4 there is room for 21 - 4 = 17 rows. A bar of 18 loses one row and a cover piece of
    // 20 loses three.
    MakeScheme(
        "tall",
        {{"back.bmp", Image(177, 21)}, {"bar.bmp", Image(136, 18)}, {"cache.bmp", Image(3, 20)}});
    // The bar runs from x 20 to 179. At 98 % it is 157 pixels wide and just reaches x 176, the
    // last column, so higher loads show no change.
    MakeScheme("long", {{"back.bmp", Image(177, 21)},
                        {"bar.bmp", Image(160, 13)},
                        {"bbar.bmp", Image(4, 13)},
                        {"ebar.bmp", Image(6, 13)}});
    // The bar alone fits and ends at x 169, but the end piece behind it takes x 170..179. From x
    // 20 there are 157 columns for the two together, and they need 160.
    MakeScheme("overrun", {{"back.bmp", Image(177, 21)},
                           {"bar.bmp", Image(150, 13)},
                           {"bbar.bmp", Image(4, 13)},
                           {"ebar.bmp", Image(10, 13)}});
    // Each limit is 177 less the place where the piece is drawn: 177 - 16 = 161 for the start
    // piece and 177 - 159 = 18 for the cover piece.
    MakeScheme("wide", {{"back.bmp", Image(177, 21)},
                        {"bar.bmp", Image(136, 13)},
                        {"bbar.bmp", Image(170, 13)},
                        {"cache.bmp", Image(20, 13)}});
    MakeScheme("palette", {{"back.bmp", Image(177, 21)}});
    // 300 entries are both stored and declared, so the file still loads and the report counts 256
    // colours. The end piece below uses index 5 with two entries stored, which affects all 6 * 13
    // = 78 of its pixels.
    WriteBytes(root_ / "palette" / "bar.bmp", Bitmap8(136, 13, 300, 300, 7));
    WriteBytes(root_ / "palette" / "ebar.bmp", Bitmap8(6, 13, 2, 2, 5));
    MakeScheme("nobar", {{"back.bmp", Image(177, 21)}, {"cache.bmp", Image(3, 13)}});
    MakeScheme("empty", {});
    MakeScheme("damaged", {{"back.bmp", Image(177, 21)}, {"bar.bmp", Image(136, 13)}});
    WriteBytes(root_ / "damaged" / "cache.bmp", {'B', 'M'});
    // Declares 400 colours but stores 16. Unlike the bar with 300 stored entries, this file ends
    // before its palette does and cannot be loaded.
    WriteBytes(root_ / "damaged" / "ebar.bmp", Bitmap8(6, 13, 16, 400, 1));
    MakeScheme("folder", {{"bar.bmp", Image(136, 13)}});
    // A folder takes the name of the background file, so the path exists but opening it as a file
    // fails.
    fs::create_directory(root_ / "folder" / "back.bmp");

    const std::string p = native_;
    // Each entry names a scheme, the expected exit code and texts that must appear in the report.
    // The list for the absent scheme holds every folder made above in alphabetical order, so
    // adding a scheme here means adding it there. The two output files that Run leaves in the same
    // place are no folders and must not be listed.
    const struct {
        const char* scheme;
        int exitCode;
        std::vector<std::string> lines;
    } cases[] = {
        {"good",
         0,
         {"scheme folder \"" + p + "good\"",
          "  back.bmp   177 x 21, 24-bit; the background, at x 0..176, y 0..20",
          "  bar.bmp    136 x 13, 24-bit; the bar, from x 20 at y 4..16; 100 % is its 136 "
          "pixels, to x 155",
          "  cache.bmp  3 x 13, 24-bit; the cover piece, at x 159..161, y 4..16",
          "  bbar.bmp   4 x 13, 24-bit; the start piece, at x 16..19, y 4..16",
          "at 0 % x 20..25, at 100 % x 156..161", p + "good/ebar.bmp: note: 11 high, the bar 13",
          "valid: the program shows scheme \"good\""}},
        {"narrow",
         1,
         {p + "narrow/back.bmp: problem: 100 x 21 is not the strip's size: x 100..176 show the "
              "window's button face; make it 177 x 21",
          "1 problem: the program shows scheme \"narrow\""}},
        {"large",
         1,
         {p + "large/back.bmp: problem: 180 x 25 is not the strip's size: the strip never shows 3 "
              "columns on the right and 4 rows at the bottom; make it 177 x 21"}},
        {"tall",
         1,
         {p + "tall/bar.bmp: problem: 18 high, drawn from y 4: its bottom row falls below the "
              "strip; make it at most 17 high",
          p + "tall/cache.bmp: problem: 20 high, drawn from y 4: its bottom 3 rows fall below the "
              "strip",
          "2 problems: the program shows scheme \"tall\""}},
        // 4 + 16 = 20; 177 - 20 - 6 = 151 columns for the bar.
        {"long",
         1,
         {p + "long/bar.bmp: problem: 160 wide, drawn from x 20: at 100 % it reaches x 179, past "
              "the strip's right edge (x 176), so loads above 98 % look alike; make it at most "
              "151 wide (the end piece's 6 columns included)"}},
        {"overrun",
         1,
         {p + "overrun/ebar.bmp: problem: at 100 % the end piece is drawn at x 170..179, past the "
              "strip's right edge (x 176); make bar.bmp and ebar.bmp together at most 157 wide "
              "(now 160)"}},
        {"wide",
         1,
         {p + "wide/bbar.bmp: problem: 170 wide, drawn from x 16: it reaches x 185",
          "make it at most 161 wide",
          p + "wide/cache.bmp: problem: 20 wide, drawn from x 159: it reaches x 178, past the "
              "strip's right edge (x 176); make it at most 18 wide"}},
        {"palette",
         1,
         {"  bar.bmp    136 x 13, 8-bit, 256 colours",
          p + "palette/bar.bmp: problem: its palette declares 300 colours, more than 8 bits a "
              "pixel can index (256); write at most 256 palette entries, or save it as 24-bit",
          "  ebar.bmp   6 x 13, 8-bit, 2 colours",
          p + "palette/ebar.bmp: problem: 78 pixels use a palette entry beyond the 2 stored ones, "
              "so they show black"}},
        {"nobar",
         1,
         {"  bar.bmp    missing (required)",
          p + "nobar/bar.bmp: problem: missing, so the program shows the built-in scheme; add the "
              "bar",
          "the program shows the built-in scheme, because bar.bmp is missing"}},
        {"empty",
         1,
         {p + "empty/back.bmp: problem: missing", p + "empty/bar.bmp: problem: missing",
          "the program shows the built-in scheme, because back.bmp and bar.bmp are missing"}},
        {"damaged",
         1,
         {"  cache.bmp  does not load",
          p + "damaged/cache.bmp: problem: does not load: Bitmap image is not valid (it ends "
              "after 2 bytes, inside its headers); the program shows this error and then the "
              "built-in scheme; save it as a Windows bitmap (24-bit or 8-bit)",
          p + "damaged/ebar.bmp: problem: does not load: Bitmap image is not valid (its palette "
              "declares 400 colours, more than 8 bits a pixel can index (256), but the file ends "
              "before them)",
          "the program shows an error and then the built-in scheme, because \"" + p +
              "damaged/cache.bmp\" does not load"}},
        {"folder",
         1,
         {p + "folder/back.bmp: problem: does not load: Cannot open file \"" + p +
          "folder/back.bmp\". Is a directory"}},
        {"absent",
         1,
         {p + "absent: problem: no such scheme folder, so the program shows the built-in scheme",
          "schemes in \"" + p +
              "\": damaged, empty, folder, good, large, long, narrow, nobar, "
              "overrun, palette, tall, wide"}},
        {"<none>",
         0,
         {"the program shows the built-in scheme, because the scheme name is \"<none>\""}},
    };
    for (const auto& c : cases) {
        // The program's form of DIR and the native one give the same report, in native paths.
        for (const std::string& dir : {dir_, native_}) {
            const Result result = Run({"check", dir, c.scheme});
            EXPECT_EQ(result.exitCode, c.exitCode) << c.scheme << "\n" << result.out;
            for (const std::string& line : c.lines) {
                EXPECT_NE(result.out.find(line), std::string::npos)
                    << c.scheme << ": no line\n  " << line << "\nin\n"
                    << result.out;
            }
            // No backslash may appear, even when the folder was given in the program's form. The
            // report goes to standard output and the error stream stays empty, also when problems
            // are found.
            EXPECT_EQ(result.out.find('\\'), std::string::npos) << result.out;
            EXPECT_EQ(result.err, "") << c.scheme;
        }
    }
}

// A file that does not load, as the tool explains it: the loader's message, then the first common
// fault the decoder finds; the loader's message alone for the others.
TEST(SchemeToolFacts, AFileThatDoesNotLoadSaysWhy) {
    using fixtures::BitmapFile;
    using fixtures::Bytes;
    // 8 bits a pixel, 4 x 2: 54 bytes of headers, 16 of palette from 54, 8 of pixels from 70.
    const auto base = [](const std::function<void(BitmapFile&)>& change) {
        // The change is made before Build, so the file is put together from the altered fields.
        // Faults that Build should not know about are made afterwards with Put32At or Cut.
        BitmapFile f = fixtures::Base();
        change(f);
        return f.Build();
    };
    const auto none = [](BitmapFile&) {};
    // 24 bits a pixel, 3 x 2: 54 bytes of headers, rows of 9 bytes padded to 12.
    const BitmapFile rgb = fixtures::PatternFile(24, 3, 2);
    // A case has one fault as a rule; where it has two, it fixes which is named first, such as a
    // width of 0 before a bit count of 3. The offset 0x7FFFFFFF plus 8 bytes of pixels is
    // 2147483655, more than a signed 32-bit number holds. The last row needs no padding: 54 + 12 +
    // 9 = 75 bytes. An empty reason means that the loader's message stands alone.
    const struct {
        const char* name;
        Bytes file;
        uint64_t size;  // when larger than `file`: `file`, then filler
        std::string why;
    } cases[] = {
        {"empty", {}, 0, "it does not start with \"BM\", so it is no Windows bitmap"},
        {"one byte", {'B'}, 0, "it does not start with \"BM\", so it is no Windows bitmap"},
        {"signature AM", fixtures::Put32At(base(none), 0, 0x4D41), 0,
         "it does not start with \"BM\", so it is no Windows bitmap"},
        {"file header cut", fixtures::Cut(base(none), 17), 0,
         "it ends after 17 bytes, inside its headers"},
        {"header size 41", base([](auto& f) { f.headerSize = 41; }), 0,
         "its header is 41 bytes long, which no bitmap version has"},
        {"info header cut", fixtures::Cut(base(none), 53), 0,
         "it ends after 53 bytes, inside its headers"},
        {"core header cut", fixtures::Cut(base([](auto& f) { f.headerSize = 12; }), 25), 0,
         "it ends after 25 bytes, inside its headers"},
        {"bit masks cut",
         With(fixtures::Bits(16, {0xF800}), [](auto& f) { f.pixels.clear(); }).Build(), 0,
         "it ends after 58 bytes, inside its headers"},
        {"width 0", base([](auto& f) { f.width = 0; }), 0,
         "it is 0 x 2; a scheme picture is 1 to 16384 pixels each way"},
        {"core width 0", base([](auto& f) {
             f.headerSize = 12;
             f.width = 0;
         }),
         0, "it is 0 x 2; a scheme picture is 1 to 16384 pixels each way"},
        {"top-down height too large", base([](auto& f) { f.height = -16385; }), 0,
         "it is 4 x -16385; a scheme picture is 1 to 16384 pixels each way"},
        {"width 0 at 3 bits a pixel", base([](auto& f) {
             f.width = 0;
             f.bitCount = 3;
         }),
         0, "it is 0 x 2; a scheme picture is 1 to 16384 pixels each way"},
        {"3 bits a pixel", base([](auto& f) { f.bitCount = 3; }), 0,
         "3 bits a pixel with compression 0 is not a format it can be read in"},
        {"RLE4 at 8 bits a pixel", base([](auto& f) { f.compression = 2; }), 0,
         "8 bits a pixel with compression 2 is not a format it can be read in"},
        {"compression 7", base([](auto& f) { f.compression = 7; }), 0,
         "8 bits a pixel with compression 7 is not a format it can be read in"},
        {"bit fields in an OS/2 header", base([](auto& f) {
             f.headerSize = 64;
             f.bitCount = 16;
             f.compression = 3;
         }),
         0, "16 bits a pixel with compression 3 is not a format it can be read in"},
        {"palette of 1000 past the end", base([](auto& f) { f.colorsUsed = 1000; }), 0,
         "its palette declares 1000 colours, more than 8 bits a pixel can index (256), but the "
         "file ends before them"},
        {"palette of 10 past the end", base([](auto& f) { f.colorsUsed = 10; }), 0,
         "its palette declares 10 colours, but the file ends before them"},
        {"24-bit palette past the end",
         fixtures::With(rgb, [](auto& f) { f.colorsUsed = 1000; }).Build(), 0,
         "its palette declares 1000 colours, but the file ends before them"},
        {"pixels one byte short", base([](auto& f) { f.pixels.pop_back(); }), 0,
         "its pixels need 78 bytes, but the file has 77"},
        {"pixel offset past the end", fixtures::Put32At(base(none), 10, 0x7FFFFFFF), 0,
         "its pixels need 2147483655 bytes, but the file has 78"},
        {"24-bit last row short", fixtures::Cut(rgb.Build(), 74), 0,
         "its pixels need 75 bytes, but the file has 74"},
        {"RLE pixel offset past the end",
         fixtures::Put32At(fixtures::Rle(8, {0x00, 0x01}).Build(), 10, 1000), 0,
         "its pixels need 1000 bytes, but the file has 72"},
        {"larger than its header allows", EncodeBitmap24(Image(3, 2)), 78 + (1u << 20) + 1,
         "it is 1048655 bytes long, more than a bitmap of its header can be (1048654)"},
        {"planes 0", base([](auto& f) { f.planes = 0; }), 0,
         "its header does not give one colour plane, as every bitmap has"},
        {"too many pixels", base([](auto& f) {
             f.width = kMaxBitmapDimension;
             f.height = 1025;
         }),
         0, "it is 16384 x 1025, more than the 16777216 pixels a scheme picture may have"},
        {"RLE top-down", base([](auto& f) {
             f.compression = 1;
             f.height = -2;
             f.pixels = {0, 1};
         }),
         0, "it is compressed and stored top to bottom, which a compressed bitmap cannot be"},
        {"overlapping masks", fixtures::Bits(16, {0xF800, 0x0FE0, 0x001F}).Build(), 0,
         "its colour masks overlap or are not runs of bits; save it as 24 bits a pixel"},
        {"pixel offset inside the header", base([](auto& f) { f.offset = 30; }), 0,
         "its header says its pixels start inside its headers"},
        {"no room for a palette", base([](auto& f) { f.offset = 14 + 40; }), 0,
         "it has 8 bits a pixel but no room for a palette before its pixels"},
        // Found only by decoding: no advice of its own.
        {"RLE stream without an end", fixtures::Rle(8, {0x04, 0x01}).Build(), 0, ""},
    };
    for (const auto& c : cases) {
        fixtures::MemoryFileSystem files;
        // A size of 0 means the file as it stands. The larger size is made up with filler bytes,
        // which keeps a megabyte of data out of the table.
        if (c.size > c.file.size()) {
            files.AddLargeFile("s\\back.bmp", c.file, {0xEE}, c.size);
        } else {
            files.AddFile("s\\back.bmp", c.file);
        }
        try {
            ReadBitmapFacts(files, "s\\back.bmp");
            // Reached only when no error was thrown; without it a file that loads would pass
            // unnoticed.
            ADD_FAILURE() << c.name << ": loads";
        } catch (const Error& error) {
            const std::string said = "Bitmap image is not valid";
            EXPECT_EQ(error.what(), c.why.empty() ? said : said + " (" + c.why + ")") << c.name;
        }
    }
}

TEST_F(SchemeToolTest, BadArgumentsAreUsageErrors) {
    const std::string out = (root_ / "out.bmp").string();
    std::string loads33 = "0";
    // Makes a list of 33 loads, each valid by itself, so it is the number of them that has to be
    // refused.
    for (int i = 1; i < 33; ++i) loads33 += ",1";
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"draw", dir_, "blue"},
        {"check", dir_},
        {"check", dir_, "blue", "extra"},
        {"render", dir_, "<none>", "50"},
        {"render", dir_, "<none>", "abc", out},
        {"render", dir_, "<none>", "1.5", out},
        {"render", dir_, "<none>", "-1", out},
        {"render", dir_, "<none>", "1001", out},
        {"render", dir_, "<none>", "", out},
        {"render", dir_, "<none>", " 50", out},
        {"render", dir_, "<none>", "0,,50", out},
        {"render", dir_, "<none>", "0,50,", out},
        {"render", dir_, "<none>", loads33, out},
        {"render", dir_, "<none>", "50", (root_ / "out.gif").string()},
        {"render", "--scale", "0", dir_, "<none>", "50", out},
        {"render", "--scale", "9", dir_, "<none>", "50", out},
        {"render", "--scale", "x", dir_, "<none>", "50", out},
        {"render", "--scale", "0.5", dir_, "<none>", "50", out},
        {"render", "--scale", "8.01", dir_, "<none>", "50", out},
        {"render", "--scale", "1.234", dir_, "<none>", "50", out},
        {"render", "--scale", "1.", dir_, "<none>", "50", out},
        {"render", "--scale", ".5", dir_, "<none>", "50", out},
        {"render", "--scale", "1,5", dir_, "<none>", "50", out},
        {"render", "--scale", "99%", dir_, "<none>", "50", out},
        {"render", "--scale", "801%", dir_, "<none>", "50", out},
        {"render", "--scale", "%", dir_, "<none>", "50", out},
        {"render", "--scale", "1.5%", dir_, "<none>", "50", out},
        {"render", dir_, "<none>", "50", out, "--scale"},
        {"render", "--colour", dir_, "<none>", "50", out},
        {"check", "--pieces", dir_, "<none>"},
        {"layout", dir_, "<none>"},
        {"layout", dir_, "<none>", "0,50"},
    };
    for (const auto& args : cases) {
        std::string joined;
        // The brackets make an empty argument and one with a leading space visible in a failure
        // message.
        for (const std::string& a : args) joined += "[" + a + "] ";
        const Result result = Run(args);
        EXPECT_EQ(result.exitCode, 2) << joined;
        EXPECT_NE(result.err.find("usage:"), std::string::npos) << joined;
    }
    // Checked once after all cases: none of the refused commands may have created the output file.
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(SchemeToolTest, HelpListsTheCommandsAndTheExitCodes) {
    for (const std::string option : {"--help", "-h"}) {
        const Result result = Run({option});
        EXPECT_EQ(result.exitCode, 0);
        // Help that was asked for goes to standard output with exit code 0, whereas a wrong
        // command line prints its usage on the error stream and exits with 2.
        EXPECT_EQ(result.err, "");
        for (const char* text :
             {"usage: morvane-scheme render [--scale N] [--pieces] DIR SCHEME LOADS OUT",
              "morvane-scheme check DIR SCHEME", "morvane-scheme layout DIR SCHEME LOAD",
              "exit codes:", "  0  check: the scheme is valid", "  1  check: problems were found",
              "  2  the command line is wrong", "  3  render: OUT could not be written"}) {
            EXPECT_NE(result.out.find(text), std::string::npos) << text;
        }
    }
}

TEST_F(SchemeToolTest, UnwritableOutputSaysWhy) {
    // The parent folders do not exist, and the tool is expected to report that instead of creating
    // them.
    const std::string out = (root_ / "no" / "such" / "x.bmp").string();
    const Result result = Run({"render", dir_, "<none>", "50", out});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(result.err.find("Cannot create file \"" + out + "\": No such file or directory"),
              std::string::npos)
        << result.err;
}

// The samples in schemes/: each valid, each with the pieces it shows off.
TEST_F(SchemeToolTest, SampleSchemesAreValid) {
    // Ends with a slash because the folder and the scheme name are joined as they stand.
    const std::string samples = std::string(MORVANE_SOURCE_DIR) + "/schemes/";
    const struct {
        const char* scheme;
        std::set<std::string> files;
        const char* format;
    } cases[] = {
        {"capsule", {"back.bmp", "bar.bmp", "bbar.bmp", "ebar.bmp"}, "24-bit"},
        {"ember", {"back.bmp", "bar.bmp", "cache.bmp"}, "24-bit"},
        {"slate", {"back.bmp", "bar.bmp"}, "24-bit"},
        {"contrast", {"back.bmp", "bar.bmp", "ebar.bmp"}, "8-bit, 3 colours"},
    };
    for (const auto& c : cases) {
        std::set<std::string> files;
        for (const auto& entry : fs::directory_iterator(samples + c.scheme))
            files.insert(entry.path().filename().string());
        // Compares the whole set of names, so an extra file in a sample folder fails just as a
        // missing one does.
        EXPECT_EQ(files, c.files) << c.scheme;

        const Result result = Run({"check", samples, c.scheme});
        EXPECT_EQ(result.exitCode, 0) << result.out;
        EXPECT_NE(result.out.find(std::string("valid: the program shows scheme \"") + c.scheme),
                  std::string::npos)
            << result.out;
        // A sample must be free of notes as well, although a note alone would leave the exit code
        // at 0.
        EXPECT_EQ(result.out.find("note:"), std::string::npos) << result.out;
        for (const std::string& file : c.files) {
            EXPECT_NE(result.out.find(file + " "), std::string::npos);
        }
        EXPECT_NE(result.out.find(std::string("back.bmp   177 x 21, ") + c.format),
                  std::string::npos)
            << result.out;
    }
}

TEST_F(SchemeToolTest, SampleSchemesAreWhatTheirGeneratorDraws) {
    // Draws into the empty temporary folder, so all regular files found there afterwards are the
    // generator's.
    ASSERT_EQ(std::system((Quote(MORVANE_MAKE_SCHEMES) + " " + Quote(root_.string())).c_str()), 0);
    const fs::path samples = fs::path(MORVANE_SOURCE_DIR) / "schemes";
    std::set<fs::path> drawn;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
        if (!entry.is_regular_file()) continue;
        const fs::path name = fs::relative(entry.path(), root_);
        drawn.insert(name);
        // A sample that does not exist is read as empty bytes and so counts as different.
        EXPECT_EQ(ReadBytes(entry.path()), ReadBytes(samples / name))
            << name << " differs: run `cmake --build build/native --target schemes`";
    }
    std::set<fs::path> stored;
    for (const auto& entry : fs::recursive_directory_iterator(samples)) {
        if (entry.is_regular_file()) stored.insert(fs::relative(entry.path(), samples));
    }
    // The loop over the drawn files cannot see a stored file that the generator no longer makes;
    // comparing both sets of names finds it.
    EXPECT_EQ(drawn, stored);
}

// The POSIX file system, counting the bytes each file gives.
class CountingFileSystem : public PosixFileSystem {
public:
    // The key is the path as the caller passed it, so lookups must use the backslash form.
    std::map<std::string, uint64_t> bytesRead;
    std::vector<uint8_t> ReadFile(const std::string& path, uint64_t offset,
                                  uint64_t maxBytes) override {
        std::vector<uint8_t> bytes = PosixFileSystem::ReadFile(path, offset, maxBytes);
        // Adds what was really returned, not what was asked for, so a large request at the end of
        // a file counts for little.
        bytesRead[path] += bytes.size();
        return bytes;
    }
};

#if !defined(__SANITIZE_ADDRESS__)
// The address space this process has mapped, in bytes.
uint64_t MappedBytes() {
    // The first number in this Linux file is the size of the whole address space in pages, which
    // the page size turns into bytes.
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}
#endif

// Two hostile files: a valid picture with 60 MB after it, which the program refuses from its
// header, and a 16384 x 1024 RLE picture of a few bytes, of which the program keeps the strip's
// part. The check reads and keeps no more than the program does, and says what the program says.
TEST_F(SchemeToolTest, CheckRefusesFromTheHeaderAndKeepsWhatTheProgramKeeps) {
    fs::create_directories(root_ / "hostile");
    const fs::path back = root_ / "hostile" / "back.bmp";
    WriteBytes(back, EncodeBitmap24(Image(177, 21)));
    fs::resize_file(back, 60u << 20);  // sparse: the tail costs no disk
    // The stream 00 01 is just the end-of-bitmap mark, so a file of a few bytes declares a full
    // picture. The height is 16777216 / 16384 = 1024.
    fixtures::BitmapFile rle = fixtures::Rle(8, {0x00, 0x01});
    rle.width = kMaxBitmapDimension;
    rle.height = static_cast<int32_t>(kMaxBitmapPixels / kMaxBitmapDimension);
    WriteBytes(root_ / "hostile" / "bar.bmp", rle.Build());

    CountingFileSystem files;
    PosixFileSearch search;
    CheckPorts ports{files, search, PosixFileSystem::NativePath, '/'};
    std::string programSays;
    try {
        // Runs the program's own loader first, to learn its message and the number of bytes it
        // reads. The check is measured against both.
        LoadBitmapFile(files, dir_ + "hostile\\back.bmp");
        ADD_FAILURE() << "the program loads back.bmp";
    } catch (const Error& error) {
        programSays = error.what();
    }
    EXPECT_EQ(programSays, "Bitmap image is not valid");
    const uint64_t programRead = files.bytesRead[dir_ + "hostile\\back.bmp"];
    EXPECT_NO_THROW(LoadBitmapFile(files, dir_ + "hostile\\bar.bmp"));
    // Starts the count again so that only the check's reads are measured; the loader's count was
    // copied before this.
    files.bytesRead.clear();

    const SchemeCheck check = CheckScheme(ports, dir_, "hostile");
    const std::string line = native_ + "hostile/back.bmp: problem: does not load: " + programSays;
    ASSERT_FALSE(check.problems.empty());
    // Compares only the beginning, because the tool adds its own explanation after the program's
    // message.
    EXPECT_EQ(check.problems[0].substr(0, line.size()), line) << check.problems[0];
    EXPECT_EQ(check.verdict, "the program shows an error and then the built-in scheme, because \"" +
                                 native_ + "hostile/back.bmp\" does not load");
    // Of the 60 MB, the headers as the program reads them and the first 64 KB to tell why.
    EXPECT_LE(files.bytesRead[dir_ + "hostile\\back.bmp"], 2 * programRead + 65536 + 1024);
    // The bar's file is tiny, so a limit of 4096 bytes leaves room for reading it more than once.
    EXPECT_LE(files.bytesRead[dir_ + "hostile\\bar.bmp"], 4096u);
    ASSERT_GE(check.files.size(), 2u);
    EXPECT_EQ(check.files[1].substr(0, 38), "  bar.bmp    16384 x 1024, 8-bit RLE, ");

    // Not a whole picture in memory: the check runs within 32 MB more than the process has mapped
    // (a whole picture of this bar takes 64 MB). AddressSanitizer maps memory of its own.
#if !defined(__SANITIZE_ADDRESS__)
    const auto checkWithin32MBMore = [&] {
        const rlimit limit{MappedBytes() + (32u << 20), RLIM_INFINITY};
        // The limit is set in the child process that EXPECT_EXIT starts, so the test program
        // itself keeps its memory.
        setrlimit(RLIMIT_AS, &limit);
        try {
            CheckScheme(ports, dir_, "hostile");
        } catch (...) {
            // An allocation that fails under the limit throws and ends the child with 1. _Exit
            // leaves at once, without running exit handlers in the copied process.
            std::_Exit(1);
        }
        std::_Exit(0);
    };
    EXPECT_EXIT(checkWithin32MBMore(), testing::ExitedWithCode(0), "");
#endif
}

TEST_F(SchemeToolTest, PosixFileSystemReadsTheProgramsPaths) {
    PosixFileSystem files;
    fs::create_directories(root_ / "blue");
    WriteBytes(root_ / "blue" / "back.bmp", {1, 2, 3});
    // A link to nothing counts as an entry for Exists but cannot be opened, so the two answers
    // differ for the same path.
    ASSERT_EQ(symlink("nowhere", (root_ / "blue" / "dangling.bmp").c_str()), 0);

    EXPECT_TRUE(files.Exists(dir_ + "blue\\back.bmp"));
    EXPECT_TRUE(files.Exists(dir_ + "blue"));  // a folder is an entry too
    EXPECT_TRUE(files.Exists(dir_ + "blue\\dangling.bmp"));
    EXPECT_FALSE(files.Exists(dir_ + "blue\\bar.bmp"));
    // Fewer bytes than asked for are returned near the end of the file, and none at its end or far
    // beyond it; neither is an error.
    const struct {
        uint64_t offset, maxBytes;
        std::vector<uint8_t> bytes;
    } reads[] = {{0, 1 << 20, {1, 2, 3}}, {0, 2, {1, 2}},     {1, 1 << 20, {2, 3}}, {2, 1, {3}},
                 {3, 1 << 20, {}},        {1ull << 40, 1, {}}};
    for (const auto& r : reads) {
        EXPECT_EQ(files.ReadFile(dir_ + "blue\\back.bmp", r.offset, r.maxBytes), r.bytes)
            << r.offset << ", " << r.maxBytes;
    }

    // Messages name the path that was opened.
    const struct {
        std::string path;
        std::string message;
    } failures[] = {
        {dir_ + "blue\\bar.bmp",
         "Cannot open file \"" + native_ + "blue/bar.bmp\". No such file or directory"},
        {dir_ + "blue", "Cannot open file \"" + native_ + "blue\". Is a directory"},
        {dir_ + "blue\\dangling.bmp",
         "Cannot open file \"" + native_ + "blue/dangling.bmp\". No such file or directory"},
    };
    for (const auto& c : failures) {
        try {
            files.ReadFile(c.path, 0, 1 << 20);
            ADD_FAILURE() << c.path << " was read";
        } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST_F(SchemeToolTest, PosixFileSearchListsAFolder) {
    fs::create_directories(root_ / "blue");
    WriteBytes(root_ / "notes.txt", {1});
    PosixFileSearch search;
    // A set, because a folder's entries come in no fixed order.
    std::set<std::pair<std::string, uint32_t>> found;
    for (const FoundEntry& entry : search.Find(dir_ + "*.*"))
        found.insert({entry.Name, entry.Attributes});
    // The folder itself and its parent are listed too, as a Windows file search lists them, so
    // callers have to skip both names.
    EXPECT_EQ(found, (std::set<std::pair<std::string, uint32_t>>{{".", kAttrDirectory},
                                                                 {"..", kAttrDirectory},
                                                                 {"blue", kAttrDirectory},
                                                                 {"notes.txt", 0}}));
    // A folder that does not exist gives an empty list and no error.
    EXPECT_TRUE(search.Find(dir_ + "nowhere\\*.*").empty());
    EXPECT_TRUE(search.Find(dir_ + "*.bmp").empty());  // only whole-folder patterns
}

}  // namespace
}  // namespace morvane
