// An in-memory tree control that behaves as the platform's does, for the native tests and
// benchmarks. A handle of a node that is gone throws std::logic_error when it is used.
#pragma once

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/tree_view.h"

namespace morvane::fakes {

class FakeTree : public TreeView {
public:
    // What the tests look at besides the port.
    int creations = 0;    // windows created, re-creations included
    int updateDepth = 0;  // open BeginUpdate calls
    int updates = 0;      // outermost BeginUpdate calls
    bool readOnly = false;
    bool hideSelection = true;
    bool singleBorder = true;
    uintptr_t images = 0;
    TreeNode topVisible = nullptr;
    // The rows the window has room for, which Draw shows.
    size_t rowsShown = 20;

    // The map frees the nodes without a NodeDeleted for them; call Clear or DestroyWindow first
    // when the removals must be reported.
    ~FakeTree() override { events_ = nullptr; }

    // The window comes (or comes back) with the nodes it kept.
    void OpenWindow() {
        // Set before the report, so a WindowCreated handler can already add nodes.
        created_ = true;
        ++creations;
        if (events_) events_->WindowCreated();
    }
    // The window goes for good: every node is removed and reported.
    void DestroyWindow() {
        // Clearing comes first because FirstRoot, Count and Selected answer as empty once created_
        // is false, and a NodeDeleted handler may still read them.
        Clear();
        created_ = false;
    }

    // The window is painted: the rows it has room for, from the top visible one (the first root
    // when none is set) down through the expanded nodes, each asking for its images and children
    // as the system's control does. The rows drawn, in order.
    std::vector<TreeNode> Draw() {
        std::vector<TreeNode> rows;
        if (!created_) return rows;
        for (Node* n = topVisible ? Check(topVisible) : firstRoot_; n && rows.size() < rowsShown;
             n = NextRow(n)) {
            rows.push_back(Handle(n));
            Images(Handle(n));
            Answered(n);
        }
        return rows;
    }

    // The user edits a node's caption in place and types `typed`; false when editing is refused.
    bool UserEdit(TreeNode node, const std::string& typed) {
        Node* n = Check(node);
        if (readOnly || (events_ && !events_->BeforeEdit(node))) return false;
        // AfterEdit takes the text by reference and may rewrite it; what it leaves is stored.
        // During that call Text still gives the old caption.
        std::string text = typed;
        if (events_) events_->AfterEdit(node, text);
        n->text = text;
        return true;
    }

    void SetEvents(TreeViewEvents* events) override { events_ = events; }
    bool HandleAllocated() const override { return created_; }

    // Roots go from last to first. Each Remove moves lastRoot_ back to the previous root, which is
    // what ends the loop.
    void Clear() override {
        while (lastRoot_) Remove(lastRoot_);
    }
    TreeNode AddRoot(const std::string& caption) override { return Add(nullptr, caption); }
    TreeNode AddChild(TreeNode parent, const std::string& caption) override {
        return Add(Check(parent), caption);
    }
    TreeNode FirstRoot() const override { return created_ ? Handle(firstRoot_) : nullptr; }
    size_t Count() const override { return created_ ? live_.size() : 0; }
    // Only the step from depth 0 counts as an update, so two nested pairs raise updates by one.
    void BeginUpdate() override {
        if (updateDepth++ == 0) ++updates;
    }
    void EndUpdate() override {
        // An unmatched call throws here instead of driving the depth below zero.
        if (updateDepth == 0) throw std::logic_error("EndUpdate without BeginUpdate");
        --updateDepth;
    }

    std::string Text(TreeNode node) const override { return Check(node)->text; }
    void SetText(TreeNode node, const std::string& text) override { Check(node)->text = text; }
    int32_t ImageIndex(TreeNode node) const override { return Images(node)->image; }
    void SetImageIndex(TreeNode node, int32_t index) override { Check(node)->image = index; }
    int32_t SelectedIndex(TreeNode node) const override { return Images(node)->selectedImage; }
    void SetSelectedIndex(TreeNode node, int32_t index) override {
        Check(node)->selectedImage = index;
    }
    void* Data(TreeNode node) const override { return Check(node)->data; }
    void SetData(TreeNode node, void* data) override { Check(node)->data = data; }
    TreeNode Parent(TreeNode node) const override { return Handle(Check(node)->parent); }
    TreeNode FirstChild(TreeNode node) const override {
        return Handle(Answered(Check(node))->firstChild);
    }
    TreeNode NextSibling(TreeNode node) const override { return Handle(Check(node)->next); }
    bool HasChildren(TreeNode node) const override {
        return Answered(Check(node))->firstChild != nullptr;
    }
    bool Expanded(TreeNode node) const override { return Check(node)->expanded; }

    bool Expand(TreeNode node) override {
        Node* n = Check(node);
        if (n->expanded) return true;
        if (!Answered(n)->firstChild) return false;  // no button to click
        if (events_ && !events_->BeforeExpand(node)) return false;
        if (!IsLive(n) || !n->firstChild) return false;
        n->expanded = true;
        if (events_) events_->AfterExpand(node);
        return true;
    }
    bool Collapse(TreeNode node) override {
        Node* n = Check(node);
        if (!n->expanded) return true;
        if (events_ && !events_->BeforeCollapse(node)) return false;
        n->expanded = false;
        if (selected_ && IsBelow(selected_, n)) Select(node);
        if (events_) events_->AfterCollapse(node);
        return true;
    }
    void DeleteChildren(TreeNode node) override {
        Node* n = Check(node);
        n->expanded = false;
        while (n->lastChild) Remove(n->lastChild);
        if (n->parent) n->answered = n->parent->childrenAsked;
    }
    void AskChildren(TreeNode node) override { ++Check(node)->childrenAsked; }

    TreeNode Selected() const override { return created_ ? Handle(selected_) : nullptr; }
    void Select(TreeNode node) override {
        Node* n = node ? Check(node) : nullptr;
        if (n == selected_) return;
        if (n) {
            // Collected from the parent upwards and walked in reverse, so the root opens first:
            // for c under root, a, b the order is root, a, b. A refused expansion doesn't stop the
            // selection.
            std::vector<Node*> ancestors;
            for (Node* a = n->parent; a; a = a->parent) ancestors.push_back(a);
            for (auto a = ancestors.rbegin(); a != ancestors.rend(); ++a) {
                if (!(*a)->expanded) Expand(Handle(*a));
            }
            // A BeforeExpand handler may replace children and so remove the target itself; the old
            // selection then stays.
            if (!IsLive(n)) return;
        }
        if (events_ && !events_->SelectionChanging(node)) return;
        // Stored before the report, so a handler that reads Selected gets the new node.
        selected_ = n;
        if (events_) events_->SelectionChanged(node);
    }
    void MakeTopVisible(TreeNode node) override { topVisible = node ? Handle(Check(node)) : node; }
    void SetImages(uintptr_t imageList) override { images = imageList; }
    void SetReadOnly(bool value) override { readOnly = value; }
    void SetHideSelection(bool hide) override { hideSelection = hide; }
    void SetBorder(bool single) override {
        if (single == singleBorder) return;
        singleBorder = single;
        // Counts another creation and reports WindowCreated, but touches no node, so handles stay
        // valid.
        if (created_) OpenWindow();  // a new window, the same nodes
    }

private:
    struct Node {
        std::string text;
        int32_t image = -1;
        int32_t selectedImage = -1;
        void* data = nullptr;
        Node* parent = nullptr;
        Node* prev = nullptr;
        Node* next = nullptr;
        Node* firstChild = nullptr;
        Node* lastChild = nullptr;
        bool expanded = false;
        bool imagesAsked = false;
        // AskChildren calls on this node, and those of its parent this node has answered.
        unsigned childrenAsked = 0;
        unsigned answered = 0;
    };

    static TreeNode Handle(const Node* node) {
        return reinterpret_cast<TreeNode>(const_cast<Node*>(node));
    }
    bool IsLive(const Node* node) const { return live_.count(node) != 0; }
    // The node with its images asked of the owner if they are on demand, as a drawing would.
    Node* Images(TreeNode node) const {
        Node* n = Check(node);
        if (n->imagesAsked || (n->image != kImageOnDemand && n->selectedImage != kImageOnDemand))
            return n;
        n->imagesAsked = true;
        if (events_) events_->ImagesNeeded(node);
        if (!IsLive(n)) throw std::logic_error("node removed while its images were asked");
        if (n->image == kImageOnDemand) n->image = -1;
        if (n->selectedImage == kImageOnDemand) n->selectedImage = -1;
        return n;
    }
    // The node, its children asked of the owner first if its parent's AskChildren wants them.
    Node* Answered(Node* n) const {
        if (n->parent == nullptr || n->answered == n->parent->childrenAsked) return n;
        const unsigned asked = n->parent->childrenAsked;
        if (events_ && !events_->ChildrenNeeded(Handle(n))) return n;
        if (!IsLive(n)) throw std::logic_error("node removed while its children were asked");
        n->answered = asked;
        return n;
    }
    // The row below `n` on the screen: its first child when it is expanded, else the next
    // sibling of it or of its nearest ancestor that has one.
    Node* NextRow(Node* n) const {
        if (n->expanded && n->firstChild) return n->firstChild;
        for (; n; n = n->parent) {
            if (n->next) return n->next;
        }
        return nullptr;
    }
    Node* Check(TreeNode node) const {
        Node* n = reinterpret_cast<Node*>(node);
        if (n == nullptr || !IsLive(n)) throw std::logic_error("not a node of the tree");
        return n;
    }
    static bool IsBelow(const Node* node, const Node* ancestor) {
        for (const Node* a = node->parent; a; a = a->parent) {
            if (a == ancestor) return true;
        }
        return false;
    }

    TreeNode Add(Node* parent, const std::string& caption) {
        if (!created_) return nullptr;
        auto owned = std::make_unique<Node>();
        Node* node = owned.get();
        node->text = caption;
        node->parent = parent;
        if (parent) node->answered = parent->childrenAsked;
        Node*& first = parent ? parent->firstChild : firstRoot_;
        Node*& last = parent ? parent->lastChild : lastRoot_;
        node->prev = last;
        (last ? last->next : first) = node;
        last = node;
        live_.emplace(node, std::move(owned));
        return Handle(node);
    }

    // Children first, then the node itself, each reported while it can still be read.
    void Remove(Node* n) {
        while (n->lastChild) Remove(n->lastChild);
        // Noted before the report, because the handler may change the selection. A selected
        // descendant has already been removed by now and has cleared the selection itself.
        const bool wasSelected = n == selected_;
        if (events_) events_->NodeDeleted(Handle(n));
        if (topVisible == Handle(n)) topVisible = nullptr;
        Node*& first = n->parent ? n->parent->firstChild : firstRoot_;
        Node*& last = n->parent ? n->parent->lastChild : lastRoot_;
        (n->prev ? n->prev->next : first) = n->next;
        (n->next ? n->next->prev : last) = n->prev;
        if (wasSelected) selected_ = nullptr;
        // This frees the node, so n must not be read after it. The selection report comes last,
        // when the tree no longer contains the node.
        live_.erase(n);
        if (wasSelected && events_) events_->SelectionChanged(nullptr);
    }

    TreeViewEvents* events_ = nullptr;
    bool created_ = false;
    Node* firstRoot_ = nullptr;
    Node* lastRoot_ = nullptr;
    std::unordered_map<const Node*, std::unique_ptr<Node>> live_;
    Node* selected_ = nullptr;
};

}  // namespace morvane::fakes
