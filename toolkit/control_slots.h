// Control tables that fill a form's struct of typed controls (its parts). A row names either the
// kind of a control that no member receives, or the member (`Slot<&Parts::member>`) that receives
// its control when the table is built: the member's type then gives the kind, so a row states it
// once. The parts are a struct of control pointers only, and each has its one row: a table that
// leaves one out (or fills one twice) fails when the form is made (ControlTable::Create).
#pragma once

#include <cstddef>
#include <type_traits>

#include "toolkit/controls.h"

namespace morvane::toolkit {

template <typename>
struct SlotTraits;
template <typename Parts, typename T>
struct SlotTraits<T * Parts::*> {
    using PartsType = Parts;
    using ControlType = T;
};

template <typename Parts>
using BindControl = void (*)(Parts&, Control&);

// The member that receives a row's control, and the kind its type makes.
template <typename Parts>
struct ControlSlot {
    ControlKind kind;
    BindControl<Parts> bind;
};

template <auto member>
void BindSlot(typename SlotTraits<decltype(member)>::PartsType& parts, Control& control) {
    using T = typename SlotTraits<decltype(member)>::ControlType;
    parts.*member = static_cast<T*>(&control);  // made as T::kKind, so a T
}

// A member whose type is no one kind's (Control, Container) has no slot: it does not compile.
template <auto member>
inline constexpr ControlSlot<typename SlotTraits<decltype(member)>::PartsType> Slot{
    SlotTraits<decltype(member)>::ControlType::kKind, &BindSlot<member>};

// A row's kind, or its slot: a row gives either, so both convert.
template <typename Parts>
struct RowKind {
    constexpr RowKind(ControlKind kind) : kind(kind) {}
    constexpr RowKind(ControlSlot<Parts> slot) : kind(slot.kind), bind(slot.bind) {}
    ControlKind kind;
    BindControl<Parts> bind = nullptr;  // null: the control needs no member
};

// One row of a table of `Parts`: a ControlDesc whose kind may be a slot.
template <typename Parts>
struct BoundControlDesc {
    const char* name;
    RowKind<Parts> kind;
    const char* parent;  // "" for the form itself
    int16_t left, top, width, height;
    const char* text;
    int16_t tab;
    ControlSettings settings;

    constexpr ControlDesc Desc() const {
        return {name, kind.kind, parent, left, top, width, height, text, tab, settings};
    }
};

// The members of `Parts`, a struct of control pointers.
template <typename Parts>
constexpr size_t PartCount() {
    static_assert(std::is_standard_layout_v<Parts> && sizeof(Parts) % sizeof(Control*) == 0,
                  "the parts are a struct of control pointers only");
    return sizeof(Parts) / sizeof(Control*);
}

}  // namespace morvane::toolkit
