// The controls of a form, built from a table that gives each one's name, kind, parent, place, text,
// tab order and settings, in creation order. Creation order is also the z-order: a later sibling
// lies above an earlier one. Everything a user reads or works is one of the platform's own
// controls (labels, edit fields, buttons, list boxes, track bars), so keyboard use, themes and
// screen readers work; group boxes and panels are containers of our own class that hand their
// children's notifications on to the form; bevels, shapes and pictures are drawn by their parent.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/callback.h"
#include "toolkit/handles.h"
#include "toolkit/tooltip.h"

namespace morvane::toolkit {

class Control;

enum class ControlKind {
    Label,
    Edit,
    Button,
    CheckBox,
    RadioButton,  // the radio buttons of one parent are one group
    GroupBox,
    Panel,
    Bevel,
    Shape,
    Picture,
    ListBox,
    TrackBar,
    HotKey,    // the system's hot-key field
    ComboBox,  // a drop-down list to choose one item from
    Hosted,    // a window made elsewhere (a component's control), added by Form::AddHostedControl
};

// What a control asks of the form it lies on; the form's control table answers for it.
class ControlHost {
public:
    // The form's window: the parent of the controls that lie on the form itself.
    virtual HWND HostWindow() const = 0;
    // The DPI the form is laid out at, and its font there.
    virtual int Dpi() const = 0;
    virtual HFONT Font(bool bold = false, bool underline = false) const = 0;
    // Ends the form's modal showing with `result` (a button's modal result).
    virtual void SetModalResult(int result) = 0;
    // The controls whose parent is `parent` (null: the form), in creation order.
    virtual std::vector<Control*> ChildrenOf(const Control* parent) const = 0;

protected:
    ~ControlHost() = default;
};

enum class BevelShape : uint8_t { Box, Frame };  // Frame: an etched line
enum class BevelStyle : uint8_t { Lowered, Raised };
enum class PenStyle : uint8_t { Solid, Dotted };

inline constexpr int kNoTab = -1;
inline constexpr int32_t kNoColour = -1;

// What a control may be told besides its place and text. Unused fields keep their defaults. The
// flags are bits and the small numbers bytes, all together first, so that a table row is no
// larger than it needs to be.
struct ControlSettings {
    bool autoSize : 1 = false;   // labels: the size follows the text (otherwise it only grows)
    bool bold : 1 = false;       // the form's font, bold
    bool underline : 1 = false;  // the form's font, underlined
    bool centred : 1 = false;    // labels and edit fields: text centred in the control
    bool hidden : 1 = false;
    bool border : 1 = true;         // edit fields and list boxes: the sunken client edge
    bool tabStop : 1 = true;        // with a tab order: reached by Tab
    bool sorted : 1 = false;        // list boxes: items sorted by the control itself
    bool sizingCursor : 1 = false;  // track bars: the horizontal sizing arrows as the mouse pointer
    BevelShape bevelShape = BevelShape::Box;
    BevelStyle bevelStyle = BevelStyle::Lowered;
    PenStyle penStyle = PenStyle::Solid;  // shapes
    int8_t modalResult = 0;  // buttons: the form's modal result, set before the click handler runs
    uint8_t penWidth = 1;    // shapes: a rectangle outline, no fill
    int16_t itemHeight = 0;  // list boxes; 0: the font's
    int32_t textColour = kNoColour;  // 0xRRGGBB
    int32_t backColour = kNoColour;
    const char* hint = nullptr;  // shown when the mouse rests on the control
    // Track bars: range, steps and tick marks below the bar; the position is clamped to the range.
    int32_t minimum = 0;
    int32_t maximum = 100;
    int32_t lineSize = 1;
    int32_t pageSize = 0;
    int32_t tickFrequency = 0;
    // What assistive technology calls a control that has no caption of its own and no label
    // just before it; null for the standard object's name.
    const char* accessibleName = nullptr;
};

// One row of a form's control table. Places and sizes are in design pixels (96 DPI): the form
// scales them to its DPI.
struct ControlDesc {
    const char* name;
    ControlKind kind;
    const char* parent;  // "" for the form itself
    int16_t left, top, width, height;
    const char* text;
    int16_t tab;  // tab order within the parent; kNoTab for none
    ControlSettings settings;
};

// A control of a form. Windowed controls have a handle; graphic ones (bevel, shape, picture) are
// drawn by their parent and have none. Each class that a table row makes names its kind (kKind):
// a slot of that type makes a control of that kind.
class Control {
public:
    Control(ControlHost& host, const ControlDesc& desc, Control* parent, int id);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const ControlDesc& Desc() const { return desc_; }
    const std::string& Name() const { return name_; }
    ControlKind Kind() const { return desc_.kind; }
    // Each class says which kinds it is made for; ControlAs casts by them.
    static constexpr bool Holds(ControlKind) { return true; }
    ControlHost& Host() const { return host_; }
    Control* Parent() const { return parent_; }
    // The controls that lie on this one, in creation order.
    std::vector<Control*> Children() const { return host_.ChildrenOf(this); }
    HWND Handle() const { return window_; }
    bool IsGraphic() const { return window_ == nullptr; }
    int Id() const { return id_; }

    // The control's rectangle in its parent's client coordinates, in design pixels (the window's
    // own rectangle at the form's DPI, scaled back).
    RECT Bounds() const;
    // Gives the control a new size in design pixels, kept across DPI changes; its top-left
    // corner stays.
    virtual void SetSize(int width, int height);
    bool Visible() const;  // the control's own flag, not its parents'
    void SetVisible(bool visible);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    std::string Text() const;
    virtual void SetText(std::string_view text);
    // Gives the control another design rectangle (a language's placement), laid out at the next
    // ApplyDpi; its table row keeps the rest.
    void Place(const RECT& design);

    // Draws a graphic control onto its parent's device context.
    virtual void Paint(HDC) const {}
    // Lays the control out again at the form's DPI: its place and size from the design, its font.
    virtual void ApplyDpi();
    // Shows `hint` when the mouse rests on the control: its window joins `tooltip`, which then
    // hears its mouse messages. Nothing for a graphic control.
    void AddHint(Tooltip& tooltip, const char* hint);
    // The hint's text again, in the language in use.
    void RetextHint();

    // Events; empty when not set.
    Callback<void()> OnClick;     // buttons, check boxes, radio buttons
    Callback<void()> OnDblClick;  // list boxes
    Callback<void()> OnChange;    // track bars: the user moved it; hot-key fields: a key chosen
    // A key went down in the control (edit fields); Tab never arrives here.
    Callback<void(unsigned key)> OnKeyDown;

    // Called by the form for the control's notifications.
    virtual void Command(unsigned code);
    virtual void Scrolled() {}
    // A WM_NOTIFY the control sent: true when it was handled, with the answer in `result`.
    virtual bool Notify(NMHDR& /*header*/, LRESULT& /*result*/) { return false; }
    // The colours for WM_CTLCOLOR*: the brush, or null for the system's.
    HBRUSH Colours(HDC dc) const;

protected:
    void CreateWindowed(const wchar_t* className, DWORD style, DWORD exStyle,
                        std::string_view text);
    // Routes the window's messages to WndProc (SubclassWindow), the window's own procedure kept.
    void Subclass();
    LRESULT SubclassMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The default procedure's answers, but for the accessible name (AccessibleName).
    virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The name assistive technology reads, when it is not the standard object's: the table's, or
    // a caption that is not one trimmed line already, read as one.
    std::optional<std::string> AccessibleName() const;
    // WS_TABSTOP for a control the table gives a tab order and lets Tab reach.
    DWORD TabStopStyle() const;
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);
    HWND ParentHandle() const;
    void Invalidate() const;  // graphic controls: their parent redraws their rectangle
    // The design rectangle at the form's DPI, in the parent's client coordinates.
    RECT PixelRect() const;
    int Dpi() const;

    ControlHost& host_;
    ControlDesc desc_;
    std::string name_;
    Control* parent_;
    HWND window_ = nullptr;             // destroyed with the form's window
    WNDPROC previous_ = nullptr;        // the window's procedure before Subclass
    const Tooltip* tooltip_ = nullptr;  // hears its mouse messages, once it has a hint
    int id_;
    bool visible_;      // graphic controls
    RECT design_;       // in design pixels: the table's, with SetSize's size
    RECT bounds_;       // the design rectangle at the form's DPI; graphic controls paint there
    std::string text_;  // graphic controls
};

// The control as a T when it is one (its kind is one of T's), else null: the form makes each
// kind's class, so the kind is the control's class (the program is built without run-time type
// information, and so without dynamic_cast).
template <typename T>
T* ControlAs(Control* control) {
    return control && T::Holds(control->Kind()) ? static_cast<T*>(control) : nullptr;
}
template <typename T>
const T* ControlAs(const Control* control) {
    return control && T::Holds(control->Kind()) ? static_cast<const T*>(control) : nullptr;
}

// Orders controls by tab order, keeping the creation order of equal ones (a few at a time, so an
// insertion sort).
template <typename ControlType>
void SortByTabOrder(std::vector<ControlType*>& controls) {
    for (size_t i = 1; i < controls.size(); ++i)
        for (size_t j = i; j > 0 && controls[j]->Desc().tab < controls[j - 1]->Desc().tab; --j)
            std::swap(controls[j], controls[j - 1]);
}

class Label : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::Label;
    static constexpr bool Holds(ControlKind kind) { return kind == ControlKind::Label; }
    Label(ControlHost& host, const ControlDesc& desc, Control* parent, int id);
    void SetText(std::string_view text) override;
    void ApplyDpi() override;

private:
    void FitText();
};

class Edit : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::Edit;
    static constexpr bool Holds(ControlKind kind) { return kind == ControlKind::Edit; }
    Edit(ControlHost& host, const ControlDesc& desc, Control* parent, int id);
    void SelectAll();

private:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class Button : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::Button;
    static constexpr bool Holds(ControlKind kind) { return kind == ControlKind::Button; }
    Button(ControlHost& host, const ControlDesc& desc, Control* parent, int id);
    void Command(unsigned code) override;
    void Click();  // as if the user clicked it
};

class CheckBox : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::CheckBox;
    static constexpr bool Holds(ControlKind kind) {
        return kind == ControlKind::CheckBox || kind == ControlKind::RadioButton;
    }
    CheckBox(ControlHost& host, const ControlDesc& desc, Control* parent, int id);
    bool Checked() const;
    virtual void SetChecked(bool checked);
    void Command(unsigned code) override;
};

class RadioButton : public CheckBox {
public:
    static constexpr ControlKind kKind = ControlKind::RadioButton;
    static constexpr bool Holds(ControlKind kind) { return kind == ControlKind::RadioButton; }
    RadioButton(ControlHost& host, const ControlDesc& desc, Control* parent, int id);
    // Checking one unchecks the other radio buttons of its parent.
    void SetChecked(bool checked) override;
    void Command(unsigned code) override;
    // The radio buttons of its group, in tab order.
    std::vector<RadioButton*> Group() const;

private:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // One without a caption has no text to draw the system's focus cue around: it draws its own
    // around the whole button.
    LRESULT CaptionlessWndProc(UINT message, WPARAM wParam, LPARAM lParam);
    bool focusing_ = false;  // within WM_SETFOCUS: a click reported now is the focus's, not a click
};

// A group box (a frame with a caption, which is a real control of its own) or a panel.
class Container : public Control {
public:
    static constexpr bool Holds(ControlKind kind) {
        return kind == ControlKind::GroupBox || kind == ControlKind::Panel;
    }
    Container(ControlHost& host, const ControlDesc& desc, Control* parent, int id);
    void SetText(std::string_view text) override;
    void ApplyDpi() override;
    // Draws the graphic controls among `controls` onto a parent's device context.
    static void PaintGraphics(HDC dc, const std::vector<Control*>& controls);

private:
    LRESULT ContainerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT CaptionMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND caption_ = nullptr;  // a group box's frame and caption
    WNDPROC captionPrevious_ = nullptr;
};

class GroupBox final : public Container {
public:
    static constexpr ControlKind kKind = ControlKind::GroupBox;
    static constexpr bool Holds(ControlKind kind) { return kind == ControlKind::GroupBox; }
    using Container::Container;
};

class Panel final : public Container {
public:
    static constexpr ControlKind kKind = ControlKind::Panel;
    static constexpr bool Holds(ControlKind kind) { return kind == ControlKind::Panel; }
    using Container::Container;
};

class Bevel : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::Bevel;
    static constexpr bool Holds(ControlKind kind) { return kind == ControlKind::Bevel; }
    using Control::Control;
    void Paint(HDC dc) const override;
};

class Shape : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::Shape;
    static constexpr bool Holds(ControlKind kind) { return kind == ControlKind::Shape; }
    using Control::Control;
    void Paint(HDC dc) const override;
};

// A picture drawn at its own size from the control's top-left corner, clipped to the control.
class Picture : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::Picture;
    static constexpr bool Holds(ControlKind kind) { return kind == ControlKind::Picture; }
    using Control::Control;
    // Pixels 0x00RRGGBB, rows top to bottom.
    void SetPicture(int32_t width, int32_t height, std::vector<uint32_t> pixels);
    void Paint(HDC dc) const override;
    int32_t PictureWidth() const { return width_; }
    int32_t PictureHeight() const { return height_; }

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint32_t> pixels_;
};

class ListBox : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::ListBox;
    static constexpr bool Holds(ControlKind kind) { return kind == ControlKind::ListBox; }
    ListBox(ControlHost& host, const ControlDesc& desc, Control* parent, int id);
    void Clear();
    void Add(std::string_view text);  // lands in its sorted place when the list is sorted
    // As many whole rows of the table's item height as `height` holds at 96 DPI.
    void SetSize(int width, int height) override;
    // Replaces the items with these, a sorted list putting them where one LB_ADDSTRING each, in
    // this order, would; nothing changes when they are the ones it was given last time.
    void SetItems(const std::vector<std::string>& items);
    int Count() const;
    std::string Item(int index) const;
    void ApplyDpi() override;
    // The first item equal to `text`, letter case and all; -1 for none.
    int IndexOf(std::string_view text) const;
    int ItemIndex() const;  // -1: nothing selected
    void SetItemIndex(int index);
    void Command(unsigned code) override;

private:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void HoldRedraw();
    // The table's item height at the form's DPI, and the box as many whole rows high as its
    // design height holds at 96 DPI.
    void FitRows();
    bool redrawHeld_ = false;
    // What SetItems was given, and the items as they stand in the box; cleared by Clear and Add.
    std::vector<std::string> given_;
    std::vector<std::string> items_;
    bool itemsKnown_ = false;
};

class TrackBar : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::TrackBar;
    static constexpr bool Holds(ControlKind kind) { return kind == ControlKind::TrackBar; }
    TrackBar(ControlHost& host, const ControlDesc& desc, Control* parent, int id);
    int32_t Position() const;
    // Clamped to the range; raises no OnChange.
    void SetPosition(int32_t position);
    void Scrolled() override;

private:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The system's hot-key field (msctls_hotkey32). Its value is the hot-key control's own: the
// virtual key in the low byte and its HOTKEYF_* modifier flags in the byte above; 0 for none. It
// takes every key but Tab, Alt and letters included (the form's access letters do not apply while
// it has the focus).
class HotKey : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::HotKey;
    static constexpr bool Holds(ControlKind kind) { return kind == ControlKind::HotKey; }
    HotKey(ControlHost& host, const ControlDesc& desc, Control* parent, int id);
    int32_t Value() const;
    // Raises no OnChange.
    void SetValue(int32_t value);
    // OnChange: the user chose another key.
    void Command(unsigned code) override;
};

// A drop-down list (a COMBOBOX of CBS_DROPDOWNLIST): one of its items is chosen, none typed. Its
// row's height is the closed box's; the list drops below it.
class ComboBox : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::ComboBox;
    static constexpr bool Holds(ControlKind kind) { return kind == ControlKind::ComboBox; }
    ComboBox(ControlHost& host, const ControlDesc& desc, Control* parent, int id);
    // Replaces the items with these, in this order; the chosen index is kept where it still is one.
    void SetItems(const std::vector<std::string>& items);
    int Count() const;
    std::string Item(int index) const;
    int ItemIndex() const;  // -1: nothing chosen
    void SetItemIndex(int index);
    void ApplyDpi() override;
    void SetSize(int width, int height) override;

private:
    // Named, where its row gives no name, by the label made just before it: its caption's words
    // without the colon that ends them.
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The window's height: the closed box's and the dropped list's.
    void FitList();
};

// A control whose window a higher layer makes (a component's own control), when it likes: the
// form knows it by name from the start, and once it is bound to its window puts it in its parent's
// tab order and z-order and gives it the form's font; its notifications then reach the form like
// any control's.
class HostedControl : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::Hosted;
    static constexpr bool Holds(ControlKind kind) { return kind == ControlKind::Hosted; }
    HostedControl(ControlHost& host, const ControlDesc& desc, Control* parent, int id);
    // Takes in `window`, a child of the parent's window made with the control's id; again when
    // the control's maker replaces its window, and null when the window goes.
    void Bind(HWND window);
    // The control's notifications (WM_NOTIFY), for its maker.
    Callback<bool(NMHDR& header, LRESULT& result)> OnNotify;
    // A key went down while it has the focus, before the control sees it (Tab aside, which moves
    // the focus): true when the form's owner took it, and the control never sees it.
    Callback<bool(unsigned key)> OnKey;
    bool Notify(NMHDR& header, LRESULT& result) override {
        return OnNotify && OnNotify(header, result);
    }
};

}  // namespace morvane::toolkit
