// The tree-view port: the platform's tree control as the directory tree uses it. Nodes are opaque
// handles that stay valid until the node is removed, also across a re-creation of the window.
// Captions are UTF-8. The control never sorts: children stay in the order they were added.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace morvane {

// A node of the tree; never defined, only pointed to. Null is "no node".
struct TreeItem;
using TreeNode = TreeItem*;

// An image index that the control asks its owner for (ImagesNeeded) when it first needs the
// node's images: when it draws the node, or when they are read.
inline constexpr int32_t kImageOnDemand = -2;

// What the control tells its owner. Every call arrives synchronously, from inside the operation
// (or the user's action) that causes it.
class TreeViewEvents {
public:
    virtual ~TreeViewEvents() = default;
    // The window exists now, with any nodes it kept across a re-creation put back.
    virtual void WindowCreated() = 0;
    // Asked before a node expands, by the user or by the program; false keeps it collapsed.
    virtual bool BeforeExpand(TreeNode node) = 0;
    virtual void AfterExpand(TreeNode node) = 0;
    // Asked before a node collapses at the user's or the program's request; false keeps it open.
    virtual bool BeforeCollapse(TreeNode node) = 0;
    virtual void AfterCollapse(TreeNode node) = 0;
    // Asked before the selection moves to `node` (null: to nothing); false keeps it.
    virtual bool SelectionChanging(TreeNode node) = 0;
    // The selection has moved to `node` (null: nothing is selected).
    virtual void SelectionChanged(TreeNode node) = 0;
    // Once for every node removed from the control, placeholders and all, while it can still be
    // read. Not called when the control re-creates its window and keeps its nodes.
    virtual void NodeDeleted(TreeNode node) = 0;
    // The user is about to edit a node's caption in place; false refuses.
    virtual bool BeforeEdit(TreeNode node) = 0;
    // The user has finished editing; `text` (which the owner may change) becomes the caption.
    virtual void AfterEdit(TreeNode node, std::string& text) = 0;
    // A node whose image or selected image is kImageOnDemand is about to be drawn or read: the
    // owner sets both now. Asked once; an index still on demand afterwards is shown as none.
    virtual void ImagesNeeded(TreeNode node) = 0;
    // A child of a node given to AskChildren is about to be drawn or expanded, or its children or
    // its expand button are read: the owner may give it its children now. False: not now, asked
    // again the next time it is needed.
    virtual bool ChildrenNeeded(TreeNode node) = 0;
};

class TreeView {
public:
    virtual ~TreeView() = default;

    // The owner that hears the notifications; null for none.
    virtual void SetEvents(TreeViewEvents* events) = 0;
    // Whether the window exists. Without it the control holds no nodes.
    virtual bool HandleAllocated() const = 0;

    // The node collection. Adding does nothing and answers null while the window does not exist.
    // Removes every node, each reported to NodeDeleted.
    virtual void Clear() = 0;
    // A root node after the last root, or a child after the parent's last child; the parent then
    // shows an expand button.
    virtual TreeNode AddRoot(const std::string& caption) = 0;
    virtual TreeNode AddChild(TreeNode parent, const std::string& caption) = 0;
    virtual TreeNode FirstRoot() const = 0;
    // Nodes in the whole tree; 0 while the window does not exist.
    virtual size_t Count() const = 0;
    // Nestable: repainting is suspended from the first BeginUpdate to the matching last EndUpdate.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;

    // A node.
    virtual std::string Text(TreeNode node) const = 0;
    virtual void SetText(TreeNode node, const std::string& text) = 0;
    // Indices into the image list; -1 draws no image, kImageOnDemand asks ImagesNeeded first.
    virtual int32_t ImageIndex(TreeNode node) const = 0;
    virtual void SetImageIndex(TreeNode node, int32_t index) = 0;
    virtual int32_t SelectedIndex(TreeNode node) const = 0;
    virtual void SetSelectedIndex(TreeNode node, int32_t index) = 0;
    // One reference the owner attaches to the node; the control never follows it.
    virtual void* Data(TreeNode node) const = 0;
    virtual void SetData(TreeNode node, void* data) = 0;
    virtual TreeNode Parent(TreeNode node) const = 0;
    virtual TreeNode FirstChild(TreeNode node) const = 0;
    virtual TreeNode NextSibling(TreeNode node) const = 0;
    // Whether the node shows an expand button.
    virtual bool HasChildren(TreeNode node) const = 0;
    virtual bool Expanded(TreeNode node) const = 0;
    // As a click on the node's button: asks BeforeExpand, which may refuse or change the children;
    // a node left without children stays collapsed. True when the node is expanded afterwards.
    virtual bool Expand(TreeNode node) = 0;
    // Asks BeforeCollapse; true when the node is collapsed afterwards.
    virtual bool Collapse(TreeNode node) = 0;
    // Collapses the node without asking, removes all its children (each reported) and takes away
    // its expand button.
    virtual void DeleteChildren(TreeNode node) = 0;
    // Each child of the node is to be asked of the owner (ChildrenNeeded) when the control first
    // needs to know whether it has children: when it draws the child's row or expands it, or the
    // child's children or button are read. Each call asks once more; a child added later, or
    // whose children were deleted since, is not asked.
    virtual void AskChildren(TreeNode node) = 0;

    // The tree.
    // The selected node; null when nothing is selected or the window does not exist.
    virtual TreeNode Selected() const = 0;
    // Selects the node (null: nothing). Collapsed ancestors are expanded first, from the top, each
    // through BeforeExpand; then SelectionChanging and SelectionChanged, unless it is selected
    // already.
    virtual void Select(TreeNode node) = 0;
    // Scrolls so that the node is the first one visible.
    virtual void MakeTopVisible(TreeNode node) = 0;
    // The image list of the node icons, a platform handle the control never releases; 0 for none.
    virtual void SetImages(uintptr_t imageList) = 0;
    // While true the user cannot edit captions in place.
    virtual void SetReadOnly(bool readOnly) = 0;
    // False keeps the selection drawn while the control has no focus.
    virtual void SetHideSelection(bool hide) = 0;
    // A single border or none. A change re-creates an existing window, which keeps the nodes.
    virtual void SetBorder(bool single) = 0;
};

}  // namespace morvane
