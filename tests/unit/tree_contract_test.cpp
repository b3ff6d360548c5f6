// The tree control's contract, on the in-memory tree.
#include "tests/contract/tree_contract.h"

#include "tests/contract/fake_tree.h"

namespace morvane::contract {
namespace {

struct FakeBackend {
    fakes::FakeTree tree;
    TreeView& Tree() { return tree; }
    void OpenWindow() { tree.OpenWindow(); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Fake, TreeContract, FakeBackend);

}  // namespace
}  // namespace morvane::contract
