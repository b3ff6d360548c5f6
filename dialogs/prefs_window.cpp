#include "dialogs/prefs_window.h"

#include <utility>

#include "app/bitmap.h"
#include "app/scaling.h"
#include "components/dirtree_win32.h"
#include "components/tree_view_win32.h"
#include "resources/resource_ids.h"
#include "resources/version.h"
#include "toolkit/system.h"
#include "toolkit/win32_file_system.h"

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
    style.caption = L"Morvane Preferences...";
    // A fixed dialog frame with a close box, no minimise or maximise box.
    style.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    style.exStyle = WS_EX_DLGMODALFRAME;
    style.clientWidth = 379;
    style.clientHeight = 295;
    style.background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    style.centreOnFirstShow = true;
    return style;
}

// In creation order: a later sibling lies above an earlier one (CheckFixPos over Panel1, GroupBox3
// over GroupBox2 and GroupBox4).
// clang-format off
const toolkit::ControlDesc kControls[] = {
    {"Bevel1", ControlKind::Bevel, "", 0, 0, 379, 46, "", kNoTab, {.bevelShape = BevelShape::Frame}},
    {"Label4", ControlKind::Label, "", 2, 265, 0, 0, "", kNoTab, {.autoSize = true}},
    {"Image1", ControlKind::Picture, "", 2, 2, 375, 42, "", kNoTab, {}},
    {"GroupBox1", ControlKind::GroupBox, "", 3, 51, 185, 211, " Scheme Options ", 0, {}},
    {"Label3", ControlKind::Label, "GroupBox1", 5, 170, 79, 13, "Schemes folder :", kNoTab, {}},
    {"SchemeList", ControlKind::ListBox, "GroupBox1", 5, 17, 174, 147, "", 0, {.sorted = true, .itemHeight = 13}},
    {"EditDir", ControlKind::Edit, "GroupBox1", 6, 185, 150, 21, "", 1, {}},
    {"Button2", ControlKind::Button, "GroupBox1", 158, 185, 21, 21, "...", 2, {}},
    {"GroupBox2", ControlKind::GroupBox, "", 192, 51, 185, 80, " Timer Options ", 1, {}},
    {"Label1", ControlKind::Label, "GroupBox2", 10, 25, 71, 13, "Refresh delay :", kNoTab, {}},
    {"Label2", ControlKind::Label, "GroupBox2", 131, 25, 19, 13, "(ms)", kNoTab, {}},
    {"EditDelay", ControlKind::Edit, "GroupBox2", 86, 16, 40, 21, "", 0, {}},
    {"TrackBar1", ControlKind::TrackBar, "GroupBox2", 2, 50, 181, 22, "", 1, {.minimum = 0, .maximum = 65535, .lineSize = 1, .pageSize = 5000, .tickFrequency = 5461, .sizingCursor = true}},
    {"GroupBox4", ControlKind::GroupBox, "", 192, 135, 185, 127, " Position Options ", 3, {}},
    {"CheckNoMove", ControlKind::CheckBox, "GroupBox4", 10, 84, 80, 17, "Don't move !", 0, {}},
    {"Panel1", ControlKind::Panel, "GroupBox4", 96, 17, 79, 69, "", 1, {}},
    {"Shape1", ControlKind::Shape, "Panel1", 15, 14, 50, 40, "", kNoTab, {.penWidth = 2}},
    {"Shape2", ControlKind::Shape, "Panel1", 15, 14, 25, 20, "", kNoTab, {.penStyle = PenStyle::Dotted}},
    {"Shape3", ControlKind::Shape, "Panel1", 39, 33, 25, 20, "", kNoTab, {.penStyle = PenStyle::Dotted}},
    {"RadioTop", ControlKind::RadioButton, "Panel1", 32, 0, 13, 13, "", 0, {}},
    {"RadioLeft", ControlKind::RadioButton, "Panel1", 0, 28, 13, 13, "", 1, {}},
    {"RadioRight", ControlKind::RadioButton, "Panel1", 66, 28, 13, 13, "", 2, {}},
    {"RadioBottom", ControlKind::RadioButton, "Panel1", 32, 56, 13, 13, "", 3, {}},
    {"CheckAot", ControlKind::CheckBox, "GroupBox4", 10, 100, 120, 17, "Stay Always On Top", 2, {}},
    {"CheckFixPos", ControlKind::CheckBox, "GroupBox4", 10, 17, 97, 17, "Fix position on :", 3, {}},
    {"GroupBox3", ControlKind::GroupBox, "", 192, 51, 185, 211, " Schemes Folder ", 2, {.hidden = true}},
};
// GroupBox3's tree comes between the two tables: it is the component's own control.
const toolkit::ControlDesc kDirTree1 =
    {"dirtree1", ControlKind::Hosted, "GroupBox3", 5, 17, 174, 161, "", 0, {}};
const toolkit::ControlDesc kLaterControls[] = {
    {"Button5", ControlKind::Button, "GroupBox3", 25, 183, 65, 21, "OK", 1, {}},
    {"Button6", ControlKind::Button, "GroupBox3", 95, 183, 65, 21, "Cancel", 2, {}},
    {"Button1", ControlKind::Button, "", 170, 270, 65, 21, "OK", 4, {}},
    {"Button3", ControlKind::Button, "", 240, 270, 65, 21, "Cancel", 5, {.modalResult = kModalCancel}},
    {"Button4", ControlKind::Button, "", 310, 270, 65, 21, "Apply", 6, {}},
};
// clang-format on

class ListPort : public ListControl {
public:
    explicit ListPort(toolkit::ListBox& box) : box_(box) {}
    void Clear() override { box_.Clear(); }
    void Add(const std::string& text) override { box_.Add(text); }
    void SetItems(const std::vector<std::string>& items) override { box_.SetItems(items); }
    int Count() const override { return box_.Count(); }
    std::string Item(int index) const override { return box_.Item(index); }
    int IndexOf(const std::string& text) const override { return box_.IndexOf(text); }
    int ItemIndex() const override { return box_.ItemIndex(); }
    void SetItemIndex(int index) override { box_.SetItemIndex(index); }

private:
    toolkit::ListBox& box_;
};

class TextPort : public TextControl {
public:
    explicit TextPort(toolkit::Control& control) : control_(control) {}
    std::string Text() const override { return control_.Text(); }
    void SetText(const std::string& text) override { control_.SetText(text); }

private:
    toolkit::Control& control_;
};

class CheckPort : public CheckControl {
public:
    explicit CheckPort(toolkit::CheckBox& box) : box_(box) {}
    bool Checked() const override { return box_.Checked(); }
    void SetChecked(bool checked) override { box_.SetChecked(checked); }
    void SetEnabled(bool enabled) override { box_.SetEnabled(enabled); }

private:
    toolkit::CheckBox& box_;
};

class TrackBarPort : public TrackBarControl {
public:
    explicit TrackBarPort(toolkit::TrackBar& bar) : bar_(bar) {}
    int32_t Position() const override { return bar_.Position(); }
    void SetPosition(int32_t position) override { bar_.SetPosition(position); }

private:
    toolkit::TrackBar& bar_;
};

}  // namespace

const char* const TDPrefs::kLabel4Text =
    MORVANE_PRODUCT " " MORVANE_VERSION "    " MORVANE_NOTICE_SHORT "\r" MORVANE_MAKER;

// The controls, bound by their names in the tables once they are made, and their ports.
struct TDPrefs::Bound {
    explicit Bound(TDPrefs& form)
        : schemeList(form.Get<toolkit::ListBox>("SchemeList")),
          editDir(form.Get<toolkit::Edit>("EditDir")),
          editDelay(form.Get<toolkit::Edit>("EditDelay")),
          trackBar1(form.Get<toolkit::TrackBar>("TrackBar1")),
          checkFixPos(form.Get<toolkit::CheckBox>("CheckFixPos")),
          chooseFolder(form.Get<toolkit::Button>("Button2")),
          ok(form.Get<toolkit::Button>("Button1")),
          apply(form.Get<toolkit::Button>("Button4")),
          chooserOk(form.Get<toolkit::Button>("Button5")),
          chooserCancel(form.Get<toolkit::Button>("Button6")),
          chooser(form.Get("GroupBox3")),
          tree(form.Get<toolkit::HostedControl>("dirtree1")),
          label4(form.Get<toolkit::Label>("Label4")),
          image1(form.Get<toolkit::Picture>("Image1")),
          schemeListPort(schemeList),
          editDirPort(editDir),
          editDelayPort(editDelay),
          trackBar1Port(trackBar1),
          checkAot(form.Get<toolkit::CheckBox>("CheckAot")),
          checkNoMove(form.Get<toolkit::CheckBox>("CheckNoMove")),
          checkFixPosPort(checkFixPos),
          radioTop(form.Get<toolkit::RadioButton>("RadioTop")),
          radioRight(form.Get<toolkit::RadioButton>("RadioRight")),
          radioBottom(form.Get<toolkit::RadioButton>("RadioBottom")),
          radioLeft(form.Get<toolkit::RadioButton>("RadioLeft")),
          controls{schemeListPort, editDirPort, editDelayPort,   trackBar1Port,
                   checkAot,       checkNoMove, checkFixPosPort, radioTop,
                   radioRight,     radioBottom, radioLeft} {}
    toolkit::ListBox& schemeList;
    toolkit::Edit& editDir;
    toolkit::Edit& editDelay;
    toolkit::TrackBar& trackBar1;
    toolkit::CheckBox& checkFixPos;
    toolkit::Button& chooseFolder;  // "..."
    toolkit::Button& ok;
    toolkit::Button& apply;
    toolkit::Button& chooserOk;
    toolkit::Button& chooserCancel;
    toolkit::Control& chooser;     // GroupBox3, the folder chooser
    toolkit::HostedControl& tree;  // its window comes with the chooser's first opening
    toolkit::Label& label4;
    toolkit::Picture& image1;

    ListPort schemeListPort;
    TextPort editDirPort, editDelayPort;
    TrackBarPort trackBar1Port;
    CheckPort checkAot, checkNoMove, checkFixPosPort, radioTop, radioRight, radioBottom, radioLeft;
    PrefsControls controls;
};

// The chooser's tree and the system ports it works through; the tree goes first.
struct TDPrefs::Chooser {
    Chooser() {
        // Set before the control's window exists, so that its creation lists the drives once.
        tree.SetDirType({dtNormal, dtAll});
        tree.SetAllowNetwork(true);
        tree.SetGoBelowRecycleBin(true);
        tree.SetFastLoad(false);
        tree.SetHideSelection(false);  // the chosen folder stays marked when the tree loses focus
        tree.SetReadOnStart(true);
    }
    Win32TreeView view;
    Win32FolderSystem files;
    Win32Shell shell;
    Win32Collation collation;
    Win32UserInterface ui;
    Tdirtree tree{nullptr, DirTreePorts{view, files, shell, collation, ui}};
};

TDPrefs::TDPrefs(MonitorSettings& settings, PrefsMonitor& monitor, FileSearch* search)
    : Form(PrefsStyle()), settings_(settings), monitor_(monitor) {
    if (!search) search = (ownSearch_ = std::make_unique<toolkit::Win32FileSearch>()).get();
    search_ = search;
    CreateControls(kControls);
    AddHostedControl(kDirTree1);
    CreateControls(kLaterControls);
    bound_ = std::make_unique<Bound>(*this);
    Bound& c = *bound_;

    ShowHeader();
    c.schemeList.OnDblClick = [this] { SchemeListDblClick(); };
    c.editDir.OnKeyDown = [this](unsigned key) { EditDirKeyDown(key); };
    c.chooseFolder.OnClick = [this] { ToggleChooser(); };
    c.editDelay.OnKeyDown = [this](unsigned key) { EditDelayKeyDown(key); };
    c.trackBar1.OnChange = [this] { TrackBarMoved(); };
    c.checkFixPos.OnClick = [this] { RefreshRadios(); };
    c.ok.OnClick = [this] { OkClicked(); };
    c.apply.OnClick = [this] { ApplyClicked(); };
    c.chooserOk.OnClick = [this] { ChooserOkClicked(); };
    c.chooserCancel.OnClick = [this] { HideChooser(); };
    FormCreate();
}

// The window goes first: the tree view's nodes are reported removed while the tree still lives.
TDPrefs::~TDPrefs() { DestroyHandle(); }

TDPrefs::Chooser& TDPrefs::ChooserParts() {
    if (chooser_) return *chooser_;
    chooser_ = std::make_unique<Chooser>();
    // The tree view's notifications reach it through GroupBox3 and the form: expansions, the
    // selection, drawing; each window it makes (a border change makes another) is taken in.
    Win32TreeView& view = chooser_->view;
    toolkit::HostedControl& tree = bound_->tree;
    tree.OnNotify = [&view](NMHDR& header, LRESULT& result) {
        return view.HandleNotify(header, result);
    };
    view.OnWindow = [&tree](HWND window) { tree.Bind(window); };
    return *chooser_;
}

Tdirtree& TDPrefs::dirtree1() { return ChooserParts().tree; }

void TDPrefs::MakeTreeWindow() {
    Chooser& chooser = ChooserParts();
    if (chooser.view.HandleAllocated()) return;
    // Its creation lists the drives (ReadOnStart). No folder is preselected: Directory reads "?"
    // until the user picks one. The tree view keeps the system's window colour, whatever its
    // group box paints.
    const toolkit::ControlDesc& s = kDirTree1;
    const toolkit::HostedControl& tree = bound_->tree;
    chooser.view.Create(tree.Parent()->Handle(), s.left, s.top, s.width, s.height, tree.Id());
}

// The header magnified as pixel art for the window's DPI.
void TDPrefs::ShowHeader() {
    Image header = ScalePixelArt(DecodeBitmap(toolkit::ResourceData(IDB_HEADER)), Dpi());
    bound_->image1.SetPicture(header.width, header.height, std::move(header.pixels));
}

void TDPrefs::InitPrefs() { morvane::InitPrefs(bound_->controls, settings_, *search_); }

void TDPrefs::RefreshList(const std::string& folder) {
    morvane::RefreshList(bound_->controls, settings_, *search_, folder);
}

void TDPrefs::RefreshRadios() { morvane::RefreshRadios(bound_->controls); }

void TDPrefs::StorePrefs() { morvane::StorePrefs(bound_->controls, settings_, monitor_); }

void TDPrefs::ApplyPrefs() { morvane::ApplyPrefs(bound_->controls, settings_, monitor_); }

void TDPrefs::FormCreate() {
    InitPrefs();
    bound_->label4.SetText(kLabel4Text);
}

void TDPrefs::FormShow() {
    InitPrefs();
    HideChooser();
}

void TDPrefs::FormKeyDown(unsigned key) {
    // Esc on the dialog window itself, no control focused: the dialog closes, with Cancel.
    if (key == VK_ESCAPE) Close();
}

void TDPrefs::SchemeListDblClick() {
    morvane::SchemeListDblClick(bound_->controls, settings_, monitor_);
}

void TDPrefs::EditDirKeyDown(unsigned key) {
    if (key == VK_RETURN) RefreshList(bound_->editDir.Text());
    // Any key but Tab (which only moves the focus) closes the folder chooser.
    HideChooser();
}

void TDPrefs::ToggleChooser() {
    if (bound_->chooser.Visible()) {
        HideChooser();
        return;
    }
    MakeTreeWindow();
    bound_->chooser.SetVisible(true);
}

void TDPrefs::EditDelayKeyDown(unsigned key) {
    if (key == VK_RETURN) EditDelayEnter(bound_->controls);
}

void TDPrefs::TrackBarMoved() { ShowTrackBarDelay(bound_->controls); }

void TDPrefs::StoreControls() {
    try {
        StorePrefs();
    } catch (...) {
        // Only the delay's conversion fails here: its field gets the focus, to be put right, and
        // keeps it once the error box has closed (the form restores the focus it had).
        FocusControl(bound_->editDelay);
        throw;
    }
}

// OK sets its result only once StorePrefs has stored everything: a delay that does not convert
// keeps the dialog open with the user's entries, as Apply does, rather than closing it with OK and
// applying the folder and scheme without the rest.
void TDPrefs::OkClicked() {
    StoreControls();
    SetModalResult(kModalOk);
}

void TDPrefs::ApplyClicked() {
    StoreControls();
    ApplyPrefs();
}

void TDPrefs::ChooserOkClicked() {
    TakeChosenFolder(bound_->controls, settings_, *search_, dirtree1().Directory());
    HideChooser();
}

void TDPrefs::HideChooser() {
    toolkit::Control& chooser = bound_->chooser;
    // A hidden control keeps the focus it had, and keys would still reach it: the focus goes to
    // "...", which opens the chooser again.
    const toolkit::Control* focused = FocusedControl();
    while (focused && focused != &chooser) focused = focused->Parent();
    if (focused) FocusControl(bound_->chooseFolder);
    chooser.SetVisible(false);
}

}  // namespace morvane
