#include "dialogs/prefs_win32.h"

#include <string_view>
#include <utility>
#include <vector>

#include "app/bitmap.h"
#include "app/scaling.h"
#include "components/tree_view_win32.h"
#include "resources/resource_ids.h"
#include "resources/version.h"
#include "toolkit/application.h"
#include "toolkit/system.h"

namespace morvane {
namespace {

using toolkit::BevelShape;
using toolkit::ControlKind;
using toolkit::kModalCancel;
using toolkit::kModalOk;
using toolkit::kNoTab;
using toolkit::PenStyle;

toolkit::FormStyle PrefsStyle() {
    toolkit::FormStyle style;
    style.className = L"TDPrefs";
    style.caption = "Morvane Preferences...";
    // A fixed dialog frame with a close box, no minimise or maximise box.
    style.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    style.exStyle = WS_EX_DLGMODALFRAME;
    style.clientWidth = 379;
    style.clientHeight = 494;
    style.background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    style.centreOnFirstShow = true;
    return style;
}

}  // namespace

// The controls the dialog works itself; the table below fills them in. The check boxes reach the
// dialog's logic from the form's controls (Ports), with no member each.
struct TDPrefs::Parts {
    toolkit::Picture* header = nullptr;  // Image1
    toolkit::Label* notice = nullptr;    // Label4
    toolkit::ListBox* schemeList = nullptr;
    toolkit::Edit* editDir = nullptr;
    toolkit::Button* chooseFolder = nullptr;     // Button2, "..."
    toolkit::Label* contrastNote = nullptr;      // shown while high contrast is on
    toolkit::GroupBox* timerGroup = nullptr;     // GroupBox2
    toolkit::GroupBox* positionGroup = nullptr;  // GroupBox4
    toolkit::Edit* editDelay = nullptr;
    toolkit::TrackBar* delayBar = nullptr;  // TrackBar1
    toolkit::RadioButton* radioTop = nullptr;
    toolkit::RadioButton* radioLeft = nullptr;
    toolkit::RadioButton* radioRight = nullptr;
    toolkit::RadioButton* radioBottom = nullptr;
    toolkit::CheckBox* checkFixPos = nullptr;  // its click enables the edges
    toolkit::GroupBox* chooser = nullptr;      // GroupBox3, the folder chooser
    toolkit::HostedControl* tree = nullptr;    // dirtree1: its window comes with the chooser
    toolkit::Button* chooserOk = nullptr;      // Button5
    toolkit::Button* chooserCancel = nullptr;  // Button6
    toolkit::Button* ok = nullptr;             // Button1
    toolkit::Button* apply = nullptr;          // Button4
    toolkit::CheckBox* checkWarn = nullptr;    // its click enables the level
    toolkit::Edit* editWarnAt = nullptr;
    toolkit::TrackBar* opacityBar = nullptr;  // TrackBarOpacity
    toolkit::Label* opacityValue = nullptr;
    toolkit::HotKey* hotKeyField = nullptr;
    toolkit::Label* hotKeyNote = nullptr;
    toolkit::ComboBox* languageList = nullptr;
};

namespace {

using Parts = TDPrefs::Parts;
using toolkit::Slot;

// While high contrast is on, the strip shows the built-in scheme whatever is chosen here: a note
// under a shorter scheme list says so (ShowContrastState).
constexpr char kContrastNoteText[] = "High contrast is on: the strip\rshows the built-in scheme.";
// The scheme list's height, eleven rows, and nine above the note.
constexpr int kSchemeListHeight = 147;
constexpr int kSchemeListHeightWithNote = 121;

// In creation order: a later sibling lies above an earlier one (CheckFixPos over Panel1, GroupBox3
// over GroupBox2 and GroupBox4). The folder tree is the component's own control, its window made
// when the chooser first opens.
// clang-format off
const toolkit::BoundControlDesc<Parts> kControls[] = {
    {"Bevel1", ControlKind::Bevel, "", 0, 0, 379, 46, "", kNoTab, {.bevelShape = BevelShape::Frame}},
    {"Label4", Slot<&Parts::notice>, "", 2, 265, 0, 0, "", kNoTab, {.autoSize = true}},
    {"Image1", Slot<&Parts::header>, "", 2, 2, 375, 42, "", kNoTab, {}},
    {"GroupBox1", ControlKind::GroupBox, "", 3, 51, 185, 211, " Scheme Options ", 0, {}},
    {"Label3", ControlKind::Label, "GroupBox1", 5, 170, 79, 13, "Schemes folder :", kNoTab, {}},
    {"SchemeList", Slot<&Parts::schemeList>, "GroupBox1", 5, 17, 174, kSchemeListHeight, "", 0, {.sorted = true, .itemHeight = 13, .accessibleName = "Schemes"}},
    {"EditDir", Slot<&Parts::editDir>, "GroupBox1", 6, 185, 150, 21, "", 1, {.accessibleName = "Schemes folder"}},
    {"Button2", Slot<&Parts::chooseFolder>, "GroupBox1", 158, 185, 21, 21, "...", 2, {.accessibleName = "Choose the schemes folder"}},
    {"ContrastNote", Slot<&Parts::contrastNote>, "GroupBox1", 5, 141, 174, 26, kContrastNoteText, kNoTab, {.hidden = true}},
    {"GroupBox2", Slot<&Parts::timerGroup>, "", 192, 51, 185, 80, " Timer Options ", 1, {}},
    {"Label1", ControlKind::Label, "GroupBox2", 10, 25, 71, 13, "Refresh delay :", kNoTab, {}},
    {"Label2", ControlKind::Label, "GroupBox2", 131, 25, 19, 13, "(ms)", kNoTab, {}},
    {"EditDelay", Slot<&Parts::editDelay>, "GroupBox2", 86, 16, 40, 21, "", 0, {.accessibleName = "Refresh delay (ms)"}},
    {"TrackBar1", Slot<&Parts::delayBar>, "GroupBox2", 2, 50, 181, 22, "", 1, {.sizingCursor = true, .minimum = 0, .maximum = 65535, .lineSize = 1, .pageSize = 5000, .tickFrequency = 5461, .accessibleName = "Refresh delay"}},
    {"GroupBox4", Slot<&Parts::positionGroup>, "", 192, 135, 185, 127, " Position Options ", 3, {}},
    {"CheckNoMove", ControlKind::CheckBox, "GroupBox4", 10, 84, 80, 17, "Don't move !", 0, {}},
    {"Panel1", ControlKind::Panel, "GroupBox4", 96, 17, 79, 69, "", 1, {}},
    {"Shape1", ControlKind::Shape, "Panel1", 15, 14, 50, 40, "", kNoTab, {.penWidth = 2}},
    {"Shape2", ControlKind::Shape, "Panel1", 15, 14, 25, 20, "", kNoTab, {.penStyle = PenStyle::Dotted}},
    {"Shape3", ControlKind::Shape, "Panel1", 39, 33, 25, 20, "", kNoTab, {.penStyle = PenStyle::Dotted}},
    {"RadioTop", Slot<&Parts::radioTop>, "Panel1", 32, 0, 13, 13, "", 0, {.accessibleName = "Top edge"}},
    {"RadioLeft", Slot<&Parts::radioLeft>, "Panel1", 0, 28, 13, 13, "", 1, {.accessibleName = "Left edge"}},
    {"RadioRight", Slot<&Parts::radioRight>, "Panel1", 66, 28, 13, 13, "", 2, {.accessibleName = "Right edge"}},
    {"RadioBottom", Slot<&Parts::radioBottom>, "Panel1", 32, 56, 13, 13, "", 3, {.accessibleName = "Bottom edge"}},
    {"CheckAot", ControlKind::CheckBox, "GroupBox4", 10, 100, 120, 17, "Stay Always On Top", 2, {}},
    {"CheckFixPos", Slot<&Parts::checkFixPos>, "GroupBox4", 10, 17, 97, 17, "Fix position on :", 3, {}},
    {"GroupBox3", Slot<&Parts::chooser>, "", 192, 51, 185, 211, " Schemes Folder ", 2, {.hidden = true}},
    {"dirtree1", Slot<&Parts::tree>, "GroupBox3", 5, 17, 174, 161, "", 0, {.accessibleName = "Folders"}},
    {"Button5", Slot<&Parts::chooserOk>, "GroupBox3", 25, 183, 65, 21, "OK", 1, {}},
    {"Button6", Slot<&Parts::chooserCancel>, "GroupBox3", 95, 183, 65, 21, "Cancel", 2, {}},
    {"Button1", Slot<&Parts::ok>, "", 170, 270, 65, 21, "OK", 4, {}},
    {"Button3", ControlKind::Button, "", 240, 270, 65, 21, "Cancel", 5, {.modalResult = kModalCancel}},
    {"Button4", Slot<&Parts::apply>, "", 310, 270, 65, 21, "Apply", 6, {}},
    // Below the buttons, last in the tab order. A label's access letter focuses the field made
    // after it.
    {"GroupBox5", ControlKind::GroupBox, "", 3, 297, 374, 193, " Other Options ", 7, {}},
    {"CheckStartup", ControlKind::CheckBox, "GroupBox5", 10, 17, 200, 17, "Start with &Windows", 0, {.hint = "Starts Morvane when you log on to Windows"}},
    {"CheckHideFullScreen", ControlKind::CheckBox, "GroupBox5", 10, 36, 220, 17, "&Hide while a program is full screen", 1, {}},
    {"CheckWarn", Slot<&Parts::checkWarn>, "GroupBox5", 10, 57, 190, 17, "Warn when memory &use reaches", 2, {.hint = "A balloon at the tray icon when memory use reaches the level"}},
    {"EditWarnAt", Slot<&Parts::editWarnAt>, "GroupBox5", 202, 55, 28, 21, "", 3, {.hint = "1 to 99 %", .accessibleName = "Warning level (%)"}},
    {"Label5", ControlKind::Label, "GroupBox5", 234, 59, 12, 13, "%", kNoTab, {}},
    {"CheckTrayLoad", ControlKind::CheckBox, "GroupBox5", 10, 78, 200, 17, "Show the &load in the tray icon", 4, {}},
    {"Label6", ControlKind::Label, "GroupBox5", 10, 102, 75, 13, "&Opacity :", kNoTab, {}},
    {"TrackBarOpacity", Slot<&Parts::opacityBar>, "GroupBox5", 88, 97, 120, 22, "", 5, {.hint = "How opaque the strip is, 20 % to 100 %", .minimum = 20, .maximum = 100, .lineSize = 1, .pageSize = 10, .tickFrequency = 10, .accessibleName = "Opacity (%)"}},
    {"OpacityValue", Slot<&Parts::opacityValue>, "GroupBox5", 212, 102, 36, 13, "", kNoTab, {}},
    {"CheckClickThrough", ControlKind::CheckBox, "GroupBox5", 10, 122, 200, 17, "Let &clicks through the strip", 6, {.hint = "The strip takes no mouse input: its menu is the tray icon's, or the hot key's"}},
    {"Label7", ControlKind::Label, "GroupBox5", 10, 146, 76, 13, "Menu hot &key :", kNoTab, {}},
    {"HotKeyField", Slot<&Parts::hotKeyField>, "GroupBox5", 88, 142, 120, 21, "", 7, {.hint = "Press it anywhere: the strip comes forward and opens its menu", .accessibleName = "Menu hot key"}},
    {"HotKeyNote", Slot<&Parts::hotKeyNote>, "GroupBox5", 212, 146, 156, 13, "", kNoTab, {}},
    {"Label8", ControlKind::Label, "GroupBox5", 10, 170, 76, 13, "Lan&guage :", kNoTab, {}},
    {"LanguageList", Slot<&Parts::languageList>, "GroupBox5", 88, 166, 120, 21, "", 8, {}},
};
// clang-format on

class ListPort final : public ListControl {
public:
    explicit ListPort(toolkit::ListBox& box) : box_(box) {}
    void SetItems(const std::vector<std::string>& items) override { box_.SetItems(items); }
    int Count() const override { return box_.Count(); }
    std::string Item(int index) const override { return box_.Item(index); }
    int IndexOf(const std::string& text) const override { return box_.IndexOf(text); }
    int ItemIndex() const override { return box_.ItemIndex(); }
    void SetItemIndex(int index) override { box_.SetItemIndex(index); }

private:
    toolkit::ListBox& box_;
};

class TextPort final : public TextControl {
public:
    explicit TextPort(toolkit::Control& control) : control_(control) {}
    std::string Text() const override { return control_.Text(); }
    void SetText(const std::string& text) override { control_.SetText(text); }
    void SetEnabled(bool enabled) override { control_.SetEnabled(enabled); }

private:
    toolkit::Control& control_;
};

class CheckPort final : public CheckControl {
public:
    explicit CheckPort(toolkit::CheckBox& box) : box_(box) {}
    std::string_view Name() const { return box_.Name(); }
    bool Checked() const override { return box_.Checked(); }
    void SetChecked(bool checked) override { box_.SetChecked(checked); }
    void SetEnabled(bool enabled) override { box_.SetEnabled(enabled); }

private:
    toolkit::CheckBox& box_;
};

class TrackBarPort final : public TrackBarControl {
public:
    explicit TrackBarPort(toolkit::TrackBar& bar) : bar_(bar) {}
    int32_t Position() const override { return bar_.Position(); }
    void SetPosition(int32_t position) override { bar_.SetPosition(position); }

private:
    toolkit::TrackBar& bar_;
};

class ChoicePort final : public ChoiceControl {
public:
    explicit ChoicePort(toolkit::ComboBox& box) : box_(box) {}
    void SetItems(const std::vector<std::string>& items) override { box_.SetItems(items); }
    int ItemIndex() const override { return box_.ItemIndex(); }
    void SetItemIndex(int index) override { box_.SetItemIndex(index); }

private:
    toolkit::ComboBox& box_;
};

class HotKeyPort final : public HotKeyControl {
public:
    explicit HotKeyPort(toolkit::HotKey& field) : field_(field) {}
    int32_t Value() const override { return field_.Value(); }
    void SetValue(int32_t value) override { field_.SetValue(value); }

private:
    toolkit::HotKey& field_;
};

}  // namespace

// The controls as the dialog's logic sees them: each by its name, the check boxes of the table
// among them. The logic knows which setting each shows.
struct TDPrefs::Ports {
    Ports(const toolkit::Form& form, const Parts& p)
        : schemeList(*p.schemeList),
          editDir(*p.editDir),
          editDelay(*p.editDelay),
          delayBar(*p.delayBar),
          radioTop(*p.radioTop),
          radioRight(*p.radioRight),
          radioBottom(*p.radioBottom),
          radioLeft(*p.radioLeft),
          editWarnAt(*p.editWarnAt),
          opacityValue(*p.opacityValue),
          hotKeyNote(*p.hotKeyNote),
          opacityBar(*p.opacityBar),
          hotKeyField(*p.hotKeyField),
          languageList(*p.languageList),
          checkBoxes(CheckBoxesOf(form)),
          logic({
              .SchemeList = schemeList,
              .EditDir = editDir,
              .EditDelay = editDelay,
              .DelayBar = delayBar,
              .RadioTop = radioTop,
              .RadioRight = radioRight,
              .RadioBottom = radioBottom,
              .RadioLeft = radioLeft,
              .EditWarnAt = editWarnAt,
              .OpacityBar = opacityBar,
              .OpacityValue = opacityValue,
              .HotKeyField = hotKeyField,
              .HotKeyNote = hotKeyNote,
              .LanguageList = languageList,
              .CheckBox = [this](std::string_view name) { return CheckBoxNamed(name); },
          }) {}

    // The form's check boxes (not its radio buttons), in table order.
    static std::vector<CheckPort> CheckBoxesOf(const toolkit::Form& form) {
        std::vector<CheckPort> boxes;
        for (const auto& control : form.Controls())
            if (control->Kind() == ControlKind::CheckBox)
                boxes.emplace_back(*toolkit::ControlAs<toolkit::CheckBox>(control.get()));
        return boxes;
    }
    CheckControl* CheckBoxNamed(std::string_view name) {
        for (CheckPort& box : checkBoxes)
            if (box.Name() == name) return &box;
        return nullptr;
    }

    ListPort schemeList;
    TextPort editDir, editDelay;
    TrackBarPort delayBar;
    CheckPort radioTop, radioRight, radioBottom, radioLeft;
    TextPort editWarnAt, opacityValue, hotKeyNote;
    TrackBarPort opacityBar;
    HotKeyPort hotKeyField;
    ChoicePort languageList;
    std::vector<CheckPort> checkBoxes;  // not added to: the logic holds them where they are
    PrefsLogic logic;
};

const char* const TDPrefs::kNoticeText =
    MORVANE_PRODUCT " " MORVANE_VERSION "    " MORVANE_NOTICE_SHORT "\r" MORVANE_MAKER;

// The chooser's tree over its tree view, working through the dialog's system ports. The tree view
// is the dialog's own control, as its list box is; the tree goes first.
struct TDPrefs::Chooser {
    explicit Chooser(const PrefsSystem& system)
        : tree{nullptr,
               DirTreePorts{view, system.folders, system.shell, system.collation, system.ui}} {
        // Set before the control's window exists, so that its creation lists the drives once.
        tree.SetDirType({dtNormal, dtAll});
        tree.SetAllowNetwork(true);
        tree.SetGoBelowRecycleBin(true);
        tree.SetFastLoad(false);
        tree.SetHideSelection(false);  // the chosen folder stays marked when the tree loses focus
        tree.SetReadOnStart(true);
    }
    Win32TreeView view;
    Tdirtree tree;
};

TDPrefs::TDPrefs(const MonitorSettings& settings, PrefsSystem system)
    : Form(PrefsStyle()),
      edited_(settings),
      system_(system),
      search_(&system_.schemeFolders),
      parts_(std::make_unique<Parts>()) {
    CreateControls(kControls, *parts_);
    ports_ = std::make_unique<Ports>(*this, *parts_);
    Parts& c = *parts_;

    ShowHeader();
    c.schemeList->OnDblClick = [this] { SchemeListDblClick(); };
    c.editDir->OnKeyDown = [this](unsigned key) { EditDirKeyDown(key); };
    c.chooseFolder->OnClick = [this] { ToggleChooser(); };
    c.editDelay->OnKeyDown = [this](unsigned key) { EditDelayKeyDown(key); };
    c.delayBar->OnChange = [this] { DelayBarMoved(); };
    c.checkFixPos->OnClick = [this] { Logic().RefreshRadios(); };
    c.checkWarn->OnClick = [this] { Logic().RefreshWarnField(); };
    c.opacityBar->OnChange = [this] { Logic().ShowOpacity(); };
    c.hotKeyField->OnChange = [this] { Logic().HotKeyChosen(HotKeyTaken); };
    c.ok->OnClick = [this] { OkClicked(); };
    c.apply->OnClick = [this] { ApplyClicked(); };
    c.chooserOk->OnClick = [this] { ChooserOkClicked(); };
    c.chooserCancel->OnClick = [this] { HideChooser(); };
    FormCreate();
}

// Its owner destroys the window first: the tree view's nodes are reported removed while the tree
// still lives.
TDPrefs::~TDPrefs() = default;

std::optional<MonitorSettings> TDPrefs::Edit(const MonitorSettings& settings) {
    edited_ = settings;
    if (ShowModal() != kModalOk) return std::nullopt;
    // OK has stored the controls; the folder and the scheme are taken as Apply takes them.
    Logic().ApplyPrefs(edited_);
    return edited_;
}

TDPrefs::Chooser& TDPrefs::ChooserParts() {
    if (chooser_) return *chooser_;
    chooser_ = std::make_unique<Chooser>(system_);
    // The tree view's notifications reach it through GroupBox3 and the form: expansions, the
    // selection, drawing; each window it makes (a border change makes another) is taken in.
    Win32TreeView& view = chooser_->view;
    toolkit::HostedControl& tree = *parts_->tree;
    tree.OnNotify = [this, &view](NMHDR& header, LRESULT& result) {
        if (header.hwndFrom == view.Handle() && header.code == TVN_SELCHANGINGW && focusingTree_) {
            // A tree view that gets the focus with nothing selected selects its first item:
            // opening the chooser selects nothing.
            result = TRUE;
            return true;
        }
        return view.HandleNotify(header, result);
    };
    tree.OnKey = [this](unsigned key) { return TreeKeyDown(key); };
    view.OnWindow = [&tree](HWND window) { tree.Bind(window); };
    view.SetAccessibleName(tree.Desc().settings.accessibleName);
    return *chooser_;
}

Tdirtree& TDPrefs::FolderTree() { return ChooserParts().tree; }

bool TDPrefs::TreeKeyDown(unsigned key) {
    // Only the tree's own keys: while a folder's name is edited in place, its edit box has them.
    if (GetFocus() != ChooserParts().view.Handle()) return false;
    switch (key) {
    case VK_RETURN:
        // Enter in the tree is the chooser's OK.
        ChooserOkClicked();
        return true;
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT: {
        // With nothing selected (the first opening) a tree view takes no key: the first one
        // selects the first item, as the focus does when it comes by Tab or a click.
        TreeView& items = FolderTree().Items();
        if (items.Selected() || !items.FirstRoot()) return false;
        items.Select(items.FirstRoot());
        return true;
    }
    }
    return false;
}

void TDPrefs::MakeTreeWindow() {
    Chooser& chooser = ChooserParts();
    if (chooser.view.HandleAllocated()) return;
    // Its creation lists the drives (ReadOnStart). No folder is preselected: Directory reads "?"
    // until the user picks one. The tree view keeps the system's window colour, whatever its
    // group box paints.
    const toolkit::HostedControl& tree = *parts_->tree;
    const toolkit::ControlDesc& s = tree.Desc();
    chooser.view.Create(tree.Parent()->Handle(), s.left, s.top, s.width, s.height, tree.Id());
}

// The header magnified as pixel art for the window's DPI.
void TDPrefs::ShowHeader() {
    Image header = ScalePixelArt(DecodeBitmap(toolkit::ResourceData(IDB_HEADER)), Dpi());
    parts_->header->SetPicture(header.width, header.height, std::move(header.pixels));
}

PrefsLogic& TDPrefs::Logic() { return ports_->logic; }

// The controls are filled at every showing (FormShow), when they can be seen: filled here too,
// the schemes folder would be listed a first time for nothing.
void TDPrefs::FormCreate() { parts_->notice->SetText(kNoticeText); }

void TDPrefs::FormShow() {
    Logic().InitPrefs(edited_, *search_);
    Logic().ShowStartup(system_.startup);
    HideChooser();
    ShowContrastState();
}

void TDPrefs::Retext() {
    Form::Retext();
    Logic().Retext();
}

void TDPrefs::FormKeyDown(unsigned key) {
    // Esc on the dialog window itself, no control focused: the dialog closes, with Cancel.
    if (key == VK_ESCAPE) Close();
}

void TDPrefs::SchemeListDblClick() {
    if (Logic().SchemeListDblClick(edited_) && OnApply) OnApply(edited_, ApplyScope::Scheme);
}

void TDPrefs::EditDirKeyDown(unsigned key) {
    if (key == VK_RETURN) Logic().RefreshList(edited_, *search_, parts_->editDir->Text());
    // Any key but Tab (which only moves the focus) closes the folder chooser.
    HideChooser();
}

void TDPrefs::ToggleChooser() {
    Parts& c = *parts_;
    if (c.chooser->Visible()) {
        HideChooser();
        return;
    }
    MakeTreeWindow();
    c.chooser->SetVisible(true);
    ShowCoveredGroups(false);
    // The tree has the focus, so that a screen reader says where the user is.
    if (c.tree->Handle()) {
        focusingTree_ = true;
        FocusControl(*c.tree);
        focusingTree_ = false;
    }
}

void TDPrefs::EditDelayKeyDown(unsigned key) {
    if (key == VK_RETURN) Logic().EditDelayEnter();
}

void TDPrefs::DelayBarMoved() { Logic().ShowTrackBarDelay(); }

void TDPrefs::StoreControls() {
    try {
        Logic().StorePrefs(edited_);
    } catch (const FieldError& e) {
        // Only a field's conversion fails here (the delay's or the warning level's): that field
        // gets the focus, to be put right, and keeps it once the error box has closed (the form
        // restores the focus it had). An open chooser, which covers the delay, closes.
        if (parts_->chooser->Visible()) HideChooser();
        FocusControl(Get(e.field));
        throw;
    }
    // The startup entry is no setting: a failure to write it is shown, and OK or Apply goes on.
    try {
        Logic().StoreStartup(system_.startup);
    } catch (const Error& e) {
        toolkit::Application::ShowError(e.what());
    }
}

// OK sets its result only once StorePrefs has stored everything: a delay that does not convert
// keeps the dialog open with the user's entries, as Apply does, rather than closing it with OK and
// applying the folder and scheme without the rest.
void TDPrefs::OkClicked() {
    StoreControls();
    SetModalResult(kModalOk);
}

// Button4Click: OKClick, then ApplyPrefs, which hands the edited copy over.
void TDPrefs::ApplyClicked() {
    StoreControls();
    Logic().ApplyPrefs(edited_);
    if (OnApply) OnApply(edited_, ApplyScope::All);
}

void TDPrefs::ChooserOkClicked() {
    Logic().TakeChosenFolder(edited_, *search_, FolderTree().Directory());
    HideChooser();
}

void TDPrefs::HideChooser() {
    Parts& c = *parts_;
    toolkit::Control& chooser = *c.chooser;
    // A hidden control keeps the focus it had, and keys would still reach it: the focus goes to
    // "...", which opens the chooser again.
    const toolkit::Control* focused = FocusedControl();
    while (focused && focused != &chooser) focused = focused->Parent();
    if (focused) FocusControl(*c.chooseFolder);
    // The covered groups first, beneath it, so that nothing shows through in between.
    ShowCoveredGroups(true);
    chooser.SetVisible(false);
}

// The groups the open chooser covers are hidden under it, and each of their controls too, so that
// a screen reader finds none of them however it asks (some read a control's own visible flag):
// nothing changes on the screen, the chooser lies above them. Shown again, each control is as its
// table made it.
void TDPrefs::ShowCoveredGroups(bool shown) {
    if (coveredHidden_ == !shown) return;
    coveredHidden_ = !shown;
    const auto show = [shown](auto& self, toolkit::Control& control) -> void {
        const bool visible = shown && !control.Desc().settings.hidden;
        if (!shown) control.SetVisible(false);  // the group before what it holds
        for (toolkit::Control* child : control.Children())
            if (child->Handle()) self(self, *child);
        if (shown) control.SetVisible(visible);  // what it holds before the group
    };
    show(show, *parts_->timerGroup);
    show(show, *parts_->positionGroup);
}

void TDPrefs::ContrastChanged(bool on) {
    contrast_ = on;
    ShowContrastState();
}

void TDPrefs::ShowContrastState() {
    const bool on = contrast_;
    Parts& c = *parts_;
    if (c.contrastNote->Visible() == on) return;
    c.schemeList->SetSize(c.schemeList->Desc().width,
                          on ? kSchemeListHeightWithNote : kSchemeListHeight);
    c.contrastNote->SetVisible(on);
}

}  // namespace morvane
