// The texts a user reads, in the user's language. The English table below is the source of
// truth. Code names a text by its English words (`TextId`, checked when the program is compiled);
// the forms' and the menu's tables give English words, translated when they are shown; each
// language gives its own words for the English ones (base/translation.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

namespace morvane {

// Every text a user reads but names, figures and addresses. "%s" marks where a value goes, in
// the order the values are given.
inline constexpr std::string_view kEnglish[] = {
    "",
    // The pop-up menu
    "&About...",
    "&Show Details",
    "&Preferences...",
    "&Quit",
    "&Cancel",
    "Ctrl+%s",
    // The windows' titles
    "About Morvane...",
    "Morvane Preferences...",
    "Memory Details",
    // The preferences dialog
    " Scheme Options ",
    "Schemes folder :",
    "Schemes",
    "Schemes folder",
    "Choose the schemes folder",
    "High contrast is on: the strip\rshows the built-in scheme.",
    " Timer Options ",
    "Refresh delay :",
    "(ms)",
    "Refresh delay (ms)",
    "Refresh delay",
    " Position Options ",
    "Don't move !",
    "Top edge",
    "Left edge",
    "Right edge",
    "Bottom edge",
    "Stay Always On Top",
    "Fix position on :",
    "OK",
    "Cancel",
    "Apply",
    // The chooser of the schemes folder
    " Schemes Folder ",
    "Folders",
    // The dialog's other options
    " Other Options ",
    "Start with &Windows",
    "Starts Morvane when you log on to Windows",
    "&Hide while a program is full screen",
    "Warn when memory &use reaches",
    "A balloon at the tray icon when memory use reaches the level",
    "1 to 99 %",
    "Warning level (%)",
    "Show the &load in the tray icon",
    "&Opacity :",
    "How opaque the strip is, 20 % to 100 %",
    "Opacity (%)",
    "Let &clicks through the strip",
    "The strip takes no mouse input: its menu is the tray icon's, or the hot key's",
    "Menu hot &key :",
    "Press it anywhere: the strip comes forward and opens its menu",
    "Menu hot key",
    "Held by another program",
    "Lan&guage :",
    "(Windows)",
    // The details window
    "Total Memory :",
    "Load :",
    "Free :",
    " Kb",
    // The About box
    "Copy me in the clipboard",
    "Web address",
    // The tray icon's tip and balloon
    "Morvane - %s% Load / %s% Free",
    "Memory use is at %s %",
    // Error boxes
    "Invalid data type for '%s'",
    "Failed to create key %s",
    "Failed to set data for '%s'",
    "Failed to delete '%s'",
    "Failed to write file %s",
    "'%s' is not a valid integer value",
    "Cannot make a visible window modal",
    "Bitmap image is not valid",
    "Invalid class typecast",
    "List index out of bounds (%s)",
    "Cannot open file \"%s\". %s",
    "Cannot read file \"%s\". %s",
};
inline constexpr size_t kTextCount = std::size(kEnglish);

consteval size_t FindEnglish(std::string_view english) {
    for (size_t i = 0; i < kTextCount; ++i)
        if (kEnglish[i] == english) return i;
    throw "not a text of the English table";  // a compile-time error: the text is not listed
}

// A text of the table, named by its English words; 0 is the empty text.
class TextId {
public:
    constexpr TextId() = default;
    consteval TextId(const char* english) : index_(static_cast<uint16_t>(FindEnglish(english))) {}
    static constexpr TextId At(size_t index) {
        TextId id;
        id.index_ = static_cast<uint16_t>(index);
        return id;
    }
    constexpr size_t Index() const { return index_; }
    constexpr bool Empty() const { return index_ == 0; }
    constexpr bool operator==(const TextId&) const = default;

private:
    uint16_t index_ = 0;
};

// The text in the language in use (English until one is chosen).
std::string_view Tr(TextId id);
// A table's text in the language in use: the translation of `english` when it is a text of the
// table, else `english` itself (a name, an address, a value).
std::string_view Translate(std::string_view english);
bool IsText(std::string_view english);
// The text with each "%s" replaced by the next value, appended to `out`.
void AppendFormat(std::string& out, TextId id, std::initializer_list<std::string_view> values);
std::string Format(TextId id, std::initializer_list<std::string_view> values);

}  // namespace morvane
