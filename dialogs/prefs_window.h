// The preferences dialog: the scheme from the subfolders of a schemes folder, the refresh delay
// and the position options, with OK, Apply and Cancel. A thin window over the dialog's logic
// (dialogs/prefs.h): its controls implement the logic's ports, its handlers call the logic.
#pragma once

#include <memory>
#include <string>

#include "app/settings.h"
#include "base/file_system.h"
#include "components/dirtree.h"
#include "dialogs/prefs.h"
#include "toolkit/form.h"

namespace morvane {

class TDPrefs : public toolkit::Form {
public:
    // Reads `settings` into the controls at once; OK and Apply store the controls back into them
    // and `monitor` takes them over. `search` (null: the system's own) lists the schemes folder.
    TDPrefs(MonitorSettings& settings, PrefsMonitor& monitor, FileSearch* search = nullptr);
    ~TDPrefs() override;

    // Operations of the dialog.
    void InitPrefs();
    void RefreshList(const std::string& folder);
    void RefreshRadios();
    // OKClick: the controls into the settings.
    void StorePrefs();
    // The monitor's ApplyPrefs: the settings StorePrefs stored, the folder and scheme of the
    // dialog.
    void ApplyPrefs();

    // The text of Label4: product, version and the maker's notice, then the maker on a line of its
    // own after a carriage return alone.
    static const char* const kLabel4Text;

    // The folder chooser's tree (in GroupBox3), made when first asked for; it lives, with its
    // selection, as long as the dialog. Its window is made when the chooser first opens.
    Tdirtree& dirtree1();

private:
    void FormCreate();
    void FormShow() override;
    void FormKeyDown(unsigned key) override;
    void DpiChanged() override { ShowHeader(); }
    void ShowHeader();
    void SchemeListDblClick();
    void EditDirKeyDown(unsigned key);
    void ToggleChooser();  // Button2, "..."
    void EditDelayKeyDown(unsigned key);
    void TrackBarMoved();
    void OkClicked();         // Button1
    void ApplyClicked();      // Button4
    void ChooserOkClicked();  // Button5
    // StorePrefs for OK and Apply; a delay that does not convert focuses EditDelay and throws on.
    void StoreControls();
    // Hides the folder chooser (Button6, its Cancel); its focused control, if any, hands the focus
    // to "...".
    void HideChooser();

    struct Bound;
    struct Chooser;
    Chooser& ChooserParts();
    void MakeTreeWindow();
    MonitorSettings& settings_;
    PrefsMonitor& monitor_;
    std::unique_ptr<FileSearch> ownSearch_;
    FileSearch* search_;
    std::unique_ptr<Bound> bound_;  // the controls, typed, and as the logic sees them
    std::unique_ptr<Chooser> chooser_;
};

}  // namespace morvane
