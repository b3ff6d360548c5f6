// A directory tree over a machine in memory and any tree control, with the logs the tests read:
// each OnChange and each OnDeleteItem.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "components/dirtree.h"
#include "tests/contract/fake_machine.h"

namespace morvane::fakes {

class DirTreeRig {
public:
    struct Deletion {
        TreeNode node;
        std::string caption;
        bool dataGone;        // the node's data was released before the event
        bool collectionSent;  // Sender was the node collection
    };

    FakeMachine machine;
    std::vector<std::string> changes;  // the selected node's label at each OnChange
    std::vector<Deletion> deletions;
    std::unique_ptr<Tdirtree> dt;

    explicit DirTreeRig(TreeView& view) : view_(view) {
        AddStandardDrives(machine);
        machine.currentDirectory = "C:\\";
    }
    ~DirTreeRig() { dt.reset(); }

    Tdirtree& Make() {
        dt = std::make_unique<Tdirtree>(nullptr,
                                        DirTreePorts{view_, machine, machine, machine, machine});
        dt->OnChange = [this](Component*, TreeNode node) { changes.push_back(Label(node)); };
        dt->OnDeleteItem = [this](TreeView* sender, TreeNode node) {
            deletions.push_back(
                {node, view_.Text(node), view_.Data(node) == nullptr, sender == &view_});
        };
        return *dt;
    }

    // A node's Path, or its caption in brackets for a placeholder; "none" for no node.
    std::string Label(TreeNode node) const {
        if (node == nullptr) return "none";
        const tdirname* data = dt->NodeData(node);
        if (data) return data->Path;
        std::string label = "[";  // built in steps: GCC 12 warns wrongly about "[" + text
        label += view_.Text(node);
        label += ']';
        return label;
    }
    // The labels of a node's children, or of the roots for null.
    std::vector<std::string> Labels(TreeNode parent) const {
        std::vector<std::string> labels;
        for (TreeNode n = parent ? view_.FirstChild(parent) : view_.FirstRoot(); n;
             n = view_.NextSibling(n))
            labels.push_back(Label(n));
        return labels;
    }
    std::vector<std::string> Captions(TreeNode parent) const {
        std::vector<std::string> captions;
        for (TreeNode n = parent ? view_.FirstChild(parent) : view_.FirstRoot(); n;
             n = view_.NextSibling(n))
            captions.push_back(view_.Text(n));
        return captions;
    }
    // Every node, parents before children.
    std::vector<TreeNode> AllNodes() const {
        std::vector<TreeNode> nodes;
        std::function<void(TreeNode)> walk = [&](TreeNode first) {
            for (TreeNode n = first; n; n = view_.NextSibling(n)) {
                nodes.push_back(n);
                walk(view_.FirstChild(n));
            }
        };
        walk(view_.FirstRoot());
        return nodes;
    }
    // The node whose Path is `path`; null when there is none.
    TreeNode Find(const std::string& path) const {
        for (TreeNode n : AllNodes()) {
            const tdirname* data = dt->NodeData(n);
            if (data && data->Path == path) return n;
        }
        return nullptr;
    }

private:
    TreeView& view_;
};

}  // namespace morvane::fakes
