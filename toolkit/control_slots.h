// Control tables that fill a form's struct of typed controls: each row may name the member
// (`Slot<&Parts::member>`) that receives its control when the table is built, so a form never
// looks a control up by its name, and a row whose kind does not fit its member fails at once.
#pragma once

#include "toolkit/controls.h"

namespace morvane::toolkit {

template <typename Parts>
struct BoundControlDesc {
    ControlDesc desc;
    void (*bind)(Parts&, Control&) = nullptr;  // null: the control needs no member
};

template <typename>
struct SlotTraits;
template <typename Parts, typename T>
struct SlotTraits<T * Parts::*> {
    using PartsType = Parts;
    using ControlType = T;
};

// Throws std::logic_error: the row's kind is not one its member can hold.
[[noreturn]] void ThrowSlotMismatch(const Control& control);

template <auto member>
void BindSlot(typename SlotTraits<decltype(member)>::PartsType& parts, Control& control) {
    using T = typename SlotTraits<decltype(member)>::ControlType;
    T* typed = ControlAs<T>(&control);
    if (!typed) ThrowSlotMismatch(control);
    parts.*member = typed;
}

template <auto member>
inline constexpr auto Slot = &BindSlot<member>;

}  // namespace morvane::toolkit
