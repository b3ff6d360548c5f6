// The order in which a sorted list box holds the items added to it one by one.
#include "toolkit/list_box_order.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace morvane::toolkit {
namespace {

// The box places each new item by a binary search of the items it holds: at the item equal to it
// that the search meets, before that one, or else where the search ends, before the first greater
// item. Keys compare byte by byte, each byte unsigned, and a key that begins another comes first.
struct OrderCase {
    const char* name;
    std::vector<std::string> keys;  // in the order the items are added
    std::vector<size_t> order;      // the items' indices from the top of the box
};

TEST(ListBoxOrder, PlacesEachItemWhereTheBoxsBinarySearchPutsIt) {
    const OrderCase cases[] = {
        {"no items", {}, {}},
        {"one item", {"a"}, {0}},
        {"distinct keys, sorted", {"c", "a", "b"}, {1, 2, 0}},
        {"already in order", {"a", "b", "c"}, {0, 1, 2}},
        {"a key that begins another comes first", {"ab", "a", "abc"}, {1, 0, 2}},
        {"the empty key first", {"b", "", "a"}, {1, 2, 0}},
        {"bytes compare unsigned", {"\xff", "\x01", "\x80"}, {1, 2, 0}},
        // [b]; a goes before b: [a b]; the search meets b at 1 and goes before it: [a b' b].
        {"an equal key goes before the one the search meets", {"b", "a", "b"}, {1, 2, 0}},
        // [b]; [a b]; the second a: the search meets the first a at 0: [a' a b].
        {"the later of two equal keys first", {"b", "a", "a"}, {2, 1, 0}},
        // Each search meets the middle of the equal items: [0], [1 0], [2 1 0], then 3 meets 1.
        {"four equal keys", {"x", "x", "x", "x"}, {2, 3, 1, 0}},
        // [b]; [a b]; [a b2 b]; c at the end: [a b2 b c]; the second a meets a at 0:
        // [a4 a b2 b c].
        {"ties among distinct keys", {"b", "a", "b", "c", "a"}, {4, 1, 2, 0, 3}},
    };
    for (const OrderCase& c : cases) EXPECT_EQ(ListBoxOrder(c.keys), c.order) << c.name;
}

// The keys' order, equal keys in the order given, whatever the count (runs that do not halve).
TEST(StableOrder, SortsTheKeysKeepingEqualOnesInTheirOrder) {
    const OrderCase cases[] = {
        {"no items", {}, {}},
        {"one item", {"a"}, {0}},
        {"two, swapped", {"b", "a"}, {1, 0}},
        {"equal keys keep their order", {"x", "x", "x"}, {0, 1, 2}},
        {"five, ties across the halves", {"b", "a", "c", "a", "b"}, {1, 3, 0, 4, 2}},
        {"nine, reversed with ties",
         {"e", "d", "d", "c", "b", "b", "a", "a", "e"},
         {6, 7, 4, 5, 3, 1, 2, 0, 8}},
        {"bytes compare unsigned", {"\xff", "\x01", "\x80"}, {1, 2, 0}},
    };
    for (const OrderCase& c : cases) EXPECT_EQ(StableOrder(c.keys), c.order) << c.name;
}

}  // namespace
}  // namespace morvane::toolkit
