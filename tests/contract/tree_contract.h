// What every tree control behind the TreeView port must do, written once and run against the
// in-memory tree natively and against the platform's tree view under Wine.
//
// Instantiate with a backend type:
//   struct Backend {
//       TreeView& Tree();      // the control, without a window yet
//       void OpenWindow();   // gives it its window (WindowCreated follows)
//   };
//   INSTANTIATE_TYPED_TEST_SUITE_P(Name, TreeContract, Backend);
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/tree_view.h"
#include "tests/contract/dirtree_rig.h"

namespace morvane::contract {

// Writes each notification as "<what> <caption>".
class RecordingEvents : public TreeViewEvents {
public:
    explicit RecordingEvents(TreeView& tree) : tree_(tree) {}

    std::vector<std::string> log;
    std::multiset<TreeNode> deleted;
    std::map<TreeNode, void*> dataAtDeletion;
    bool allowExpand = true;
    std::function<void(TreeNode)> onBeforeExpand;

    void WindowCreated() override { log.push_back("created"); }
    bool BeforeExpand(TreeNode node) override {
        log.push_back("before-expand " + tree_.Text(node));
        if (onBeforeExpand) onBeforeExpand(node);
        return allowExpand;
    }
    void AfterExpand(TreeNode node) override { log.push_back("after-expand " + tree_.Text(node)); }
    bool BeforeCollapse(TreeNode node) override {
        log.push_back("before-collapse " + tree_.Text(node));
        return true;
    }
    void AfterCollapse(TreeNode node) override {
        log.push_back("after-collapse " + tree_.Text(node));
    }
    bool SelectionChanging(TreeNode node) override {
        log.push_back("changing " + Name(node));
        return true;
    }
    void SelectionChanged(TreeNode node) override { log.push_back("changed " + Name(node)); }
    void NodeDeleted(TreeNode node) override {
        log.push_back("deleted " + tree_.Text(node));
        deleted.insert(node);
        dataAtDeletion[node] = tree_.Data(node);
    }
    bool BeforeEdit(TreeNode) override { return true; }
    void AfterEdit(TreeNode, std::string&) override {}
    // Gives the node images 20 + its number of askings and 40 + the same.
    void ImagesNeeded(TreeNode node) override {
        log.push_back("images " + tree_.Text(node));
        const int asked = static_cast<int>(Of("images").size());
        tree_.SetImageIndex(node, 20 + asked);
        tree_.SetSelectedIndex(node, 40 + asked);
    }

    // Logs the asking; then `onChildrenNeeded`'s answer, or true.
    bool ChildrenNeeded(TreeNode node) override {
        log.push_back("children " + tree_.Text(node));
        return onChildrenNeeded ? onChildrenNeeded(node) : true;
    }
    std::function<bool(TreeNode)> onChildrenNeeded;

    // The entries that begin with `what`, without it.
    std::vector<std::string> Of(const std::string& what) const {
        std::vector<std::string> found;
        for (const std::string& entry : log) {
            if (entry.rfind(what + " ", 0) == 0) found.push_back(entry.substr(what.size() + 1));
        }
        return found;
    }

private:
    std::string Name(TreeNode node) const { return node ? tree_.Text(node) : "none"; }
    TreeView& tree_;
};

template <typename Backend>
class TreeContract : public ::testing::Test {
protected:
    TreeContract() : tree(backend.Tree()), events(tree) {}
    void SetUp() override {
        tree.SetEvents(&events);
        backend.OpenWindow();
        events.log.clear();
    }
    void TearDown() override {
        tree.SetEvents(nullptr);
        tree.Clear();
    }
    std::vector<TreeNode> ChildrenOf(TreeNode parent) {
        std::vector<TreeNode> nodes;
        for (TreeNode n = parent ? tree.FirstChild(parent) : tree.FirstRoot(); n;
             n = tree.NextSibling(n))
            nodes.push_back(n);
        return nodes;
    }
    std::vector<std::string> CaptionsOf(TreeNode parent) {
        std::vector<std::string> captions;
        for (TreeNode n : ChildrenOf(parent)) captions.push_back(tree.Text(n));
        return captions;
    }

    Backend backend;
    TreeView& tree;
    RecordingEvents events;
};

TYPED_TEST_SUITE_P(TreeContract);

using Captions = std::vector<std::string>;

TYPED_TEST_P(TreeContract, ReportsEachRemovedNodeOncePlaceholdersIncluded) {
    TreeView& tree = this->tree;
    int data = 0;
    const TreeNode r1 = tree.AddRoot("r1");
    tree.SetData(r1, &data);
    const TreeNode c1 = tree.AddChild(r1, "c1");
    const TreeNode g1 = tree.AddChild(c1, "g1");
    const TreeNode c2 = tree.AddChild(r1, " ");
    const TreeNode r2 = tree.AddRoot("r2");
    const TreeNode u = tree.AddChild(r2, "u**");
    EXPECT_EQ(tree.Count(), 6u);
    EXPECT_EQ(tree.Parent(g1), c1);
    EXPECT_EQ(tree.Parent(r1), nullptr);
    EXPECT_TRUE(tree.HasChildren(r1));
    EXPECT_FALSE(tree.HasChildren(g1));

    tree.DeleteChildren(r1);
    EXPECT_EQ(this->events.deleted, (std::multiset<TreeNode>{c1, g1, c2}));
    EXPECT_FALSE(tree.HasChildren(r1));
    EXPECT_FALSE(tree.Expanded(r1));
    EXPECT_EQ(tree.FirstChild(r1), nullptr);
    EXPECT_EQ(this->CaptionsOf(nullptr), (Captions{"r1", "r2"}));
    EXPECT_EQ(tree.Count(), 3u);

    this->events.deleted.clear();
    tree.Clear();
    EXPECT_EQ(this->events.deleted, (std::multiset<TreeNode>{r1, r2, u}));
    EXPECT_EQ(this->events.dataAtDeletion[r1], &data);  // still readable while reported
    EXPECT_EQ(tree.Count(), 0u);
    EXPECT_EQ(tree.FirstRoot(), nullptr);
    EXPECT_EQ(tree.Selected(), nullptr);
}

TYPED_TEST_P(TreeContract, ARefusedExpansionLeavesTheNodeCollapsed) {
    TreeView& tree = this->tree;
    const TreeNode r = tree.AddRoot("r");
    tree.AddChild(r, "child");
    this->events.allowExpand = false;
    EXPECT_FALSE(tree.Expand(r));
    EXPECT_FALSE(tree.Expanded(r));
    EXPECT_EQ(this->events.log, (Captions{"before-expand r"}));

    this->events.log.clear();
    this->events.allowExpand = true;
    EXPECT_TRUE(tree.Expand(r));
    EXPECT_TRUE(tree.Expanded(r));
    EXPECT_EQ(this->events.log, (Captions{"before-expand r", "after-expand r"}));

    this->events.log.clear();
    EXPECT_TRUE(tree.Collapse(r));
    EXPECT_FALSE(tree.Expanded(r));
    EXPECT_EQ(this->events.log, (Captions{"before-collapse r", "after-collapse r"}));
}

TYPED_TEST_P(TreeContract, ChildrenMayBeReplacedWhileANodeIsAboutToExpand) {
    TreeView& tree = this->tree;
    const TreeNode full = tree.AddRoot("full");
    tree.AddChild(full, " ");
    const TreeNode empty = tree.AddRoot("empty");
    tree.AddChild(empty, "u**");
    this->events.onBeforeExpand = [&](TreeNode node) {
        tree.DeleteChildren(node);
        if (node == full) {
            tree.AddChild(node, "a");
            tree.AddChild(node, "b");
        }
    };
    EXPECT_TRUE(tree.Expand(full));
    EXPECT_TRUE(tree.Expanded(full));
    EXPECT_EQ(this->CaptionsOf(full), (Captions{"a", "b"}));
    // Nothing left to show: the node stays shut and loses its button.
    EXPECT_FALSE(tree.Expand(empty));
    EXPECT_FALSE(tree.Expanded(empty));
    EXPECT_FALSE(tree.HasChildren(empty));
    EXPECT_EQ(this->events.Of("deleted"), (Captions{" ", "u**"}));
}

TYPED_TEST_P(TreeContract, SelectingADeepNodeRevealsItsAncestorsThroughBeforeExpand) {
    TreeView& tree = this->tree;
    const TreeNode root = tree.AddRoot("root");
    const TreeNode a = tree.AddChild(root, "a");
    const TreeNode b = tree.AddChild(a, "b");
    const TreeNode c = tree.AddChild(b, "c");
    tree.AddChild(c, "below c");
    tree.AddRoot("other");
    tree.Select(c);
    EXPECT_EQ(tree.Selected(), c);
    EXPECT_EQ(this->events.Of("before-expand"), (Captions{"root", "a", "b"}));
    EXPECT_TRUE(tree.Expanded(root) && tree.Expanded(a) && tree.Expanded(b));
    EXPECT_FALSE(tree.Expanded(c));
    EXPECT_EQ(this->events.Of("changed"), Captions{"c"});
    EXPECT_EQ(this->events.log.back(), "changed c");
    tree.MakeTopVisible(c);

    this->events.log.clear();
    tree.Select(c);  // already selected: nothing to report
    EXPECT_EQ(this->events.log, Captions{});
    tree.Select(nullptr);
    EXPECT_EQ(tree.Selected(), nullptr);
}

TYPED_TEST_P(TreeContract, KeepsItsNodesAcrossANewWindow) {
    TreeView& tree = this->tree;
    int data = 0;
    const TreeNode r = tree.AddRoot("r");
    tree.SetData(r, &data);
    tree.SetImageIndex(r, 3);
    tree.SetSelectedIndex(r, 4);
    const TreeNode x = tree.AddChild(r, "x");
    const TreeNode y = tree.AddChild(r, "y");
    tree.AddChild(y, " ");
    const TreeNode s = tree.AddRoot("s");
    tree.AddChild(s, "u**");
    tree.Expand(r);
    tree.Select(x);
    const size_t count = tree.Count();
    this->events.log.clear();

    tree.SetBorder(false);
    EXPECT_EQ(this->events.log, Captions{"created"});
    EXPECT_TRUE(this->events.deleted.empty());
    EXPECT_EQ(tree.Count(), count);
    EXPECT_EQ(this->ChildrenOf(nullptr), (std::vector<TreeNode>{r, s}));
    EXPECT_EQ(this->ChildrenOf(r), (std::vector<TreeNode>{x, y}));
    EXPECT_EQ(this->CaptionsOf(y), Captions{" "});
    EXPECT_EQ(this->CaptionsOf(s), Captions{"u**"});
    EXPECT_EQ(tree.Data(r), &data);
    EXPECT_EQ(tree.ImageIndex(r), 3);
    EXPECT_EQ(tree.SelectedIndex(r), 4);
    EXPECT_TRUE(tree.Expanded(r));
    EXPECT_FALSE(tree.Expanded(y));
    EXPECT_EQ(tree.Selected(), x);

    this->events.log.clear();
    tree.SetBorder(false);  // no change, no new window
    EXPECT_EQ(this->events.log, Captions{});
}

// The component on the control: navigation reveals the path, every node goes with its data.
TYPED_TEST_P(TreeContract, TheDirectoryTreeNavigatesAndReleasesEveryNode) {
    TreeView& tree = this->tree;
    tree.SetEvents(nullptr);
    {
        fakes::DirTreeRig rig(tree);
        rig.machine.AddFolder("C:\\Windows\\System32\\drivers\\etc");
        rig.machine.AddFolder("C:\\Program Files");
        Tdirtree& dt = rig.Make();
        dt.ReadDrives();  // the window exists already
        EXPECT_EQ(rig.Labels(nullptr), (Captions{"A:\\", "C:\\", "D:\\", "N:\\"}));
        dt.SetDirectory("c:\\windows\\system32\\drivers");
        EXPECT_EQ(dt.Directory(), "C:\\WINDOWS\\SYSTEM32\\DRIVERS\\");
        EXPECT_EQ(rig.changes, Captions{"C:\\WINDOWS\\SYSTEM32\\DRIVERS\\"});
        for (const char* path : {"C:\\", "C:\\WINDOWS\\", "C:\\WINDOWS\\SYSTEM32\\"})
            EXPECT_TRUE(tree.Expanded(rig.Find(path))) << path;
        EXPECT_EQ(rig.Labels(rig.Find("C:\\PROGRAM FILES\\")), Captions{});
        EXPECT_EQ(rig.Labels(rig.Find("C:\\WINDOWS\\SYSTEM32\\DRIVERS\\")),
                  Captions{"C:\\WINDOWS\\SYSTEM32\\DRIVERS\\ETC\\"});
        dt.SetDirectory("C:\\Nowhere");
        EXPECT_EQ(dt.Directory(), "C:\\WINDOWS\\SYSTEM32\\DRIVERS\\");

        rig.deletions.clear();
        const std::vector<TreeNode> all = rig.AllNodes();
        rig.dt.reset();
        std::multiset<TreeNode> removed;
        for (const auto& d : rig.deletions) {
            removed.insert(d.node);
            EXPECT_TRUE(d.dataGone) << d.caption;
        }
        EXPECT_EQ(removed, std::multiset<TreeNode>(all.begin(), all.end()));
        EXPECT_EQ(tree.Count(), 0u);
    }
    tree.SetEvents(&this->events);
}

// Images on demand are asked of the owner once, when first needed; fixed ones never.
TYPED_TEST_P(TreeContract, ImagesOnDemandAreAskedOnceWhenFirstNeeded) {
    TreeView& tree = this->tree;
    const TreeNode fixed = tree.AddRoot("fixed");
    tree.SetImageIndex(fixed, 3);
    tree.SetSelectedIndex(fixed, 4);
    const TreeNode lazy = tree.AddRoot("lazy");
    tree.SetImageIndex(lazy, kImageOnDemand);
    tree.SetSelectedIndex(lazy, kImageOnDemand);
    const TreeNode other = tree.AddRoot("other");
    tree.SetImageIndex(other, kImageOnDemand);
    tree.SetSelectedIndex(other, kImageOnDemand);
    EXPECT_EQ(this->events.Of("images"), Captions{});

    EXPECT_EQ(tree.SelectedIndex(lazy), 41);
    EXPECT_EQ(tree.ImageIndex(lazy), 21);
    EXPECT_EQ(tree.ImageIndex(fixed), 3);
    EXPECT_EQ(tree.SelectedIndex(fixed), 4);
    EXPECT_EQ(tree.ImageIndex(other), 22);
    EXPECT_EQ(this->events.Of("images"), (Captions{"lazy", "other"}));
}

// The children of a node given to AskChildren are asked once each, when first needed; again after
// another AskChildren; not at all when added later or emptied since.
TYPED_TEST_P(TreeContract, ChildrenAreAskedOnceEachWhenFirstNeeded) {
    TreeView& tree = this->tree;
    RecordingEvents& events = this->events;
    const TreeNode parent = tree.AddRoot("parent");
    const TreeNode a = tree.AddChild(parent, "a");
    const TreeNode b = tree.AddChild(parent, "b");
    const TreeNode c = tree.AddChild(parent, "c");
    const TreeNode d = tree.AddChild(parent, "d");
    tree.AskChildren(parent);
    const TreeNode late = tree.AddChild(parent, "late");
    tree.DeleteChildren(d);
    // The owner gives each asked child one child of its own, except b, which it gives none, and c,
    // which it cannot answer the first time.
    int cAsked = 0;
    events.onChildrenNeeded = [&](TreeNode node) {
        if (node == c && ++cAsked == 1) return false;
        if (node != b) tree.AddChild(node, " ");
        return true;
    };
    EXPECT_TRUE(tree.Expand(parent));
    EXPECT_EQ(events.Of("children"), Captions{});
    EXPECT_TRUE(tree.HasChildren(a));
    EXPECT_NE(tree.FirstChild(a), nullptr);
    EXPECT_FALSE(tree.Expand(b));
    EXPECT_FALSE(tree.HasChildren(b));
    EXPECT_FALSE(tree.HasChildren(c));
    EXPECT_TRUE(tree.Expand(c));
    EXPECT_FALSE(tree.HasChildren(d));
    EXPECT_FALSE(tree.HasChildren(late));
    EXPECT_EQ(events.Of("children"), (Captions{"a", "b", "c", "c"}));

    events.log.clear();
    tree.AskChildren(parent);
    EXPECT_EQ(this->CaptionsOf(a), (Captions{" ", " "}));
    EXPECT_EQ(this->CaptionsOf(a), (Captions{" ", " "}));  // asked once
    EXPECT_EQ(events.Of("children"), Captions{"a"});
    EXPECT_FALSE(tree.HasChildren(b));
    EXPECT_TRUE(tree.HasChildren(d));
    EXPECT_EQ(events.Of("children"), (Captions{"a", "b", "d"}));
}

REGISTER_TYPED_TEST_SUITE_P(TreeContract, ReportsEachRemovedNodeOncePlaceholdersIncluded,
                            ARefusedExpansionLeavesTheNodeCollapsed,
                            ChildrenMayBeReplacedWhileANodeIsAboutToExpand,
                            SelectingADeepNodeRevealsItsAncestorsThroughBeforeExpand,
                            KeepsItsNodesAcrossANewWindow,
                            TheDirectoryTreeNavigatesAndReleasesEveryNode,
                            ImagesOnDemandAreAskedOnceWhenFirstNeeded,
                            ChildrenAreAskedOnceEachWhenFirstNeeded);

}  // namespace morvane::contract
