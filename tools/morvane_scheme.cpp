// morvane-scheme: the scheme authors' tool. Renders the strip as the program shows it with a given
// scheme and load, and explains which scheme the program would use and why.
//
//   morvane-scheme render DIR SCHEME LOAD OUT.bmp
//   morvane-scheme check DIR SCHEME
//
// DIR is the schemes folder exactly as the program keeps it: a prefix that the scheme name is
// appended to without a separator (so it ends with a backslash, or is empty for the current
// folder).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/bitmap.h"
#include "base/error.h"
#include "app/scheme.h"
#include "app/settings.h"
#include "app/strip.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include "toolkit/text.h"
#include "toolkit/win32_file_system.h"
#else
#include "tools/posix_file_system.h"
#endif

namespace morvane {
namespace {

constexpr int kUsageError = 2;
constexpr int kLoadError = 1;
constexpr int32_t kMaxLoad = 1000;

constexpr char kUsage[] =
    "usage: morvane-scheme render DIR SCHEME LOAD OUT.bmp\n"
    "       morvane-scheme check DIR SCHEME\n"
    "  DIR     schemes folder, used as a prefix of the scheme name (end it with a backslash)\n"
    "  SCHEME  scheme folder name, or \"<none>\" for the built-in scheme\n"
    "  LOAD    shown load in percent, 0..1000 (the program shows 1..101)\n";

#ifdef _WIN32
using PlatformFileSystem = toolkit::Win32FileSystem;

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
#else
using PlatformFileSystem = PosixFileSystem;

uint32_t ButtonFace() { return Rgb(0xC0, 0xC0, 0xC0); }

std::vector<std::string> Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

FILE* OpenForWriting(const std::string& path) {
    return std::fopen(PosixFileSystem::NativePath(path).c_str(), "wb");
}
#endif

int UsageError(const std::string& message) {
    std::fprintf(stderr, "morvane-scheme: %s\n%s", message.c_str(), kUsage);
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

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = OpenForWriting(path);
    if (!file) throw Error("Cannot create file \"" + path + "\"");
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) throw Error("Cannot write file \"" + path + "\"");
}

// The bar as the sampler sets it for a shown load: the rounded width, clamped to the bar picture.
void SetLoad(Strip& strip, const MonitorState& state, int32_t load) {
    const auto width = static_cast<int32_t>(std::rint(state.PixelsPerPercent * load));
    const int32_t barWidth = std::min(width, state.MaxBarWidth);
    strip.Ibar.Width = barWidth;
    strip.Iebar.Left = barWidth + strip.Ibbar.Width + Strip::kBarOffset;
}

int Render(const std::string& dir, const std::string& scheme, int32_t load,
           const std::string& out) {
    PlatformFileSystem fs;
    Strip strip;
    MonitorState state;
    MonitorSettings settings;
    settings.Dir = dir;
    settings.Scheme = scheme;
    const std::optional<std::string> failure = LoadScheme(strip, state, settings, fs);
    SetLoad(strip, state, load);
    try {
        WriteFile(out, EncodeBitmap24(strip.Compose(ButtonFace())));
    } catch (const Error& error) {
        std::fprintf(stderr, "morvane-scheme: %s\n", error.what());
        return kLoadError;
    }
    if (failure) {
        // The program shows this message in an error box and goes on with the built-in scheme,
        // which is what was written.
        std::fprintf(stderr, "morvane-scheme: %s\nmorvane-scheme: rendered the built-in scheme\n",
                     failure->c_str());
        return kLoadError;
    }
    return 0;
}

struct SchemeFile {
    const char* name;
    bool required;
};

// In the order the program loads them.
constexpr SchemeFile kSchemeFiles[] = {
    {"back.bmp", true},  {"bar.bmp", true},   {"cache.bmp", false},
    {"bbar.bmp", false}, {"ebar.bmp", false},
};

int Check(const std::string& dir, const std::string& scheme) {
    PlatformFileSystem fs;
    const std::string folder = dir + scheme;
    std::printf("scheme folder \"%s\"\n", folder.c_str());

    std::string missing;  // the required files that are missing, for the verdict
    std::string firstFailure;
    bool anyFailure = false;
    for (const SchemeFile& file : kSchemeFiles) {
        const std::string path = folder + "\\" + file.name;
        if (!fs.Exists(path)) {
            std::printf("%s: missing%s\n", path.c_str(),
                        file.required ? " (required)" : " (optional, piece hidden)");
            if (file.required)
                missing += missing.empty() ? file.name : std::string(" and ") + file.name;
            continue;
        }
        try {
            const PicturePart image = LoadBitmapFile(fs, path);
            std::printf("%s: found, %d x %d\n", path.c_str(), image.width, image.height);
        } catch (const Error& error) {
            std::printf("%s: found, does not load: %s\n", path.c_str(), error.what());
            if (!anyFailure)
                firstFailure = std::string(file.name) + " does not load: " + error.what();
            anyFailure = true;
        }
    }

    if (scheme == kBuiltinSchemeName) {
        std::printf("uses the built-in scheme because the scheme name is \"%s\"\n",
                    kBuiltinSchemeName);
        return 0;
    }
    if (!missing.empty()) {
        const std::string reason =
            missing + (missing.find(" and ") == std::string::npos ? " is" : " are") + " missing";
        std::printf("uses the built-in scheme because %s\n", reason.c_str());
        std::fprintf(stderr, "morvane-scheme: scheme %s is not used: %s\n", scheme.c_str(),
                     reason.c_str());
        return kLoadError;
    }
    if (anyFailure) {
        std::printf("uses the built-in scheme because %s\n", firstFailure.c_str());
        std::fprintf(stderr, "morvane-scheme: scheme %s is not used: %s\n", scheme.c_str(),
                     firstFailure.c_str());
        return kLoadError;
    }
    std::printf("uses scheme %s\n", scheme.c_str());
    return 0;
}

int Run(const std::vector<std::string>& args) {
    if (args.size() < 2) return UsageError("no command given");
    const std::string& command = args[1];
    if (command == "render") {
        if (args.size() != 6) return UsageError("render takes DIR SCHEME LOAD OUT.bmp");
        const std::optional<int32_t> load = ParseLoad(args[4]);
        if (!load)
            return UsageError("LOAD must be a whole number from 0 to 1000, not \"" + args[4] +
                              "\"");
        return Render(args[2], args[3], *load, args[5]);
    }
    if (command == "check") {
        if (args.size() != 4) return UsageError("check takes DIR SCHEME");
        return Check(args[2], args[3]);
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
        return 1;
    }
}
