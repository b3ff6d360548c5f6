/*
 * Predicts what the program will show for a scheme folder and explains why, without drawing
 * anything. CheckScheme loads the five pictures through ReadBitmapFacts, which uses the program's
 * own loader and adds a reason when that refuses a file. From the widths and heights it then works
 * out where each piece lands on the strip, and compares that with the strip's edges. Findings go
 * into three lists: a line for each file, problems, which decide the verdict, and notes, which do
 * not. The verdict comes last because it depends on everything gathered before it.
 */
#include "tools/scheme_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/bitmap.h"
#include "app/scheme.h"
#include "app/settings.h"
#include "app/strip.h"
#include "base/error.h"

namespace morvane {
namespace {

// Holds at most 511 characters and cuts off the rest. Paths and scheme names can be longer, so
// callers join those with + instead of passing them through here.
std::string Format(const char* format, auto... values) {
    char text[512];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// "x 3..7", or "x 3" for a single column.
std::string Span(const char* axis, int64_t first, int64_t count) {
    // Both ends are inclusive, hence the - 1 below: first 170 and count 7 give "x 170..176". The
    // count must be at least 1, or the range would run backwards.
    if (count == 1) return Format("%s %lld", axis, static_cast<long long>(first));
    return Format("%s %lld..%lld", axis, static_cast<long long>(first),
                  static_cast<long long>(first + count - 1));
}

std::string Plural(int64_t count, const char* one, const char* many) {
    return Format("%lld %s", static_cast<long long>(count), count == 1 ? one : many);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The files in the order LoadScheme loads them.
enum Piece { kBack, kBar, kCache, kBbar, kEbar, kPieces };
// The table below is indexed by Piece, so its rows must stay in the enum's order.
struct PieceFile {
    const char* name;
    bool required;
    // Null for a required file, so it may be appended to text only after `required` has been
    // tested.
    const char* whenMissing;  // what the strip looks like without an optional piece
};
constexpr PieceFile kFiles[kPieces] = {
    {"back.bmp", true, nullptr},
    {"bar.bmp", true, nullptr},
    {"cache.bmp", false, "nothing covers the track's right end"},
    {"bbar.bmp", false, "the bar starts at x 16"},
    {"ebar.bmp", false, "the bar has no end piece"},
};

// Three states: absent (exists is false), loaded (facts is set), or refused (exists is true, facts
// is empty and error holds the message).
struct Loaded {
    bool exists = false;
    std::optional<BitmapFacts> facts;  // when it loaded
    std::string error;                 // when it did not
};

bool EndsWithSeparator(const std::string& dir) {
    return !dir.empty() && (dir.back() == '\\' || dir.back() == '/');
}

// Advice for a scheme folder that does not exist: a DIR without its final separator, and the
// schemes the folder does hold.
void AdviseOnMissingFolder(CheckPorts& ports, const std::string& dir, const std::string& scheme,
                           SchemeCheck& check) {
    std::string schemesDir = dir;
    if (!dir.empty() && !EndsWithSeparator(dir)) {
        // From here on schemesDir ends with a separator or is empty for the current folder, so
        // that names and the search pattern can be appended directly.
        schemesDir = dir + ports.separator;
        // For DIR "themes" and scheme "blue" the program looks for "themesblue", while this is
        // "themes\blue", the folder probably meant.
        const std::string joined = dir + '\\' + scheme;
        std::string advice = "DIR " + Quoted(ports.display(dir)) +
                             " does not end with a separator, and the program puts the scheme "
                             "name right after it: give DIR as " +
                             Quoted(ports.display(schemesDir));
        // The location is claimed only when something is found there; the advice about the
        // separator is given either way.
        if (ports.files.Exists(joined + "\\back.bmp") || ports.files.Exists(joined))
            advice += ", where scheme " + Quoted(scheme) + " is";
        check.notes.push_back(advice);
    }
    // An empty name stands for the current folder, which needs no test.
    if (!schemesDir.empty() && !ports.files.Exists(schemesDir)) {
        check.notes.push_back("no such schemes folder " + Quoted(ports.display(schemesDir)));
        return;
    }
    // Every subfolder is a scheme to the preferences dialog, whatever it holds.
    std::vector<std::string> names;
    for (const FoundEntry& entry : ports.search.Find(schemesDir + "*.*")) {
        if ((entry.Attributes & kAttrDirectory) && entry.Name != "." && entry.Name != "..")
            names.push_back(entry.Name);
    }
    // A folder listing comes in no promised order, so sorting keeps the report the same from run
    // to run.
    std::sort(names.begin(), names.end());
    const std::string where =
        schemesDir.empty() ? "the current folder" : Quoted(ports.display(schemesDir));
    if (names.empty()) {
        check.notes.push_back("there are no schemes in " + where);
        return;
    }
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    check.notes.push_back("schemes in " + where + ": " + list);
}

// A piece drawn from (left, top) that reaches past the strip's right or bottom edge.
struct Overflow {
    int64_t columns = 0;  // beyond x 176
    int64_t rows = 0;     // beyond y 20
};
// Left and top are zero-based, so a piece that ends exactly at the edge gives 0: 16 + 161 - 177 =
// 0, while a width of 170 from x 16 gives 9 columns. Callers interested in one direction pass a
// size of 0 for the other.
Overflow OutsideStrip(int64_t left, int64_t top, int64_t width, int64_t height) {
    return {std::max<int64_t>(0, left + width - Strip::kWidth),
            std::max<int64_t>(0, top + height - Strip::kHeight)};
}

constexpr int64_t kMaxPieceHeight = Strip::kHeight - Strip::kPieceTop;  // 17

// A file's size, found by one-byte reads, so that no more of it is held than the program reads.
uint64_t FileSize(FileSystem& files, const std::string& path) {
    // True when the file has at least `count` bytes, tested by reading the last of them. The count
    // must be 1 or more, since count - 1 is the offset, and a read past the end must return
    // nothing rather than throw.
    const auto holds = [&](uint64_t count) { return !files.ReadFile(path, count - 1, 1).empty(); };
    // The file holds `low` bytes and not `high`.
    uint64_t low = 0, high = 1;
    // Doubles until a size is too large, then halves the gap. For 3000 bytes this stops at low
    // 2048 and high 4096, and the bisection closes in on 3000. An empty file fails the first test
    // and leaves low at 0.
    while (holds(high)) {
        low = high;
        high *= 2;
    }
    while (high - low > 1) {
        const uint64_t middle = low + (high - low) / 2;
        (holds(middle) ? low : high) = middle;
    }
    // The gap is now 1: `low` bytes exist and one more does not, so `low` is the exact size.
    return low;
}

// Why the program's loader refuses a file, for the common faults the decoder finds; empty for the
// others.
std::string WhyNotValid(FileSystem& files, const std::string& path) {
    // Examines the file afresh, apart from the loader's own attempt. Reading may throw, which the
    // caller has to handle.
    FileByteSource source(files, path);
    const BitmapCheck check = CheckBitmap(source, FileSize(files, path));
    const BitmapHeader& header = check.header;
    const auto number = [](uint64_t value) { return static_cast<unsigned long long>(value); };
    switch (check.fault) {
    case BitmapFault::NotBitmap:
        return "it does not start with \"BM\", so it is no Windows bitmap";
    case BitmapFault::Truncated:
        return Format("it ends after %llu bytes, inside its headers", number(check.fileSize));
    case BitmapFault::HeaderSize:
        return Format("its header is %llu bytes long, which no bitmap version has",
                      number(check.headerSize));
    case BitmapFault::Dimensions:
        return Format("it is %lld x %lld; a scheme picture is 1 to %d pixels each way",
                      static_cast<long long>(check.declaredWidth),
                      static_cast<long long>(check.declaredHeight), kMaxBitmapDimension);
    case BitmapFault::Format:
        return Format("%u bits a pixel with compression %u is not a format it can be read in",
                      header.bitCount, header.compression);
    case BitmapFault::PaletteBeyondEnd: {
        const uint64_t limit = header.indexableColours;
        // The inner Format result is a temporary that lives until the whole return expression is
        // done, so its c_str() is still valid while the outer Format runs. The middle clause is
        // left out when the limit is 0 or the palette is within it.
        return Format("its palette declares %llu colours%s, but the file ends before them",
                      number(header.declaredColours),
                      limit != 0 && header.declaredColours > limit
                          ? Format(", more than %u bits a pixel can index (%llu)", header.bitCount,
                                   number(limit))
                                .c_str()
                          : "");
    }
    case BitmapFault::PixelsBeyondEnd:
        return Format("its pixels need %llu bytes, but the file has %llu",
                      number(check.bytesNeeded), number(check.fileSize));
    case BitmapFault::TooLarge:
        return Format("it is %llu bytes long, more than a bitmap of its header can be (%llu)",
                      number(check.fileSize), number(header.largestFileSize));
    case BitmapFault::Planes:
        return "its header does not give one colour plane, as every bitmap has";
    case BitmapFault::TooManyPixels:
        return Format("it is %lld x %lld, more than the %lld pixels a scheme picture may have",
                      static_cast<long long>(check.declaredWidth),
                      static_cast<long long>(check.declaredHeight),
                      static_cast<long long>(kMaxBitmapPixels));
    case BitmapFault::TopDownRle:
        return "it is compressed and stored top to bottom, which a compressed bitmap cannot be";
    case BitmapFault::Masks:
        return "its colour masks overlap or are not runs of bits; save it as 24 bits a pixel";
    case BitmapFault::PixelOffset:
        return "its header says its pixels start inside its headers";
    case BitmapFault::NoPalette:
        return Format("it has %u bits a pixel but no room for a palette before its pixels",
                      header.bitCount);
    // No fault was found here although the loader refused the file, so the empty text lets the
    // loader's message stand alone.
    case BitmapFault::None:
        break;
    }
    return "";
}

// A file read with every palette entry the decoder takes made white, so that the pixels that
// decode black are those whose index has no entry.
class WhitenedPalette : public ByteSource {
public:
    // Keeps references only, so the source and the header must outlive this object.
    WhitenedPalette(ByteSource& file, const BitmapHeader& header) : file_(file), header_(header) {}
    std::vector<uint8_t> Read(uint64_t offset, size_t count) override {
        // The underlying read may return fewer bytes than asked for, so the loop below is bounded
        // by what arrived, not by `count`.
        std::vector<uint8_t> bytes = file_.Read(offset, count);
        const uint64_t start = header_.paletteOffset;
        // Covers the entries the decoder takes, not all that the header declares, so a colour
        // outside them does not turn white.
        const uint64_t end = start + header_.paletteColours * header_.paletteEntrySize;
        // Visits just the overlap of this read with the palette, since a read may begin or end
        // inside it. With a palette at 54 of two 4-byte entries, a read of bytes 0 to 59 whitens
        // 54, 55, 56, 58 and 59.
        for (uint64_t at = std::max(offset, start); at < end && at - offset < bytes.size(); ++at) {
            // The first three bytes of an entry are its colour; the fourth byte of a 4-byte entry
            // is left as it was.
            if ((at - start) % header_.paletteEntrySize < 3) bytes[at - offset] = 0xFF;
        }
        return bytes;
    }

private:
    ByteSource& file_;
    const BitmapHeader& header_;
};

}  // namespace

// Loads first and analyses afterwards, so facts are returned only for a file the program accepts.
// A refusal leaves as an Error, with the reason in brackets when one was found.
BitmapFacts ReadBitmapFacts(FileSystem& files, const std::string& path) {
    PicturePart part;
    try {
        part = LoadBitmapFile(files, path);  // the program's loader: refuses what it refuses
    } catch (const Error& error) {
        std::string why;
        // The explanation reads the file again and can fail itself. That must not replace the
        // loader's error, so a failure here just leaves `why` empty.
        try {
            why = WhyNotValid(files, path);
        } catch (const Error&) {  // the file cannot be read: the loader's message says so
        }
        // The inner handler has ended by now, so this rethrows the loader's error unchanged.
        if (why.empty()) throw;
        throw Error(std::string(error.what()) + " (" + why + ")");
    }
    FileByteSource source(files, path);
    const BitmapHeader header = ReadBitmapHeader(source);
    BitmapFacts facts;
    facts.width = part.width;
    facts.height = part.height;
    facts.bitCount = header.bitCount;
    facts.compression = header.compression;
    facts.declaredColours = header.declaredColours;
    facts.paletteColours = header.paletteColours;
    facts.indexableColours = header.indexableColours;
    // Deeper pictures hold colours rather than palette indexes, so there are no off-palette pixels
    // to count.
    if (facts.bitCount > 8) return facts;

    // Of the part the program keeps, as it keeps it.
    WhitenedPalette whitened(source, header);
    // Decoding with a white palette separates two kinds of black: a pixel whose stored entry is
    // black comes out white here, while one whose index has no entry stays black and is counted.
    const Image white = DecodeBitmapPart(whitened, Strip::kWidth, Strip::kHeight).pixels;
    facts.pixelsOffPalette =
        static_cast<uint64_t>(std::count(white.pixels.begin(), white.pixels.end(), Rgb(0, 0, 0)));
    return facts;
}

std::string DescribeFormat(const BitmapFacts& facts) {
    std::string text = Format("%u-bit", facts.bitCount);
    if (facts.compression == kBitmapRle8 || facts.compression == kBitmapRle4) text += " RLE";
    if (facts.compression == kBitmapBitFields || facts.compression == kBitmapAlphaBitFields)
        text += " bit fields";
    // The stored colour count is given only where pixels are palette indexes, as in "8-bit RLE,
    // 256 colours".
    if (facts.bitCount <= 8)
        text += ", " + Plural(int64_t(facts.paletteColours), "colour", "colours");
    return text;
}

// Works in stages that build on each other: load all pictures, derive the geometry, describe each
// file, collect problems by topic, put them in file order, and choose the verdict. The built-in
// name and a missing folder return early, with no lines for files.
SchemeCheck CheckScheme(CheckPorts& ports, const std::string& dir, const std::string& scheme) {
    SchemeCheck check;
    if (scheme == kBuiltinSchemeName) {
        check.verdict = "the program shows the built-in scheme, because the scheme name is " +
                        Quoted(kBuiltinSchemeName);
        return check;
    }

    // No separator is put between the two, just as the program does it, so `dir` must bring its
    // own or be empty.
    const std::string folder = dir + scheme;
    auto pathOf = [&](int piece) { return folder + "\\" + kFiles[piece].name; };
    // Problems are listed file by file, in load order; the folder's own come first.
    std::vector<std::pair<int, std::string>> problems;
    // Keeps the piece number beside the text as the key for the sort near the end. Notes skip this
    // and appear in the order they are found.
    auto problem = [&](int piece, const std::string& text) {
        problems.emplace_back(piece, ports.display(pathOf(piece)) + ": problem: " + text);
    };
    auto note = [&](int piece, const std::string& text) {
        check.notes.push_back(ports.display(pathOf(piece)) + ": note: " + text);
    };

    if (!ports.files.Exists(folder)) {
        // Goes straight into the result, because the return below comes before the sorted problems
        // are copied there.
        check.problems.push_back(ports.display(folder) +
                                 ": problem: no such scheme folder, so the program shows the "
                                 "built-in scheme");
        AdviseOnMissingFolder(ports, dir, scheme, check);
        check.verdict =
            "the program shows the built-in scheme, because there is no scheme folder " +
            Quoted(ports.display(folder));
        return check;
    }

    Loaded loaded[kPieces];
    // Loads every file that exists, even when a required one is missing, so one run reports all
    // the files that need mending.
    for (int piece = 0; piece < kPieces; ++piece) {
        const std::string path = pathOf(piece);
        Loaded& file = loaded[piece];
        file.exists = ports.files.Exists(path);
        if (!file.exists) continue;
        try {
            file.facts = ReadBitmapFacts(ports.files, path);
        } catch (const Error& error) {
            // Kept for later, so that one bad picture does not stop the check of the others.
            file.error = error.what();
        }
    }

    // The geometry as LoadScheme and the sampler set it: the bar starts after the start piece,
    // and at 100 % the end piece follows the whole bar picture.
    auto width = [&](int piece) -> int64_t {
        // A missing or refused piece counts as 0 wide, so it takes no room in the sums below. Code
        // that must tell it from a real picture tests `facts` itself.
        return loaded[piece].facts ? loaded[piece].facts->width : 0;
    };
    auto height = [&](int piece) -> int64_t {
        return loaded[piece].facts ? loaded[piece].facts->height : 0;
    };
    const int64_t s = width(kBbar);
    const int64_t w = width(kBar);
    const int64_t e = width(kEbar);
    // A start piece 4 wide puts the bar at x 20. A bar 136 wide then covers x 20..155, and the end
    // piece starts at x 156 at full load. With no start piece the bar begins at x 16.
    const int64_t barLeft = Strip::kBarOffset + s;
    const int64_t top = Strip::kPieceTop;

    // One line per file.
    for (int piece = 0; piece < kPieces; ++piece) {
        const Loaded& file = loaded[piece];
        std::string line = Format("  %-10s ", kFiles[piece].name);
        if (!file.exists) {
            // Only an optional file has a whenMissing text; for a required one the pointer is null
            // and must not be appended.
            line += kFiles[piece].required
                        ? std::string("missing (required)")
                        : std::string("missing (optional): ") + kFiles[piece].whenMissing;
        } else if (!file.facts) {
            line += "does not load";
        } else {
            const BitmapFacts& facts = *file.facts;
            line += Format("%d x %d, ", facts.width, facts.height) + DescribeFormat(facts) + "; ";
            const int64_t pw = facts.width;
            const int64_t ph = facts.height;
            switch (piece) {
            case kBack:
                line += "the background, at " + Span("x", 0, pw) + ", " + Span("y", 0, ph);
                break;
            case kBar:
                // The last column is inclusive: from x 16, a bar 136 wide ends at x 151.
                line += "the bar, from x " + std::to_string(barLeft) + " at " + Span("y", top, ph) +
                        "; 100 % is its " + Plural(pw, "pixel", "pixels") + ", to x " +
                        std::to_string(barLeft + pw - 1);
                break;
            case kCache:
                line += "the cover piece, at " + Span("x", Strip::kCacheLeft, pw) + ", " +
                        Span("y", top, ph) + ", over everything";
                break;
            case kBbar:
                line += "the start piece, at " + Span("x", Strip::kBarOffset, pw) + ", " +
                        Span("y", top, ph);
                break;
            case kEbar:
                // At 0 % the bar has no width, so the end piece sits where the bar would start; at
                // 100 % it has moved right by the bar's full width.
                line += "the end piece, right after the bar, at " + Span("y", top, ph) +
                        "; at 0 % " + Span("x", barLeft, pw) + ", at 100 % " +
                        Span("x", barLeft + w, pw);
                break;
            }
        }
        check.files.push_back(line);
    }

    // Files that keep the scheme from being used. Without a required file the program loads
    // none of them, so a file that does not load shows its error only once the required ones are
    // there.
    std::vector<std::string> missing;
    // The first refused file in load order, which the verdict names when no required file is
    // missing.
    std::string firstFailure;
    const bool loads = loaded[kBack].exists && loaded[kBar].exists;
    for (int piece = 0; piece < kPieces; ++piece) {
        const Loaded& file = loaded[piece];
        // A missing optional file matches neither branch: the scheme still works without it, and
        // its line above already says what changes.
        if (!file.exists && kFiles[piece].required) {
            missing.push_back(kFiles[piece].name);
            problem(piece,
                    piece == kBack
                        ? "missing, so the program shows the built-in scheme; add the background, "
                          "177 x 21"
                        : "missing, so the program shows the built-in scheme; add the bar, as wide "
                          "as a full load (the built-in bar is 136 x 13)");
        } else if (file.exists && !file.facts) {
            if (firstFailure.empty()) firstFailure = ports.display(pathOf(piece));
            problem(
                piece,
                "does not load: " + file.error +
                    (loads ? "; the program shows this error and then the built-in scheme" : "") +
                    "; save it as a Windows bitmap (24-bit or 8-bit)");
        }
    }

    // Pictures that load but are not drawn as meant.
    if (const auto& back = loaded[kBack].facts) {
        const int64_t bw = back->width;
        const int64_t bh = back->height;
        // The background must match exactly, as both directions matter: too small leaves part of
        // the strip bare, too large is cut off.
        if (bw != Strip::kWidth || bh != Strip::kHeight) {
            std::string text = Format("%d x %d is not the strip's size", back->width, back->height);
            // One side may be too small while the other is too large, so both parts can apply. A
            // 170 x 25 picture gives "x 170..176 show the window's button face, and the strip
            // never shows 4 rows at the bottom".
            if (bw < Strip::kWidth || bh < Strip::kHeight) {
                std::string uncovered;
                if (bw < Strip::kWidth) uncovered = Span("x", bw, Strip::kWidth - bw);
                if (bh < Strip::kHeight)
                    uncovered +=
                        (uncovered.empty() ? "" : " and ") + Span("y", bh, Strip::kHeight - bh);
                text += ": " + uncovered + " show the window's button face";
            }
            if (bw > Strip::kWidth || bh > Strip::kHeight) {
                std::string cut;
                if (bw > Strip::kWidth)
                    cut = Plural(bw - Strip::kWidth, "column", "columns") + " on the right";
                if (bh > Strip::kHeight)
                    cut += (cut.empty() ? "" : " and ") +
                           Plural(bh - Strip::kHeight, "row", "rows") + " at the bottom";
                // Continues the sentence when a bare area was named before, and otherwise opens
                // the explanation with a colon.
                text += std::string(bw < Strip::kWidth || bh < Strip::kHeight ? ", and " : ": ") +
                        "the strip never shows " + cut;
            }
            // The sizes and edges in these messages, such as 177 x 21, x 176 and y 4, are written
            // out as text. A change to the Strip constants needs the same change here.
            problem(kBack, text + "; make it 177 x 21");
        }
    }

    // Every piece is drawn from y 4, so at most 17 rows fit.
    for (int piece : {kBar, kCache, kBbar, kEbar}) {
        if (!loaded[piece].facts) continue;
        // Left and width are 0 because widths are judged piece by piece below. A height of 20 from
        // y 4 gives 4 + 20 - 21 = 3 rows too many.
        const int64_t rows = OutsideStrip(0, top, 0, height(piece)).rows;
        if (rows > 0)
            problem(
                piece,
                Format("%lld high, drawn from y 4: %s below the strip; make it at most 17 high",
                       static_cast<long long>(height(piece)),
                       rows == 1 ? "its bottom row falls"
                                 : Format("its bottom %lld rows fall", static_cast<long long>(rows))
                                       .c_str()));
    }
    if (loaded[kBbar].facts) {
        // Up to 161 columns fit from x 16 to the edge, but a start piece that wide leaves none for
        // the bar.
        const int64_t columns = OutsideStrip(Strip::kBarOffset, top, s, 0).columns;
        if (columns > 0)
            problem(
                kBbar,
                Format("%lld wide, drawn from x 16: it reaches x %lld, past the strip's right "
                       "edge (x 176); make it at most %lld wide, and leave room for the bar",
                       static_cast<long long>(s), static_cast<long long>(Strip::kBarOffset + s - 1),
                       static_cast<long long>(Strip::kWidth - Strip::kBarOffset)));
    }
    if (loaded[kBar].facts) {
        // Also subtracts the end piece, which must fit behind a full bar. With the bar at x 20 and
        // an end piece 5 wide, 177 - 20 - 5 = 152 columns remain.
        const int64_t room = Strip::kWidth - barLeft - e;  // what the bar may take at 100 %
        const int64_t columns = OutsideStrip(barLeft, top, w, 0).columns;
        // The cases are tried from worst to mildest and only one is reported: bar wholly outside,
        // bar partly outside, end piece outside. The end piece is judged only when the bar itself
        // fits, since otherwise the bar's width is the cause.
        if (barLeft >= Strip::kWidth) {
            problem(kBar, Format("drawn from x %lld, right of the strip's right edge (x 176), "
                                 "so it never shows; make bbar.bmp narrower",
                                 static_cast<long long>(barLeft)));
        } else if (columns > 0) {
            // The load at which the visible bar meets the strip's edge.
            const double edge = double(Strip::kWidth - barLeft) * 100.0 / double(w);
            // `edge` is the share of the bar that fits. A bar 200 wide from x 16 shows 161
            // columns, so 161 * 100 / 200 = 80.5, and the message says loads above 80 % look
            // alike. The division is sound because this branch needs a bar wider than the space
            // left, so w is above 0.
            std::string text = Format(
                "%lld wide, drawn from x %lld: at 100 %% it reaches x %lld, past the strip's right "
                "edge (x 176), so loads above %.0f %% look alike",
                static_cast<long long>(w), static_cast<long long>(barLeft),
                static_cast<long long>(barLeft + w - 1), std::max(0.0, std::floor(edge)));
            // When the start and end pieces use up all the space, no bar width would fit, so no
            // width is suggested.
            if (room > 0)
                text += Format("; make it at most %lld wide", static_cast<long long>(room));
            if (e > 0) text += " (the end piece's " + Plural(e, "column", "columns") + " included)";
            problem(kBar, text);
        } else if (loaded[kEbar].facts) {
            // A bar 150 wide from x 16 puts an end piece 20 wide at x 166..185, 9 columns too far.
            // The message then asks for 161 together, now 170.
            const int64_t ebarColumns = OutsideStrip(barLeft + w, top, e, 0).columns;
            if (ebarColumns > 0)
                problem(kEbar,
                        Format("at 100 %% the end piece is drawn at x %lld..%lld, past the "
                               "strip's right edge (x 176); make bar.bmp and ebar.bmp together at "
                               "most %lld wide (now %lld)",
                               static_cast<long long>(barLeft + w),
                               static_cast<long long>(barLeft + w + e - 1),
                               static_cast<long long>(Strip::kWidth - barLeft),
                               static_cast<long long>(w + e)));
        }
    }
    if (loaded[kCache].facts) {
        const int64_t c = width(kCache);
        // The cover piece has a fixed place, whatever the other pieces measure: 159 + 18 - 177 =
        // 0, so 18 columns just fit.
        if (OutsideStrip(Strip::kCacheLeft, top, c, 0).columns > 0)
            problem(kCache,
                    Format("%lld wide, drawn from x 159: it reaches x %lld, past the strip's right "
                           "edge (x 176); make it at most 18 wide",
                           static_cast<long long>(c),
                           static_cast<long long>(Strip::kCacheLeft + c - 1)));
    }

    // Palettes.
    for (int piece = 0; piece < kPieces; ++piece) {
        if (!loaded[piece].facts) continue;
        const BitmapFacts& facts = *loaded[piece].facts;
        // Without palette indexes neither check below has a meaning.
        if (facts.bitCount > 8) continue;
        const uint64_t limit = facts.indexableColours;
        // Separate from the next check, so one picture can have both problems: too many colours
        // declared, and pixels that point past those stored.
        if (facts.declaredColours > limit)
            problem(piece,
                    Format("its palette declares %llu colours, more than %u bits a pixel can "
                           "index (%llu); write at most %llu palette entries, or save it as 24-bit",
                           static_cast<unsigned long long>(facts.declaredColours), facts.bitCount,
                           static_cast<unsigned long long>(limit),
                           static_cast<unsigned long long>(limit)));
        // Counted over the part of the picture the program keeps, so off-palette pixels outside it
        // raise no problem.
        if (facts.pixelsOffPalette > 0)
            problem(piece,
                    Plural(int64_t(facts.pixelsOffPalette), "pixel uses", "pixels use") +
                        " a palette entry beyond the " +
                        Plural(int64_t(facts.paletteColours), "stored one", "stored ones") +
                        ", so they show black; store every colour the picture uses, or save it "
                        "as 24-bit");
    }

    // Worth knowing: start and end pieces of another height than the bar's.
    for (int piece : {kBbar, kEbar}) {
        // All pieces start at the same top row, so unequal heights show at the bottom. Both
        // pictures must have loaded, or the height of 0 for an absent one would raise a false
        // note.
        if (loaded[piece].facts && loaded[kBar].facts && height(piece) != height(kBar))
            note(piece, Format("%lld high, the bar %lld: their rows do not line up at the bottom",
                               static_cast<long long>(height(piece)),
                               static_cast<long long>(height(kBar))));
    }

    // The checks above ran topic by topic, so a height problem of cache.bmp may precede a width
    // problem of bar.bmp. Sorting by piece restores file order, and the stable sort keeps the
    // order of findings within one file.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Moves the texts out, so `problems` is not to be read after this. The verdict below relies on
    // check.problems being filled by now.
    for (auto& [piece, text] : problems) check.problems.push_back(std::move(text));

    const std::string name = Quoted(scheme);
    // The order of these tests follows the program: a missing required file comes before any load
    // error, and only a scheme that loads can be valid or drawn wrongly. Notes do not count
    // against it.
    if (!missing.empty()) {
        check.verdict = "the program shows the built-in scheme, because " +
                        (missing.size() == 1 ? missing[0] + " is"
                                             : missing[0] + " and " + missing[1] + " are") +
                        " missing";
    } else if (!firstFailure.empty()) {
        check.verdict = "the program shows an error and then the built-in scheme, because " +
                        Quoted(firstFailure) + " does not load";
    } else if (check.problems.empty()) {
        check.verdict = "valid: the program shows scheme " + name;
    } else {
        // Reached only when the required files are there and every picture present loads, so what
        // is left concerns sizes, positions or palettes.
        check.verdict = Plural(int64_t(check.problems.size()), "problem", "problems") +
                        ": the program shows scheme " + name + ", but not as drawn";
    }
    return check;
}

}  // namespace morvane
