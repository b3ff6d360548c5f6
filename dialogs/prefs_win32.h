// The preferences dialog: the scheme from the subfolders of a schemes folder, the refresh delay,
// the position options and the other options, with OK, Apply and Cancel. A thin window over the
// dialog's logic (dialogs/prefs.h): its controls implement the logic's ports, its handlers call the
// logic.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/settings.h"
#include "base/callback.h"
#include "base/file_system.h"
#include "base/folder_system.h"
#include "base/startup_entry.h"
#include "components/dirtree.h"
#include "dialogs/prefs.h"
#include "toolkit/form.h"
#include "toolkit/window.h"

namespace morvane {

// What the dialog reaches the system through, given by the composition root; each outlives the
// dialog. The folder chooser's tree works through folders, shell, collation and ui.
struct PrefsSystem {
    FileSearch& schemeFolders;  // lists the schemes folder
    FolderSystem& folders;      // the drives and folders of the tree
    Shell& shell;
    Collation& collation;
    UserInterface& ui;
    StartupEntry& startup;  // "Start with Windows"
};

class TDPrefs : public toolkit::Form {
    friend class toolkit::Window<TDPrefs>;  // its one maker
    // Edits a copy of `settings`; each showing reads its copy into the controls.
    TDPrefs(const MonitorSettings& settings, PrefsSystem system);

public:
    ~TDPrefs() override;

    // Shows the dialog modally on a copy of `settings`: the copy as OK stored it, with the folder
    // and scheme of the dialog, or none after Cancel.
    std::optional<MonitorSettings> Edit(const MonitorSettings& settings);
    // Apply, and a scheme double-clicked in the list, hand the edited copy over at once.
    Callback<void(const MonitorSettings&, ApplyScope)> OnApply;
    // Asked when the user chooses a key in the hot-key field: true when another program holds
    // it, which the note beside the field then says.
    Callback<bool(int32_t hotKey)> HotKeyTaken;

    // The dialog's notice line (Label4): product, version and the maker's notice, then the maker
    // on a line of its own after a carriage return alone.
    static const char* const kNoticeText;

    // Whether a high-contrast theme is on, told by the program at the dialog's creation and
    // whenever that state or its colours change: while it is, the strip shows the built-in scheme
    // whatever is chosen, and a note in the scheme options says so.
    void ContrastChanged(bool on);

    // The folder chooser's tree (dirtree1, in GroupBox3), made when first asked for; it lives,
    // with its selection, as long as the dialog. Its window is made when the chooser first opens.
    Tdirtree& FolderTree();

    struct Parts;  // the dialog's controls, typed

private:
    void FormCreate();
    void FormShow() override;
    void FormKeyDown(unsigned key) override;
    // The language's texts, and the language list's first item.
    void Retext() override;
    void DpiChanged() override { ShowHeader(); }
    void ShowHeader();
    void SchemeListDblClick();
    void EditDirKeyDown(unsigned key);
    void ToggleChooser();  // Button2, "..."
    void EditDelayKeyDown(unsigned key);
    void DelayBarMoved();
    void OkClicked();         // Button1
    void ApplyClicked();      // Button4
    void ChooserOkClicked();  // Button5
    // A key in the folder tree, before the tree sees it: true when taken here.
    bool TreeKeyDown(unsigned key);
    // StorePrefs (OKClick) for OK and Apply, then the startup entry; a field that does not
    // convert gets the focus and the error goes on, before anything is stored. A startup entry
    // that cannot be written shows the error box, and the rest goes on.
    void StoreControls();
    // Hides the folder chooser (Button6, its Cancel); its focused control, if any, hands the focus
    // to "...".
    void HideChooser();

    // GroupBox2 and GroupBox4, which the open chooser covers, hidden under it or shown.
    void ShowCoveredGroups(bool shown);
    // The contrast note shown, above a shorter scheme list, exactly while high contrast is on.
    void ShowContrastState();

    struct Ports;
    struct Chooser;
    // The dialog's logic (dialogs/prefs.h) over the controls: InitPrefs, RefreshList,
    // RefreshRadios, StorePrefs (OKClick) and ApplyPrefs.
    PrefsLogic& Logic();
    Chooser& ChooserParts();
    void MakeTreeWindow();
    MonitorSettings edited_;
    PrefsSystem system_;
    FileSearch* search_;
    std::unique_ptr<Parts> parts_;
    std::unique_ptr<Ports> ports_;  // the controls as the logic sees them
    std::unique_ptr<Chooser> chooser_;
    bool contrast_ = false;
    bool focusingTree_ = false;   // the chooser opening gives the tree the focus
    bool coveredHidden_ = false;  // GroupBox2 and GroupBox4 hidden under the open chooser
};

}  // namespace morvane
