#include "components/dirtree.h"

#include <algorithm>
#include <utility>

namespace morvane {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Changes a to z only. Every other byte passes through, so UTF-8 text keeps its length and its
// non-ASCII characters.
char UpperLetter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The path's last name, for a node the shell has no display name for: "x" for C:\DATA\x\, "C:" for
// C:\.
std::string LastName(const std::string& path) {
    std::string bare = path;
    if (!bare.empty() && bare.back() == '\\') bare.pop_back();
    const size_t slash = bare.rfind('\\');
    return slash == std::string::npos ? bare : bare.substr(slash + 1);
}

// One update of the node collection, ended on every way out.
class Update {
public:
    explicit Update(TreeView& tree) : tree_(tree) { tree_.BeginUpdate(); }
    ~Update() { End(); }
    // May be called early; open_ then keeps the destructor from ending the same update twice.
    void End() {
        if (open_) tree_.EndUpdate();
        open_ = false;
    }
    Update(const Update&) = delete;
    Update& operator=(const Update&) = delete;

private:
    TreeView& tree_;
    bool open_ = true;
};

// Set for its lifetime.
class BusyFlag {
public:
    explicit BusyFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyFlag() { flag_ = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    bool& flag_;
};

}  // namespace

// Gives the form in which Path is stored and searched; text to be looked up must go through it
// first.
std::string UpperAscii(std::string text) {
    for (char& c : text) c = UpperLetter(c);
    return text;
}

bool ShellMayRename(const std::string& name, uint32_t attr) {
    if (attr & (kAttrReadOnly | kAttrSystem)) return true;
    const size_t suffix = name.rfind(".{");
    return suffix != std::string::npos && name.back() == '}';
}

TCustomDirTree::TCustomDirTree(Component* owner, DirTreePorts ports)
    : Component(owner),
      tree_(ports.tree),
      files_(ports.files),
      shell_(ports.shell),
      collation_(ports.collation),
      ui_(ports.ui) {
    for (int i = 0; i < 26; ++i)
        drivePaths_[i] = std::string(1, static_cast<char>('A' + i)) + ":\\";
    // Neither failure is worth a message: the current drive keeps its root, the tree its
    // icon-less look.
    try {
        const std::optional<std::string> current = files_.CurrentDirectory();
        if (current && !current->empty() && IsAsciiLetter(current->front())) {
            drivePaths_[UpperLetter(current->front()) - 'A'] = UpperAscii(*current);
        }
    } catch (...) {
    }
    try {
        shellIcons_.Handle = shell_.SmallIconList();
        shellIcons_.ShareImages = true;
        tree_.SetImages(shellIcons_.Handle);
    } catch (...) {
    }
    tree_.SetHideSelection(hideSelection_);
    tree_.SetReadOnly(readonly_);
    tree_.SetEvents(this);
}

// The flags go first so that a selection change during Clear is ignored. The events stay connected
// until after Clear, because NodeDeleted is what frees the data of the nodes being removed.
TCustomDirTree::~TCustomDirTree() {
    ready_ = false;
    destroying_ = true;
    NameList.clear();
    shellIcons_ = {};  // shared: the system's list stays
    tree_.Clear();
    tree_.SetEvents(nullptr);
}

tdirname* TCustomDirTree::NodeData(TreeNode node) const {
    return node ? static_cast<tdirname*>(tree_.Data(node)) : nullptr;
}

void TCustomDirTree::KeepAlive() {
    const BusyFlag busy(keepingAlive_);
    ui_.KeepAlive();
}

void TCustomDirTree::ProcessMessages() {
    const BusyFlag busy(keepingAlive_);
    ui_.ProcessMessages();
}

void TCustomDirTree::ReadDrives() {
    if (!tree_.HandleAllocated() || loading_ || keepingAlive_) return;
    ready_ = false;
    BusyCursor busy(ui_);
    Update update(tree_);
    tree_.Clear();
    ProcessMessages();
    driveMask_ = files_.LogicalDrives();
    for (int index = 0; index < 26; ++index) {
        if (!DriveWanted(index)) continue;
        const std::string root = std::string(1, static_cast<char>('A' + index)) + ":\\";
        if (!AcceptDir(root)) continue;
        const TreeNode node = AddDriveNode(root);
        if (node == nullptr) continue;
        if (fastLoad_) {
            tree_.AddChild(node, kDrivePlaceholder);
            continue;
        }
        switch (files_.DriveType(root)) {
        case kDriveUnknown:
        case kDriveNoRootDir:
        case kDriveRemovable:
        case kDriveCdrom:
            tree_.AddChild(node, kDrivePlaceholder);  // no media access while listing
            break;
        default:
            ProbeSubDirs(node);
            break;
        }
    }
    ready_ = true;
    update.End();
    if (const TreeNode selected = tree_.Selected()) tree_.MakeTopVisible(selected);
}

bool TCustomDirTree::DriveWanted(int index) {
    // Bit 0 stands for A, so a mask of 12 admits indexes 2 and 3, C and D. The range test comes
    // first to keep the shift valid.
    if (index < 0 || index > 25 || ((driveMask_ >> index) & 1u) == 0) return false;
    if (allowNetwork_) return true;
    return files_.DriveType(std::string(1, static_cast<char>('A' + index)) + ":\\") != kDriveRemote;
}

bool TCustomDirTree::AcceptDir(const std::string& path) {
    bool ok = true;
    if (!goBelowRecycleBin_) {
        // Refused when the path goes on past the closing backslash of a "\recycled\". The position
        // and the length are both taken from the lower-cased text, whose length may differ from
        // the original's once it is UTF-8.
        const std::string lower = collation_.LowerCase(path);
        const size_t found = lower.find("\\recycled\\");
        if (found != std::string::npos && found + 10 < lower.size()) ok = false;
    }
    // The handler is asked only about paths that the recycle bin rule has let through.
    if (ok && OnAddDir) OnAddDir(path, ok);
    return ok;
}

// Each special attribute a folder has must be in the set. With only dtHidden, a hidden folder
// passes, a hidden system folder fails at the system test, and a plain folder fails on the last
// line because dtNormal is missing.
bool TCustomDirTree::MatchDirType(uint32_t attr) const {
    const tDirType d = dirType_;
    if (d.Has(dtAll)) return true;
    if ((attr & kAttrHidden) && !d.Has(dtHidden)) return false;
    if ((attr & kAttrSystem) && !d.Has(dtSystem)) return false;
    if ((attr & kAttrArchive) && !d.Has(dtArchive)) return false;
    if (d.Has(dtNormal)) return true;
    return (attr & (kAttrHidden | kAttrSystem | kAttrArchive)) != 0;
}

template <typename Found>
void TCustomDirTree::ListFolders(const tdirname& folder, Found&& found, bool* desktopIni) {
    TDirRec rec;
    uint32_t result = DirFindFirst(folder.ListedPath + "*.*", rec);
    while (result == 0) {
        if ((rec.Attr & kAttrDirectory) && rec.Name != "." && rec.Name != "..") {
            if (AcceptDir(folder.Path + rec.Name + "\\") && MatchDirType(rec.Attr) &&
                !found(rec.Name, rec.Attr))
                break;
        } else if (desktopIni && (rec.Attr & kAttrDirectory) == 0 &&
                   UpperAscii(rec.Name) == "DESKTOP.INI") {
            *desktopIni = true;
        }
        KeepAlive();
        result = DirFindNext(rec);
    }
    rec.FindHandle.reset();
}

void TCustomDirTree::ReadSubDirs(TreeNode node) {
    if (designing_ || node == nullptr || keepingAlive_) return;
    NameList.clear();
    tdirname* data = NodeData(node);
    // A placeholder has nothing to read.
    if (data == nullptr || data->Loaded) return;
    const std::string base = data->ListedPath;
    tree_.DeleteChildren(node);
    data->Loaded = true;
    // Whether the shell may name each folder otherwise, in listing order; every other one is
    // named as it is listed. The folder's own desktop.ini may name any of them.
    std::vector<uint8_t> renamable;
    bool desktopIni = false;
    ListFolders(
        *data,
        [&](const std::string& name, uint32_t attr) {
            NameList.push_back(name);
            renamable.push_back(ShellMayRename(name, attr));
            return true;
        },
        &desktopIni);
    const std::vector<size_t> listed = collation_.Sort(NameList);
    for (size_t i = 0; i < NameList.size(); ++i) {
        const bool shellNamed = renamable[listed[i]];
        const TreeNode child = AddDirNode(node, base + NameList[i], desktopIni || shellNamed);
        if (tdirname* childData = NodeData(child)) childData->Plain = !shellNamed;
        KeepAlive();
    }
}

void TCustomDirTree::ProbeSubDirs(TreeNode node) {
    if (designing_ || node == nullptr || keepingAlive_) return;
    const tdirname* data = NodeData(node);
    if (data == nullptr || data->Loaded) return;
    ListFolders(*data, [&](const std::string&, uint32_t) {
        // One more placeholder at each probe: they are never seen, since an unread node is
        // collapsed, and they all go when it is read.
        tree_.AddChild(node, kFolderPlaceholder);
        return false;
    });
}

void TCustomDirTree::ProbeChildren(TreeNode node) {
    if (designing_ || node == nullptr) return;
    for (TreeNode child = tree_.FirstChild(node); child; child = tree_.NextSibling(child))
        ProbeSubDirs(child);
}

TreeNode TCustomDirTree::AddDriveNode(std::string path) {
    return AddNode(nullptr, std::move(path), true);
}

TreeNode TCustomDirTree::AddDirNode(TreeNode parent, std::string path, bool renamable) {
    if (parent == nullptr) return nullptr;
    return AddNode(parent, std::move(path), renamable);
}

TreeNode TCustomDirTree::AddNode(TreeNode parent, std::string path, bool renamable) {
    if (path.empty() || path.back() != '\\') path += '\\';
    // Asked only where it may differ from the folder's name: each look-up can cost time that
    // grows with the folder's size, which one per child would make grow with its square.
    const std::string name = renamable ? shell_.DisplayName(path) : std::string();
    const TreeNode node = parent ? tree_.AddChild(parent, name.empty() ? LastName(path) : name)
                                 : tree_.AddRoot(name.empty() ? LastName(path) : name);
    if (node == nullptr) return nullptr;
    AttachNodeData(node, UpperAscii(path), false, path);
    // The icons are the shell's too, but asked only for the rows that are drawn (ImagesNeeded):
    // each look-up reads the whole folder on some systems.
    tree_.SetImageIndex(node, kImageOnDemand);
    tree_.SetSelectedIndex(node, kImageOnDemand);
    return node;
}

void TCustomDirTree::ImagesNeeded(TreeNode node) {
    const tdirname* data = NodeData(node);
    if (data == nullptr) return;
    if (data->Plain && plainIcon_ != kImageOnDemand) {
        tree_.SetImageIndex(node, plainIcon_);
        tree_.SetSelectedIndex(node, plainOpenIcon_);
        return;
    }
    const int32_t icon = shell_.Icon(data->ListedPath);
    const int32_t openIcon = shell_.OpenIcon(data->ListedPath);
    tree_.SetImageIndex(node, icon);
    tree_.SetSelectedIndex(node, openIcon);
    // A plain folder's icons serve the plain folders after it, once the shell has given both.
    if (data->Plain && icon >= 0 && openIcon >= 0) {
        plainIcon_ = icon;
        plainOpenIcon_ = openIcon;
    }
}

bool TCustomDirTree::ChildrenNeeded(TreeNode node) {
    if (keepingAlive_) return false;
    ProbeSubDirs(node);
    return true;
}

void TCustomDirTree::AttachNodeData(TreeNode node, const std::string& path, bool loaded,
                                    const std::string& listed) {
    if (node == nullptr) return;
    auto data = std::make_unique<tdirname>();
    data->Path = path;
    data->ListedPath = listed.empty() ? path : listed;
    data->Loaded = loaded;
    // A node holds one data object: one it had already goes.
    std::unique_ptr<tdirname> previous(NodeData(node));
    // Ownership passes to the node as a raw pointer; from here NodeDeleted or a later attach must
    // free it.
    tree_.SetData(node, data.release());
    if (previous) --liveData_;
    // Counts the data objects held by nodes; replacing one leaves the total unchanged.
    ++liveData_;
}

uint32_t TCustomDirTree::DirFindFirst(const std::string& pattern, TDirRec& rec) {
    rec = TDirRec{};
    FoundEntry entry;
    const uint32_t result = files_.FindFirst(pattern, entry, rec.FindHandle);
    // A search that reports success without a handle is turned into an error, so a loop that runs
    // while the result is 0 ends.
    if (result != 0 || !rec.FindHandle) {
        rec.FindHandle.reset();
        return result != 0 ? result : kErrorNoMoreFiles;
    }
    rec.Attr = entry.Attributes;
    rec.Name = std::move(entry.Name);
    return 0;
}

// On failure rec keeps the previous entry, so the result must be tested before its fields are
// used.
uint32_t TCustomDirTree::DirFindNext(TDirRec& rec) {
    constexpr uint32_t kErrorInvalidHandle = 6;
    if (!rec.FindHandle) return kErrorInvalidHandle;
    FoundEntry entry;
    const uint32_t result = rec.FindHandle->Next(entry);
    if (result != 0) return result;
    rec.Attr = entry.Attributes;
    rec.Name = std::move(entry.Name);
    return 0;
}

void TCustomDirTree::NodeDeleted(TreeNode node) {
    if (tdirname* data = NodeData(node)) {
        // The pointer is cleared before the data is freed, so an OnDeleteItem handler finds a node
        // without data instead of a dangling pointer.
        tree_.SetData(node, nullptr);
        delete data;
        --liveData_;
    }
    if (OnDeleteItem) OnDeleteItem(&tree_, node);
}

void TCustomDirTree::WindowCreated() {
    if (readOnStart_) ReadDrives();
}

bool TCustomDirTree::BeforeExpand(TreeNode node) {
    if (keepingAlive_) return false;  // busy reading: not a node whose folders are unread
    {
        BusyCursor busy(ui_);
        Update update(tree_);
        ReadSubDirs(node);
        // The probe of each unread child (ProbeChildren) waits for its row to be drawn or
        // expanded: one listing per child would cost far more than the folder's own listing,
        // and only the rows on the screen show whether they have a button. Each expansion asks
        // again, as each would probe again.
        tree_.AskChildren(node);
    }
    bool allow = true;
    if (OnExpanding) OnExpanding(this, node, allow);
    return allow;
}

void TCustomDirTree::AfterExpand(TreeNode node) {
    if (OnExpanded) OnExpanded(this, node);
}

bool TCustomDirTree::BeforeCollapse(TreeNode node) {
    bool allow = true;
    if (OnCollapsing) OnCollapsing(this, node, allow);
    return allow;
}

void TCustomDirTree::AfterCollapse(TreeNode node) {
    if (OnCollapsed) OnCollapsed(this, node);
}

bool TCustomDirTree::SelectionChanging(TreeNode node) {
    bool allow = true;
    if (OnChanging) OnChanging(this, node, allow);
    return allow;
}

bool TCustomDirTree::BeforeEdit(TreeNode node) {
    if (readonly_) return false;
    bool allow = true;
    if (OnEditing) OnEditing(this, node, allow);
    return allow;
}

void TCustomDirTree::AfterEdit(TreeNode node, std::string& text) {
    // Only the caption changes: the node keeps its Path, the folder its name.
    if (OnEdited) OnEdited(this, node, text);
}

// Selection and navigation.

std::string TCustomDirTree::Directory() const {
    const tdirname* data = NodeData(tree_.Selected());
    return data ? data->Path : "?";
}

void TCustomDirTree::SetDirectory(std::string value) {
    if (value == "?" || keepingAlive_) return;
    if (!value.empty() && value.back() != '\\') value += '\\';
    if (value.size() != 3) {
        const std::string bare = value.empty() ? value : value.substr(0, value.size() - 1);
        const uint32_t attr = files_.FileAttributes(bare);
        if (attr == kInvalidAttributes || (attr & kAttrDirectory) == 0) return;
    }
    const int n = CountBackslashes(value);
    if (n == 0) return;
    BusyCursor busy(ui_);
    Update update(tree_);
    value = UpperAscii(std::move(value));
    TreeNode node = nullptr;
    for (int i = 1; i <= n; ++i) {
        const std::string prefix = PathPrefix(value, i);
        node = i == 1 ? FindDriveNode(prefix) : FindChildNode(node, prefix);
        if (node == nullptr) return;  // the levels found so far stay read
    }
    tree_.Select(node);
    tree_.MakeTopVisible(node);
}

int TCustomDirTree::CountBackslashes(std::string_view s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '\\'));
}

std::string TCustomDirTree::PathPrefix(std::string_view s, int n) {
    int seen = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && ++seen == n) return std::string(s.substr(0, i + 1));
    }
    return std::string(s);
}

TreeNode TCustomDirTree::FindSibling(TreeNode first, const std::string& prefix) {
    TreeNode match = nullptr;
    for (TreeNode node = first; node; node = tree_.NextSibling(node)) {
        const tdirname* data = NodeData(node);
        if (data == nullptr) continue;
        if (data->Path == prefix) {
            match = node;
            break;
        }
        // Two names the locale calls equal may both exist on disk: the exact one wins.
        if (match == nullptr && collation_.Compare(data->Path, prefix) == 0) match = node;
    }
    // The match is read at once so that the next step of SetDirectory finds real children below
    // it.
    if (match != nullptr && !NodeData(match)->Loaded) ReadSubDirs(match);
    return match;
}

TreeNode TCustomDirTree::FindDriveNode(const std::string& prefix) {
    return FindSibling(tree_.FirstRoot(), prefix);
}

TreeNode TCustomDirTree::FindChildNode(TreeNode parent, const std::string& prefix) {
    if (parent == nullptr) return nullptr;
    return FindSibling(tree_.FirstChild(parent), prefix);
}

void TCustomDirTree::SelectionChanged(TreeNode node) {
    if (destroying_ || !ready_) return;
    if (const tdirname* data = NodeData(node)) {
        const std::string s = UpperAscii(data->Path);
        // Slot 2 gets the path for any folder on C. A node without data changes no slot, but
        // OnChange is still called for it.
        if (!s.empty() && s.front() >= 'A' && s.front() <= 'Z') drivePaths_[s.front() - 'A'] = s;
    }
    if (OnChange) OnChange(this, node);
}

void TCustomDirTree::Rebuild() {
    if (keepingAlive_) return;
    const std::string d = Directory();
    ReadDrives();
    SetDirectory(d);
    if (tree_.Count() > 0 && tree_.Selected() == nullptr) SetDirectory(d.substr(0, 3));
    if (tree_.Count() == 0 || tree_.Selected() != nullptr) return;
    // The first drive that was looked at while listing (or read just now), else the last one.
    TreeNode r = tree_.FirstRoot();
    for (;;) {
        const TreeNode child = tree_.FirstChild(r);
        const TreeNode next = tree_.NextSibling(r);
        if (child == nullptr || tree_.Text(child) != kDrivePlaceholder || next == nullptr) break;
        r = next;
    }
    const tdirname* data = NodeData(r);
    if (data == nullptr || data->Path.empty()) return;
    const char letter = UpperLetter(data->Path.front());
    if (letter < 'A' || letter > 'Z') return;
    const size_t L = static_cast<size_t>(letter - 'A');
    try {
        SetDirectory(drivePaths_[L]);
        if (Directory() != drivePaths_[L]) {
            // The remembered folder cannot be reached: the drive itself, reported once more.
            tree_.Select(r);
            SelectionChanged(r);
        }
    } catch (...) {
    }
}

// Property setters.

void TCustomDirTree::SetDirType(tDirType value) {
    // An unchanged value returns early, since a rebuild reads the drives again and discards the
    // expanded nodes.
    if (value == dirType_) return;
    dirType_ = value;
    Rebuild();
}

void TCustomDirTree::SetAllowNetwork(bool value) {
    if (value == allowNetwork_) return;
    allowNetwork_ = value;
    Rebuild();
}

void TCustomDirTree::SetGoBelowRecycleBin(bool value) {
    if (value == goBelowRecycleBin_) return;
    goBelowRecycleBin_ = value;
    Rebuild();
}

void TCustomDirTree::SetReadonly(bool value) {
    readonly_ = value;
    tree_.SetReadOnly(value);
}

void TCustomDirTree::SetHideSelection(bool value) {
    hideSelection_ = value;
    tree_.SetHideSelection(value);
}

void TCustomDirTree::SetBorderStyle(TBorderStyle value) {
    if (value == borderStyle_) return;
    borderStyle_ = value;
    tree_.SetBorder(value == TBorderStyle::bsSingle);
}

}  // namespace morvane
