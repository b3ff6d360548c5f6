// The tree-view port over the system's tree view (WC_TREEVIEWW).
//
// The tree view tells its parent window what happens to it (WM_NOTIFY): the parent's form passes
// each notification on to HandleNotify, so that expansions, the selection, removed nodes and
// caption edits reach the component.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/tree_view.h"
#include "toolkit/handles.h"

namespace morvane {

class Win32TreeView : public TreeView {
public:
    Win32TreeView() = default;
    // Destroys the window; its nodes are reported removed.
    ~Win32TreeView() override;
    Win32TreeView(const Win32TreeView&) = delete;
    Win32TreeView& operator=(const Win32TreeView&) = delete;

    // Creates the control as a child of `parent` at that place, then tells OnWindow and
    // WindowCreated. The parent must pass the control's WM_NOTIFY on (HandleNotify). Throws
    // Error when it fails.
    void Create(HWND parent, int x, int y, int width, int height, int id = 0);
    // Told of each new window of the control, at its creation and when a change of the border
    // re-creates it, so that the host takes it in; and of none (null) when the window goes.
    Callback<void(HWND window)> OnWindow;
    // Destroys the window; every node is reported removed. Create may follow.
    void DestroyWindow();
    HWND Handle() const { return hwnd_; }
    // What assistive technology calls the control (its name kept, not copied); null for the
    // standard object's name.
    void SetAccessibleName(const char* name) { accessibleName_ = name; }

    // A WM_NOTIFY of the parent: true when it came from this control, with its answer in
    // `result`. The control also asks this way for each item's icons and expand button.
    bool HandleNotify(NMHDR& header, LRESULT& result);
    // Node records alive in every tree view; the toolkit's windows are counted apart.
    static long LiveNodes() { return liveNodes_; }

    void SetEvents(TreeViewEvents* events) override { events_ = events; }
    bool HandleAllocated() const override { return hwnd_ != nullptr; }
    void Clear() override;
    TreeNode AddRoot(const std::string& caption) override;
    TreeNode AddChild(TreeNode parent, const std::string& caption) override;
    TreeNode FirstRoot() const override;
    size_t Count() const override;
    void BeginUpdate() override;
    void EndUpdate() override;
    std::string Text(TreeNode node) const override;
    void SetText(TreeNode node, const std::string& text) override;
    int32_t ImageIndex(TreeNode node) const override;
    void SetImageIndex(TreeNode node, int32_t index) override;
    int32_t SelectedIndex(TreeNode node) const override;
    void SetSelectedIndex(TreeNode node, int32_t index) override;
    void* Data(TreeNode node) const override;
    void SetData(TreeNode node, void* data) override;
    TreeNode Parent(TreeNode node) const override;
    TreeNode FirstChild(TreeNode node) const override;
    TreeNode NextSibling(TreeNode node) const override;
    bool HasChildren(TreeNode node) const override;
    bool Expanded(TreeNode node) const override;
    bool Expand(TreeNode node) override;
    bool Collapse(TreeNode node) override;
    void DeleteChildren(TreeNode node) override;
    void AskChildren(TreeNode node) override;
    TreeNode Selected() const override;
    void Select(TreeNode node) override;
    void MakeTopVisible(TreeNode node) override;
    void SetImages(uintptr_t imageList) override;
    void SetReadOnly(bool readOnly) override;
    void SetHideSelection(bool hide) override;
    void SetBorder(bool single) override;

private:
    // What the program keeps of a node: the control's item changes when the window is
    // re-created, the record (and so the node's handle) stays. The icons and the expand button
    // live here; the control asks for them when it draws (TVN_GETDISPINFOW), so that setting one
    // costs no message to the control, whose every item change is slow under Wine.
    struct Node {
        HTREEITEM item = nullptr;
        void* data = nullptr;
        int32_t image = -1;
        int32_t selectedImage = -1;
        bool button = false;
        bool imagesAsked = false;
        Node* parent = nullptr;
        // AskChildren calls on this node, and those of its parent this node has answered.
        unsigned childrenAsked = 0;
        unsigned answered = 0;
    };

    // The control's messages (SubclassWindow), before its own procedure has them.
    LRESULT ControlMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControl();
    void SetRedraw(bool redraw);
    void Recreate();
    DWORD Style() const;
    // The node of an item; null for none.
    Node* FromItem(HTREEITEM item) const;
    Node* FromParam(LPARAM param) const;
    Node* Live(TreeNode node) const;  // null when the node is gone
    // The node with its images asked of the owner if they are on demand; null when it went.
    Node* WithImages(Node* node) const;
    // The node with its children asked of the owner if its parent's AskChildren wants them; null
    // when it went.
    Node* WithChildren(Node* node) const;
    static TreeNode Handle(Node* node) { return reinterpret_cast<TreeNode>(node); }
    TreeNode Insert(Node* parent, const std::string& caption);
    void SetButton(Node* node, bool button);
    // Redraws the node's row if it is on the screen.
    void Refresh(const Node* node);
    // Every node below `first` and its siblings, children before their parents, to NodeDeleted.
    void ReportRemoval(HTREEITEM first);
    void Forget(Node* node);

    TreeViewEvents* events_ = nullptr;
    // The control's window, from its creation to its last message (WM_NCDESTROY), also while it
    // is being destroyed; `window_` owns it until then, and lets go of it when its parent takes
    // it first.
    HWND hwnd_ = nullptr;
    toolkit::OwnedWindow window_;
    WNDPROC previous_ = nullptr;  // the control's own procedure
    HWND parent_ = nullptr;
    RECT place_{};
    int id_ = 0;
    uintptr_t images_ = 0;
    bool readOnly_ = false;
    bool hideSelection_ = true;
    bool singleBorder_ = true;
    int updates_ = 0;
    // While set, the control's own expansion or selection notifications are answered with their
    // defaults and not reported: the program made the change and reports it itself, or puts back
    // what a re-creation took away.
    int quietExpansion_ = 0;
    int quietSelection_ = 0;
    bool recreating_ = false;
    // The owner is asked for a node's images or children, while its row is drawn or read: no
    // redraw for it.
    mutable bool asking_ = false;
    bool windowGoing_ = false;
    const char* accessibleName_ = nullptr;
    // The nodes, owned, in address order: a handle is checked by a binary search. New nodes come
    // at higher addresses as a rule, so that adding one seldom moves the others.
    std::vector<std::unique_ptr<Node>> nodes_;
    std::vector<std::unique_ptr<Node>>::const_iterator Place(const Node* node) const;
    bool Owns(const Node* node) const;
    static inline long liveNodes_ = 0;
};

}  // namespace morvane
