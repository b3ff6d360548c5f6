#include "app/settings.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "tests/fixtures/integer_texts.h"

namespace morvane {
namespace {

// An in-memory store: each value is text, or of a non-text type; writes are recorded in order.
class FakeStore : public SettingsStore {
public:
    struct Value {
        std::string text;
        bool wrongType = false;
    };
    std::map<std::string, Value, std::less<>> values;
    std::vector<std::pair<std::string, std::string>> writes;
    std::string failOn;  // the name whose write fails

    void Set(std::string name, std::string text) {
        values[std::move(name)] = {std::move(text), false};
    }
    void SetWrongType(std::string name) { values[std::move(name)] = {"", true}; }

    std::optional<std::string> ReadText(std::string_view name) override {
        const auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        if (it->second.wrongType) throw Error("Invalid data type for '" + std::string(name) + "'");
        return it->second.text;
    }
    void WriteText(std::string_view name, std::string_view value) override {
        if (name == failOn) throw Error("Failed to set data for '" + std::string(name) + "'");
        writes.emplace_back(name, value);
        Set(std::string(name), std::string(value));
    }
};

using fixtures::ParseCase;

TEST(ParseInteger, FollowsTheIntegerTextRules) {
    for (const ParseCase& c : fixtures::IntegerTexts()) {
        EXPECT_EQ(ParseInteger(c.text), c.expected) << '"' << c.text << '"';
    }
}

// A typed number: blanks, then a sign and decimal digits, or "$" and hex digits, nothing after.
// Where the settings' reading differs: "0x" is no prefix, and "$" takes leading zeros as digits.
TEST(StrToInt, ConvertsATypedNumberAndNamesTheTextWhenItFails) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const struct {
        const char* text;
        std::optional<int32_t> expected;
    } cases[] = {
        {" 250", 250},
        {"$3E8", 1000},
        {"-5", -5},
        {"+5", 5},
        {"007", 7},
        {"2147483647", kMax},
        {"-2147483648", kMin},
        {"$000000001", 1},
        {"$0000000000000000003e8", 1000},
        {"$0", 0},
        {"$00000000000", 0},
        {"$FFFFFFFF", -1},
        {"$80000000", kMin},
        {"  $10", 16},
        {"0x3E8", std::nullopt},
        {"0X20", std::nullopt},
        {"250 ", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"-$10", std::nullopt},
        {"$", std::nullopt},
        {"$100000000", std::nullopt},
        {"$3E8 ", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseTypedInteger(c.text), c.expected) << '"' << c.text << '"';
        if (c.expected) {
            EXPECT_EQ(StrToInt(c.text), *c.expected) << '"' << c.text << '"';
            continue;
        }
        try {
            StrToInt(c.text);
            ADD_FAILURE() << '"' << c.text << "\" converted";
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), "'" + std::string(c.text) + "' is not a valid integer value");
        }
    }
}

TEST(FormatInteger, WritesSignedDecimalThatParsesBack) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0"},
        {7, "7"},
        {-16, "-16"},
        {1500, "1500"},
        {std::numeric_limits<int32_t>::max(), "2147483647"},
        {std::numeric_limits<int32_t>::min(), "-2147483648"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FormatInteger(value), text);
        EXPECT_EQ(ParseInteger(FormatInteger(value)), value);
    }
}

TEST(ReadSettings, GivesTheDefaultsForAnEmptyStore) {
    // The strip centred: screen width halved minus 88 at 96 DPI, minus half the strip's scaled
    // width (266 at 144 DPI, 354 at 192) above it, as a key press places it.
    const struct {
        int32_t width, strip, left;
    } cases[] = {{1024, 177, 424}, {1023, 177, 423}, {0, 177, -88},
                 {-3, 177, -89},   {1024, 266, 379}, {1024, 354, 335}};
    for (const auto& [width, strip, left] : cases) {
        FakeStore store;
        const StoredSettings read = ReadSettings(store, width, strip);
        EXPECT_EQ(read.Top, 0);
        EXPECT_EQ(read.Left, left) << width << " " << strip;
        EXPECT_EQ(read.settings.Dir, "");
        EXPECT_EQ(read.settings.Scheme, "<none>");
        EXPECT_EQ(read.settings.Language, "");  // Windows' language
        EXPECT_EQ(read.settings.TimerDelay, 1500);
        EXPECT_EQ(read.settings.Aot, 0);
        EXPECT_EQ(read.settings.NoMove, 0);
        EXPECT_EQ(read.settings.BarPos, 1);
        EXPECT_EQ(read.settings.FixPos, 0);
        EXPECT_EQ(read.settings.HideFullScreen, 1);
        EXPECT_EQ(read.settings.WarnAt, 0);
        EXPECT_EQ(read.settings.TrayLoad, 0);
        EXPECT_EQ(read.settings.Opacity, 100);
        EXPECT_EQ(read.settings.ClickThrough, 0);
        EXPECT_EQ(read.settings.HotKey, 0);
        EXPECT_TRUE(read.errors.empty());
    }
}

// The later options' values within their ranges are taken as stored; outside them, or not a
// number, each gives its default, as a missing one does.
TEST(ReadSettings, TheLaterOptionsTakeValuesInTheirRangeAndDefaultOthers) {
    const struct {
        const char* name;
        const char* text;
        int32_t MonitorSettings::*member;
        int32_t value;
    } cases[] = {
        {"HideFullScreen", "0", &MonitorSettings::HideFullScreen, 0},
        {"HideFullScreen", "1", &MonitorSettings::HideFullScreen, 1},
        {"HideFullScreen", "2", &MonitorSettings::HideFullScreen, 1},
        {"HideFullScreen", "-1", &MonitorSettings::HideFullScreen, 1},
        {"HideFullScreen", "yes", &MonitorSettings::HideFullScreen, 1},
        {"WarnAt", "0", &MonitorSettings::WarnAt, 0},
        {"WarnAt", "1", &MonitorSettings::WarnAt, 1},
        {"WarnAt", "93", &MonitorSettings::WarnAt, 93},
        {"WarnAt", "99", &MonitorSettings::WarnAt, 99},
        {"WarnAt", "100", &MonitorSettings::WarnAt, 0},
        {"WarnAt", "-5", &MonitorSettings::WarnAt, 0},
        {"WarnAt", "$5A", &MonitorSettings::WarnAt, 90},
        {"TrayLoad", "1", &MonitorSettings::TrayLoad, 1},
        {"TrayLoad", "7", &MonitorSettings::TrayLoad, 0},
        {"Opacity", "20", &MonitorSettings::Opacity, 20},
        {"Opacity", "55", &MonitorSettings::Opacity, 55},
        {"Opacity", "100", &MonitorSettings::Opacity, 100},
        {"Opacity", "19", &MonitorSettings::Opacity, 100},
        {"Opacity", "101", &MonitorSettings::Opacity, 100},
        {"Opacity", "", &MonitorSettings::Opacity, 100},
        {"ClickThrough", "1", &MonitorSettings::ClickThrough, 1},
        {"ClickThrough", "2", &MonitorSettings::ClickThrough, 0},
        {"HotKey", "0", &MonitorSettings::HotKey, 0},
        {"HotKey", "1601", &MonitorSettings::HotKey, 0x641},  // Ctrl+Alt+A
        {"HotKey", "4095", &MonitorSettings::HotKey, 0xFFF},
        {"HotKey", "4096", &MonitorSettings::HotKey, 0},
        {"HotKey", "-1", &MonitorSettings::HotKey, 0},
    };
    for (const auto& c : cases) {
        FakeStore store;
        store.Set(c.name, c.text);
        const StoredSettings read = ReadSettings(store, 1024);
        EXPECT_EQ(read.settings.*c.member, c.value) << c.name << " \"" << c.text << "\"";
        EXPECT_TRUE(read.errors.empty());
    }
}

TEST(ReadSettings, TakesStoredValuesAndFallsBackPerValue) {
    FakeStore store;
    store.Set("Top", "-40");
    store.Set("Left", "0x20");
    store.Set("Dir", "C:\\Skins\\");
    store.Set("Scheme", "");
    store.Set("Language", "fr");
    store.Set("TimerDelay", "66036");
    store.Set("Aot", "2");
    store.Set("NoMove", "abc");
    store.Set("BarPos", "$FFFFFFFF");
    store.Set("FixPos", "");
    const StoredSettings read = ReadSettings(store, 1024);
    EXPECT_EQ(read.Top, -40);
    EXPECT_EQ(read.Left, 32);
    EXPECT_EQ(read.settings.Dir, "C:\\Skins\\");
    EXPECT_EQ(read.settings.Scheme, "");  // empty stays empty
    EXPECT_EQ(read.settings.Language, "fr");
    EXPECT_EQ(read.settings.TimerDelay, 66036);
    EXPECT_EQ(read.settings.Aot, 2);
    EXPECT_EQ(read.settings.NoMove, 0);
    EXPECT_EQ(read.settings.BarPos, -1);
    EXPECT_EQ(read.settings.FixPos, 0);
    EXPECT_TRUE(read.errors.empty());

    store.Set("Left", "abc");
    EXPECT_EQ(ReadSettings(store, 1024).Left, 424);
    store.Set("Left", "");
    EXPECT_EQ(ReadSettings(store, 1024).Left, 424);
}

TEST(ReadSettings, ValuesOfANonTextTypeCountAsMissingAndAreReported) {
    FakeStore store;
    store.Set("Top", "5");
    store.SetWrongType("Left");
    store.SetWrongType("Scheme");
    store.Set("TimerDelay", "700");
    store.SetWrongType("Aot");
    store.Set("FixPos", "1");
    const StoredSettings read = ReadSettings(store, 800);
    EXPECT_EQ(read.Top, 5);
    EXPECT_EQ(read.Left, 312);
    EXPECT_EQ(read.settings.Scheme, "<none>");
    EXPECT_EQ(read.settings.TimerDelay, 700);
    EXPECT_EQ(read.settings.Aot, 0);
    EXPECT_EQ(read.settings.FixPos, 1);
    const std::vector<std::string> expected = {"Invalid data type for 'Left'",
                                               "Invalid data type for 'Scheme'",
                                               "Invalid data type for 'Aot'"};
    EXPECT_EQ(read.errors, expected);
}

// Start-up reads Top, Left, Dir, Scheme, Language, TimerDelay, Aot, NoMove, BarPos, FixPos, then
// the later options, in this order.
TEST(ReadSettings, ReadsTheSixteenValuesInTheStartUpOrder) {
    const std::vector<std::string> order = {
        "Top",      "Left",    "Dir",          "Scheme", "Language",       "TimerDelay",
        "Aot",      "NoMove",  "BarPos",       "FixPos", "HideFullScreen", "WarnAt",
        "TrayLoad", "Opacity", "ClickThrough", "HotKey"};
    FakeStore store;
    std::vector<std::string> expected;
    for (const std::string& name : order) {
        store.SetWrongType(name);
        expected.push_back("Invalid data type for '" + name + "'");
    }
    EXPECT_EQ(ReadSettings(store, 800).errors, expected);
}

MonitorSettings SampleSettings() {
    MonitorSettings s;
    s.TimerDelay = 66036;
    s.Aot = 1;
    s.NoMove = -1;
    s.BarPos = 3;
    s.FixPos = 2;
    s.HideFullScreen = 0;
    s.WarnAt = 85;
    s.TrayLoad = 1;
    s.Opacity = 40;
    s.ClickThrough = 1;
    s.HotKey = 0x641;
    s.Scheme = "Blue";
    s.Dir = "C:\\Schemes\\";
    s.Language = "pt-BR";
    return s;
}

TEST(WriteSettings, WritesAllSixteenValuesInOrder) {
    FakeStore store;
    WriteSettings(store, -21, 2147483647, SampleSettings());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Top", "-21"},          {"Left", "2147483647"},  {"Aot", "1"},
        {"TimerDelay", "66036"}, {"NoMove", "-1"},        {"BarPos", "3"},
        {"FixPos", "2"},         {"HideFullScreen", "0"}, {"WarnAt", "85"},
        {"TrayLoad", "1"},       {"Opacity", "40"},       {"ClickThrough", "1"},
        {"HotKey", "1601"},      {"Scheme", "Blue"},      {"Dir", "C:\\Schemes\\"},
        {"Language", "pt-BR"},
    };
    EXPECT_EQ(store.writes, expected);
}

TEST(WriteSettings, StopsAtTheFirstFailingWrite) {
    const std::pair<const char*, size_t> cases[] = {
        {"Top", 0}, {"NoMove", 4}, {"HotKey", 12}, {"Dir", 14}, {"Language", 15}};
    for (const auto& [failing, written] : cases) {
        FakeStore store;
        store.failOn = failing;
        EXPECT_THROW(WriteSettings(store, 0, 0, SampleSettings()), Error) << failing;
        EXPECT_EQ(store.writes.size(), written) << failing;
    }
}

TEST(WriteSettings, RoundTripsThroughTheRead) {
    MonitorSettings s = SampleSettings();
    s.Dir = std::string(1 << 20, 'd') + "\\";
    s.Scheme = "\xC3\xA9t\xC3\xA9";
    FakeStore store;
    WriteSettings(store, std::numeric_limits<int32_t>::min(), -7, s);
    const StoredSettings read = ReadSettings(store, 1024);
    EXPECT_EQ(read.Top, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(read.Left, -7);
    EXPECT_EQ(read.settings.TimerDelay, s.TimerDelay);
    EXPECT_EQ(read.settings.Aot, s.Aot);
    EXPECT_EQ(read.settings.NoMove, s.NoMove);
    EXPECT_EQ(read.settings.BarPos, s.BarPos);
    EXPECT_EQ(read.settings.FixPos, s.FixPos);
    EXPECT_EQ(read.settings.HideFullScreen, s.HideFullScreen);
    EXPECT_EQ(read.settings.WarnAt, s.WarnAt);
    EXPECT_EQ(read.settings.TrayLoad, s.TrayLoad);
    EXPECT_EQ(read.settings.Opacity, s.Opacity);
    EXPECT_EQ(read.settings.ClickThrough, s.ClickThrough);
    EXPECT_EQ(read.settings.HotKey, s.HotKey);
    EXPECT_EQ(read.settings.Scheme, s.Scheme);
    EXPECT_EQ(read.settings.Dir, s.Dir);
    EXPECT_EQ(read.settings.Language, s.Language);
}

TEST(TimerInterval, TakesTheLow16BitsWith1500ForZero) {
    const std::pair<int32_t, uint16_t> cases[] = {
        {1500, 1500}, {1, 1},        {65535, 65535}, {65536 + 500, 500},
        {0, 1500},    {65536, 1500}, {-1, 65535},    {std::numeric_limits<int32_t>::min(), 1500},
    };
    for (const auto& [delay, interval] : cases) EXPECT_EQ(TimerInterval(delay), interval) << delay;
}

}  // namespace
}  // namespace morvane
