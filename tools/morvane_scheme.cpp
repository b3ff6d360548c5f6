// morvane-scheme: the scheme authors' tool. Renders the strip as the program shows it with a given
// scheme at one or more loads, says where each piece lands, and checks a scheme folder: every
// problem with the file it lies in and what to change, and which scheme the program shows.
// `morvane-scheme --help` lists the commands, their options and the exit codes.
//
// DIR is the schemes folder exactly as the program keeps it: a prefix that the scheme name is
// appended to without a separator (so it ends with a separator, or is empty for the current
// folder).
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/bitmap.h"
#include "app/scaling.h"
#include "app/scheme.h"
#include "app/settings.h"
#include "app/strip.h"
#include "base/error.h"
#include "tools/png.h"
#include "tools/scheme_check.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include "toolkit/file_system_win32.h"
#include "toolkit/text.h"
#else
#include "tools/posix_file_system.h"
#endif

namespace morvane {
namespace {

// Exit codes.
constexpr int kDone = 0;         // check: valid; render, layout: the scheme asked for is shown
constexpr int kProblems = 1;     // check: problems found; render, layout: the built-in is shown
constexpr int kUsageError = 2;   // the command line is wrong
constexpr int kCannotWrite = 3;  // render: OUT could not be written

constexpr int32_t kMaxLoad = 1000;
constexpr size_t kMaxLoads = 32;
constexpr int32_t kMinScalePercent = 100;
constexpr int32_t kMaxScalePercent = 800;
constexpr int32_t kSheetGap = 4;  // pixels at 96 DPI between the strips of a contact sheet
constexpr uint32_t kSheetGapColour = Rgb(0xFF, 0xFF, 0xFF);

constexpr char kUsage[] =
    "usage: morvane-scheme render [--scale N] [--pieces] DIR SCHEME LOADS OUT\n"
    "       morvane-scheme check DIR SCHEME\n"
    "       morvane-scheme layout DIR SCHEME LOAD\n"
    "       morvane-scheme --help\n";

constexpr char kHelp[] =
    "\n"
    "  render  draws the strip as the program shows it at each load of LOADS into OUT, a .bmp\n"
    "          (24-bit) or .png file. LOADS is one load or several joined by commas (0,50,100):\n"
    "          their strips are stacked top to bottom, 4 white pixels apart.\n"
    "            --scale N  draws the strip as the program shows it at N times 96 DPI: a factor\n"
    "                       from 1 to 8 with at most two decimals (1.25, 1.5, 2) or a percentage\n"
    "                       (150%); a whole N draws every pixel as N x N pixels\n"
    "            --pieces   draws each piece as a block of one colour, to show where it lands:\n"
    "                       back grey, bbar green, bar blue, ebar orange, cache red\n"
    "  check   lists the scheme's files and where each piece is drawn, names every problem\n"
    "          with its file and what to change, and says which scheme the program shows\n"
    "  layout  prints where each piece is drawn at LOAD, one line each:\n"
    "          FILE LEFT TOP WIDTH HEIGHT (a piece that shows nothing has width and height 0)\n"
    "\n"
    "  DIR     the schemes folder as the program keeps it: a prefix that the scheme name is\n"
    "          appended to as it is, so it ends with a separator (empty: the current folder)\n"
    "  SCHEME  the scheme folder's name in DIR, or \"<none>\" for the built-in scheme\n"
    "  LOAD    a load in percent, 0..1000; the program shows 1..101, and 100 fills the bar\n"
    "\n"
    "exit codes:\n"
    "  0  check: the scheme is valid; render, layout: the program shows the scheme asked for\n"
    "  1  check: problems were found; render, layout: the program would show the built-in\n"
    "     scheme instead, and that is what was drawn or printed (stderr says why)\n"
    "  2  the command line is wrong\n"
    "  3  render: OUT could not be written\n";

#ifdef _WIN32
// The platform's separator, and the program's: Windows takes both, so a DIR typed with slashes
// finds the same files and is shown with backslashes throughout.
constexpr char kSeparator = '\\';

std::string ProgramPath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}
std::string DisplayPath(const std::string& path) { return path; }

uint32_t ButtonFace() {
    const COLORREF colour = GetSysColor(COLOR_BTNFACE);
    return Rgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

std::vector<std::string> Arguments(int, char**) {
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(toolkit::Narrow(wide[i]));
    LocalFree(wide);
    return arguments;
}

FILE* OpenForWriting(const std::string& path) {
    return _wfopen(toolkit::Widen(path).c_str(), L"wb");
}

using PlatformFileSystem = toolkit::Win32FileSystem;

using PlatformFileSearch = toolkit::Win32FileSearch;
#else
// The program's paths use backslashes; here they are read, and shown, with slashes.
constexpr char kSeparator = '/';

std::string ProgramPath(std::string path) { return path; }
std::string DisplayPath(const std::string& path) { return PosixFileSystem::NativePath(path); }

uint32_t ButtonFace() { return Rgb(0xC0, 0xC0, 0xC0); }

std::vector<std::string> Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

FILE* OpenForWriting(const std::string& path) { return std::fopen(path.c_str(), "wb"); }

using PlatformFileSystem = PosixFileSystem;
using PlatformFileSearch = PosixFileSearch;
#endif

int UsageError(const std::string& message) {
    std::fprintf(stderr, "morvane-scheme: %s\n%sTry morvane-scheme --help.\n", message.c_str(),
                 kUsage);
    return kUsageError;
}

// A whole decimal number within 0..kMaxLoad, nothing else.
std::optional<int32_t> ParseLoad(std::string_view text) {
    if (text.empty() || text.size() > 4) return std::nullopt;
    int32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > kMaxLoad) return std::nullopt;
    return value;
}

// A scale as a factor from 1 to 8 with at most two decimals (1.25) or as a whole percentage from
// 100% to 800% (125%): the DPI it stands for, 96 for each 100 %, rounded to the nearest.
std::optional<int32_t> ParseScale(std::string_view text) {
    std::optional<int32_t> percent;
    if (text.ends_with('%')) {
        text.remove_suffix(1);
        percent = ParseLoad(text);
    } else {
        const size_t point = text.find('.');
        const std::optional<int32_t> whole = ParseLoad(text.substr(0, point));
        const std::string_view decimals =
            point == std::string_view::npos ? "00" : text.substr(point + 1);
        const std::optional<int32_t> hundredths = ParseLoad(decimals);
        if (whole && hundredths && !decimals.empty() && decimals.size() <= 2)
            percent = *whole * 100 + *hundredths * (decimals.size() == 1 ? 10 : 1);
    }
    if (!percent || *percent < kMinScalePercent || *percent > kMaxScalePercent) return std::nullopt;
    return (*percent * kBaseDpi + 50) / 100;
}

// Loads joined by commas, at least one and at most kMaxLoads.
std::optional<std::vector<int32_t>> ParseLoads(std::string_view text) {
    std::vector<int32_t> loads;
    for (;;) {
        const size_t comma = text.find(',');
        const std::optional<int32_t> load = ParseLoad(text.substr(0, comma));
        if (!load || loads.size() == kMaxLoads) return std::nullopt;
        loads.push_back(*load);
        if (comma == std::string_view::npos) return loads;
        text.remove_prefix(comma + 1);
    }
}

bool EndsWith(std::string_view text, std::string_view end) {
    if (text.size() < end.size()) return false;
    for (size_t i = 0; i < end.size(); ++i) {
        char c = text[text.size() - end.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != end[i]) return false;
    }
    return true;
}

// Writes the file, or says which file could not be written and why.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = OpenForWriting(path);
    if (!file) {
        std::fprintf(stderr, "morvane-scheme: Cannot create file \"%s\": %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "morvane-scheme: Cannot write file \"%s\": %s\n", path.c_str(),
                     std::strerror(written ? errno : writeError));
        return false;
    }
    return true;
}

// The strip as the program installs a scheme, and whether it shows the built-in one instead.
struct LoadedStrip {
    Strip strip;
    MonitorState state;
    bool builtin = false;
    std::optional<std::string> failure;  // the loader's message when a file did not load
};

LoadedStrip Load(FileSystem& files, const std::string& dir, const std::string& scheme) {
    LoadedStrip loaded;
    MonitorSettings settings;
    settings.Dir = dir;
    settings.Scheme = scheme;
    loaded.failure = LoadScheme(loaded.strip, loaded.state, settings, files);
    const std::string folder = dir + scheme;
    loaded.builtin = scheme == kBuiltinSchemeName || loaded.failure.has_value() ||
                     !files.Exists(folder + "\\back.bmp") || !files.Exists(folder + "\\bar.bmp");
    return loaded;
}

// When the program shows the built-in scheme in place of the one asked for: says so on stderr,
// with the reason and the advice that check gives, and returns kProblems.
int ReportFallback(CheckPorts& ports, const LoadedStrip& loaded, const std::string& dir,
                   const std::string& scheme) {
    if (!loaded.builtin || scheme == kBuiltinSchemeName) return kDone;
    const SchemeCheck check = CheckScheme(ports, dir, scheme);
    std::fprintf(stderr, "morvane-scheme: %s\n", check.verdict.c_str());
    if (loaded.failure)
        std::fprintf(stderr, "morvane-scheme: the error box says: %s\n", loaded.failure->c_str());
    for (const std::string& note : check.notes) {
        if (note.find(": note: ") == std::string::npos)
            std::fprintf(stderr, "morvane-scheme: %s\n", note.c_str());
    }
    return kProblems;
}

// The bar as the sampler sets it for a shown load: the rounded width, clamped to the bar picture.
void SetLoad(Strip& strip, const MonitorState& state, int32_t load) {
    const auto width = static_cast<int32_t>(std::rint(state.PixelsPerPercent * load));
    const int32_t barWidth = std::min(width, state.MaxBarWidth);
    strip.Ibar.Width = barWidth;
    strip.Iebar.Left = barWidth + strip.Ibbar.Width + Strip::kBarOffset;
}

// The part of an image's picture that is drawn: its bounds cut to the picture.
struct Drawn {
    int32_t width;
    int32_t height;
};
Drawn DrawnSize(const StripImage& image) {
    if (image.picture.empty() || image.Width <= 0 || image.Height <= 0) return {0, 0};
    return {std::min(image.Width, image.picture.width),
            std::min(image.Height, image.picture.height)};
}

// Replaces what an image shows by a block of one colour with a darker outline.
void Flatten(StripImage& image, uint32_t fill, uint32_t outline) {
    const Drawn drawn = DrawnSize(image);
    if (drawn.width == 0) return;
    Image block(drawn.width, drawn.height, fill);
    for (int32_t y = 0; y < drawn.height; ++y) {
        for (int32_t x = 0; x < drawn.width; ++x) {
            if (x == 0 || y == 0 || x == drawn.width - 1 || y == drawn.height - 1)
                block.at(x, y) = outline;
        }
    }
    image.picture = std::move(block);
}

void FlattenPieces(Strip& strip) {
    Flatten(strip.IBack, Rgb(0xE6, 0xE6, 0xE6), Rgb(0xA0, 0xA0, 0xA0));
    Flatten(strip.Ibar, Rgb(0x5B, 0x8D, 0xEF), Rgb(0x1F, 0x4F, 0xAF));
    Flatten(strip.Ibbar, Rgb(0x4C, 0xAF, 0x50), Rgb(0x1B, 0x5E, 0x20));
    Flatten(strip.Iebar, Rgb(0xFF, 0xA7, 0x26), Rgb(0xB2, 0x6A, 0x00));
    Flatten(strip.ICache, Rgb(0xE5, 0x39, 0x35), Rgb(0x8E, 0x00, 0x00));
}

struct RenderOptions {
    int32_t dpi = kBaseDpi;
    bool pieces = false;
};

int Render(const RenderOptions& options, const std::string& dir, const std::string& scheme,
           const std::vector<int32_t>& loads, const std::string& out) {
    PlatformFileSystem files;
    PlatformFileSearch search;
    CheckPorts ports{files, search, DisplayPath, kSeparator};
    LoadedStrip loaded = Load(files, dir, scheme);

    // Each strip as the program shows it at the DPI, the gaps scaled as lengths.
    const int32_t count = static_cast<int32_t>(loads.size());
    const StripSize size = StripSizeAt(options.dpi);
    const int32_t gap = ScaleLength(kSheetGap, options.dpi);
    Image sheet(size.Width, count * size.Height + (count - 1) * gap, kSheetGapColour);
    StripFrame frame;
    for (int32_t i = 0; i < count; ++i) {
        Strip strip = loaded.strip;
        SetLoad(strip, loaded.state, loads[i]);
        if (options.pieces) FlattenPieces(strip);
        frame.Prepare(strip, options.dpi);
        const Image& picture = frame.Draw(strip, ButtonFace());
        std::copy(picture.pixels.begin(), picture.pixels.end(),
                  sheet.pixels.begin() + i * (size.Height + gap) * size.Width);
    }
    const std::vector<uint8_t> bytes =
        EndsWith(out, ".png") ? EncodePng(sheet) : EncodeBitmap24(sheet);
    if (!WriteFile(out, bytes)) return kCannotWrite;
    const int result = ReportFallback(ports, loaded, dir, scheme);
    if (result != kDone)
        std::fprintf(stderr, "morvane-scheme: drew the built-in scheme into \"%s\"\n", out.c_str());
    return result;
}

int Layout(const std::string& dir, const std::string& scheme, int32_t load) {
    PlatformFileSystem files;
    PlatformFileSearch search;
    CheckPorts ports{files, search, DisplayPath, kSeparator};
    LoadedStrip loaded = Load(files, dir, scheme);
    SetLoad(loaded.strip, loaded.state, load);
    const Strip& strip = loaded.strip;
    const struct {
        const char* file;
        const StripImage& image;
    } pieces[] = {{"back.bmp", strip.IBack},
                  {"bar.bmp", strip.Ibar},
                  {"bbar.bmp", strip.Ibbar},
                  {"ebar.bmp", strip.Iebar},
                  {"cache.bmp", strip.ICache}};  // in paint order, bottom first
    for (const auto& piece : pieces) {
        const Drawn drawn = DrawnSize(piece.image);
        std::printf("%s %d %d %d %d\n", piece.file, piece.image.Left, piece.image.Top, drawn.width,
                    drawn.height);
    }
    return ReportFallback(ports, loaded, dir, scheme);
}

int Check(const std::string& dir, const std::string& scheme) {
    PlatformFileSystem files;
    PlatformFileSearch search;
    CheckPorts ports{files, search, DisplayPath, kSeparator};
    const SchemeCheck check = CheckScheme(ports, dir, scheme);
    if (scheme != kBuiltinSchemeName)
        std::printf("scheme folder \"%s\"\n", DisplayPath(dir + scheme).c_str());
    for (const std::string& line : check.files) std::printf("%s\n", line.c_str());
    for (const std::string& line : check.problems) std::printf("%s\n", line.c_str());
    for (const std::string& line : check.notes) std::printf("%s\n", line.c_str());
    std::printf("%s\n", check.verdict.c_str());
    return check.valid() ? kDone : kProblems;
}

int Run(const std::vector<std::string>& all) {
    // Options may stand anywhere after the command; "--" ends them.
    std::vector<std::string> args;
    RenderOptions options;
    bool optionsEnded = false;
    bool anyOption = false;
    for (size_t i = 1; i < all.size(); ++i) {
        const std::string& arg = all[i];
        if (!optionsEnded && arg == "-h") {
            std::printf("%s%s", kUsage, kHelp);
            return kDone;
        }
        if (optionsEnded || arg.size() < 2 || arg[0] != '-' || arg[1] != '-') {
            args.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help") {
            std::printf("%s%s", kUsage, kHelp);
            return kDone;
        } else if (arg == "--pieces") {
            options.pieces = true;
            anyOption = true;
        } else if (arg == "--scale") {
            constexpr char kScales[] =
                "--scale takes a factor from 1 to 8 (such as 1.5) or a percentage from 100% to "
                "800%";
            if (++i == all.size()) return UsageError(kScales);
            const std::optional<int32_t> dpi = ParseScale(all[i]);
            if (!dpi) return UsageError(std::string(kScales) + ", not \"" + all[i] + "\"");
            options.dpi = *dpi;
            anyOption = true;
        } else {
            return UsageError("unknown option \"" + arg + "\"");
        }
    }

    if (args.empty()) return UsageError("no command given");
    const std::string& command = args[0];
    if (command != "render" && anyOption)
        return UsageError("--scale and --pieces belong to render");
    if (command == "render") {
        if (args.size() != 5) return UsageError("render takes DIR SCHEME LOADS OUT");
        const std::optional<std::vector<int32_t>> loads = ParseLoads(args[3]);
        if (!loads)
            return UsageError(
                "LOADS must be whole numbers from 0 to 1000, at most 32 of them "
                "joined by commas, not \"" +
                args[3] + "\"");
        if (!EndsWith(args[4], ".bmp") && !EndsWith(args[4], ".png"))
            return UsageError("OUT must end in .bmp or .png, not \"" + args[4] + "\"");
        return Render(options, ProgramPath(args[1]), ProgramPath(args[2]), *loads, args[4]);
    }
    if (command == "check") {
        if (args.size() != 3) return UsageError("check takes DIR SCHEME");
        return Check(ProgramPath(args[1]), ProgramPath(args[2]));
    }
    if (command == "layout") {
        if (args.size() != 4) return UsageError("layout takes DIR SCHEME LOAD");
        const std::optional<int32_t> load = ParseLoad(args[3]);
        if (!load)
            return UsageError("LOAD must be a whole number from 0 to 1000, not \"" + args[3] +
                              "\"");
        return Layout(ProgramPath(args[1]), ProgramPath(args[2]), *load);
    }
    return UsageError("unknown command \"" + command + "\"");
}

}  // namespace
}  // namespace morvane

int main(int argc, char** argv) {
#ifdef _WIN32
    SetConsoleOutputCP(CP_UTF8);
#endif
    try {
        return morvane::Run(morvane::Arguments(argc, argv));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "morvane-scheme: %s\n", error.what());
        return morvane::kProblems;
    }
}
