// The order of a sorted list box's items, apart from any window: the toolkit's list box fills
// itself in that order rather than asking the box to sort each item in turn.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace morvane::toolkit {

// The keys' indices in the keys' order, equal keys in the order given. `Key` is std::string or
// std::string_view; the folder tree sorts its names with it too, so that the program holds one
// stable sort of string views.
template <typename Key>
std::vector<size_t> StableOrder(const std::vector<Key>& keys) {
    std::vector<size_t> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    return order;
}

// The order in which a sorted list box holds items added one by one in the order given, from
// their sort keys (byte strings compared as the box compares the items): each lands where its
// binary search ends, before an equal item that the search meets. Answers the items' indices.
template <typename Key>
std::vector<size_t> ListBoxOrder(const std::vector<Key>& keys) {
    const size_t count = keys.size();
    std::vector<size_t> order = StableOrder(keys);
    bool ties = false;
    for (size_t i = 1; i < count && !ties; ++i) ties = keys[order[i - 1]] == keys[order[i]];
    if (!ties) return order;  // every item has one place, whatever the order of adding
    // Equal items land where the box's binary search meets one of them: do as it does.
    order.clear();
    for (size_t item = 0; item < count; ++item) {
        ptrdiff_t low = 0, high = static_cast<ptrdiff_t>(order.size()) - 1, at = -1;
        while (low <= high) {
            const ptrdiff_t middle = (low + high) / 2;
            const int compared = keys[order[static_cast<size_t>(middle)]].compare(keys[item]);
            if (compared == 0) {
                at = middle;
                break;
            }
            if (compared > 0)
                high = middle - 1;
            else
                low = middle + 1;
        }
        order.insert(order.begin() + (at >= 0 ? at : low), item);
    }
    return order;
}

}  // namespace morvane::toolkit
