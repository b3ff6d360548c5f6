#include "toolkit/control_table.h"

#include <algorithm>

#include "base/languages.h"

namespace morvane::toolkit {
namespace {

constexpr int kFirstControlId = 100;  // clear of IDOK and IDCANCEL, which the dialog manager sends

std::unique_ptr<Control> MakeControl(ControlHost& host, const ControlDesc& desc, Control* parent,
                                     int id) {
    switch (desc.kind) {
    case ControlKind::Label:
        return std::make_unique<Label>(host, desc, parent, id);
    case ControlKind::Edit:
        return std::make_unique<Edit>(host, desc, parent, id);
    case ControlKind::Button:
        return std::make_unique<Button>(host, desc, parent, id);
    case ControlKind::CheckBox:
        return std::make_unique<CheckBox>(host, desc, parent, id);
    case ControlKind::RadioButton:
        return std::make_unique<RadioButton>(host, desc, parent, id);
    case ControlKind::GroupBox:
        return std::make_unique<GroupBox>(host, desc, parent, id);
    case ControlKind::Panel:
        return std::make_unique<Panel>(host, desc, parent, id);
    case ControlKind::Bevel:
        return std::make_unique<Bevel>(host, desc, parent, id);
    case ControlKind::Shape:
        return std::make_unique<Shape>(host, desc, parent, id);
    case ControlKind::Picture:
        return std::make_unique<Picture>(host, desc, parent, id);
    case ControlKind::ListBox:
        return std::make_unique<ListBox>(host, desc, parent, id);
    case ControlKind::TrackBar:
        return std::make_unique<TrackBar>(host, desc, parent, id);
    case ControlKind::HotKey:
        return std::make_unique<HotKey>(host, desc, parent, id);
    case ControlKind::ComboBox:
        return std::make_unique<ComboBox>(host, desc, parent, id);
    case ControlKind::Hosted:
        break;  // made elsewhere: AddHosted
    }
    throw std::logic_error(std::string("unknown kind of control ") + desc.name);
}

}  // namespace

void ControlTable::CheckSlots(size_t distinct, size_t rows, size_t members) {
    if (distinct != rows)
        throw std::logic_error("a control table fills a member of its parts twice");
    if (rows != members)
        throw std::logic_error("a control table fills " + std::to_string(rows) + " of the " +
                               std::to_string(members) + " members of its parts");
}

ControlDesc ControlTable::Placed(const ControlDesc& desc) const {
    ControlDesc placed = desc;
    if (const Placement* p = PlacementOf(form_, desc.name)) {
        placed.left = p->left;
        placed.top = p->top;
        placed.width = p->width;
        placed.height = p->height;
    }
    return placed;
}

Control* ControlTable::ParentOf(const ControlDesc& desc) const {
    if (!desc.parent || !desc.parent[0]) return nullptr;
    Control* parent = Find(desc.parent);
    if (!parent) throw std::logic_error(std::string("no parent ") + desc.parent);
    return parent;
}

int ControlTable::NextId() const { return kFirstControlId + static_cast<int>(controls_.size()); }

void ControlTable::Create(std::span<const ControlDesc> table) {
    for (const ControlDesc& desc : table) Create(desc);
}

Control& ControlTable::Create(const ControlDesc& desc) {
    if (desc.kind == ControlKind::Hosted) return AddHosted(desc);
    Control* parent = ParentOf(desc);
    const ControlDesc placed = Placed(desc);
    std::unique_ptr<Control> control = MakeControl(host_, placed, parent, NextId());
    Control& made = *control;
    if (placed.left != desc.left || placed.top != desc.top || placed.width != desc.width ||
        placed.height != desc.height)
        englishRects_.emplace_back(
            &made, RECT{desc.left, desc.top, desc.left + desc.width, desc.top + desc.height});
    if (desc.settings.hint) made.AddHint(tooltip_, desc.settings.hint);  // translated there
    controls_.push_back(std::move(control));
    return made;
}

HostedControl& ControlTable::AddHosted(const ControlDesc& desc) {
    if (desc.kind != ControlKind::Hosted)
        throw std::logic_error(std::string("not a hosted control: ") + desc.name);
    Control* parent = ParentOf(desc);
    auto control = std::make_unique<HostedControl>(host_, desc, parent, NextId());
    HostedControl& hosted = *control;
    controls_.push_back(std::move(control));
    return hosted;
}

Control* ControlTable::Find(std::string_view name) const {
    for (const auto& control : controls_)
        if (control->Name() == name) return control.get();
    return nullptr;
}

Control* ControlTable::FromHandle(HWND window) const {
    if (!window) return nullptr;
    for (const auto& control : controls_)
        if (control->Handle() == window) return control.get();
    return nullptr;
}

std::vector<Control*> ControlTable::ChildrenOf(const Control* parent) const {
    std::vector<Control*> out;
    for (const auto& control : controls_)
        if (control->Parent() == parent) out.push_back(control.get());
    return out;
}

bool ControlTable::FormHasGraphics() const {
    return std::any_of(controls_.begin(), controls_.end(),
                       [](const auto& c) { return c->Parent() == nullptr && c->IsGraphic(); });
}

void ControlTable::Retext() {
    for (const auto& control : controls_) {
        Control& c = *control;
        // A control the old language placed goes back to its row's English rectangle, unless the
        // new one places it too.
        const auto english = std::find_if(englishRects_.begin(), englishRects_.end(),
                                          [&c](const auto& entry) { return entry.first == &c; });
        if (const Placement* p = PlacementOf(form_, c.Name())) {
            if (english == englishRects_.end()) {
                const ControlDesc& d = c.Desc();
                englishRects_.emplace_back(&c,
                                           RECT{d.left, d.top, d.left + d.width, d.top + d.height});
            }
            c.Place({p->left, p->top, p->left + p->width, p->top + p->height});
        } else if (english != englishRects_.end()) {
            c.Place(english->second);
            englishRects_.erase(english);
        }
        // Texts set at run time (values, notices) are no table texts: they stay.
        const char* text = c.Desc().text;
        if (text && IsText(text)) c.SetText(Translate(text));
        c.RetextHint();
    }
}

void ControlTable::ApplyDpi(int dpi) {
    for (const auto& control : controls_) control->ApplyDpi();
    tooltip_.FitFont(dpi);
}

}  // namespace morvane::toolkit
