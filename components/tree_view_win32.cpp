#include "components/tree_view_win32.h"

#include <algorithm>
#include <cwchar>
#include <functional>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.h"
#include "components/dirtree_win32.h"
#include "toolkit/accessible.h"
#include "toolkit/application.h"
#include "toolkit/system.h"
#include "toolkit/text.h"
#include "toolkit/window_proc.h"

namespace morvane {

namespace {

using toolkit::Narrow;
using toolkit::Widen;

}  // namespace

// The window goes first, while the nodes and the events it reports their removal to still live.
Win32TreeView::~Win32TreeView() { DestroyWindow(); }

// Built from the current settings at each creation, so options set while there is no window take
// effect with the next one.
DWORD Win32TreeView::Style() const {
    return WS_CHILD | WS_TABSTOP | TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS |
           (readOnly_ ? 0 : TVS_EDITLABELS) | (hideSelection_ ? 0 : TVS_SHOWSELALWAYS);
}

void Win32TreeView::Create(HWND parent, int x, int y, int width, int height, int id) {
    // An earlier window goes first, and its nodes are reported and dropped with it.
    DestroyWindow();
    parent_ = parent;
    // Kept as edges, not as a size: x 10 and width 200 give a right edge of 210, and CreateControl
    // subtracts again to get 200.
    place_ = {x, y, x + width, y + height};
    id_ = id;
    CreateControl();
    if (OnWindow) OnWindow(hwnd_);
    if (events_) events_->WindowCreated();
}

void Win32TreeView::CreateControl() {
    toolkit::InitCommonControlClasses(ICC_TREEVIEW_CLASSES);
    const HWND window = CreateWindowExW(
        singleBorder_ ? WS_EX_CLIENTEDGE : 0, WC_TREEVIEWW, L"", Style() | WS_VISIBLE, place_.left,
        place_.top, place_.right - place_.left, place_.bottom - place_.top, parent_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) toolkit::ThrowLastError("Creating the tree view");
    window_.reset(window);
    hwnd_ = window;
    toolkit::SubclassWindow<&Win32TreeView::ControlMessage, &Win32TreeView::previous_>(window,
                                                                                       this);
    SendMessageW(window, TVM_SETUNICODEFORMAT, TRUE, 0);
    if (updates_ > 0) SetRedraw(false);
    if (images_ != 0)
        SendMessageW(window, TVM_SETIMAGELIST, TVSIL_NORMAL, static_cast<LPARAM>(images_));
}

void Win32TreeView::DestroyWindow() { window_.reset(); }

LRESULT Win32TreeView::ControlMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const WNDPROC previous = previous_;
    if (message == WM_SETCURSOR && Win32UserInterface::Busy()) {
        // The tree is being read (the mouse moved while pending messages were handled): the
        // busy cursor stays rather than the control's own.
        ::SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
    }
    if (message == WM_DESTROY && !recreating_) {
        // The parent may be going too and pass on no more notifications: the nodes are reported
        // here, while they can still be read, and the control's own reports are not heard.
        windowGoing_ = true;
        toolkit::Application::Guard([&] { ReportRemoval(TreeView_GetRoot(window)); });
    } else if (message == WM_NCDESTROY) {
        // SubclassWindow has given the window its own procedure back.
        const LRESULT result = CallWindowProcW(previous, window, message, wParam, lParam);
        if (window_.get() == window) window_.release();  // the parent destroyed it
        hwnd_ = nullptr;
        // The host's error does not keep the nodes from being released.
        if (OnWindow) toolkit::Application::Guard([&] { OnWindow(nullptr); });
        if (!recreating_) {
            updates_ = 0;
            liveNodes_ -= static_cast<long>(nodes_.size());
            nodes_.clear();
            windowGoing_ = false;
        }
        return result;
    }
    LRESULT result = 0;
    if (message == WM_GETOBJECT &&
        toolkit::AnswerWithName(window, wParam, lParam, accessibleName_, result))
        return result;
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

// Reports children before their parent: a root with children A and B gives A, B, root. The records
// stay in nodes_, so a handler can still read the node; WM_NCDESTROY drops them afterwards.
void Win32TreeView::ReportRemoval(HTREEITEM first) {
    for (HTREEITEM item = first; item; item = TreeView_GetNextSibling(hwnd_, item)) {
        ReportRemoval(TreeView_GetChild(hwnd_, item));
        if (Node* node = FromItem(item); node && events_) events_->NodeDeleted(Handle(node));
    }
}

void Win32TreeView::Recreate() {
    struct Saved {
        Node* node;
        Node* parent;
        std::wstring text;
        bool expanded;
    };
    std::vector<Saved> saved;
    saved.reserve(nodes_.size());
    // Parents before their children, each level in order.
    auto save = [&](auto& self, HTREEITEM first, Node* parent) -> void {
        for (HTREEITEM item = first; item; item = TreeView_GetNextSibling(hwnd_, item)) {
            Node* node = FromItem(item);
            TVITEMW tv{};
            wchar_t text[1024] = {};
            tv.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_STATE;
            tv.hItem = item;
            tv.pszText = text;
            tv.cchTextMax = static_cast<int>(std::size(text));
            tv.stateMask = TVIS_EXPANDED;
            SendMessageW(hwnd_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
            saved.push_back({node, parent, text, (tv.state & TVIS_EXPANDED) != 0});
            self(self, TreeView_GetChild(hwnd_, item), node);
        }
    };
    save(save, TreeView_GetRoot(hwnd_), nullptr);
    Node* const selected = FromItem(TreeView_GetSelection(hwnd_));
    Node* const top = FromItem(TreeView_GetFirstVisible(hwnd_));
    const bool visible = IsWindowVisible(hwnd_) != FALSE;
    GetWindowRect(hwnd_, &place_);
    MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&place_), 2);

    recreating_ = true;
    window_.reset();
    try {
        CreateControl();
    } catch (...) {
        // The nodes have nowhere to go.
        recreating_ = false;
        for (auto s = saved.rbegin(); s != saved.rend(); ++s) {
            if (events_) events_->NodeDeleted(Handle(s->node));
        }
        liveNodes_ -= static_cast<long>(nodes_.size());
        nodes_.clear();
        throw;
    }
    ++quietExpansion_;
    ++quietSelection_;
    for (Saved& s : saved) {
        TVINSERTSTRUCTW insert{};
        insert.hParent = s.parent ? s.parent->item : TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
        insert.item.pszText = s.text.data();
        insert.item.lParam = reinterpret_cast<LPARAM>(s.node);
        insert.item.iImage = I_IMAGECALLBACK;
        insert.item.iSelectedImage = I_IMAGECALLBACK;
        insert.item.cChildren = I_CHILDRENCALLBACK;
        s.node->item = reinterpret_cast<HTREEITEM>(
            SendMessageW(hwnd_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    }
    for (const Saved& s : saved) {
        if (s.expanded) TreeView_Expand(hwnd_, s.node->item, TVE_EXPAND);
    }
    if (selected) TreeView_SelectItem(hwnd_, selected->item);
    if (top) TreeView_SelectSetFirstVisible(hwnd_, top->item);
    --quietSelection_;
    --quietExpansion_;
    if (!visible) ShowWindow(hwnd_, SW_HIDE);
    recreating_ = false;
    if (OnWindow) OnWindow(hwnd_);
    if (events_) events_->WindowCreated();
}

// A null item gives null, so results of the control's navigation calls can be passed in unchecked.
Win32TreeView::Node* Win32TreeView::FromItem(HTREEITEM item) const {
    if (item == nullptr || hwnd_ == nullptr) return nullptr;
    TVITEMW tv{};
    tv.mask = TVIF_HANDLE | TVIF_PARAM;
    tv.hItem = item;
    if (!SendMessageW(hwnd_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv))) return nullptr;
    return FromParam(tv.lParam);
}

std::vector<std::unique_ptr<Win32TreeView::Node>>::const_iterator Win32TreeView::Place(
    const Node* node) const {
    return std::lower_bound(nodes_.begin(), nodes_.end(), node,
                            [](const std::unique_ptr<Node>& owned, const Node* n) {
                                return std::less<const Node*>()(owned.get(), n);
                            });
}

bool Win32TreeView::Owns(const Node* node) const {
    const auto place = Place(node);
    return place != nodes_.end() && place->get() == node;
}

Win32TreeView::Node* Win32TreeView::FromParam(LPARAM param) const {
    auto* node = reinterpret_cast<Node*>(param);
    return Owns(node) ? node : nullptr;
}

Win32TreeView::Node* Win32TreeView::Live(TreeNode node) const {
    auto* n = reinterpret_cast<Node*>(node);
    return hwnd_ != nullptr && n != nullptr && Owns(n) ? n : nullptr;
}

void Win32TreeView::Forget(Node* node) {
    const auto place = Place(node);
    if (place == nodes_.end() || place->get() != node) return;
    nodes_.erase(place);
    --liveNodes_;
}

TreeNode Win32TreeView::Insert(Node* parent, const std::string& caption) {
    if (hwnd_ == nullptr) return nullptr;
    auto owned = std::make_unique<Node>();
    std::wstring text = Widen(caption);
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent ? parent->item : TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    insert.item.pszText = text.data();
    insert.item.lParam = reinterpret_cast<LPARAM>(owned.get());
    insert.item.iImage = I_IMAGECALLBACK;
    insert.item.iSelectedImage = I_IMAGECALLBACK;
    insert.item.cChildren = I_CHILDRENCALLBACK;
    const auto item = reinterpret_cast<HTREEITEM>(
        SendMessageW(hwnd_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    if (item == nullptr) return nullptr;
    Node* node = owned.get();
    node->item = item;
    node->parent = parent;
    if (parent) node->answered = parent->childrenAsked;
    nodes_.insert(Place(node), std::move(owned));
    ++liveNodes_;
    if (parent) SetButton(parent, true);
    return Handle(node);
}

void Win32TreeView::SetButton(Node* node, bool button) {
    // Adding a hundred children to one parent changes the flag, and redraws the row, only at the
    // first.
    if (node->button == button) return;
    node->button = button;
    Refresh(node);
}

void Win32TreeView::Refresh(const Node* node) {
    // Inside an update the whole control is redrawn at its end; a row asking for its images is
    // being drawn with them.
    if (updates_ > 0 || asking_ || !IsWindowVisible(hwnd_)) return;
    RECT row{};
    if (TreeView_GetItemRect(hwnd_, node->item, &row, FALSE)) InvalidateRect(hwnd_, &row, TRUE);
}

void Win32TreeView::Clear() {
    if (hwnd_ == nullptr) return;
    TreeView_DeleteAllItems(hwnd_);
    // Nodes whose removal the parent did not pass on are reported now.
    std::vector<Node*> left;
    for (const auto& owned : nodes_) left.push_back(owned.get());
    for (Node* node : left) {
        if (events_) events_->NodeDeleted(Handle(node));
        Forget(node);
    }
}

TreeNode Win32TreeView::AddRoot(const std::string& caption) { return Insert(nullptr, caption); }

TreeNode Win32TreeView::AddChild(TreeNode parent, const std::string& caption) {
    // A parent that is no longer there gives null; the caption does not end up as a root instead.
    Node* p = Live(parent);
    return p ? Insert(p, caption) : nullptr;
}

TreeNode Win32TreeView::FirstRoot() const {
    return hwnd_ ? Handle(FromItem(TreeView_GetRoot(hwnd_))) : nullptr;
}

size_t Win32TreeView::Count() const { return hwnd_ ? TreeView_GetCount(hwnd_) : 0; }

void Win32TreeView::SetRedraw(bool redraw) {
    SendMessageW(hwnd_, WM_SETREDRAW, redraw, 0);
    // Wine's tree view keeps the flag to itself and goes on drawing its scroll bars at every
    // insert; the default procedure's flag stops that. Windows' control passes it on itself.
    DefWindowProcW(hwnd_, WM_SETREDRAW, redraw, 0);
}

void Win32TreeView::BeginUpdate() {
    // Updates nest: only the first Begin turns drawing off.
    if (updates_++ == 0 && hwnd_) SetRedraw(false);
}

void Win32TreeView::EndUpdate() {
    // With two Begins open, the first End leaves 1 and returns, and the second reaches 0 and
    // redraws. An End without a Begin is ignored, so the count cannot fall below zero.
    if (updates_ == 0 || --updates_ != 0 || hwnd_ == nullptr) return;
    SetRedraw(true);
    // The frame too: the scroll bars were not drawn while the update lasted.
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

std::string Win32TreeView::Text(TreeNode node) const {
    const Node* n = Live(node);
    if (n == nullptr) return {};
    std::wstring buffer(264, L'\0');
    for (;;) {
        TVITEMW tv{};
        tv.mask = TVIF_HANDLE | TVIF_TEXT;
        tv.hItem = n->item;
        tv.pszText = buffer.data();
        tv.cchTextMax = static_cast<int>(buffer.size());
        if (!SendMessageW(hwnd_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv))) return {};
        const size_t length = wcsnlen(tv.pszText, buffer.size());
        // A text that fills the buffer may have been cut, so 262 characters are accepted from the
        // first buffer of 264 but 263 are not. The sizes then run 1056, 4224, 16896 and 67584; the
        // last is past the limit and is taken as it is.
        if (length + 1 < buffer.size() || buffer.size() >= 65536)
            return Narrow(std::wstring_view(tv.pszText, length));
        buffer.assign(buffer.size() * 4, L'\0');  // it may have been cut
    }
}

void Win32TreeView::SetText(TreeNode node, const std::string& text) {
    const Node* n = Live(node);
    if (n == nullptr) return;
    std::wstring wide = Widen(text);
    TVITEMW tv{};
    tv.mask = TVIF_HANDLE | TVIF_TEXT;
    tv.hItem = n->item;
    tv.pszText = wide.data();
    SendMessageW(hwnd_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
}

Win32TreeView::Node* Win32TreeView::WithImages(Node* node) const {
    if (node == nullptr || node->imagesAsked ||
        (node->image != kImageOnDemand && node->selectedImage != kImageOnDemand))
        return node;
    node->imagesAsked = true;
    if (events_) {
        const bool wasAsking = asking_;
        asking_ = true;
        toolkit::Application::Guard([&] { events_->ImagesNeeded(Handle(node)); });
        asking_ = wasAsking;
        if (!Owns(node)) return nullptr;
    }
    if (node->image == kImageOnDemand) node->image = -1;
    if (node->selectedImage == kImageOnDemand) node->selectedImage = -1;
    return node;
}

Win32TreeView::Node* Win32TreeView::WithChildren(Node* node) const {
    if (node == nullptr || node->parent == nullptr ||
        node->answered == node->parent->childrenAsked || events_ == nullptr)
        return node;
    const unsigned asked = node->parent->childrenAsked;
    bool answered = true;
    const bool wasAsking = asking_;
    asking_ = true;
    toolkit::Application::Guard([&] { answered = events_->ChildrenNeeded(Handle(node)); });
    asking_ = wasAsking;
    if (!Owns(node)) return nullptr;
    if (answered) node->answered = asked;
    return node;
}

int32_t Win32TreeView::ImageIndex(TreeNode node) const {
    const Node* n = WithImages(Live(node));
    return n ? n->image : -1;
}

void Win32TreeView::SetImageIndex(TreeNode node, int32_t index) {
    Node* n = Live(node);
    if (n == nullptr || n->image == index) return;
    n->image = index;
    Refresh(n);
}

int32_t Win32TreeView::SelectedIndex(TreeNode node) const {
    const Node* n = WithImages(Live(node));
    return n ? n->selectedImage : -1;
}

void Win32TreeView::SetSelectedIndex(TreeNode node, int32_t index) {
    Node* n = Live(node);
    if (n == nullptr || n->selectedImage == index) return;
    n->selectedImage = index;
    Refresh(n);
}

void* Win32TreeView::Data(TreeNode node) const {
    const Node* n = Live(node);
    return n ? n->data : nullptr;
}

void Win32TreeView::SetData(TreeNode node, void* data) {
    if (Node* n = Live(node)) n->data = data;
}

TreeNode Win32TreeView::Parent(TreeNode node) const {
    const Node* n = Live(node);
    return n ? Handle(FromItem(TreeView_GetParent(hwnd_, n->item))) : nullptr;
}

TreeNode Win32TreeView::FirstChild(TreeNode node) const {
    const Node* n = WithChildren(Live(node));
    return n ? Handle(FromItem(TreeView_GetChild(hwnd_, n->item))) : nullptr;
}

TreeNode Win32TreeView::NextSibling(TreeNode node) const {
    const Node* n = Live(node);
    return n ? Handle(FromItem(TreeView_GetNextSibling(hwnd_, n->item))) : nullptr;
}

bool Win32TreeView::HasChildren(TreeNode node) const {
    const Node* n = WithChildren(Live(node));
    return n && n->button;
}

bool Win32TreeView::Expanded(TreeNode node) const {
    const Node* n = Live(node);
    return n && (TreeView_GetItemState(hwnd_, n->item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

bool Win32TreeView::Expand(TreeNode node) {
    if (Expanded(node)) return true;
    // A node without a button is refused before the owner is asked.
    if (!HasChildren(node)) return false;
    // The control asks only on the first programmatic expansion; the program asks every time.
    if (events_ && !events_->BeforeExpand(node)) return false;
    // Looked up again, since the handler may have removed the node. Children are also checked only
    // now, because the handler may just have added them.
    Node* n = Live(node);
    if (n == nullptr || TreeView_GetChild(hwnd_, n->item) == nullptr) return false;
    // Mutes the control's own expansion notices, as both events are fired from this method.
    ++quietExpansion_;
    TreeView_Expand(hwnd_, n->item, TVE_EXPAND);
    --quietExpansion_;
    if (!Expanded(node)) return false;
    if (events_) events_->AfterExpand(node);
    return true;
}

bool Win32TreeView::Collapse(TreeNode node) {
    // A node that is not expanded counts as collapsed, and so does one that no longer exists: both
    // return true without an event.
    if (!Expanded(node)) return true;
    if (events_ && !events_->BeforeCollapse(node)) return false;
    Node* n = Live(node);
    if (n == nullptr) return false;
    // The selection may move to the node: that is reported.
    ++quietExpansion_;
    TreeView_Expand(hwnd_, n->item, TVE_COLLAPSE);
    --quietExpansion_;
    if (events_) events_->AfterCollapse(node);
    return true;
}

void Win32TreeView::DeleteChildren(TreeNode node) {
    Node* n = Live(node);
    if (n == nullptr) return;
    // Nothing to ask of the owner any more, also while the control collapses the node.
    if (n->parent) n->answered = n->parent->childrenAsked;
    ++quietExpansion_;
    TreeView_Expand(hwnd_, n->item, TVE_COLLAPSE);
    --quietExpansion_;
    // What lies below, to find removals the parent did not pass on.
    std::vector<Node*> below;
    auto collect = [&](auto& self, HTREEITEM first) -> void {
        for (HTREEITEM item = first; item; item = TreeView_GetNextSibling(hwnd_, item)) {
            self(self, TreeView_GetChild(hwnd_, item));
            if (Node* child = FromItem(item)) below.push_back(child);
        }
    };
    collect(collect, TreeView_GetChild(hwnd_, n->item));
    while (const HTREEITEM child = TreeView_GetChild(hwnd_, n->item)) {
        if (!TreeView_DeleteItem(hwnd_, child)) break;
    }
    for (Node* child : below) {
        if (!Owns(child)) continue;
        if (events_) events_->NodeDeleted(Handle(child));
        Forget(child);
    }
    SetButton(n, false);
}

void Win32TreeView::AskChildren(TreeNode node) {
    if (Node* n = Live(node)) ++n->childrenAsked;
}

TreeNode Win32TreeView::Selected() const {
    return hwnd_ ? Handle(FromItem(TreeView_GetSelection(hwnd_))) : nullptr;
}

void Win32TreeView::Select(TreeNode node) {
    if (hwnd_ == nullptr) return;
    Node* n = Live(node);
    // Null clears the selection, whereas a node that is no longer there leaves it as it is.
    if (node != nullptr && n == nullptr) return;
    if (Selected() == node) return;
    if (n) {
        // Collected upwards and opened from the top: for a node under A under a root the list is
        // A, root, and root is expanded first. Going through Expand asks the owner about each
        // closed level, which the control would not do every time if it opened them itself.
        std::vector<HTREEITEM> ancestors;
        for (HTREEITEM a = TreeView_GetParent(hwnd_, n->item); a; a = TreeView_GetParent(hwnd_, a))
            ancestors.push_back(a);
        for (auto a = ancestors.rbegin(); a != ancestors.rend(); ++a) {
            if (Node* ancestor = FromItem(*a); ancestor && !Expanded(Handle(ancestor)))
                Expand(Handle(ancestor));
        }
        // The expansion handlers may have removed the node.
        n = Live(node);
        if (n == nullptr) return;
    }
    TreeView_SelectItem(hwnd_, n ? n->item : nullptr);
}

void Win32TreeView::MakeTopVisible(TreeNode node) {
    if (const Node* n = Live(node)) TreeView_SelectSetFirstVisible(hwnd_, n->item);
}

void Win32TreeView::SetImages(uintptr_t imageList) {
    images_ = imageList;
    if (hwnd_) SendMessageW(hwnd_, TVM_SETIMAGELIST, TVSIL_NORMAL, static_cast<LPARAM>(images_));
}

void Win32TreeView::SetReadOnly(bool readOnly) {
    // Stored even without a window, where Style picks it up; HandleNotify also checks it before an
    // edit begins.
    readOnly_ = readOnly;
    if (hwnd_ == nullptr) return;
    const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
    SetWindowLongPtrW(hwnd_, GWL_STYLE,
                      readOnly ? style & ~TVS_EDITLABELS : style | TVS_EDITLABELS);
}

void Win32TreeView::SetHideSelection(bool hide) {
    hideSelection_ = hide;
    if (hwnd_ == nullptr) return;
    const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
    SetWindowLongPtrW(hwnd_, GWL_STYLE,
                      hide ? style & ~TVS_SHOWSELALWAYS : style | TVS_SHOWSELALWAYS);
    // The style changes how the selection looks without focus, so the control has to be drawn
    // again.
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32TreeView::SetBorder(bool single) {
    if (single == singleBorder_) return;
    singleBorder_ = single;
    if (hwnd_) Recreate();
}

bool Win32TreeView::HandleNotify(NMHDR& header, LRESULT& result) {
    if (hwnd_ == nullptr || header.hwndFrom != hwnd_) return false;
    result = 0;
    // While the window is re-created nothing happens to the nodes, whatever the old window says
    // as it goes; the new one may ask for icons already.
    if (recreating_ && header.code != TVN_GETDISPINFOW) return true;
    switch (header.code) {
    case TVN_ITEMEXPANDINGW: {
        const auto& tv = reinterpret_cast<const NMTREEVIEWW&>(header);
        Node* node = FromParam(tv.itemNew.lParam);
        if (quietExpansion_ || node == nullptr || events_ == nullptr) return true;
        const bool expand = (tv.action & TVE_TOGGLE) == TVE_EXPAND;
        const bool allow =
            expand ? events_->BeforeExpand(Handle(node)) : events_->BeforeCollapse(Handle(node));
        result = allow ? FALSE : TRUE;
        return true;
    }
    case TVN_ITEMEXPANDEDW: {
        const auto& tv = reinterpret_cast<const NMTREEVIEWW&>(header);
        Node* node = FromParam(tv.itemNew.lParam);
        if (quietExpansion_ || node == nullptr || events_ == nullptr) return true;
        if ((tv.action & TVE_TOGGLE) == TVE_EXPAND) {
            events_->AfterExpand(Handle(node));
        } else {
            events_->AfterCollapse(Handle(node));
        }
        return true;
    }
    case TVN_SELCHANGINGW: {
        const auto& tv = reinterpret_cast<const NMTREEVIEWW&>(header);
        if (quietSelection_ || events_ == nullptr) return true;
        result = events_->SelectionChanging(Handle(FromParam(tv.itemNew.lParam))) ? FALSE : TRUE;
        return true;
    }
    case TVN_SELCHANGEDW: {
        const auto& tv = reinterpret_cast<const NMTREEVIEWW&>(header);
        if (!quietSelection_ && events_)
            events_->SelectionChanged(Handle(FromParam(tv.itemNew.lParam)));
        return true;
    }
    case TVN_DELETEITEMW: {
        const auto& tv = reinterpret_cast<const NMTREEVIEWW&>(header);
        if (recreating_ || windowGoing_) return true;
        if (Node* node = FromParam(tv.itemOld.lParam)) {
            if (events_) events_->NodeDeleted(Handle(node));
            Forget(node);
        }
        return true;
    }
    case TVN_GETDISPINFOW: {
        auto& info = reinterpret_cast<NMTVDISPINFOW&>(header);
        Node* node = FromParam(info.item.lParam);
        if (node && (info.item.mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE))) node = WithImages(node);
        if (node && (info.item.mask & TVIF_CHILDREN)) node = WithChildren(node);
        if (node == nullptr) return true;
        if (info.item.mask & TVIF_IMAGE) info.item.iImage = node->image;
        if (info.item.mask & TVIF_SELECTEDIMAGE) info.item.iSelectedImage = node->selectedImage;
        if (info.item.mask & TVIF_CHILDREN) info.item.cChildren = node->button ? 1 : 0;
        return true;
    }
    case TVN_BEGINLABELEDITW: {
        const auto& info = reinterpret_cast<const NMTVDISPINFOW&>(header);
        Node* node = FromParam(info.item.lParam);
        const bool allow = node && !readOnly_ && (!events_ || events_->BeforeEdit(Handle(node)));
        result = allow ? FALSE : TRUE;
        return true;
    }
    case TVN_ENDLABELEDITW: {
        const auto& info = reinterpret_cast<const NMTVDISPINFOW&>(header);
        Node* node = FromParam(info.item.lParam);
        if (node == nullptr || info.item.pszText == nullptr) return true;  // cancelled
        std::string text = Narrow(info.item.pszText);
        if (events_) events_->AfterEdit(Handle(node), text);
        // The caption is set here, as the owner left it; the control's own copy is refused.
        SetText(Handle(node), text);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace morvane
