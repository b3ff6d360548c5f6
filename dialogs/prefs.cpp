#include "dialogs/prefs.h"

#include "app/settings.h"

namespace morvane {

namespace {

constexpr int32_t kMinDelay = 1;
constexpr int32_t kMaxDelay = 65535;

int32_t BarPosFromRadios(const PrefsControls& c, int32_t current) {
    if (c.RadioTop.Checked()) return 1;
    if (c.RadioRight.Checked()) return 2;
    if (c.RadioBottom.Checked()) return 3;
    if (c.RadioLeft.Checked()) return 4;
    return current;
}

}  // namespace

void InitPrefs(PrefsControls& controls, const MonitorSettings& settings, FileSearch& search) {
    RefreshList(controls, settings, search, settings.Dir);
    controls.EditDir.SetText(LowerAscii(settings.Dir));
    controls.EditDelay.SetText(FormatInteger(settings.TimerDelay));
    // The track bar clamps; the field keeps the unclamped text.
    controls.DelayBar.SetPosition(settings.TimerDelay);
    for (const CheckSetting& check : controls.Checks)
        check.control.SetChecked(settings.*check.setting == 1);
    // Checking one radio unchecks the others; any other value leaves them as they were.
    switch (settings.BarPos) {
    case 1:
        controls.RadioTop.SetChecked(true);
        break;
    case 2:
        controls.RadioRight.SetChecked(true);
        break;
    case 3:
        controls.RadioBottom.SetChecked(true);
        break;
    case 4:
        controls.RadioLeft.SetChecked(true);
        break;
    default:
        break;
    }
    RefreshRadios(controls);
}

void RefreshList(PrefsControls& controls, const MonitorSettings& settings, FileSearch& search,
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
    ListControl& list = controls.SchemeList;
    list.SetItems(names);
    list.SetItemIndex(list.IndexOf(settings.Scheme));
    controls.SchemeListFolder = folder;
}

void RefreshRadios(PrefsControls& controls) {
    const bool enabled = controls.CheckFixPos.Checked();
    controls.RadioTop.SetEnabled(enabled);
    controls.RadioRight.SetEnabled(enabled);
    controls.RadioBottom.SetEnabled(enabled);
    controls.RadioLeft.SetEnabled(enabled);
}

void StorePrefs(PrefsControls& controls, MonitorSettings& settings) {
    ListControl& list = controls.SchemeList;
    if (list.ItemIndex() < 0 && list.Count() > 0) list.SetItemIndex(0);

    // A text that does not convert throws here, before any setting changes.
    const int32_t delay = StrToInt(controls.EditDelay.Text());
    settings.TimerDelay = delay < kMinDelay ? kMinDelay : delay > kMaxDelay ? kMaxDelay : delay;

    for (const CheckSetting& check : controls.Checks)
        settings.*check.setting = check.control.Checked() ? 1 : 0;
    // Disabled radios count too: the edge chosen while the position is free is kept.
    settings.BarPos = BarPosFromRadios(controls, settings.BarPos);
}

void ApplyPrefs(const PrefsControls& controls, MonitorSettings& settings) {
    settings.Dir = controls.EditDir.Text();
    // StorePrefs has selected an item; should none be selected, the scheme stays as it is.
    const int selected = controls.SchemeList.ItemIndex();
    if (selected >= 0) settings.Scheme = controls.SchemeList.Item(selected);
}

bool SchemeListDblClick(const PrefsControls& controls, MonitorSettings& settings) {
    const int selected = controls.SchemeList.ItemIndex();
    if (selected < 0) return false;
    // The list may come from a folder typed or chosen since: the scheme is loaded from there, and
    // that folder becomes Dir as Apply would make it.
    if (controls.SchemeListFolder) settings.Dir = *controls.SchemeListFolder;
    settings.Scheme = controls.SchemeList.Item(selected);
    return true;
}

void EditDelayEnter(PrefsControls& controls) {
    controls.DelayBar.SetPosition(StrToInt(controls.EditDelay.Text()));
}

void ShowTrackBarDelay(PrefsControls& controls) {
    controls.EditDelay.SetText(FormatInteger(controls.DelayBar.Position()));
}

void TakeChosenFolder(PrefsControls& controls, const MonitorSettings& settings, FileSearch& search,
                      const std::string& directory) {
    if (directory == "?") return;
    controls.EditDir.SetText(LowerAscii(directory));
    RefreshList(controls, settings, search, controls.EditDir.Text());
}

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace morvane
