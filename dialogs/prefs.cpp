#include "dialogs/prefs.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "app/settings.h"
#include "base/ascii.h"
#include "base/languages.h"
#include "base/texts.h"

namespace morvane {

namespace {

constexpr int32_t kMinDelay = 1;
constexpr int32_t kMaxDelay = 65535;
constexpr int32_t kMinWarnAt = 1;
constexpr int32_t kMaxWarnAt = 99;
constexpr int32_t kDefaultWarnAt = 90;  // the field's level while the warning is off

// Which on/off setting each check box shows, by the check box's name in the form, in the order
// they are read and stored.
struct CheckWiring {
    std::string_view control;
    int32_t MonitorSettings::*setting;
};
constexpr CheckWiring kCheckSettings[] = {
    {"CheckAot", &MonitorSettings::Aot},
    {"CheckNoMove", &MonitorSettings::NoMove},
    {"CheckFixPos", &MonitorSettings::FixPos},
    {"CheckHideFullScreen", &MonitorSettings::HideFullScreen},
    {"CheckTrayLoad", &MonitorSettings::TrayLoad},
    {"CheckClickThrough", &MonitorSettings::ClickThrough},
};

int32_t BarPosFromRadios(const PrefsPorts& c, int32_t current) {
    if (c.RadioTop.Checked()) return 1;
    if (c.RadioRight.Checked()) return 2;
    if (c.RadioBottom.Checked()) return 3;
    if (c.RadioLeft.Checked()) return 4;
    return current;
}

// The form's check box of that name; a name the form does not have is a fault of the program,
// found when the dialog is made.
CheckControl& CheckBoxNamed(const PrefsPorts& ports, std::string_view name) {
    CheckControl* check = ports.CheckBox ? ports.CheckBox(name) : nullptr;
    if (!check)
        throw std::logic_error("the preferences dialog has no check box " + std::string(name));
    return *check;
}

// A field's text as a number, or FieldError naming the field.
int32_t FieldInteger(const TextControl& field, const char* name) {
    try {
        return StrToInt(field.Text());
    } catch (const Error& e) {
        throw FieldError(name, e);
    }
}

}  // namespace

PrefsLogic::PrefsLogic(PrefsPorts ports)
    : ports_(std::move(ports)),
      checkFixPos_(CheckBoxNamed(ports_, "CheckFixPos")),
      checkWarn_(CheckBoxNamed(ports_, "CheckWarn")),
      checkStartup_(CheckBoxNamed(ports_, "CheckStartup")) {
    checks_.reserve(std::size(kCheckSettings));
    for (const CheckWiring& row : kCheckSettings)
        checks_.push_back({CheckBoxNamed(ports_, row.control), row.setting});
}

void PrefsLogic::InitPrefs(const MonitorSettings& settings, FileSearch& search) {
    RefreshList(settings, search, settings.Dir);
    ports_.EditDir.SetText(LowerAscii(settings.Dir));
    ports_.EditDelay.SetText(FormatInteger(settings.TimerDelay));
    // The track bar clamps; the field keeps the unclamped text.
    ports_.DelayBar.SetPosition(settings.TimerDelay);
    for (const CheckSetting& check : checks_)
        check.control.SetChecked(settings.*check.setting == 1);
    // Checking one radio unchecks the others; any other value leaves them as they were.
    switch (settings.BarPos) {
    case 1:
        ports_.RadioTop.SetChecked(true);
        break;
    case 2:
        ports_.RadioRight.SetChecked(true);
        break;
    case 3:
        ports_.RadioBottom.SetChecked(true);
        break;
    case 4:
        ports_.RadioLeft.SetChecked(true);
        break;
    default:
        break;
    }
    RefreshRadios();
    const bool warn = settings.WarnAt != 0;
    checkWarn_.SetChecked(warn);
    ports_.EditWarnAt.SetText(FormatInteger(warn ? settings.WarnAt : kDefaultWarnAt));
    RefreshWarnField();
    ports_.OpacityBar.SetPosition(settings.Opacity);
    ShowOpacity();
    ports_.HotKeyField.SetValue(settings.HotKey);
    shownHotKey_ = settings.HotKey;
    ShowHotKeyNote(false);
    ShowLanguages();
    // An empty or unknown tag is Windows' language: the first item.
    const Language* stored = LanguageOfTag(settings.Language);
    const std::span<const Language* const> languages = Languages();
    const auto at = std::find(languages.begin(), languages.end(), stored);
    ports_.LanguageList.SetItemIndex(
        at == languages.end() ? 0 : static_cast<int>(at - languages.begin()) + 1);
}

void PrefsLogic::ShowLanguages() {
    std::vector<std::string> items{std::string(Tr("(Windows)"))};
    for (const Language* language : Languages()) items.emplace_back(language->name);
    ports_.LanguageList.SetItems(items);
}

void PrefsLogic::RefreshList(const MonitorSettings& settings, FileSearch& search,
                             const std::string& folder) {
    // The folder text is a prefix: no separator goes between it and the pattern.
    const std::vector<FoundEntry> entries = search.Find(folder + "*.*");
    std::vector<std::string> names{kBuiltinSchemeName};
    names.reserve(entries.size() + 1);
    for (const FoundEntry& entry : entries) {
        if ((entry.Attributes & kAttrDirectory) == 0) continue;
        if (entry.Name == "." || entry.Name == "..") continue;
        names.push_back(entry.Name);
    }
    ListControl& list = ports_.SchemeList;
    list.SetItems(names);
    list.SetItemIndex(list.IndexOf(settings.Scheme));
    schemeListFolder_ = folder;
}

void PrefsLogic::RefreshRadios() {
    const bool enabled = checkFixPos_.Checked();
    ports_.RadioTop.SetEnabled(enabled);
    ports_.RadioRight.SetEnabled(enabled);
    ports_.RadioBottom.SetEnabled(enabled);
    ports_.RadioLeft.SetEnabled(enabled);
}

void PrefsLogic::StorePrefs(MonitorSettings& settings) {
    ListControl& list = ports_.SchemeList;
    if (list.ItemIndex() < 0 && list.Count() > 0) list.SetItemIndex(0);

    // A text that does not convert throws here, before any setting changes.
    const int32_t delay = FieldInteger(ports_.EditDelay, "EditDelay");
    const int32_t warnAt =
        checkWarn_.Checked()
            ? std::clamp(FieldInteger(ports_.EditWarnAt, "EditWarnAt"), kMinWarnAt, kMaxWarnAt)
            : 0;
    settings.TimerDelay = delay < kMinDelay ? kMinDelay : delay > kMaxDelay ? kMaxDelay : delay;
    settings.WarnAt = warnAt;
    settings.Opacity = ports_.OpacityBar.Position();
    settings.HotKey = ports_.HotKeyField.Value();
    const int language = ports_.LanguageList.ItemIndex();
    const std::span<const Language* const> languages = Languages();
    settings.Language = language > 0 && static_cast<size_t>(language) <= languages.size()
                            ? languages[static_cast<size_t>(language) - 1]->tag
                            : "";

    for (const CheckSetting& check : checks_)
        settings.*check.setting = check.control.Checked() ? 1 : 0;
    // Disabled radios count too: the edge chosen while the position is free is kept.
    settings.BarPos = BarPosFromRadios(ports_, settings.BarPos);
}

void PrefsLogic::ShowStartup(StartupEntry& startup) {
    const std::optional<std::string> command = startup.Read();
    checkStartup_.SetChecked(command && StartsProgram(*command, startup.ProgramPath()));
}

void PrefsLogic::StoreStartup(StartupEntry& startup) const {
    const std::optional<std::string> current = startup.Read();
    if (checkStartup_.Checked()) {
        // A command of a copy that was moved, or of this one written otherwise, is rewritten.
        const std::string command = StartupCommand(startup.ProgramPath());
        if (current != command) startup.Write(command);
    } else if (current) {
        startup.Remove();
    }
}

void PrefsLogic::RefreshWarnField() { ports_.EditWarnAt.SetEnabled(checkWarn_.Checked()); }

void PrefsLogic::ShowOpacity() {
    ports_.OpacityValue.SetText(FormatInteger(ports_.OpacityBar.Position()) + " %");
}

void PrefsLogic::HotKeyChosen(const Callback<bool(int32_t hotKey)>& taken) {
    // The field reports each key going down or up: only a new value is asked about once.
    const int32_t key = ports_.HotKeyField.Value();
    if (key == shownHotKey_) return;
    shownHotKey_ = key;
    // Modifiers alone are no key yet.
    ShowHotKeyNote((key & 0xFF) != 0 && taken && taken(key));
}

void PrefsLogic::ShowHotKeyNote(bool held) {
    hotKeyHeld_ = held;
    ports_.HotKeyNote.SetText(held ? std::string(Translate(kHotKeyTakenNote)) : std::string());
}

void PrefsLogic::Retext() {
    ShowLanguages();
    ShowHotKeyNote(hotKeyHeld_);
}

void PrefsLogic::ApplyPrefs(MonitorSettings& settings) const {
    settings.Dir = ports_.EditDir.Text();
    // StorePrefs has selected an item; should none be selected, the scheme stays as it is.
    const int selected = ports_.SchemeList.ItemIndex();
    if (selected >= 0) settings.Scheme = ports_.SchemeList.Item(selected);
}

bool PrefsLogic::SchemeListDblClick(MonitorSettings& settings) const {
    const int selected = ports_.SchemeList.ItemIndex();
    if (selected < 0) return false;
    // The list may come from a folder typed or chosen since: the scheme is loaded from there, and
    // that folder becomes Dir as Apply would make it.
    if (schemeListFolder_) settings.Dir = *schemeListFolder_;
    settings.Scheme = ports_.SchemeList.Item(selected);
    return true;
}

void PrefsLogic::EditDelayEnter() {
    ports_.DelayBar.SetPosition(FieldInteger(ports_.EditDelay, "EditDelay"));
}

void PrefsLogic::ShowTrackBarDelay() {
    ports_.EditDelay.SetText(FormatInteger(ports_.DelayBar.Position()));
}

void PrefsLogic::TakeChosenFolder(const MonitorSettings& settings, FileSearch& search,
                                  const std::string& directory) {
    if (directory == "?") return;
    ports_.EditDir.SetText(LowerAscii(directory));
    RefreshList(settings, search, ports_.EditDir.Text());
}

std::string LowerAscii(std::string text) {
    for (char& c : text) c = LowerAsciiLetter(c);
    return text;
}

std::string StartupCommand(std::string_view programPath) {
    std::string command = "\"";
    command.append(programPath).append("\"");
    return command;
}

bool StartsProgram(std::string_view command, std::string_view programPath) {
    if (command.size() >= 2 && command.front() == '"' && command.back() == '"')
        command = command.substr(1, command.size() - 2);
    return !programPath.empty() && SameAsciiLetters(command, programPath);
}

}  // namespace morvane
