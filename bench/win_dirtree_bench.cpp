// Benchmarks of the directory tree on Windows (or Wine), on real folders:
// opening a folder of 10,000 subfolders (every other one with a subfolder) as the program does,
// shown and painted with the system's shell, beside the bare listing of its subfolders and beside
// the same listing, tree-view inserts, expansion and painting made straight; the same hidden, and
// at 500 and 4,000 subfolders to see it grow with the folder; navigating Directory 20 levels deep
// beside the listings it needs; handles, nodes and node data before and after 100 rebuilds. Times
// are noisy here, so each figure is also given as a ratio of two measurements taken in turns in the
// same run. Any failed check prints a FAIL line and makes the exit code 1.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/bench_report.h"
#include "bench/counting_heap.h"
#include "components/dirtree.h"
#include "components/dirtree_win32.h"
#include "components/tree_view_win32.h"
#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/handles.h"
#include "toolkit/text.h"
#include "toolkit/window.h"

namespace {

using namespace morvane;
namespace tk = morvane::toolkit;

constexpr int kFolders = 10000;
constexpr int kDepth = 20;
constexpr int kRounds = 3;

using morvane::bench::Check;
using morvane::bench::PrintGoal;

using morvane::bench::Seconds;

// Best of kRounds of each, taken in turns; `prepare` runs untimed before each.
struct Pair {
    double a = 1e300, b = 1e300;  // seconds
};
Pair Compare(const std::function<void()>& prepareA, const std::function<void()>& a,
             const std::function<void()>& prepareB, const std::function<void()>& b) {
    Pair best;
    for (int round = 0; round < kRounds; ++round) {
        prepareA();
        double t0 = Seconds();
        a();
        best.a = std::min(best.a, Seconds() - t0);
        prepareB();
        t0 = Seconds();
        b();
        best.b = std::min(best.b, Seconds() - t0);
    }
    return best;
}

void PrintRatio(const char* a, const char* b, Pair p) {
    std::printf("  %-52s %10.1f ms\n  %-52s %10.1f ms\n  ratio %56.2f\n", a, p.a * 1e3, b,
                p.b * 1e3, p.a / p.b);
}

// The folders, in C:\Morvane dirtree bench\ of the run's own (temporary) prefix:
//   big\folder nnnnn[\sub]   10,000 folders, every other one with a subfolder
//   Mixed\Folder nnnnn[\sub] 2,000 the same way, in mixed case
//   small\folder nnnnn[\sub] 500 the same way
//   medium\folder nnnnn[\sub] 4,000 the same way
//   d01\d02\...\d20   20 levels
// The tree's paths are upper-cased, but it searches with the names as listed: Wine finds such a
// name at once, while a name in other letter case makes it read the whole folder to find it.
constexpr int kMixed = 2000;
constexpr int kSmall = 500;
constexpr int kMedium = 4000;

struct Folders {
    std::wstring root = L"C:\\Morvane dirtree bench\\";
    std::wstring big = root + L"big\\";
    std::wstring mixed = root + L"Mixed\\";
    std::wstring small = root + L"small\\";
    std::wstring medium = root + L"medium\\";
    std::wstring deep;

    Folders() {
        CreateDirectoryW(root.c_str(), nullptr);
        Make(big, L"folder", L"sub", kFolders);
        Make(mixed, L"Folder", L"sub", kMixed);
        Make(small, L"folder", L"sub", kSmall);
        Make(medium, L"folder", L"sub", kMedium);
        deep = root;
        for (int level = 1; level <= kDepth; ++level) {
            wchar_t name[8];
            swprintf(name, 8, L"d%02d\\", level);
            deep += name;
            CreateDirectoryW(deep.c_str(), nullptr);
        }
    }
    ~Folders() {
        Remove(big, L"folder", L"sub", kFolders);
        Remove(mixed, L"Folder", L"sub", kMixed);
        Remove(small, L"folder", L"sub", kSmall);
        Remove(medium, L"folder", L"sub", kMedium);
        for (std::wstring path = deep; path.size() > root.size();) {
            RemoveDirectoryW(path.c_str());
            path.erase(path.find_last_of(L'\\', path.size() - 2) + 1);
        }
        RemoveDirectoryW(root.c_str());
    }
    static std::wstring Name(const wchar_t* stem, int i) {
        wchar_t name[32];
        swprintf(name, 32, L"%ls %05d", stem, i);
        return name;
    }
    static void Make(const std::wstring& parent, const wchar_t* stem, const wchar_t* sub, int n) {
        CreateDirectoryW(parent.c_str(), nullptr);
        for (int i = 0; i < n; ++i) {
            const std::wstring folder = parent + Name(stem, i);
            CreateDirectoryW(folder.c_str(), nullptr);
            if (i % 2 == 0) CreateDirectoryW((folder + L"\\" + sub).c_str(), nullptr);
        }
    }
    static void Remove(const std::wstring& parent, const wchar_t* stem, const wchar_t* sub, int n) {
        for (int i = 0; i < n; ++i) {
            const std::wstring folder = parent + Name(stem, i);
            if (i % 2 == 0) RemoveDirectoryW((folder + L"\\" + sub).c_str());
            RemoveDirectoryW(folder.c_str());
        }
        RemoveDirectoryW(parent.c_str());
    }
};

toolkit::FormStyle HostStyle() {
    toolkit::FormStyle style;
    style.className = L"MorvaneBenchTreeHost";
    style.style = WS_OVERLAPPEDWINDOW;
    style.clientWidth = 320;
    style.clientHeight = 480;
    return style;
}

// A hidden window that passes its tree views' notifications on, as the dialog does.
class Host : public toolkit::Form {
    friend class toolkit::Window<Host>;
    Host() : Form(HostStyle()) {}

public:
    // The view's control made a child of this window, and its notifications passed on to it
    // while it lives.
    struct Hosted {
        Host& host;
        Win32TreeView& view;
        Hosted(Host& h, Win32TreeView& v) : host(h), view(v) {
            host.views_.push_back(&view);
            view.Create(host.Handle(), 0, 0, 320, 480);
        }
        ~Hosted() {
            view.DestroyWindow();
            host.views_.erase(std::find(host.views_.begin(), host.views_.end(), &view));
        }
    };

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        LRESULT result = 0;
        if (message == WM_NOTIFY)
            for (Win32TreeView* view : views_)
                if (view->HandleNotify(*reinterpret_cast<NMHDR*>(lParam), result)) return result;
        return Form::WndProc(message, wParam, lParam);
    }

private:
    std::vector<Win32TreeView*> views_;
};

// A shell that asks the system nothing: a folder's own name and the system list's folder icons.
// Under Wine SHGetFileInfoW reads the whole parent folder on every call (15 ms a call in a folder
// of 3,000), which would bury everything else in a folder of 10,000: it is measured apart.
class QuickShell : public Shell {
public:
    explicit QuickShell(Shell& system) : list_(system.SmallIconList()) {}
    std::string DisplayName(const std::string& path) override {
        const size_t end = path.size() - 1, slash = path.rfind('\\', end - 1);
        return path.substr(slash + 1, end - slash - 1);
    }
    int32_t Icon(const std::string&) override { return 3; }
    int32_t OpenIcon(const std::string&) override { return 4; }
    uintptr_t SmallIconList() override { return list_; }

private:
    uintptr_t list_;
};

struct Machine {
    Win32FolderSystem files;
    Win32Shell shell;
    QuickShell quick{shell};
    Win32Collation collation;
    Win32UserInterface ui;
};

struct Tree {
    Host& host;
    Win32TreeView view;
    Tdirtree dt;
    Tree(Host& h, Machine& m) : Tree(h, m, m.shell) {}
    Tree(Host& h, Machine& m, Shell& shell)
        : host(h), dt(nullptr, DirTreePorts{view, m.files, shell, m.collation, m.ui}) {
        // Drive C: alone: the prefix's Z: (all of /) has nothing to measure, and Wine writes a
        // line for each look at its label.
        dt.OnAddDir = [](const std::string& path, bool& add) {
            if (path.size() == 3 && path != "C:\\") add = false;
        };
        hosted.emplace(host, view);
    }
    TreeNode Child(TreeNode parent, const std::string& path) {
        for (TreeNode n = view.FirstChild(parent); n; n = view.NextSibling(n))
            if (dt.NodeData(n) && dt.NodeData(n)->Path == path) return n;
        return nullptr;
    }
    std::optional<Host::Hosted> hosted;  // last: its window goes first
};

// A full listing of one folder, as FindFirstFileW and FindNextFileW give it.
template <typename Each>
void ListStraight(const std::wstring& folder, Each&& each) {
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileW((folder + L"*.*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do each(data);
    while (FindNextFileW(find, &data));
    FindClose(find);
}

bool IsSubfolder(const WIN32_FIND_DATAW& data) {
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && wcscmp(data.cFileName, L".") &&
           wcscmp(data.cFileName, L"..");
}

// The probe: the folder's listing up to its first subfolder.
bool HasSubfolder(const std::wstring& folder) {
    bool found = false;
    WIN32_FIND_DATAW sub;
    const HANDLE find = FindFirstFileW((folder + L"*.*").c_str(), &sub);
    if (find == INVALID_HANDLE_VALUE) return false;
    do found = IsSubfolder(sub);
    while (!found && FindNextFileW(find, &sub));
    FindClose(find);
    return found;
}

// The bare listing of a folder's subfolders (FindFirstFileW and FindNextFileW), best of kRounds.
double BareListing(const std::wstring& folder) {
    double best = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        size_t subfolders = 0;
        const double t0 = Seconds();
        ListStraight(folder,
                     [&](const WIN32_FIND_DATAW& data) { subfolders += IsSubfolder(data); });
        best = std::min(best, Seconds() - t0);
    }
    return best;
}

// 1: a folder of `count` subfolders opened, beside its listing, inserts and expansion made
// straight. `systemShell`: the component has the system's shell, else one that answers at once.
// `shown`: the host is on the screen and both sides paint what the opening shows, as the program
// does (the component then probes and asks the icons of the rows drawn).
Pair ExpandFolder(Host& host, Machine& m, const Folders& folders, const std::wstring& folder,
                  int count, bool systemShell, bool shown) {
    Tree tree(host, m, systemShell ? static_cast<Shell&>(m.shell) : m.quick);
    const std::string root = UpperAscii(tk::Narrow(folders.root));
    const std::string path = UpperAscii(tk::Narrow(folder));
    HWND plain = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD | TVS_HASLINES | TVS_HASBUTTONS, 0,
                                 0, 320, 480, host.Handle(), nullptr, nullptr, nullptr);
    SendMessageW(plain, TVM_SETIMAGELIST, TVSIL_NORMAL,
                 static_cast<LPARAM>(m.shell.SmallIconList()));
    const auto paint = [&] {
        if (shown) RedrawWindow(host.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    };
    if (shown) ShowWindow(host.Handle(), SW_SHOW);
    TreeNode node = nullptr;
    auto prepare = [&] {
        ShowWindow(plain, SW_HIDE);
        ShowWindow(tree.view.Handle(), SW_SHOW);
        tree.dt.Rebuild();  // every node read afresh
        tree.dt.SetDirectory(root);
        tree.view.Expand(tree.view.Selected());
        node = tree.Child(tree.view.Selected(), path);
        tree.view.HasChildren(node);  // probed: it shows its button
        tree.view.MakeTopVisible(node);
        paint();
    };
    HTREEITEM parent = nullptr;
    auto preparePlain = [&] {
        ShowWindow(tree.view.Handle(), SW_HIDE);
        TreeView_DeleteAllItems(plain);
        TVINSERTSTRUCTW insert{};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_CHILDREN;
        insert.item.pszText = const_cast<wchar_t*>(L"folder");
        insert.item.cChildren = 1;
        parent = TreeView_InsertItem(plain, &insert);
        ShowWindow(plain, shown ? SW_SHOW : SW_HIDE);
        paint();
    };
    size_t listed = 0;
    auto straight = [&] {
        ListStraight(folder, [&](const WIN32_FIND_DATAW& data) {
            if (!IsSubfolder(data)) return;
            TVINSERTSTRUCTW insert{};
            insert.hParent = parent;
            insert.hInsertAfter = TVI_LAST;
            insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
            insert.item.pszText = const_cast<wchar_t*>(data.cFileName);
            insert.item.iImage = 3;
            insert.item.iSelectedImage = 4;
            TreeView_InsertItem(plain, &insert);
        });
        listed = TreeView_GetCount(plain) - 1;
        TreeView_Expand(plain, parent, TVE_EXPAND);
        paint();
    };
    const auto open = [&] {
        tree.view.Expand(node);
        paint();
    };
    Pair p = Compare(prepare, open, preparePlain, straight);
    Check(node != nullptr && tree.view.Expanded(node), "the folder did not open");
    size_t children = 0, placeholders = 0;
    for (TreeNode n = tree.view.FirstChild(node); n; n = tree.view.NextSibling(n)) {
        ++children;
        if (tree.view.FirstChild(n)) ++placeholders;  // probed now if its row was not drawn
    }
    std::printf("  %zu children, %zu with a placeholder; %zu items inserted straight\n", children,
                placeholders, listed);
    Check(children == static_cast<size_t>(count) && placeholders == static_cast<size_t>(count / 2),
          "the folder's children are wrong");
    PrintRatio(systemShell ? "component with the system's shell" : "component, a shell at once",
               shown ? "straight: listing, inserts, expand, painted"
                     : "straight: listing, inserts, expand",
               p);
    if (!systemShell && !shown) {
        // The component's steps alone, on a node not read before; probing every child (what
        // the opening did before the probes waited for the rows drawn) measured apart.
        prepare();
        double t0 = Seconds();
        tree.dt.ReadSubDirs(node);
        const double read = Seconds() - t0;
        t0 = Seconds();
        tree.dt.ProbeChildren(node);
        const double probe = Seconds() - t0;
        std::printf("  of which ReadSubDirs %.1f ms; ProbeChildren, not run: %.1f ms\n", read * 1e3,
                    probe * 1e3);
    }
    DestroyWindow(plain);
    if (shown) ShowWindow(host.Handle(), SW_HIDE);
    return p;
}

void ExpandFolders(Host& host, Machine& m, const Folders& folders) {
    // The program's opening of a large folder beside the bare listing of its subfolders.
    std::printf(
        "1. Opening a folder of %d subfolders (every other one with a subfolder) as the program"
        " does:\n   the system's shell, the tree shown and painted\n",
        kFolders);
    const Pair program = ExpandFolder(host, m, folders, folders.big, kFolders, true, true);
    const double bare = BareListing(folders.big);
    PrintRatio("opened by the component, painted", "bare listing (FindFirstFileW/FindNextFileW)",
               {program.a, bare});
    std::printf("  listing, inserting, expanding and painting straight: %.2f x the listing\n",
                program.b / bare);
    PrintGoal(program.a / bare, 5.00);

    std::printf("1a. The same, the tree hidden, a shell that answers at once\n");
    const Pair expanded = ExpandFolder(host, m, folders, folders.big, kFolders, false, false);
    // Two parts of the component's time measured alone: sorting the names in the locale's order,
    // and the difference the upper-cased probe paths make.
    std::vector<std::string> names;
    ListStraight(folders.big, [&](const WIN32_FIND_DATAW& data) {
        if (IsSubfolder(data)) names.push_back(tk::Narrow(data.cFileName));
    });
    double sort = 1e300, probes = 1e300, upperProbes = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::string> copy = names;
        double t0 = Seconds();
        m.collation.Sort(copy);
        sort = std::min(sort, Seconds() - t0);
        for (int upper = 0; upper < 2; ++upper) {
            t0 = Seconds();
            for (const std::string& name : names) {
                FoundEntry entry;
                std::unique_ptr<FolderSearch> search;
                const std::string folder = tk::Narrow(folders.big) + name + "\\";
                m.files.FindFirst((upper ? UpperAscii(folder) : folder) + "*.*", entry, search);
            }
            (upper ? upperProbes : probes) = std::min(upper ? upperProbes : probes, Seconds() - t0);
        }
    }
    // The control's inserts through the port beside one TVM_INSERTITEMW each.
    double portInserts = 1e300, rawInserts = 1e300;
    {
        Win32TreeView view;
        Host::Hosted hosted(host, view);
        for (int round = 0; round < kRounds; ++round) {
            view.Clear();
            const TreeNode parent = view.AddRoot("parent");
            double t0 = Seconds();
            for (const std::string& name : names) {
                const TreeNode node = view.AddChild(parent, name);
                view.SetImageIndex(node, 3);
                view.SetSelectedIndex(node, 4);
            }
            portInserts = std::min(portInserts, Seconds() - t0);
            view.Clear();
            view.AddRoot("parent");
            const HTREEITEM item = TreeView_GetRoot(view.Handle());
            t0 = Seconds();
            for (const std::string& name : names) {
                std::wstring text = tk::Widen(name);
                TVINSERTSTRUCTW insert{};
                insert.hParent = item;
                insert.hInsertAfter = TVI_LAST;
                insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
                insert.item.pszText = text.data();
                insert.item.iImage = 3;
                insert.item.iSelectedImage = 4;
                TreeView_InsertItem(view.Handle(), &insert);
            }
            rawInserts = std::min(rawInserts, Seconds() - t0);
        }
    }
    std::printf("  %zu inserts through the port: %.1f ms; as one TVM_INSERTITEMW each: %.1f ms\n",
                names.size(), portInserts * 1e3, rawInserts * 1e3);
    std::printf(
        "  of which sorting %zu names: %.1f ms; %zu first probe steps: %.1f ms (%.1f ms"
        " by the upper-cased paths)\n",
        names.size(), sort * 1e3, names.size(), probes * 1e3, upperProbes * 1e3);
    // The shell's two calls for a sample of the folder's children.
    constexpr int kSample = 40;
    double shell = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        const double t0 = Seconds();
        for (int i = 0; i < kSample; ++i) {
            const std::string path =
                tk::Narrow(folders.big + Folders::Name(L"folder", i * (kFolders / kSample))) + "\\";
            m.shell.DisplayName(path);
            m.shell.Icon(path);
            m.shell.OpenIcon(path);
        }
        shell = std::min(shell, (Seconds() - t0) / kSample);
    }
    // What one name and two icons asked per child would cost: the component asks the name only
    // of a folder the shell may name otherwise, and the icons only for the rows drawn.
    std::printf("  SHGetFileInfoW x3 per folder: %.2f ms, so %.1f s for the %d folders\n",
                shell * 1e3, shell * kFolders, kFolders);
    PrintGoal(expanded.a / expanded.b, 1.20);
    std::printf("1b. %d subfolders in mixed case\n", kMixed);
    const Pair mixed = ExpandFolder(host, m, folders, folders.mixed, kMixed, false, false);
    PrintGoal(mixed.a / mixed.b, 1.20);

    // The opening as the program has it: its time must grow with the folder, not with its square.
    std::printf("1c. %d and %d subfolders opened as the program does\n", kSmall, kMedium);
    const Pair small = ExpandFolder(host, m, folders, folders.small, kSmall, true, true);
    const Pair medium = ExpandFolder(host, m, folders, folders.medium, kMedium, true, true);
    const double growth = medium.a / small.a;
    std::printf(
        "  %d subfolders %.1f ms, %d subfolders %.1f ms: %.1f x the time for %.0f x the"
        " folders\n",
        kSmall, small.a * 1e3, kMedium, medium.a * 1e3, growth, double(kMedium) / kSmall);
    PrintGoal(growth, 12.0, "%.1f");
    Check(growth <= 12.0, "opening a folder grows faster than the folder");
}

// A plain tree view in the tree's place holding its rows as they stand (captions, icons, buttons,
// expansion, selection, scroll position), nothing on callback: its one full redraw (frame and all),
// best of kRounds. The straight side of 2b draws no tree; this is what drawing these rows costs
// the system's control alone.
double PlainTreeDrawing(Tree& tree) {
    const HWND source = tree.view.Handle();
    HWND plain = CreateWindowExW(GetWindowLongW(source, GWL_EXSTYLE), WC_TREEVIEWW, L"",
                                 GetWindowLongW(source, GWL_STYLE) & ~WS_VISIBLE, 0, 0, 320, 480,
                                 tree.host.Handle(), nullptr, nullptr, nullptr);
    SendMessageW(plain, TVM_SETUNICODEFORMAT, TRUE, 0);
    SendMessageW(plain, TVM_SETIMAGELIST, TVSIL_NORMAL,
                 SendMessageW(source, TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
    HTREEITEM selected = nullptr, top = nullptr;
    // The port's nodes and the control's items walked side by side: both keep the same order.
    const auto copy = [&](auto& self, TreeNode first, HTREEITEM mine, HTREEITEM parent) -> void {
        for (TreeNode node = first; node && mine;
             node = tree.view.NextSibling(node), mine = TreeView_GetNextSibling(source, mine)) {
            std::wstring text = tk::Widen(tree.view.Text(node));
            TVINSERTSTRUCTW insert{};
            insert.hParent = parent;
            insert.hInsertAfter = TVI_LAST;
            insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
            insert.item.pszText = text.data();
            insert.item.iImage = tree.view.ImageIndex(node);
            insert.item.iSelectedImage = tree.view.SelectedIndex(node);
            insert.item.cChildren = tree.view.HasChildren(node) ? 1 : 0;
            const HTREEITEM item = TreeView_InsertItem(plain, &insert);
            self(self, tree.view.FirstChild(node), TreeView_GetChild(source, mine), item);
            if (tree.view.Expanded(node)) TreeView_Expand(plain, item, TVE_EXPAND);
            if (node == tree.view.Selected()) selected = item;
            if (mine == TreeView_GetFirstVisible(source)) top = item;
        }
    };
    copy(copy, tree.view.FirstRoot(), TreeView_GetRoot(source), TVI_ROOT);
    TreeView_SelectItem(plain, selected);
    TreeView_SelectSetFirstVisible(plain, top);
    ShowWindow(source, SW_HIDE);
    ShowWindow(plain, SW_SHOW);
    UpdateWindow(plain);
    double best = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        const double t0 = Seconds();
        RedrawWindow(plain, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        best = std::min(best, Seconds() - t0);
    }
    DestroyWindow(plain);
    ShowWindow(source, SW_SHOW);
    RedrawWindow(tree.host.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return best;
}

// 2: Directory written with a folder 20 levels below the bench folder, with a shell that answers
// at once and with the system's, the tree hidden and then shown and painted; beside what the
// component must do at the least: each level's listing, the probe of each folder it lists, and
// with the system's shell two look-ups for each node it makes.
void NavigateDeep(Host& host, Machine& m, const Folders& folders) {
    const std::string deep = UpperAscii(tk::Narrow(folders.deep));
    const std::wstring listed = folders.deep;
    const int levels = TCustomDirTree::CountBackslashes(deep);
    std::printf("2. Navigating to a folder %d levels down (%d listings from the drive)\n", kDepth,
                levels);
    constexpr double kGoals[2][2] = {{2.00, 1.30}, {2.00, 1.50}};
    for (bool shown : {false, true}) {
        if (shown) {
            ShowWindow(host.Handle(), SW_SHOW);
            std::printf("2b. The same, the tree shown and painted\n");
        }
        for (bool system : {false, true}) {
            Shell& shell = system ? static_cast<Shell&>(m.shell) : m.quick;
            Tree tree(host, m, shell);
            size_t made = 0, probes = 0;
            auto straight = [&] {
                made = probes = 0;
                for (int level = 1; level <= levels; ++level) {
                    const std::wstring folder =
                        tk::Widen(TCustomDirTree::PathPrefix(tk::Narrow(listed), level));
                    ListStraight(folder, [&](const WIN32_FIND_DATAW& data) {
                        if (!IsSubfolder(data)) return;
                        const std::wstring child = folder + data.cFileName + L"\\";
                        ++made;
                        ++probes;
                        HasSubfolder(child);
                        if (!system) return;
                        SHFILEINFOW info{};
                        SHGetFileInfoW(child.c_str(), 0, &info, sizeof info,
                                       SHGFI_SYSICONINDEX | SHGFI_DISPLAYNAME | SHGFI_SMALLICON);
                        SHGetFileInfoW(child.c_str(), 0, &info, sizeof info,
                                       SHGFI_SYSICONINDEX | SHGFI_OPENICON | SHGFI_SMALLICON);
                    });
                }
                if (shown) RedrawWindow(host.Handle(), nullptr, nullptr, RDW_UPDATENOW);
            };
            double painting = 1e300;  // the best round's drawing of the tree, when shown
            const auto navigate = [&] {
                tree.dt.SetDirectory(deep);
                if (!shown) return;
                const double t0 = Seconds();
                RedrawWindow(host.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
                painting = std::min(painting, Seconds() - t0);
            };
            Pair p = Compare([&] { tree.dt.ReadDrives(); }, navigate, [] {}, straight);
            const double plain = shown ? PlainTreeDrawing(tree) : 0;
            if (shown)
                std::printf(
                    "  of which drawing the tree %.1f ms; a plain tree view with the same rows,"
                    " drawn: %.1f ms\n",
                    painting * 1e3, plain * 1e3);
            Check(tree.dt.Directory() == deep, "the deep folder was not reached");
            std::printf("  %zu folders listed and probed straight; %zu nodes in the tree\n", made,
                        tree.view.Count());
            PrintRatio(system ? "component, the system's shell" : "component, a shell at once",
                       system ? "straight: listings, probes, SHGetFileInfoW x2 a node"
                              : "straight: listings and probes",
                       p);
            // The straight side's redraw finds nothing to draw: beside it, the component's shown
            // tree also pays for Wine drawing its rows. The goal is judged beside the straight
            // work plus those rows drawn by a plain tree view.
            if (shown)
                PrintRatio("component, shown and painted", "straight + the same rows drawn",
                           {p.a, p.b + plain});
            PrintGoal(p.a / (p.b + plain), kGoals[shown][system]);
        }
    }
    ShowWindow(host.Handle(), SW_HIDE);
}

struct Resources {
    long findHandles, treeNodes, nodeData, windows, heapBlocks;
    size_t items;
    SIZE_T workingSet;
    DWORD gdi, user, handles;
};

Resources Measure(Tree& tree) {
    Resources r{};
    r.findHandles = toolkit::FindHandle::Live();
    r.treeNodes = Win32TreeView::LiveNodes();
    r.nodeData = static_cast<long>(tree.dt.LiveNodeData());
    r.windows = tk::OwnedWindow::Live();
    r.heapBlocks = bench::heap::liveBlocks;
    r.items = tree.view.Count();
    PROCESS_MEMORY_COUNTERS pmc{sizeof pmc};
    if (GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc))
        r.workingSet = pmc.WorkingSetSize;
    r.gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    r.user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    GetProcessHandleCount(GetCurrentProcess(), &r.handles);
    return r;
}

void Print(const char* when, const Resources& r) {
    std::printf(
        "  %-14s find handles %ld, node records %ld, node data %ld, tree items %zu, windows %ld,"
        " heap blocks %ld, working set %lu KB; GDI %lu, USER %lu, kernel handles %lu\n",
        when, r.findHandles, r.treeNodes, r.nodeData, r.items, r.windows, r.heapBlocks,
        static_cast<unsigned long>(r.workingSet / 1024), r.gdi, r.user, r.handles);
}

// 3: 100 rebuilds, the deep folder selected, each one reading the path again.
void HundredRebuilds(Host& host, Machine& m, const Folders& folders) {
    std::printf("3. 100 rebuilds with the deep folder selected\n");
    Tree tree(host, m);
    const std::string deep = UpperAscii(tk::Narrow(folders.deep));
    tree.dt.SetDirectory(deep);
    tree.dt.Rebuild();
    tree.dt.Rebuild();
    const Resources before = Measure(tree);
    Print("before", before);
    const double t0 = Seconds();
    for (int i = 0; i < 100; ++i) tree.dt.Rebuild();
    const double took = Seconds() - t0;
    const Resources after = Measure(tree);
    Print("after", after);
    std::printf(
        "  %.1f ms per rebuild; working set %+ld KB\n", took * 10,
        (static_cast<long>(after.workingSet) - static_cast<long>(before.workingSet)) / 1024);
    Check(tree.dt.Directory() == deep, "the selection was not restored");
    Check(after.findHandles == before.findHandles && after.treeNodes == before.treeNodes &&
              after.nodeData == before.nodeData && after.items == before.items &&
              after.windows == before.windows,
          "handles or nodes grow");
    Check(after.heapBlocks <= before.heapBlocks, "heap blocks grow");
    Check(after.gdi <= before.gdi && after.user <= before.user && after.handles <= before.handles,
          "system objects grow");
}

}  // namespace

int main() {
    tk::Application::SetErrorHandler([](const std::string& message) {
        std::printf("FAIL: error shown: %s\n", message.c_str());
        ++bench::g_failures;
    });
    tk::Application::Guard([] {
        const double t0 = Seconds();
        Folders folders;
        std::printf("(made %d folders in %.1f s)\n",
                    (kFolders + kMixed + kSmall + kMedium) * 3 / 2 + kDepth, Seconds() - t0);
        Machine machine;
        const auto window = toolkit::Window<Host>::Make();
        Host& host = *window;
        ExpandFolders(host, machine, folders);
        NavigateDeep(host, machine, folders);
        HundredRebuilds(host, machine, folders);
    });
    return morvane::bench::Summary();
}
