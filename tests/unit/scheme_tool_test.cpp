// The scheme tool, run as scheme authors run it, on folders made here; and the POSIX file system
// it reads them through.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/bitmap.h"
#include "base/error.h"
#include "app/scheme.h"
#include "tools/posix_file_system.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kButtonFace = 0xC0C0C0;

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

struct Result {
    int exitCode;
    std::string out;
    std::string err;
};

class SchemeToolTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(MORVANE_SCHEME_TOOL)) << "build the target morvane-scheme first";
        char pattern[] = "/tmp/morvane-scheme-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        dir_ = root_.string() + "\\";  // the program's form of a schemes folder
    }
    void TearDown() override { fs::remove_all(root_); }

    // Writes the named pictures into scheme folder `scheme`.
    void MakeScheme(const std::string& scheme, std::vector<std::pair<std::string, Image>> files) {
        fs::create_directories(root_ / scheme);
        for (const auto& [name, image] : files)
            WriteBytes(root_ / scheme / name, EncodeBitmap24(image));
    }

    Result Run(const std::vector<std::string>& args) {
        std::string command = Quote(MORVANE_SCHEME_TOOL);
        for (const std::string& arg : args) command += " " + Quote(arg);
        const fs::path out = root_ / "stdout.txt";
        const fs::path err = root_ / "stderr.txt";
        const int status = std::system((command + " >" + Quote(out) + " 2>" + Quote(err)).c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out), ReadText(err)};
    }

    Image Render(const std::string& scheme, int load, int expectedExit = 0) {
        const fs::path out = root_ / "strip.bmp";
        const Result result = Run({"render", dir_, scheme, std::to_string(load), out.string()});
        EXPECT_EQ(result.exitCode, expectedExit) << result.err;
        const std::string bytes = ReadText(out);
        return DecodeBitmap(
            std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }

    fs::path root_;
    std::string dir_;
};

TEST_F(SchemeToolTest, RendersTheBuiltinSchemeAtALoad) {
    const Image full = Render("<none>", 101);
    const SchemePictures& builtin = BuiltinScheme();
    ASSERT_EQ(full.width, 177);
    ASSERT_EQ(full.height, 21);
    EXPECT_EQ(full.at(0, 0), builtin.back.at(0, 0));
    EXPECT_EQ(full.at(155, 8), builtin.bar.at(135, 4));
    EXPECT_EQ(full.at(160, 8), builtin.back.at(160, 8));  // the cover piece over the end piece

    // 50 % of 136 pixels: the bar runs x 20..87, its end piece 88..93.
    const Image half = Render("<none>", 50);
    EXPECT_EQ(half.at(87, 8), builtin.bar.at(67, 4));
    EXPECT_EQ(half.at(91, 8), 0x000000);
    EXPECT_EQ(half.at(93, 8), builtin.ebar.at(5, 4));
    EXPECT_EQ(half.at(94, 8), builtin.back.at(94, 8));
}

TEST_F(SchemeToolTest, RendersASchemeFolder) {
    // No optional pieces: the bar starts at x 16; a narrow background leaves the button face.
    MakeScheme("blue",
               {{"back.bmp", Image(100, 21, 0x112233)}, {"bar.bmp", Image(150, 13, 0x4455FF)}});
    const Image strip = Render("blue", 3);  // 150 * 0.01 * 3 = 4.5, rounded to the even 4
    EXPECT_EQ(strip.at(0, 0), 0x112233u);
    EXPECT_EQ(strip.at(15, 8), 0x112233u);
    EXPECT_EQ(strip.at(16, 8), 0x4455FFu);
    EXPECT_EQ(strip.at(19, 16), 0x4455FFu);
    EXPECT_EQ(strip.at(20, 8), 0x112233u);
    EXPECT_EQ(strip.at(100, 0), kButtonFace);
    EXPECT_EQ(strip.at(176, 20), kButtonFace);

    const Image clamped = Render("blue", 1000);
    EXPECT_EQ(clamped.at(16 + 149, 8), 0x4455FFu);
    EXPECT_EQ(clamped.at(16 + 150, 8), kButtonFace);
}

TEST_F(SchemeToolTest, RendersTheBuiltinSchemeWhenAFileDoesNotLoad) {
    MakeScheme("broken", {{"bar.bmp", Image(150, 13, 0x4455FF)}});
    WriteBytes(root_ / "broken" / "back.bmp", {'B', 'M', 1, 2, 3});
    const Image strip = Render("broken", 101, 1);
    EXPECT_EQ(strip.at(90, 10), BuiltinScheme().bar.at(0, 6));
    EXPECT_NE(Run({"render", dir_, "broken", "1", (root_ / "x.bmp").string()})
                  .err.find("Bitmap image is not valid"),
              std::string::npos);
}

TEST_F(SchemeToolTest, CheckExplainsTheChoice) {
    MakeScheme(
        "blue",
        {{"back.bmp", Image(177, 21)}, {"bar.bmp", Image(136, 13)}, {"ebar.bmp", Image(6, 13)}});
    MakeScheme("nobar", {{"back.bmp", Image(177, 21)}});
    MakeScheme("damaged", {{"back.bmp", Image(177, 21)}, {"bar.bmp", Image(136, 13)}});
    WriteBytes(root_ / "damaged" / "cache.bmp", {'B', 'M'});
    MakeScheme("folder", {{"bar.bmp", Image(136, 13)}});
    fs::create_directory(root_ / "folder" / "back.bmp");

    const std::string p = dir_;
    const struct {
        const char* scheme;
        int exitCode;
        std::vector<std::string> lines;
    } cases[] = {
        {"blue",
         0,
         {"blue\\back.bmp: found, 177 x 21", "blue\\bar.bmp: found, 136 x 13",
          "blue\\cache.bmp: missing", "blue\\ebar.bmp: found, 6 x 13", "uses scheme blue"}},
        {"nobar",
         1,
         {"nobar\\bar.bmp: missing", "uses the built-in scheme because bar.bmp is missing"}},
        {"absent", 1, {"uses the built-in scheme because back.bmp and bar.bmp are missing"}},
        {"damaged",
         1,
         {"damaged\\cache.bmp: found, does not load: Bitmap image is not valid",
          "uses the built-in scheme because cache.bmp does not load: Bitmap image is not valid"}},
        {"folder",
         1,
         {"folder\\back.bmp: found, does not load: Cannot open file \"" + p +
          "folder\\back.bmp\". Is a directory"}},
        {"<none>", 0, {"uses the built-in scheme because the scheme name is \"<none>\""}},
    };
    for (const auto& c : cases) {
        const Result result = Run({"check", dir_, c.scheme});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.scheme << "\n" << result.out;
        for (const std::string& line : c.lines) {
            EXPECT_NE(result.out.find(line), std::string::npos)
                << c.scheme << ": no line\n  " << line << "\nin\n"
                << result.out;
        }
        EXPECT_EQ(result.err.empty(), c.exitCode == 0) << c.scheme << ": " << result.err;
    }
}

TEST_F(SchemeToolTest, BadArgumentsAreUsageErrors) {
    const std::string out = (root_ / "out.bmp").string();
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
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const std::string& a : args) joined += "[" + a + "] ";
        const Result result = Run(args);
        EXPECT_EQ(result.exitCode, 2) << joined;
        EXPECT_NE(result.err.find("usage:"), std::string::npos) << joined;
    }
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(SchemeToolTest, UnwritableOutputFails) {
    const Result result =
        Run({"render", dir_, "<none>", "50", (root_ / "no" / "such" / "x.bmp").string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Cannot create file"), std::string::npos) << result.err;
}

TEST_F(SchemeToolTest, PosixFileSystemReadsTheProgramsPaths) {
    PosixFileSystem files;
    fs::create_directories(root_ / "blue");
    WriteBytes(root_ / "blue" / "back.bmp", {1, 2, 3});
    ASSERT_EQ(symlink("nowhere", (root_ / "blue" / "dangling.bmp").c_str()), 0);

    EXPECT_TRUE(files.Exists(dir_ + "blue\\back.bmp"));
    EXPECT_TRUE(files.Exists(dir_ + "blue"));  // a folder is an entry too
    EXPECT_TRUE(files.Exists(dir_ + "blue\\dangling.bmp"));
    EXPECT_FALSE(files.Exists(dir_ + "blue\\bar.bmp"));
    const struct {
        uint64_t offset, maxBytes;
        std::vector<uint8_t> bytes;
    } reads[] = {{0, 1 << 20, {1, 2, 3}}, {0, 2, {1, 2}},     {1, 1 << 20, {2, 3}}, {2, 1, {3}},
                 {3, 1 << 20, {}},        {1ull << 40, 1, {}}};
    for (const auto& r : reads) {
        EXPECT_EQ(files.ReadFile(dir_ + "blue\\back.bmp", r.offset, r.maxBytes), r.bytes)
            << r.offset << ", " << r.maxBytes;
    }

    const struct {
        std::string path;
        std::string message;
    } failures[] = {
        {dir_ + "blue\\bar.bmp",
         "Cannot open file \"" + dir_ + "blue\\bar.bmp\". No such file or directory"},
        {dir_ + "blue", "Cannot open file \"" + dir_ + "blue\". Is a directory"},
        {dir_ + "blue\\dangling.bmp",
         "Cannot open file \"" + dir_ + "blue\\dangling.bmp\". No such file or directory"},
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

}  // namespace
}  // namespace morvane
