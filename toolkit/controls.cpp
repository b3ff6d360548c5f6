#include "toolkit/controls.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <optional>

#include "base/error.h"
#include "base/texts.h"
#include "toolkit/accessible.h"
#include "toolkit/application.h"
#include "toolkit/dpi.h"
#include "toolkit/gdi_cache.h"
#include "toolkit/handles.h"
#include "toolkit/list_box_order.h"
#include "toolkit/spoken_text.h"
#include "toolkit/system.h"
#include "toolkit/text.h"
#include "toolkit/window_class.h"
#include "toolkit/window_proc.h"

namespace morvane::toolkit {
namespace {

constexpr wchar_t kContainerClass[] = L"MorvaneContainer";

}  // namespace

// ---- Control ------------------------------------------------------------------------------------

Control::Control(ControlHost& host, const ControlDesc& desc, Control* parent, int id)
    : host_(host),
      desc_(desc),
      name_(desc.name),
      parent_(parent),
      id_(id),
      visible_(!desc.settings.hidden),
      design_{desc.left, desc.top, desc.left + desc.width, desc.top + desc.height},
      bounds_(Scale(design_, host.Dpi())),
      text_(desc.text ? Translate(desc.text) : "") {}

HWND Control::ParentHandle() const { return parent_ ? parent_->Handle() : host_.HostWindow(); }

int Control::Dpi() const { return host_.Dpi(); }

RECT Control::PixelRect() const { return Scale(design_, Dpi()); }

void Control::ApplyDpi() {
    bounds_ = PixelRect();
    if (!window_) return;  // drawn by the parent, which the form redraws
    const ControlSettings& s = desc_.settings;
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(host_.Font(s.bold, s.underline)),
                 FALSE);
    SetWindowPos(window_, nullptr, bounds_.left, bounds_.top, bounds_.right - bounds_.left,
                 bounds_.bottom - bounds_.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Control::CreateWindowed(const wchar_t* className, DWORD style, DWORD exStyle,
                             std::string_view text) {
    const ControlSettings& s = desc_.settings;
    style |= WS_CHILD | WS_CLIPSIBLINGS | (s.hidden ? 0 : WS_VISIBLE);
    const RECT& r = bounds_;
    window_ = CreateWindowExW(exStyle, className, Widen(text).c_str(), style, r.left, r.top,
                              r.right - r.left, r.bottom - r.top, ParentHandle(),
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)),
                              GetModuleHandleW(nullptr), nullptr);
    if (!window_) ThrowLastError("Creating the control " + name_);
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(host_.Font(s.bold, s.underline)),
                 FALSE);
    // A new child lies at the bottom of its siblings; ours go on top, so a later one lies above.
    SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (className != kContainerClass) Subclass();
}

void Control::Subclass() {
    SubclassWindow<&Control::SubclassMessage, &Control::previous_>(window_, this);
}

LRESULT Control::SubclassMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) {
        window_ = nullptr;
        return CallWindowProcW(previous_, window, message, wParam, lParam);
    }
    if (tooltip_ && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
        tooltip_->Relay(window, message, wParam, lParam);
    return WndProc(message, wParam, lParam);
}

void Control::AddHint(Tooltip& tooltip, const char* hint) {
    if (!window_) return;
    if (tooltip.Add(host_.HostWindow(), window_, hint, Dpi())) tooltip_ = &tooltip;
}

void Control::RetextHint() {
    if (tooltip_ && desc_.settings.hint)
        tooltip_->Update(host_.HostWindow(), window_, desc_.settings.hint);
}

void Control::Place(const RECT& design) {
    desc_.left = static_cast<int16_t>(design.left);
    desc_.top = static_cast<int16_t>(design.top);
    desc_.width = static_cast<int16_t>(design.right - design.left);
    desc_.height = static_cast<int16_t>(design.bottom - design.top);
    design_ = design;
}

LRESULT Control::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETOBJECT)
        if (const std::optional<std::string> name = AccessibleName()) {
            LRESULT result = 0;
            if (AnswerWithName(window_, wParam, lParam, name->c_str(), result)) return result;
        }
    return Default(message, wParam, lParam);
}

std::optional<std::string> Control::AccessibleName() const {
    if (desc_.settings.accessibleName) return std::string(Translate(desc_.settings.accessibleName));
    switch (desc_.kind) {
    case ControlKind::Label:
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::GroupBox: {
        // The caption, read as one trimmed line; the standard object reads one that is one.
        const std::string caption = Text();
        std::string spoken = SpokenText(caption);
        if (spoken == caption && desc_.kind != ControlKind::GroupBox) return std::nullopt;
        return spoken;
    }
    default:
        return std::nullopt;  // an edit field's text is its value, not its name
    }
}

DWORD Control::TabStopStyle() const {
    return desc_.tab != kNoTab && desc_.settings.tabStop ? WS_TABSTOP : 0;
}

LRESULT Control::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(previous_, window_, message, wParam, lParam);
}

// The place the window really has, not the one the table asked for: a label may have grown and a
// list box may have been cut to whole items. GetWindowRect gives screen coordinates, so both
// corners are mapped to the parent before going back to design pixels.
RECT Control::Bounds() const {
    if (!window_) return design_;
    RECT r{};
    GetWindowRect(window_, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(window_), reinterpret_cast<POINT*>(&r), 2);
    return Unscale(r, Dpi());
}

void Control::SetSize(int width, int height) {
    design_.right = design_.left + width;
    design_.bottom = design_.top + height;
    if (window_) {
        bounds_ = PixelRect();
        SetWindowPos(window_, nullptr, 0, 0, bounds_.right - bounds_.left,
                     bounds_.bottom - bounds_.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    Invalidate();  // where it was, and where it is now
    bounds_ = PixelRect();
    Invalidate();
}

bool Control::Visible() const {
    if (!window_) return visible_;
    // Reads the control's own style bit. IsWindowVisible would also say no while the form or a
    // parent is hidden, though the control itself is not.
    return (GetWindowLongW(window_, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Control::SetVisible(bool visible) {
    if (window_) {
        ShowWindow(window_, visible ? SW_SHOW : SW_HIDE);
        return;
    }
    if (visible_ == visible) return;
    visible_ = visible;
    Invalidate();
}

// A control without a window counts as enabled, and SetEnabled has no effect on it.
bool Control::Enabled() const { return !window_ || IsWindowEnabled(window_); }

void Control::SetEnabled(bool enabled) {
    if (window_) EnableWindow(window_, enabled);
}

std::string Control::Text() const {
    if (!window_) return text_;
    const int length = GetWindowTextLengthW(window_);
    // One character more than the length, for the terminator. The length reported can be larger
    // than the text, so the string is then cut to the number of characters copied, or to nothing
    // if the call failed.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window_, text.data(), length + 1);
    text.resize(static_cast<size_t>(std::max(copied, 0)));
    return Narrow(text);
}

void Control::SetText(std::string_view text) {
    if (window_) {
        if (Text() == text) return;  // no repaint, the caret and selection kept
        SetWindowTextW(window_, Widen(text).c_str());
        return;
    }
    text_ = std::string(text);
    Invalidate();
}

void Control::Invalidate() const {
    // bounds_ is in the parent's client pixels, so this suits a control that the parent draws.
    // TRUE has the background erased too; otherwise the old drawing would show through the new
    // one.
    if (HWND parent = ParentHandle()) InvalidateRect(parent, &bounds_, TRUE);
}

// Receives the notification code of a WM_COMMAND. Controls with events override it; for the others
// the notification ends here.
void Control::Command(unsigned) {}

// The text colour is set even when null is returned, so a table can give a text colour alone. Null
// says that no background was given; a brush returned is SharedBrush's, not the caller's to
// delete.
HBRUSH Control::Colours(HDC dc) const {
    const ControlSettings& s = desc_.settings;
    if (s.textColour != kNoColour)
        SetTextColor(dc, ToColorRef(static_cast<uint32_t>(s.textColour)));
    if (s.backColour == kNoColour) return nullptr;
    SetBkColor(dc, ToColorRef(static_cast<uint32_t>(s.backColour)));
    return SharedBrush(static_cast<uint32_t>(s.backColour));
}

// ---- Label --------------------------------------------------------------------------------------

Label::Label(ControlHost& host, const ControlDesc& desc, Control* parent, int id)
    : Control(host, desc, parent, id) {
    // Lines end only where the text says: a label never wraps, it grows instead.
    CreateWindowed(L"STATIC", desc.settings.centred ? SS_CENTER : SS_LEFTNOWORDWRAP, 0, text_);
    FitText();
}

void Label::SetText(std::string_view text) {
    // Control::SetText makes the same test, but making it here as well spares the measuring when
    // nothing has changed.
    if (Text() == text) return;
    Control::SetText(text);
    FitText();
}

void Label::ApplyDpi() {
    // The base goes first: it sets the new font, and FitText measures with the font the window
    // reports.
    Control::ApplyDpi();
    FitText();
}

void Label::FitText() {
    if (!window_) return;
    // The size of the text as the label draws it: lines end at a CR, an LF or both.
    const std::wstring text = Widen(Text());
    RECT r{0, 0, 0, 0};
    {
        // The inner block gives up the DC before the window is resized. font is declared after dc
        // and so is destroyed before it, while the DC is still held.
        const WindowDC dc(window_);
        const SelectedObject font(
            dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(window_, WM_GETFONT, 0, 0)));
        // An empty text is measured as one space to get the height of a line, and its width is
        // then set to 0. An empty label that sizes itself is thus one line high and takes no
        // width.
        DrawTextW(dc.get(), text.empty() ? L" " : text.c_str(), -1, &r,
                  DT_CALCRECT | DT_LEFT | DT_EXPANDTABS | DT_NOCLIP);
    }
    int width = text.empty() ? 0 : r.right - r.left, height = r.bottom - r.top;
    // A label of a given size keeps it, unless a font wider than the one it was laid out for
    // needs more room.
    if (!desc_.settings.autoSize) {
        // The larger of the two wins in each direction: with a laid-out width of 100 pixels, a
        // text of 120 makes the label 120 wide, and one of 80 leaves it at 100.
        const RECT design = PixelRect();
        width = std::max(width, static_cast<int>(design.right - design.left));
        height = std::max(height, static_cast<int>(design.bottom - design.top));
    }
    SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- Edit ---------------------------------------------------------------------------------------

Edit::Edit(ControlHost& host, const ControlDesc& desc, Control* parent, int id)
    : Control(host, desc, parent, id) {
    const ControlSettings& s = desc.settings;
    CreateWindowed(L"EDIT", ES_AUTOHSCROLL | TabStopStyle() | (s.centred ? ES_CENTER : ES_LEFT),
                   s.border ? WS_EX_CLIENTEDGE : 0, text_);
}

// From 0 to -1 is how an edit is asked to select its whole text.
void Edit::SelectAll() { SendMessageW(window_, EM_SETSEL, 0, -1); }

LRESULT Edit::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (wParam != VK_TAB && OnKeyDown) {
            const unsigned key = static_cast<unsigned>(wParam);
            Application::Guard([&] { OnKeyDown(key); });
        }
        break;
    case WM_CHAR:
        // Enter and Esc mean only what the key-down handler makes of them: no beep, no text.
        if (wParam == L'\r' || wParam == 27) return 0;
        break;
    }
    return Control::WndProc(message, wParam, lParam);
}

// ---- Buttons ------------------------------------------------------------------------------------

Button::Button(ControlHost& host, const ControlDesc& desc, Control* parent, int id)
    : Control(host, desc, parent, id) {
    CreateWindowed(L"BUTTON", BS_PUSHBUTTON | TabStopStyle(), 0, text_);
}

void Button::Command(unsigned code) {
    if (code != BN_CLICKED) return;
    // The result first: a handler that fails still ends a modal showing with it.
    if (desc_.settings.modalResult != 0) host_.SetModalResult(desc_.settings.modalResult);
    if (OnClick) OnClick();
}

// Takes the path of a real click: the button notifies its parent with BN_CLICKED, so the modal
// result and OnClick come in the same order as with the mouse.
void Button::Click() { SendMessageW(window_, BM_CLICK, 0, 0); }

CheckBox::CheckBox(ControlHost& host, const ControlDesc& desc, Control* parent, int id)
    : Control(host, desc, parent, id) {
    if (desc.kind == ControlKind::CheckBox)
        CreateWindowed(L"BUTTON", BS_AUTOCHECKBOX | TabStopStyle(), 0, text_);
}

bool CheckBox::Checked() const { return SendMessageW(window_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CheckBox::SetChecked(bool checked) {
    if (Checked() == checked) return;
    // BM_SETCHECK sends no BN_CLICKED, so a change made by the program does not run OnClick.
    SendMessageW(window_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckBox::Command(unsigned code) {
    // An automatic check box has already switched by the time it notifies, so the handler reads
    // the new state from Checked.
    if (code == BN_CLICKED && OnClick) OnClick();
}

RadioButton::RadioButton(ControlHost& host, const ControlDesc& desc, Control* parent, int id)
    : CheckBox(host, desc, parent, id) {
    // Not an automatic radio button: the group is the parent's radio buttons, whatever the
    // z-order says, so checking is done here.
    CreateWindowed(L"BUTTON", BS_RADIOBUTTON | TabStopStyle(), 0, text_);
}

std::vector<RadioButton*> RadioButton::Group() const {
    std::vector<RadioButton*> group;
    for (Control* sibling : host_.ChildrenOf(parent_))
        if (auto* radio = ControlAs<RadioButton>(sibling)) group.push_back(radio);
    SortByTabOrder(group);
    return group;
}

void RadioButton::SetChecked(bool checked) {
    // The others are cleared before this one is set, so there is no moment with two checked.
    // Unchecking leaves the others alone, so a group can end up with none checked.
    if (checked)
        for (RadioButton* other : Group())
            if (other != this) other->CheckBox::SetChecked(false);
    CheckBox::SetChecked(checked);
}

void RadioButton::Command(unsigned code) {
    if (code != BN_CLICKED || focusing_) return;
    SetChecked(true);
    if (OnClick) OnClick();
}

LRESULT RadioButton::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // An unchecked radio button reports a click when it gets the focus (Windows; Wine from 9 on,
    // which ignores BM_SETDONTCLICK): Tab or the program's focus would choose it. Only a click or
    // an arrow key chooses, so that report is ignored.
    const bool focus = message == WM_SETFOCUS;
    if (focus) focusing_ = true;
    const LRESULT result = CaptionlessWndProc(message, wParam, lParam);
    if (focus) focusing_ = false;
    return result;
}

LRESULT RadioButton::CaptionlessWndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A radio button's caption is its table's, never changed: one without it is known by that.
    if (desc_.text && desc_.text[0]) return Control::WndProc(message, wParam, lParam);
    switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_UPDATEUISTATE: {
        // The button draws these changes at once, by itself: drawn again whole, cue and all.
        const LRESULT result = Control::WndProc(message, wParam, lParam);
        InvalidateRect(window_, nullptr, TRUE);
        return result;
    }
    case WM_PAINT:
    case WM_PRINTCLIENT: {
        const bool cue = GetFocus() == window_ &&
                         !(SendMessageW(window_, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
        const HDC given = reinterpret_cast<HDC>(wParam);
        // The cue is inverted and drawn on the whole button, but the button paints only where it
        // was invalid: the whole of it is made invalid first, or a second cue would undo the first.
        if (cue && message == WM_PAINT && !given) InvalidateRect(window_, nullptr, TRUE);
        const LRESULT result = Control::WndProc(message, wParam, lParam);
        if (cue) {
            RECT r{};
            GetClientRect(window_, &r);
            if (given)
                DrawFocusRect(given, &r);
            else
                DrawFocusRect(WindowDC(window_).get(), &r);
        }
        return result;
    }
    }
    return Control::WndProc(message, wParam, lParam);
}

// ---- Containers ---------------------------------------------------------------------------------

Container::Container(ControlHost& host, const ControlDesc& desc, Control* parent, int id)
    : Control(host, desc, parent, id) {
    RegisterWindowClass(kContainerClass, &WindowProc<&Container::ContainerMessage>, nullptr,
                        reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // A panel draws shapes between its children, which must not paint over them; a group box's
    // frame is a child of its own, which must let the container paint beneath it.
    const DWORD clip = desc.kind == ControlKind::Panel ? WS_CLIPCHILDREN : 0;
    CreateWindowed(kContainerClass, clip, WS_EX_CONTROLPARENT, text_);
    BindWindow(window_, this);
    if (desc.kind == ControlKind::GroupBox) {
        // The frame and caption: the system's group box, so that the caption is a real control.
        caption_ = CreateWindowExW(0, L"BUTTON", Widen(text_).c_str(),
                                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_GROUPBOX, 0, 0,
                                   bounds_.right - bounds_.left, bounds_.bottom - bounds_.top,
                                   window_, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!caption_) ThrowLastError("Creating the frame of " + name_);
        SendMessageW(caption_, WM_SETFONT, reinterpret_cast<WPARAM>(host_.Font()), FALSE);
        SubclassWindow<&Container::CaptionMessage, &Container::captionPrevious_>(caption_, this);
    }
}

// The frame draws the caption, but the group is the container, which holds the controls: the
// frame is read by its role alone, so that the group's name is read once.
LRESULT Container::CaptionMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) {
        caption_ = nullptr;
    } else if (message == WM_GETOBJECT) {
        LRESULT result = 0;
        if (AnswerWithName(window, wParam, lParam, "", result)) return result;
    }
    return CallWindowProcW(captionPrevious_, window, message, wParam, lParam);
}

void Container::SetText(std::string_view text) {
    // The text is kept twice: in the container's own window, where Text reads it, and in the
    // frame, which shows it.
    Control::SetText(text);
    if (caption_) SetWindowTextW(caption_, Widen(text).c_str());
}

void Container::ApplyDpi() {
    Control::ApplyDpi();
    if (!caption_) return;
    SendMessageW(caption_, WM_SETFONT, reinterpret_cast<WPARAM>(host_.Font()), FALSE);
    SetWindowPos(caption_, nullptr, 0, 0, bounds_.right - bounds_.left,
                 bounds_.bottom - bounds_.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT Container::ContainerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR:
        // The form handles its controls' notifications, wherever they sit.
        return SendMessageW(GetParent(window), message, wParam, lParam);
    case WM_GETOBJECT:
        // A group box is a group of the controls it holds, named by its caption.
        if (caption_) {
            LRESULT result = 0;
            if (AnswerWithName(window, wParam, lParam, AccessibleName().value_or("").c_str(),
                               result, ROLE_SYSTEM_GROUPING))
                return result;
        }
        break;
    case WM_PAINT: {
        const PaintDC dc(window);
        PaintGraphics(dc.get(), Children());
        return 0;
    }
    case WM_NCDESTROY:
        window_ = nullptr;
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void Container::PaintGraphics(HDC dc, const std::vector<Control*>& controls) {
    for (Control* control : controls)
        if (control->IsGraphic() && control->Visible()) control->Paint(dc);
}

// ---- Combo box ----------------------------------------------------------------------------------

namespace {
constexpr int kDroppedRows = 12;  // the rows the dropped list shows before it scrolls
}  // namespace

ComboBox::ComboBox(ControlHost& host, const ControlDesc& desc, Control* parent, int id)
    : Control(host, desc, parent, id) {
    CreateWindowed(L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | TabStopStyle(), 0, "");
    FitList();
}

void ComboBox::ApplyDpi() {
    Control::ApplyDpi();
    FitList();
}

void ComboBox::SetSize(int width, int height) {
    Control::SetSize(width, height);
    FitList();
}

void ComboBox::FitList() {
    // The window's height takes in the list dropped below the closed box.
    const LRESULT item = SendMessageW(window_, CB_GETITEMHEIGHT, 0, 0);
    const int rows = item > 0 ? static_cast<int>(item) * kDroppedRows + 2 : 0;
    SetWindowPos(window_, nullptr, 0, 0, bounds_.right - bounds_.left,
                 bounds_.bottom - bounds_.top + rows, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The closed box as high as its row says, at the form's DPI: its selection field, whose
    // height the font gave, made up for the difference (the window's rectangle is the closed
    // box's). The height set is corrected by what it gave: Wine adds to the height it is given.
    const int closed = bounds_.bottom - bounds_.top;
    LRESULT field = SendMessageW(window_, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    for (int tries = 0; tries < 3 && field > 0; ++tries) {
        RECT now{};
        GetWindowRect(window_, &now);
        const int off = closed - static_cast<int>(now.bottom - now.top);
        if (off == 0 || field + off <= 0) break;
        field += off;
        SendMessageW(window_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
    }
}

LRESULT ComboBox::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETOBJECT && !desc_.settings.accessibleName) {
        const std::vector<Control*> siblings = host_.ChildrenOf(parent_);
        const auto self = std::find(siblings.begin(), siblings.end(), this);
        if (self != siblings.begin() && self != siblings.end() &&
            (*(self - 1))->Kind() == ControlKind::Label) {
            std::string name = SpokenText((*(self - 1))->Text());
            if (!name.empty() && name.back() == ':') name.pop_back();
            while (!name.empty() && name.back() == ' ') name.pop_back();
            LRESULT result = 0;
            if (AnswerWithName(window_, wParam, lParam, name.c_str(), result)) return result;
        }
    }
    return Control::WndProc(message, wParam, lParam);
}

void ComboBox::SetItems(const std::vector<std::string>& items) {
    const int chosen = ItemIndex();
    SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(window_, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : items) {
        const std::wstring wide = Widen(item);
        SendMessageW(window_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
    if (chosen >= 0 && chosen < static_cast<int>(items.size())) SetItemIndex(chosen);
    SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(window_, nullptr, TRUE);
}

int ComboBox::Count() const { return static_cast<int>(SendMessageW(window_, CB_GETCOUNT, 0, 0)); }

std::string ComboBox::Item(int index) const {
    const LRESULT length = SendMessageW(window_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR)
        throw Error(Format("List index out of bounds (%s)", {std::to_string(index)}));
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT copied = SendMessageW(window_, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                        reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied == CB_ERR ? 0 : static_cast<size_t>(copied));
    return Narrow(text);
}

int ComboBox::ItemIndex() const {
    const LRESULT index = SendMessageW(window_, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<int>(index);
}

void ComboBox::SetItemIndex(int index) {
    SendMessageW(window_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// ---- Hosted controls ----------------------------------------------------------------------------

HostedControl::HostedControl(ControlHost& host, const ControlDesc& desc, Control* parent, int id)
    : Control(host, desc, parent, id) {}

void HostedControl::Bind(HWND window) {
    window_ = window;
    if (!window_) return;
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(host_.Font()), FALSE);
    // As if made in its turn: just below the next windowed sibling of the table, so above the
    // ones before it.
    HWND behind = HWND_TOP;
    const std::vector<Control*> siblings = host_.ChildrenOf(parent_);
    for (auto it = std::find(siblings.begin(), siblings.end(), this); it != siblings.end(); ++it)
        if (*it != this && (*it)->Handle()) {
            behind = (*it)->Handle();
            break;
        }
    // At its place at the form's DPI, wherever its maker put it (in design pixels, from the
    // table). Not subclassed: the window's maker has it already, and tells of its going
    // (Bind(nullptr)).
    RECT now{};
    GetWindowRect(window_, &now);
    MapWindowPoints(HWND_DESKTOP, GetParent(window_), reinterpret_cast<POINT*>(&now), 2);
    bounds_ = PixelRect();
    const UINT keep = EqualRect(&now, &bounds_) ? SWP_NOMOVE | SWP_NOSIZE : 0;
    SetWindowPos(window_, behind, bounds_.left, bounds_.top, bounds_.right - bounds_.left,
                 bounds_.bottom - bounds_.top, keep | SWP_NOACTIVATE);
}

// ---- Graphic controls ---------------------------------------------------------------------------

void Bevel::Paint(HDC dc) const {
    // A copy, because DrawEdge is given its address and the loop below shrinks it line by line.
    RECT r = bounds_;
    const ControlSettings& s = desc_.settings;
    UINT edge = EDGE_ETCHED;  // a lowered line and a raised one inside it
    if (s.bevelShape == BevelShape::Box)
        edge = s.bevelStyle == BevelStyle::Raised ? BDR_RAISEDINNER : BDR_SUNKENOUTER;
    const int lines = Scale(1, Dpi());
    if (lines <= 1) {
        DrawEdge(dc, &r, edge, BF_RECT);
        return;
    }
    // Each one-pixel line of the edge drawn `lines` times, one inside the other: the outer line's
    // first, then the inner one's.
    for (const UINT part : {edge & BDR_OUTER, edge & BDR_INNER}) {
        // A box has just one of the two parts, so the other comes out as 0 and is passed over.
        if (!part) continue;
        // With lines at 2, an etched edge draws its sunken line at insets 0 and 1 and its raised
        // line at 2 and 3, four pixels in all.
        for (int i = 0; i < lines; ++i) {
            DrawEdge(dc, &r, part, BF_RECT);
            InflateRect(&r, -1, -1);
        }
    }
}

void Shape::Paint(HDC dc) const {
    const ControlSettings& s = desc_.settings;
    const int pen = Scale(std::max<int>(s.penWidth, 1), Dpi());
    // The colour of text on a button face (black in the standard scheme), read at each painting
    // so that the outline follows a change of the system's colours.
    const COLORREF colour = GetSysColor(COLOR_BTNTEXT);
    PenHandle outline;
    if (s.penStyle == PenStyle::Dotted && pen > 1) {
        // A cosmetic dotted pen is one pixel wide: a wide one has dots and gaps a pen wide.
        const LOGBRUSH brush{BS_SOLID, colour, 0};
        const DWORD dots[] = {static_cast<DWORD>(pen), static_cast<DWORD>(pen)};
        outline.reset(ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT | PS_JOIN_MITER,
                                   static_cast<DWORD>(pen), &brush, 2, dots));
    } else {
        outline.reset(CreatePen(s.penStyle == PenStyle::Dotted ? PS_DOT : PS_SOLID, pen, colour));
    }
    const SelectedObject penSelected(dc, outline.get());
    const SelectedObject brushSelected(dc, GetStockObject(NULL_BRUSH));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    // A wide pen is centred on its path: the path lies half a pen inside the bounds.
    const int x = bounds_.left + pen / 2, y = bounds_.top + pen / 2;
    const int width = bounds_.right - bounds_.left, height = bounds_.bottom - bounds_.top;
    Rectangle(dc, x, y, x + width - pen + 1, y + height - pen + 1);
    SetBkMode(dc, oldMode);
}

void Picture::SetPicture(int32_t width, int32_t height, std::vector<uint32_t> pixels) {
    // A 3 by 2 picture needs six pixels; 0 by 0 with none is accepted and empties the control. The
    // signs are tested first, as a negative number would turn into a huge one in the cast. Nothing
    // has changed yet when this throws.
    if (width < 0 || height < 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        throw std::logic_error("picture size and pixels differ");
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
    Invalidate();
}

void Picture::Paint(HDC dc) const {
    if (pixels_.empty()) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // rows top to bottom, as stored
    info.bmiHeader.biPlanes = 1;
    // With BI_RGB each pixel is a 32-bit number of the form 0x00RRGGBB, and the high byte is not
    // used.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Saved so that the clip set next is undone afterwards; left in place, it would cut off
    // whatever is drawn later in the same DC. The picture is not scaled: a larger one is cut at
    // the bounds, and a smaller one leaves the rest untouched.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, bounds_.left, bounds_.top, bounds_.right, bounds_.bottom);
    SetDIBitsToDevice(dc, bounds_.left, bounds_.top, static_cast<DWORD>(width_),
                      static_cast<DWORD>(height_), 0, 0, 0, static_cast<UINT>(height_),
                      pixels_.data(), &info, DIB_RGB_COLORS);
    RestoreDC(dc, saved);
}

// ---- List box -----------------------------------------------------------------------------------

ListBox::ListBox(ControlHost& host, const ControlDesc& desc, Control* parent, int id)
    : Control(host, desc, parent, id) {
    const ControlSettings& s = desc.settings;
    CreateWindowed(L"LISTBOX", LBS_NOTIFY | WS_VSCROLL | TabStopStyle() | (s.sorted ? LBS_SORT : 0),
                   s.border ? WS_EX_CLIENTEDGE : 0, "");
    FitRows();
}

void ListBox::ApplyDpi() {
    Control::ApplyDpi();
    // The new font set the box's item height: the table's goes on after it.
    FitRows();
}

void ListBox::SetSize(int width, int height) {
    Control::SetSize(width, height);
    FitRows();
}

void ListBox::FitRows() {
    const ControlSettings& s = desc_.settings;
    if (s.itemHeight <= 0) return;
    const int item = Scale(s.itemHeight, Dpi());
    SendMessageW(window_, LB_SETITEMHEIGHT, 0, MAKELPARAM(item, 0));
    // The rows the table's height holds inside a 96-DPI frame (two pixels a side with a border),
    // each of the scaled item height: the scaled height, rounded, can hold one row fewer (ten
    // rows of 20 pixels at 150 %, where 96 DPI shows eleven of 13).
    const int designFrame = s.border ? 4 : 0;
    const int rows =
        std::max(1, (static_cast<int>(design_.bottom - design_.top) - designFrame) / s.itemHeight);
    RECT window{}, client{};
    GetWindowRect(window_, &window);
    GetClientRect(window_, &client);
    const int frame = (window.bottom - window.top) - client.bottom;
    bounds_.bottom = bounds_.top + rows * item + frame;
    SetWindowPos(window_, nullptr, 0, 0, bounds_.right - bounds_.left, bounds_.bottom - bounds_.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {
// Taken from the WM_APP range, which the system's window classes leave free, so it cannot be
// mistaken for one of the list box's own messages.
constexpr UINT kResumeRedraw = WM_APP + 1;
}  // namespace

void ListBox::HoldRedraw() {
    // A cleared list is usually filled at once: it is drawn (and its scroll bar set) once, after
    // the message in hand, rather than at every item.
    if (redrawHeld_) return;
    SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
    // The flag keeps this to one message: a Clear followed by SetItems posts a single
    // kResumeRedraw.
    redrawHeld_ = PostMessageW(window_, kResumeRedraw, 0, 0) != FALSE;
    // If posting failed, nothing would turn drawing on again later, so it is turned on at once and
    // the list draws as it fills.
    if (!redrawHeld_) SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
}

void ListBox::Clear() {
    HoldRedraw();
    SendMessageW(window_, LB_RESETCONTENT, 0, 0);
    given_.clear();
    items_.clear();
    // An empty list is a known one: both copies are empty like the box, so a SetItems with no
    // items right after this returns at once.
    itemsKnown_ = true;
}

LRESULT ListBox::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kResumeRedraw) {
        redrawHeld_ = false;
        SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(window_, nullptr, TRUE);
        return 0;
    }
    return Control::WndProc(message, wParam, lParam);
}

void ListBox::Add(std::string_view text) {
    const std::wstring wide = Widen(text);
    SendMessageW(window_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    // A sorted box chooses the place itself, so items_ no longer matches it. IndexOf asks the box
    // from here on, until Clear or SetItems makes the copy good again.
    itemsKnown_ = false;
}

void ListBox::SetItems(const std::vector<std::string>& items) {
    if (itemsKnown_ && items == given_) return;
    std::vector<std::wstring> wide;
    wide.reserve(items.size());
    size_t characters = 0;
    for (const std::string& item : items) {
        wide.push_back(Widen(item));
        characters += wide.back().size() + 1;
    }
    // The box's own order, without a message per comparison: the items' sort keys in the box's
    // locale, compared as it compares them (CompareStringW, case ignored).
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (desc_.settings.sorted) {
        const LCID locale = static_cast<LCID>(SendMessageW(window_, LB_GETLOCALE, 0, 0));
        const SortKeys keys(locale, wide);
        order = ListBoxOrder(keys.Keys());
    }
    HoldRedraw();
    SendMessageW(window_, LB_RESETCONTENT, 0, 0);
    SendMessageW(window_, LB_INITSTORAGE, items.size(), characters * sizeof(wchar_t));
    items_.clear();
    items_.reserve(items.size());
    for (size_t index : order) {
        SendMessageW(window_, LB_INSERTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(wide[index].c_str()));
        items_.push_back(items[index]);
    }
    given_ = items;
    itemsKnown_ = true;
}

// Finds the first exact match, case included, or gives -1. The copy saves two messages for each
// item looked at.
int ListBox::IndexOf(std::string_view text) const {
    if (itemsKnown_) {
        const auto found = std::find(items_.begin(), items_.end(), text);
        return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
    }
    for (int i = 0, count = Count(); i < count; ++i)
        if (Item(i) == text) return i;
    return -1;
}

int ListBox::Count() const { return static_cast<int>(SendMessageW(window_, LB_GETCOUNT, 0, 0)); }

std::string ListBox::Item(int index) const {
    const LRESULT length = SendMessageW(window_, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR)
        throw Error(Format("List index out of bounds (%s)", {std::to_string(index)}));
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT copied = SendMessageW(window_, LB_GETTEXT, static_cast<WPARAM>(index),
                                        reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied == LB_ERR ? 0 : static_cast<size_t>(copied));
    return Narrow(text);
}

int ListBox::ItemIndex() const {
    const LRESULT index = SendMessageW(window_, LB_GETCURSEL, 0, 0);
    return index == LB_ERR ? -1 : static_cast<int>(index);
}

void ListBox::SetItemIndex(int index) {
    // An index of -1 clears the selection. The box does not notify of a selection set this way.
    SendMessageW(window_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void ListBox::Command(unsigned code) {
    if (code == LBN_DBLCLK && OnDblClick) OnDblClick();
}

// ---- Track bar ----------------------------------------------------------------------------------

TrackBar::TrackBar(ControlHost& host, const ControlDesc& desc, Control* parent, int id)
    : Control(host, desc, parent, id) {
    const ControlSettings& s = desc.settings;
    CreateWindowed(
        TRACKBAR_CLASSW,
        TBS_HORZ | TBS_BOTTOM | TabStopStyle() | (s.tickFrequency > 0 ? TBS_AUTOTICKS : 0), 0, "");
    SendMessageW(window_, TBM_SETRANGEMIN, FALSE, s.minimum);
    SendMessageW(window_, TBM_SETRANGEMAX, TRUE, s.maximum);
    SendMessageW(window_, TBM_SETLINESIZE, 0, s.lineSize);
    if (s.pageSize > 0) SendMessageW(window_, TBM_SETPAGESIZE, 0, s.pageSize);
    if (s.tickFrequency > 0) SendMessageW(window_, TBM_SETTICFREQ, s.tickFrequency, 0);
    SendMessageW(window_, TBM_SETPOS, TRUE, s.minimum);
}

int32_t TrackBar::Position() const {
    return static_cast<int32_t>(SendMessageW(window_, TBM_GETPOS, 0, 0));
}

void TrackBar::SetPosition(int32_t position) {
    const ControlSettings& s = desc_.settings;
    // In a range of 0 to 10, a position of 15 becomes 10 and -3 becomes 0. The minimum must not be
    // greater than the maximum. The bar sends no scroll message for a position set this way, so
    // OnChange is not run through here.
    const int32_t clamped = std::clamp(position, s.minimum, s.maximum);
    if (Position() != clamped) SendMessageW(window_, TBM_SETPOS, TRUE, clamped);
}

void TrackBar::Scrolled() {
    if (OnChange) OnChange();
}

LRESULT TrackBar::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETCURSOR && desc_.settings.sizingCursor && LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
        return TRUE;
    }
    return Control::WndProc(message, wParam, lParam);
}

// ---- Hot-key field ------------------------------------------------------------------------------

HotKey::HotKey(ControlHost& host, const ControlDesc& desc, Control* parent, int id)
    : Control(host, desc, parent, id) {
    CreateWindowed(HOTKEY_CLASSW, TabStopStyle(), desc.settings.border ? WS_EX_CLIENTEDGE : 0, "");
}

int32_t HotKey::Value() const {
    return static_cast<int32_t>(LOWORD(SendMessageW(window_, HKM_GETHOTKEY, 0, 0)));
}

void HotKey::SetValue(int32_t value) {
    const auto word = static_cast<WPARAM>(static_cast<uint32_t>(value) & 0xFFFFu);
    if (Value() != static_cast<int32_t>(word)) SendMessageW(window_, HKM_SETHOTKEY, word, 0);
}

void HotKey::Command(unsigned code) {
    if (code == EN_CHANGE && OnChange) OnChange();
}

}  // namespace morvane::toolkit
