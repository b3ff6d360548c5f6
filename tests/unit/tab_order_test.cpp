// The order in which Tab visits a form's controls.
#include "toolkit/tab_order.h"

#include <gtest/gtest.h>

#include <vector>

namespace morvane::toolkit {
namespace {

TabNode Node(int parent, int tab, int left, int top, int right, int bottom) {
    TabNode n;
    n.parent = parent;
    n.tab = tab;
    n.left = left;
    n.top = top;
    n.right = right;
    n.bottom = bottom;
    return n;
}

// Children by tab order, whatever their order of creation; equal ones in creation order;
// containers opened in place; nodes without a tab order, drawn ones and left-out ones skipped.
TEST(TabOrder, VisitsEachParentsChildrenByTabOrderWithContainersInPlace) {
    std::vector<TabNode> nodes = {
        Node(-1, 2, 0, 0, 10, 10),      // 0: last at the top level
        Node(-1, 0, 20, 0, 90, 90),     // 1: a group, first
        Node(1, 1, 5, 5, 15, 15),       // 2: in the group, second
        Node(1, 0, 20, 5, 30, 15),      // 3: in the group, first
        Node(1, 0, 40, 5, 50, 15),      // 4: in the group, equal to 3: after it
        Node(-1, 1, 100, 0, 110, 10),   // 5
        Node(-1, -1, 120, 0, 130, 10),  // 6: no tab order
        Node(-1, 1, 140, 0, 150, 10),   // 7: drawn by its parent
        Node(-1, 3, 160, 0, 170, 10),   // 8: left out of Tab
    };
    nodes[1].container = true;
    nodes[7].windowed = false;
    nodes[8].tabStop = false;
    EXPECT_EQ(TabOrder(nodes), (std::vector<int>{3, 4, 2, 5, 0}));
}

// Hidden, disabled and covered controls are passed by, and so is everything inside a hidden
// container; a control only partly covered, or covered by an earlier sibling (which lies below
// it) or by something hidden or drawn, is visited.
TEST(TabOrder, PassesHiddenDisabledAndCoveredControlsBy) {
    std::vector<TabNode> nodes = {
        Node(-1, 0, 0, 0, 10, 10),    // 0: hidden
        Node(-1, 1, 20, 0, 30, 10),   // 1: disabled
        Node(-1, 2, 40, 0, 50, 10),   // 2: wholly under 7
        Node(-1, 3, 60, 0, 70, 10),   // 3: partly under 7
        Node(-1, 4, 0, 50, 60, 90),   // 4: hidden container
        Node(4, 0, 5, 5, 15, 15),     // 5: inside it
        Node(-1, 5, 80, 0, 90, 10),   // 6: under 8, which is hidden
        Node(-1, 6, 35, -5, 65, 20),  // 7: covers 2, not 3
        Node(-1, 7, 80, 0, 90, 10),   // 8: hidden
        Node(-1, 8, 62, 2, 68, 8),    // 9: inside 3, which was made before it and lies below
    };
    nodes[0].visible = false;
    nodes[1].enabled = false;
    nodes[4].visible = false;
    nodes[4].container = true;
    nodes[8].visible = false;
    nodes.push_back(Node(-1, 9, 55, -5, 75, 20));  // 10: made after 9 and over it...
    nodes[10].windowed = false;                    // ... but drawn by the form: covers nothing
    EXPECT_EQ(TabOrder(nodes), (std::vector<int>{3, 6, 7, 9}));
}

// A group of radio buttons is one stop: its checked button, or the first usable one when none is
// (or the checked one cannot be reached).
TEST(TabOrder, ReachesARadioGroupAtItsCheckedButton) {
    struct Case {
        const char* name;
        std::vector<bool> checked, usable;
        int expected;  // the button visited: its place in the group's tab order, from 1
    } cases[] = {
        {"none checked: the first", {false, false, false}, {true, true, true}, 1},
        {"the second checked", {false, true, false}, {true, true, true}, 2},
        {"the first disabled, none checked", {false, false, false}, {false, true, true}, 2},
        {"the checked one disabled", {false, false, true}, {true, true, false}, 1},
    };
    for (const Case& c : cases) {
        std::vector<TabNode> nodes = {Node(-1, 0, 0, 0, 100, 100)};
        nodes[0].container = true;
        for (int i = 0; i < 3; ++i) {
            // Created in reverse tab order: the order of the group is the tab order.
            nodes.push_back(Node(0, 2 - i, i * 20, 0, i * 20 + 10, 10));
            nodes.back().radio = true;
        }
        // Node 1 + k has tab order 2 - k: the group in tab order is 3, 2, 1.
        for (int k = 0; k < 3; ++k) {
            nodes[static_cast<size_t>(3 - k)].checked = c.checked[static_cast<size_t>(k)];
            nodes[static_cast<size_t>(3 - k)].enabled = c.usable[static_cast<size_t>(k)];
        }
        nodes.push_back(Node(-1, 1, 200, 0, 210, 10));
        const int expected = 3 - (c.expected - 1);
        EXPECT_EQ(TabOrder(nodes), (std::vector<int>{expected, 4})) << c.name;
    }
}

}  // namespace
}  // namespace morvane::toolkit
