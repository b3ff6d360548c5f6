// Benchmarks of the directory tree's own work, on the machine and the tree in memory: expanding a
// folder of 10,000 subfolders and drawing the rows shown beside the same port calls made straight,
// navigating 20 levels deep beside the listings it needs, and what 100 rebuilds leave behind. The
// ports cost almost nothing here, so the ratios show the component's own overhead (sorting, paths,
// node data).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "components/dirtree.h"
#include "tests/contract/fake_machine.h"
#include "tests/contract/fake_tree.h"

namespace {

using namespace morvane;
using fakes::FakeMachine;
using fakes::FakeTree;

constexpr int kFolders = 10000;
constexpr int kDepth = 20;

// C:\BIG\ with 10,000 folders, every other one with a folder of its own, listed in no order;
// C:\D01\D02\...\D20\ beside it.
FakeMachine& Machine() {
    static FakeMachine machine = [] {
        FakeMachine m;
        m.drives['C'] = {kDriveFixed, true, "System"};
        for (int i = 0; i < kFolders; ++i) {
            const int n = (i * 7919) % kFolders;  // a scattered listing order
            char name[32];
            std::snprintf(name, sizeof name, "C:\\BIG\\Folder %05d", n);
            m.AddFolder(name);
            if (n % 2 == 0) m.AddFolder(std::string(name) + "\\sub");
        }
        std::string path = "C:";
        for (int level = 1; level <= kDepth; ++level) {
            char name[8];
            std::snprintf(name, sizeof name, "\\D%02d", level);
            path += name;
        }
        m.AddFolder(path);
        return m;
    }();
    return machine;
}

std::string DeepPath() {
    std::string path = "C:";
    for (int level = 1; level <= kDepth; ++level) {
        char name[8];
        std::snprintf(name, sizeof name, "\\D%02d", level);
        path += name;
    }
    return path + "\\";
}

struct Tree {
    FakeTree view;
    std::unique_ptr<Tdirtree> dt;
    Tree() {
        FakeMachine& m = Machine();
        dt = std::make_unique<Tdirtree>(nullptr, DirTreePorts{view, m, m, m, m});
        view.OpenWindow();
    }
    TreeNode Child(TreeNode parent, const std::string& path) {
        for (TreeNode n = view.FirstChild(parent); n; n = view.NextSibling(n))
            if (dt->NodeData(n) && dt->NodeData(n)->Path == path) return n;
        return nullptr;
    }
};

// The listing of a folder, each name and attribute taken.
int List(FakeMachine& m, const std::string& folder, std::vector<FoundEntry>* into = nullptr) {
    FoundEntry entry;
    std::unique_ptr<FolderSearch> search;
    int count = 0;
    for (uint32_t r = m.FindFirst(folder + "*.*", entry, search); r == 0; r = search->Next(entry)) {
        ++count;
        if (into) into->push_back(entry);
    }
    return count;
}

void ExpandBigFolder(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = std::make_unique<Tree>();
        tree->dt->SetDirectory("C:\\");
        tree->view.Expand(tree->view.FirstRoot());  // its children probed: BIG gets its button
        const TreeNode big = tree->Child(tree->view.FirstRoot(), "C:\\BIG\\");
        tree->view.MakeTopVisible(big);
        state.ResumeTiming();
        tree->view.Expand(big);
        tree->view.Draw();  // the rows shown: probed, their icons asked
        state.PauseTiming();
        if (tree->view.Count() < kFolders) state.SkipWithError("not listed");
        tree.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(ExpandBigFolder)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The listing, its names sorted, and an insert per child; for the rows shown, one probe each until
// its first folder and the shell's icons.
void ExpandBigFolderStraight(benchmark::State& state) {
    FakeMachine& m = Machine();
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<FakeTree>();
        view->OpenWindow();
        const TreeNode parent = view->AddRoot("BIG");
        state.ResumeTiming();
        std::vector<FoundEntry> entries;
        List(m, "C:\\BIG\\", &entries);
        std::vector<std::string> names;
        for (const FoundEntry& e : entries) {
            if ((e.Attributes & kAttrDirectory) && e.Name != "." && e.Name != "..")
                names.push_back(e.Name);
        }
        m.Sort(names);
        size_t rows = 1;
        for (const std::string& name : names) {
            const TreeNode node = view->AddChild(parent, name);
            if (rows++ >= view->rowsShown) continue;
            const std::string path = "C:\\BIG\\" + name + "\\";
            FoundEntry sub;
            std::unique_ptr<FolderSearch> search;
            bool hasFolder = false;
            for (uint32_t r = m.FindFirst(path + "*.*", sub, search); r == 0 && !hasFolder;
                 r = search->Next(sub))
                hasFolder =
                    (sub.Attributes & kAttrDirectory) && sub.Name != "." && sub.Name != "..";
            view->SetImageIndex(node, m.Icon(path));
            view->SetSelectedIndex(node, m.OpenIcon(path));
            if (hasFolder) view->AddChild(node, " ");
        }
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(ExpandBigFolderStraight)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void NavigateDeep(benchmark::State& state) {
    const std::string deep = DeepPath();
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = std::make_unique<Tree>();
        state.ResumeTiming();
        tree->dt->SetDirectory(deep);
        state.PauseTiming();
        if (tree->dt->Directory() != deep) state.SkipWithError("not reached");
        tree.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(NavigateDeep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The listings navigation reads: each level from the drive down to the target.
void NavigateDeepListings(benchmark::State& state) {
    FakeMachine& m = Machine();
    const std::string deep = DeepPath();
    for (auto _ : state) {
        int entries = 0;
        for (int level = 1; level <= TCustomDirTree::CountBackslashes(deep); ++level)
            entries += List(m, TCustomDirTree::PathPrefix(deep, level));
        benchmark::DoNotOptimize(entries);
    }
}
BENCHMARK(NavigateDeepListings)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// 100 rebuilds with the deep folder selected: nodes, node data and open searches before and
// after, as counters.
void HundredRebuilds(benchmark::State& state) {
    FakeMachine& m = Machine();
    for (auto _ : state) {
        Tree tree;
        tree.dt->SetDirectory(DeepPath());
        tree.dt->Rebuild();
        const double nodes = tree.view.Count(), data = tree.dt->LiveNodeData();
        const int searches = m.openSearches;
        for (int i = 0; i < 100; ++i) tree.dt->Rebuild();
        state.counters["nodes_before"] = nodes;
        state.counters["nodes_after"] = tree.view.Count();
        state.counters["data_before"] = data;
        state.counters["data_after"] = tree.dt->LiveNodeData();
        state.counters["searches_open_growth"] = m.openSearches - searches;
        if (tree.dt->Directory() != DeepPath()) state.SkipWithError("selection lost");
    }
}
BENCHMARK(HundredRebuilds)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Machine();  // built before anything is timed
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto ratio = [&](const char* label, const char* a, const char* b) {
        if (!reporter.ns.count(a) || !reporter.ns.count(b)) return;
        std::printf("%-50s %10.3f ms / %10.3f ms = %6.2f\n", label, reporter.ns[a] / 1e6,
                    reporter.ns[b] / 1e6, reporter.ns[a] / reporter.ns[b]);
    };
    std::printf("\nRatios (same run, medians):\n");
    ratio("expand 10,000 folders / the same calls straight", "ExpandBigFolder",
          "ExpandBigFolderStraight");
    ratio("navigate 20 levels / the listings it needs", "NavigateDeep", "NavigateDeepListings");
    return 0;
}
