// The rules of keyboard navigation among a form's controls, apart from any window: which controls
// Tab visits and in which order. The toolkit describes its controls as nodes and applies the
// answer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace morvane::toolkit {

struct TabNode {
    int parent = -1;       // index of the parent node; -1 for the form itself
    int tab = -1;          // the tab order among the parent's children; -1 for none
    bool windowed = true;  // drawn by its parent (a bevel, a shape, a picture): never visited
    bool visible = true;
    bool enabled = true;
    bool container = false;  // a group box or a panel: its children are visited in its place
    bool radio = false;      // the radio buttons of one parent are one group
    bool checked = false;
    bool tabStop = true;                           // false: left out, though it has a tab order
    int left = 0, top = 0, right = 0, bottom = 0;  // in the parent's client coordinates
};

// The nodes that Tab visits, in order: each parent's children by tab order (equal ones in their
// order in `nodes`), containers opened in place; only visible, enabled nodes that no later
// visible windowed sibling wholly covers (`nodes` is in creation order, so a later sibling lies
// above an earlier one); of a group of radio buttons only the checked one, or the first when none
// is checked.
inline std::vector<int> TabOrder(const std::vector<TabNode>& nodes) {
    const int count = static_cast<int>(nodes.size());
    const auto childrenOf = [&](int parent) {
        std::vector<int> children;
        for (int i = 0; i < count; ++i)
            if (nodes[i].parent == parent) children.push_back(i);
        return children;
    };
    const auto usable = [&](int i) { return nodes[i].visible && nodes[i].enabled; };
    std::vector<int> order;
    const auto visit = [&](auto& self, int parent) -> void {
        const std::vector<int> children = childrenOf(parent);
        std::vector<int> ordered;
        for (int child : children)
            if (nodes[child].windowed && nodes[child].tab >= 0) ordered.push_back(child);
        // A few at a time: an insertion sort, which keeps equal ones in their order.
        for (size_t i = 1; i < ordered.size(); ++i)
            for (size_t j = i; j > 0 && nodes[ordered[j]].tab < nodes[ordered[j - 1]].tab; --j)
                std::swap(ordered[j], ordered[j - 1]);
        const auto covered = [&](int child) {
            const TabNode& c = nodes[child];
            for (auto it = std::find(children.begin(), children.end(), child) + 1;
                 it != children.end(); ++it) {
                const TabNode& a = nodes[*it];
                if (a.windowed && a.visible && a.left <= c.left && a.top <= c.top &&
                    a.right >= c.right && a.bottom >= c.bottom)
                    return true;
            }
            return false;
        };
        for (int child : ordered) {
            if (!usable(child) || covered(child)) continue;
            const TabNode& c = nodes[child];
            if (c.container) {
                self(self, child);
            } else if (c.radio) {
                // Tab reaches the group at its checked button; arrows move within it.
                int chosen = -1;
                for (int member : ordered) {
                    if (!nodes[member].radio || !usable(member)) continue;
                    if (chosen < 0) chosen = member;
                    if (nodes[member].checked) {
                        chosen = member;
                        break;
                    }
                }
                if (chosen == child) order.push_back(child);
            } else if (c.tabStop) {
                order.push_back(child);
            }
        }
    };
    visit(visit, -1);
    return order;
}

}  // namespace morvane::toolkit
