// The preferences dialog's logic: which control gets which setting, and in which order. It runs
// against small control ports, which the Win32 dialog makes of its real controls and the unit
// tests of fakes; neither says which setting a control shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "base/callback.h"
#include "base/error.h"
#include "base/file_system.h"
#include "base/startup_entry.h"

namespace morvane {

// The ports below are used through references only, never deleted through: their destructors are
// not virtual.

// A list box that sorts its items itself (case-insensitive, in the user's locale).
class ListControl {
public:
    // Replaces the items with these, each in its sorted place.
    virtual void SetItems(const std::vector<std::string>& items) = 0;
    virtual int Count() const = 0;
    virtual std::string Item(int index) const = 0;
    // The first item equal to `text`, letter case and all; -1 for none.
    virtual int IndexOf(const std::string& text) const = 0;
    virtual int ItemIndex() const = 0;  // -1 when nothing is selected
    virtual void SetItemIndex(int index) = 0;

protected:
    ~ListControl() = default;
};

// An edit field or a label.
class TextControl {
public:
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetEnabled(bool enabled) = 0;

protected:
    ~TextControl() = default;
};

// A check box or a radio button. Checking a radio button unchecks the others of its group.
class CheckControl {
public:
    virtual bool Checked() const = 0;
    virtual void SetChecked(bool checked) = 0;
    virtual void SetEnabled(bool enabled) = 0;

protected:
    ~CheckControl() = default;
};

// A track bar that clamps what it is given to its range (the delay's 0..65535, the opacity's
// 20..100); setting the position raises no change event.
class TrackBarControl {
public:
    virtual int32_t Position() const = 0;
    virtual void SetPosition(int32_t position) = 0;

protected:
    ~TrackBarControl() = default;
};

// The system's hot-key field: the virtual key in the low byte, the modifier flags in the byte
// above; 0 for none. Setting the value raises no change event.
class HotKeyControl {
public:
    virtual int32_t Value() const = 0;
    virtual void SetValue(int32_t value) = 0;

protected:
    ~HotKeyControl() = default;
};

// A drop-down list whose items keep the order they are given in.
class ChoiceControl {
public:
    // Replaces the items with these; the chosen index stays where it is still one.
    virtual void SetItems(const std::vector<std::string>& items) = 0;
    virtual int ItemIndex() const = 0;  // -1 when nothing is chosen
    virtual void SetItemIndex(int index) = 0;

protected:
    ~ChoiceControl() = default;
};

// A field whose text does not convert, under its name in the form: StrToInt's message.
class FieldError : public Error {
public:
    FieldError(const char* name, const Error& error) : Error(error), field(name) {}
    const char* const field;
};

// The dialog's controls as it hands them over to its logic, each under its name in the form (made
// with designated initialisers). Which setting each check box shows is the logic's own table
// (kCheckSettings in dialogs/prefs.cpp), which asks for the check boxes by name.
struct PrefsPorts {
    ListControl& SchemeList;
    TextControl& EditDir;
    TextControl& EditDelay;
    TrackBarControl& DelayBar;  // TrackBar1
    CheckControl& RadioTop;
    CheckControl& RadioRight;
    CheckControl& RadioBottom;
    CheckControl& RadioLeft;
    TextControl& EditWarnAt;      // the warning's level, enabled while CheckWarn is checked
    TrackBarControl& OpacityBar;  // TrackBarOpacity
    TextControl& OpacityValue;    // the label beside it: "NN %"
    HotKeyControl& HotKeyField;
    TextControl& HotKeyNote;      // beside the field: says when another program holds the key
    ChoiceControl& LanguageList;  // "(Windows)", then each language by its own name
    // The form's check box of that name, or null when it has none; asked while the logic is made,
    // for each check box of its table. CheckFixPos also enables the edge's radio buttons.
    Callback<CheckControl*(std::string_view name)> CheckBox;
};

// The dialog's logic over its controls: which control gets which setting, and in which order.
class PrefsLogic {
public:
    // Throws std::logic_error when the form has no check box of a name in the settings table.
    explicit PrefsLogic(PrefsPorts ports);

    // Loads every control from the settings.
    void InitPrefs(const MonitorSettings& settings, FileSearch& search);
    // Rebuilds SchemeList from the subfolders of `folder` (a prefix), selects `settings.Scheme` and
    // keeps `folder` as the list's folder.
    void RefreshList(const MonitorSettings& settings, FileSearch& search,
                     const std::string& folder);
    // Enables the four edge radio buttons exactly when CheckFixPos is checked.
    void RefreshRadios();
    // OKClick: writes the controls back into the settings (OK and Apply). A delay text that does
    // not convert throws FieldError("'<text>' is not a valid integer value") for EditDelay after
    // the selection fix and before anything else changes; so does a warning level that does not
    // convert, for EditWarnAt, while CheckWarn is checked. A level is clamped to 1..99 as the
    // delay is to 1..65535; WarnAt is 0 while CheckWarn is unchecked. Language is the chosen
    // language's tag, "" for "(Windows)".
    void StorePrefs(MonitorSettings& settings);
    // CheckStartup shows whether the startup entry starts this program: its command, quotes
    // stripped, is the program's path, compared case-insensitively.
    void ShowStartup(StartupEntry& startup);
    // CheckStartup back into the entry: checked, the program's path in quotes is written unless it
    // is there already; unchecked, an entry there is removed. The entry's Error goes on out.
    void StoreStartup(StartupEntry& startup) const;
    // Enables EditWarnAt exactly while CheckWarn is checked.
    void RefreshWarnField();
    // LanguageList's items in the language in use, the chosen one kept: "(Windows)", then each
    // language by its own name, in the order of Languages().
    void ShowLanguages();
    // What the logic itself wrote, shown again in the language in use: the list's items and the
    // note of a held hot key.
    void Retext();
    // The opacity's track bar moved: its label shows the position, "NN %".
    void ShowOpacity();
    // A key chosen in HotKeyField: the note beside it says so when `taken` answers that another
    // program holds it; none for no key (modifiers alone), or no `taken`. The field's value as
    // shown or last chosen is not asked about again.
    void HotKeyChosen(const Callback<bool(int32_t hotKey)>& taken);
    // The rest of Apply: Dir := the folder field and Scheme := the selected item (none selected:
    // the scheme as it was). The monitor then takes the settings over: stay-on-top, the timer
    // interval, the scheme loaded again, a redraw and the edge, in that order.
    void ApplyPrefs(MonitorSettings& settings) const;
    // The scheme list's double click: Dir := the folder the list was built from and Scheme := the
    // selected item, so that the scheme shown is the one clicked and the pair loads it again at
    // the next start; the monitor then loads and shows it. False, and nothing changed, with no
    // item selected.
    bool SchemeListDblClick(MonitorSettings& settings) const;
    // Enter in EditDelay: the converted text becomes the track bar's position (it clamps); a text
    // that does not convert throws and leaves the track bar as it was.
    void EditDelayEnter();
    // TrackBar1Change: the delay's track bar moved, EditDelay := its position in decimal.
    void ShowTrackBarDelay();
    // Button5Click, the folder chooser's OK, with the tree's Directory: EditDir := the folder
    // lower-cased, and the list rebuilt from it. "?" (no folder selected) leaves EditDir and the
    // list as they were: as a folder prefix it would list the current folder's subfolders and
    // become the schemes folder at OK.
    void TakeChosenFolder(const MonitorSettings& settings, FileSearch& search,
                          const std::string& directory);

private:
    // HotKeyNote says whether the key chosen is held by another program.
    void ShowHotKeyNote(bool held);

    // A check box and the on/off setting it shows: checked when the setting is 1; OK stores 1
    // or 0.
    struct CheckSetting {
        CheckControl& control;
        int32_t MonitorSettings::*setting;
    };

    PrefsPorts ports_;
    // The check boxes, in the order they are read and stored: CheckAot, CheckNoMove, CheckFixPos,
    // CheckHideFullScreen, CheckTrayLoad, CheckClickThrough.
    std::vector<CheckSetting> checks_;
    CheckControl& checkFixPos_;
    CheckControl& checkWarn_;
    CheckControl& checkStartup_;
    // The folder SchemeList was last built from (RefreshList's folder); none before the first
    // build. A double click loads its scheme from there.
    std::optional<std::string> schemeListFolder_;
    int32_t shownHotKey_ = 0;  // HotKeyField's value as InitPrefs set it or HotKeyChosen saw it
    bool hotKeyHeld_ = false;  // HotKeyNote says so
};

// Lower-cases the ASCII letters A-Z only.
std::string LowerAscii(std::string text);

// The startup entry's command for the program at `programPath`: the path in quotes.
std::string StartupCommand(std::string_view programPath);
// Whether a startup entry's command starts the program at `programPath`: the command, one pair of
// enclosing quotes stripped, is the path, ASCII letters compared case-insensitively.
bool StartsProgram(std::string_view command, std::string_view programPath);

// The note beside the hot-key field when another program holds the key chosen.
inline constexpr char kHotKeyTakenNote[] = "Held by another program";

}  // namespace morvane
