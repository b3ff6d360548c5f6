// A form's controls: made from the rows of a table in their order, each with its id and parent,
// owned here until the form goes, and found by name or window. The controls' hints share one
// tooltip, which lives here too.
#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/control_slots.h"
#include "toolkit/controls.h"
#include "toolkit/tooltip.h"

namespace morvane::toolkit {

class ControlTable {
public:
    // `form` names the form in the languages' placements.
    ControlTable(ControlHost& host, std::string form) : host_(host), form_(std::move(form)) {}
    ControlTable(const ControlTable&) = delete;
    ControlTable& operator=(const ControlTable&) = delete;

    // One row: the control made and listed, with its hint; a hosted row as AddHosted adds it.
    // The host's window exists.
    Control& Create(const ControlDesc& desc);
    void Create(std::span<const ControlDesc> table);
    // The rows of a table of `parts`, whose members receive their controls. Throws
    // std::logic_error before it makes any when a member has no row, or two.
    template <typename Parts, size_t N>
    void Create(const BoundControlDesc<Parts> (&table)[N], Parts& parts) {
        size_t rows = 0, distinct = 0;
        for (size_t i = 0; i < N; ++i) {
            const BindControl<Parts> bind = table[i].kind.bind;
            if (!bind) continue;
            ++rows;
            bool seen = false;
            for (size_t j = 0; j < i && !seen; ++j) seen = table[j].kind.bind == bind;
            if (!seen) ++distinct;
        }
        CheckSlots(distinct, rows, PartCount<Parts>());
        for (const BoundControlDesc<Parts>& row : table) {
            Control& control = Create(row.Desc());
            if (row.kind.bind) row.kind.bind(parts, control);
        }
    }
    // Adds the control `desc` (kind Hosted), whose window is made elsewhere and bound later
    // (HostedControl::Bind), with the parent's window and the control's id.
    HostedControl& AddHosted(const ControlDesc& desc);

    // By name; throws std::logic_error for a name or kind that is not in the table.
    template <typename T = Control>
    T& Get(std::string_view name) const {
        auto* control = ControlAs<T>(Find(name));
        if (!control) throw std::logic_error("no control " + std::string(name) + " of that kind");
        return *control;
    }
    Control* Find(std::string_view name) const;
    Control* FromHandle(HWND window) const;
    const std::vector<std::unique_ptr<Control>>& All() const { return controls_; }
    bool Empty() const { return controls_.empty(); }
    // The controls whose parent is `parent` (null: the form), in creation order.
    std::vector<Control*> ChildrenOf(const Control* parent) const;
    // Whether a graphic control lies on the form itself, which then paints it.
    bool FormHasGraphics() const;

    // Every control laid out again at the host's new DPI, and the hints' font.
    void ApplyDpi(int dpi);

private:
    // Throws unless the table fills each of the parts' `members` once.
    static void CheckSlots(size_t distinct, size_t rows, size_t members);
    Control* ParentOf(const ControlDesc& desc) const;
    // The row with the place and size the language in use gives the control, if it moves it.
    ControlDesc Placed(const ControlDesc& desc) const;
    int NextId() const;

    ControlHost& host_;
    std::string form_;
    Tooltip tooltip_;  // the controls' hints
    std::vector<std::unique_ptr<Control>> controls_;
};

}  // namespace morvane::toolkit
