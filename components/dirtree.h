// The directory tree component: a tree of the machine's drives and their folders, read from disk
// only when a node is about to open, with a one-level look-ahead that decides where expand buttons
// appear. Each drive or folder node carries its full path; Directory gives or sets the selected
// folder. TCustomDirTree holds the state, the logic and the properties; Tdirtree is the component.
//
// The component drives a tree control through the TreeView port and reaches the system through the
// ports of base/folder_system.h; the Win32 ones are in dirtree_win32.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/component.h"
#include "base/folder_system.h"
#include "base/tree_view.h"

namespace morvane {

// The data of every drive and folder node; placeholder nodes carry none. The node owns it.
class tdirname {
public:
    // The full path, ending in "\", ASCII a-z upper-cased and every other character as the file
    // system gave it: C:\ for a drive, C:\PROGRAM FILES\ for a folder.
    std::string Path;
    // The same path as the file system spells it, which searches and the shell are given: a name
    // in other letter case can cost a look-up through the whole parent folder.
    std::string ListedPath;
    // Set once the node's subfolders are being read; never cleared.
    bool Loaded = false;
    // A folder the shell shows as any folder (ShellMayRename false): its icons are those of
    // every such folder, asked of the shell once per tree.
    bool Plain = false;
};

// One step of a folder search, filled by DirFindFirst and DirFindNext.
struct TDirRec {
    uint32_t Attr = 0;  // attribute bits of the entry found
    std::string Name;   // its long file name
    // The open search; the platform's own search record lives inside it. Closed on reset.
    std::unique_ptr<FolderSearch> FindHandle;
};

// Members of the folder attribute filter; member n is bit n of the set's byte.
enum tdirattr : uint8_t { dtReadonly, dtHidden, dtSystem, dtArchive, dtNormal, dtAll };

class tDirType {
public:
    constexpr tDirType() = default;
    constexpr tDirType(std::initializer_list<tdirattr> members) {
        for (tdirattr member : members) bits_ = static_cast<uint8_t>(bits_ | (1u << member));
    }
    static constexpr tDirType FromByte(uint8_t bits) {
        tDirType set;
        set.bits_ = bits;
        return set;
    }
    constexpr uint8_t Byte() const { return bits_; }
    constexpr bool Has(tdirattr member) const { return (bits_ >> member) & 1u; }
    friend constexpr bool operator==(tDirType, tDirType) = default;

private:
    uint8_t bits_ = 0;
};

// The captions of the placeholder children, which are never folder names: under a drive whose
// contents were not looked at, and under a node found to have a folder to list.
inline constexpr char kDrivePlaceholder[] = "u**";
inline constexpr char kFolderPlaceholder[] = " ";

// The veto for each drive and folder about to be listed or probed: set DoAdd to false to refuse.
using taddfileevent = std::function<void(const std::string& Filename, bool& DoAdd)>;
// Tree events; Sender is the component.
using TTVExpandedEvent = std::function<void(Component* Sender, TreeNode Node)>;
using TTVExpandingEvent =
    std::function<void(Component* Sender, TreeNode Node, bool& AllowExpansion)>;
using TTVCollapsingEvent =
    std::function<void(Component* Sender, TreeNode Node, bool& AllowCollapse)>;
using TTVChangingEvent = std::function<void(Component* Sender, TreeNode Node, bool& AllowChange)>;
using TTVChangedEvent = std::function<void(Component* Sender, TreeNode Node)>;
using TTVEditingEvent = std::function<void(Component* Sender, TreeNode Node, bool& AllowEdit)>;
using TTVEditedEvent = std::function<void(Component* Sender, TreeNode Node, std::string& S)>;
// A removed node; Sender is the node collection (the tree control).
using TTVDeletedEvent = std::function<void(TreeView* Sender, TreeNode Node)>;

// The tree's image list: bound to the system's small icons and shared, so that letting it go
// leaves the system's list as it is.
struct TImageList {
    uintptr_t Handle = 0;
    bool ShareImages = false;
};

enum class TBorderStyle { bsNone, bsSingle };

// What the component works through; each must outlive it.
struct DirTreePorts {
    TreeView& tree;
    FolderSystem& files;
    Shell& shell;
    Collation& collation;
    UserInterface& ui;
};

class TCustomDirTree : public Component, protected TreeViewEvents {
public:
    // Plain stores: lists no drives and runs no Rebuild. The drives are listed when the control's
    // window is created (ReadOnStart) or by the first Rebuild once it exists.
    TCustomDirTree(Component* owner, DirTreePorts ports);
    // Not Ready any more; every node goes, its data released and OnDeleteItem raised.
    ~TCustomDirTree() override;

    // Clears the tree and lists the drives; nothing without a window or while loading.
    void ReadDrives();
    // Reads a node's subfolders, once per node.
    void ReadSubDirs(TreeNode node);
    // Gives an unread node a folder placeholder when it has a subfolder that would be listed.
    void ProbeSubDirs(TreeNode node);
    void ProbeChildren(TreeNode node);
    // The recycle-bin rule, then OnAddDir.
    bool AcceptDir(const std::string& path);
    // The DirType filter on a folder's attribute bits.
    bool MatchDirType(uint32_t attr) const;
    // Drive 'A' + index exists (in the mask of the last ReadDrives) and is allowed.
    bool DriveWanted(int index);
    // A node with the shell's caption and its data, for `path` as the file system spells it; its
    // icons are the shell's, asked when it is first drawn. Null without parent (or window).
    // `renamable` false: the listing showed that the shell names the folder by its own name
    // (ShellMayRename), which is then the caption without asking.
    TreeNode AddDriveNode(std::string path);
    TreeNode AddDirNode(TreeNode parent, std::string path, bool renamable = true);
    // `path` as Path, `listed` (empty: `path` itself) as ListedPath.
    void AttachNodeData(TreeNode node, const std::string& path, bool loaded,
                        const std::string& listed = {});
    // 0, or the error code of the failed step.
    uint32_t DirFindFirst(const std::string& pattern, TDirRec& rec);
    uint32_t DirFindNext(TDirRec& rec);

    // Lists the drives again and restores a selection: the folder selected before, else its drive,
    // else the remembered folder of the first drive that was looked at, else that drive.
    void Rebuild();

    static int CountBackslashes(std::string_view s);
    // s up to and including its n-th "\"; all of s when it has fewer.
    static std::string PathPrefix(std::string_view s, int n);
    // The root (child of parent) whose Path is prefix, read before it is returned; null for none.
    TreeNode FindDriveNode(const std::string& prefix);
    TreeNode FindChildNode(TreeNode parent, const std::string& prefix);

    // The remembered path of each drive, indexed by letter - 'A'.
    const std::array<std::string, 26>& DrivePaths() const { return drivePaths_; }
    bool Ready() const { return ready_; }
    // The node's data; null for a placeholder.
    tdirname* NodeData(TreeNode node) const;
    // Node data objects alive now.
    size_t LiveNodeData() const { return liveData_; }
    TreeView& Items() const { return tree_; }

    // Component states of a hosting form: loaded from its stored description, or shown by a form
    // designer (the drives are listed but no folder is read or probed).
    void SetLoading(bool loading) { loading_ = loading; }
    void SetDesigning(bool designing) { designing_ = designing; }

    // Properties.
    // "?" when nothing (or a placeholder) is selected, else the selected node's Path.
    std::string Directory() const;
    // Opens the tree down to the path and selects its node; a path that cannot be reached leaves
    // the selection as it is.
    void SetDirectory(std::string value);
    bool ReadOnStart() const { return readOnStart_; }
    void SetReadOnStart(bool value) { readOnStart_ = value; }
    const TImageList& ShellIcons() const { return shellIcons_; }
    // The filters: a changed value is stored and the tree rebuilt; the same value does nothing.
    tDirType DirType() const { return dirType_; }
    void SetDirType(tDirType value);
    bool AllowNetwork() const { return allowNetwork_; }
    void SetAllowNetwork(bool value);
    bool GoBelowRecycleBin() const { return goBelowRecycleBin_; }
    void SetGoBelowRecycleBin(bool value);
    bool FastLoad() const { return fastLoad_; }
    void SetFastLoad(bool value) { fastLoad_ = value; }
    // While false the user may edit captions in place; that changes no Path and nothing on disk.
    bool Readonly() const { return readonly_; }
    void SetReadonly(bool value);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    // A change re-creates the control's window.
    void SetBorderStyle(TBorderStyle value);

    taddfileevent OnAddDir;
    TTVDeletedEvent OnDeleteItem;
    TTVEditingEvent OnEditing;
    TTVEditedEvent OnEdited;
    TTVExpandingEvent OnExpanding;
    TTVExpandedEvent OnExpanded;
    TTVCollapsingEvent OnCollapsing;
    TTVExpandedEvent OnCollapsed;
    TTVChangingEvent OnChanging;
    TTVChangedEvent OnChange;

protected:
    // Hooks of the tree control.
    void WindowCreated() override;
    // Reads the node and has each of its children probed when its row is first drawn or
    // expanded (ChildrenNeeded), then gives the base's answer (OnExpanding).
    bool BeforeExpand(TreeNode node) override;
    void AfterExpand(TreeNode node) override;
    bool BeforeCollapse(TreeNode node) override;
    void AfterCollapse(TreeNode node) override;
    bool SelectionChanging(TreeNode node) override;
    // Remembers the node's path for its drive and raises OnChange, only while Ready.
    void SelectionChanged(TreeNode node) override;
    // Releases the node's data, then raises OnDeleteItem.
    void NodeDeleted(TreeNode node) override;
    bool BeforeEdit(TreeNode node) override;
    void AfterEdit(TreeNode node, std::string& text) override;
    // The shell's icon and open icon of the node's folder; those of the first plain folder
    // drawn for every other plain one, since each look-up can cost time that grows with the
    // size of the folder's parent.
    void ImagesNeeded(TreeNode node) override;
    // ProbeSubDirs on a child of an expanded node, as its row is first drawn or expanded: the
    // expand button it shows is the probe's at that time. Not while the tree is busy reading.
    bool ChildrenNeeded(TreeNode node) override;

private:
    TreeNode AddNode(TreeNode parent, std::string path, bool renamable);
    // ui_.KeepAlive() and ui_.ProcessMessages(), during which the tree is busy: a call that comes
    // back into it meanwhile (another program clicking the dialog, a handler of a pending message
    // reading the drives again, say) changes nothing.
    void KeepAlive();
    void ProcessMessages();
    // The first of `first` and its next siblings whose Path is prefix: the exact one if there is
    // one, else the first that equals it ignoring case; read before it is returned.
    TreeNode FindSibling(TreeNode first, const std::string& prefix);
    // Searches the folder's ListedPath + "*.*" and hands each subfolder that would be listed
    // (AcceptDir of Path + its name, then MatchDirType) to `found`, which answers false to stop.
    // `desktopIni`, when given, is set if the folder holds a file desktop.ini.
    template <typename Found>
    void ListFolders(const tdirname& folder, Found&& found, bool* desktopIni = nullptr);

    TreeView& tree_;
    FolderSystem& files_;
    Shell& shell_;
    Collation& collation_;
    UserInterface& ui_;

    TImageList shellIcons_;
    std::array<std::string, 26> drivePaths_;
    std::vector<std::string> NameList;
    uint32_t driveMask_ = 0;
    size_t liveData_ = 0;
    // The properties' defaults (this and the flags below) are given here only.
    tDirType dirType_{dtNormal, dtAll};
    bool ready_ = false;
    bool readOnStart_ = true;
    bool allowNetwork_ = true;
    bool goBelowRecycleBin_ = true;
    bool fastLoad_ = false;
    bool readonly_ = false;
    bool hideSelection_ = false;
    TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
    bool loading_ = false;
    bool designing_ = false;
    bool destroying_ = false;
    bool keepingAlive_ = false;
    // The shell's icon and open icon of a plain folder, once asked; kImageOnDemand before.
    int32_t plainIcon_ = kImageOnDemand;
    int32_t plainOpenIcon_ = kImageOnDemand;
};

// The component as it is placed on a form: the tree with every property above.
class Tdirtree : public TCustomDirTree {
public:
    using TCustomDirTree::TCustomDirTree;
};

// ASCII a-z upper-cased, every other byte kept.
std::string UpperAscii(std::string text);

// Whether the shell may show a folder, listed with this name and these attribute bits, under
// another name than its own: it reads a folder's desktop.ini (its LocalizedResourceName) only for
// a folder marked read-only or system, which is also how special folders are marked, and a name
// that ends in ".{class id}" is a shell object's, shown without that suffix. Any other folder is
// shown by its name, unless its parent holds a desktop.ini, whose [LocalizedFileNames] may name
// it (ReadSubDirs asks the shell for every child then).
bool ShellMayRename(const std::string& name, uint32_t attr);

}  // namespace morvane
