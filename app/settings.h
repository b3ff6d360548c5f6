// The persisted settings of the monitor and their text form in the per-user store.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/settings_store.h"

namespace morvane {

inline constexpr char kSettingsKey[] = "Software\\Velquist\\Morvane";
inline constexpr char kBuiltinSchemeName[] = "<none>";

struct MonitorSettings {
    int32_t TimerDelay = 0;
    int32_t Aot = 0;
    int32_t NoMove = 0;
    int32_t BarPos = 0;
    int32_t FixPos = 0;
    int32_t HideFullScreen = 1;  // hide while another program is full screen
    int32_t WarnAt = 0;          // warn when the load reaches this percentage; 0: never
    int32_t TrayLoad = 0;        // the tray icon shows the load
    int32_t Opacity = 100;       // the strip's opacity in percent, 20 to 100
    int32_t ClickThrough = 0;    // the strip takes no mouse input
    int32_t HotKey = 0;          // the menu's hot key: virtual key, modifiers above; 0: none
    std::string Scheme;
    std::string Dir;
    std::string Language;  // the language's tag ("de", "pt-BR"); empty: Windows' language
};

// What edited settings change when the monitor takes them over.
enum class ApplyScope {
    Scheme,  // the scheme, loaded again and shown (a scheme chosen in the list)
    All,     // stay-on-top, the timer's interval, the scheme, a redraw and the edge (OK, Apply)
};

// Integer text rules: optional blanks (characters up to ' '), then an optional sign and decimal
// digits within 32 bits, or "$" and up to eight hex digits taken as signed; a text longer than two
// characters that starts with "0x"/"0X" is hex too. Anything else, an empty text included, gives
// nullopt.
std::optional<int32_t> ParseInteger(std::string_view text);

// A number the user typed: optional blanks, then an optional sign and decimal digits within 32
// bits, or "$" and hex digits whose value fits 32 bits (leading zeros count for nothing; the
// pattern is taken as signed), and nothing after the digits. Unlike the settings' reading, "0x" is
// no hex prefix and "$" is not limited to eight digits. Anything else gives nullopt.
std::optional<int32_t> ParseTypedInteger(std::string_view text);

// ParseTypedInteger for the delay field: a text that does not convert throws
// Error("'<text>' is not a valid integer value").
int32_t StrToInt(std::string_view text);

std::string FormatInteger(int32_t value);  // signed decimal, no leading zeros

// What start-up reads: the settings and the window position.
struct StoredSettings {
    int32_t Top = 0;
    int32_t Left = 0;
    MonitorSettings settings;
    std::vector<std::string> errors;  // messages of values of a non-text type (read as missing)
};

// Reads all sixteen values in the start-up order; a value of a non-text type counts as missing and
// its message is collected, so start-up can report it and go on. A value of the six later options
// (HideFullScreen to HotKey) outside its range counts as missing too: it gives the default. Left's
// default centres a strip of `stripWidth` pixels (177 at 96 DPI, so "screen width halved minus 88")
// on a screen that wide.
StoredSettings ReadSettings(SettingsStore& store, int32_t screenWidth, int32_t stripWidth = 177);

// Writes the sixteen values in the fixed order; the first failing write throws and stops the rest.
void WriteSettings(SettingsStore& store, int32_t top, int32_t left,
                   const MonitorSettings& settings);

// The timer interval for a delay: its low 16 bits, or 1500 ms when those are 0.
uint16_t TimerInterval(int32_t timerDelay);

}  // namespace morvane
