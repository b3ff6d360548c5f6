// Components: objects owned by another component (usually a form) that hear about their siblings'
// arrival and removal. Lifetime is C++'s: an owner lists its components but never deletes them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace morvane {

enum class Operation { Insert, Remove };

class FormComponent;

class Component {
public:
    // Registers with `owner` (which may be null); the owner's other components get an Insert
    // notice.
    explicit Component(Component* owner);
    // Unregisters from the owner after a Remove notice to all of the owner's components; components
    // still registered with this one lose their owner.
    virtual ~Component();

    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Component* Owner() const { return owner_; }
    const std::vector<Component*>& Components() const { return components_; }

    // Told about a component of the same owner that arrives or leaves. `component` may be the one
    // receiving the notice, or one already partly destroyed: compare the pointer, do not use it.
    virtual void Notification(Component* component, Operation operation);

    // This component as a form, or null when it is none: the checked cast to a form (the
    // program is built without run-time type information).
    virtual FormComponent* AsForm() { return nullptr; }

    // Tells every owned component Notification(component, Remove) and forgets it.
    void RemoveComponent(Component* component);

private:
    void Notify(Component* component, Operation operation);

    Component* owner_;
    std::vector<Component*> components_;
};

inline Component::Component(Component* owner) : owner_(owner) {
    if (owner_ != nullptr) {
        owner_->Notify(this, Operation::Insert);
        owner_->components_.push_back(this);
    }
}

inline Component::~Component() {
    if (owner_ != nullptr) owner_->RemoveComponent(this);
    for (Component* child : components_) child->owner_ = nullptr;
}

inline void Component::Notification(Component*, Operation) {}

inline void Component::Notify(Component* component, Operation operation) {
    // By index from the end: a handler may not add components, but the list stays valid regardless.
    for (size_t i = components_.size(); i-- > 0;) {
        if (i < components_.size()) components_[i]->Notification(component, operation);
    }
}

inline void Component::RemoveComponent(Component* component) {
    Notify(component, Operation::Remove);
    std::erase(components_, component);
    if (component != nullptr && component->owner_ == this) component->owner_ = nullptr;
}

// A component that is a form: it has a window of its own.
class FormComponent : public Component {
public:
    using Component::Component;
    FormComponent* AsForm() final { return this; }
    // The form's current window, created first if it has none. The value can change when the form
    // re-creates its window.
    virtual uintptr_t WindowHandle() = 0;
};

// A component that is a pop-up menu.
class PopupMenuComponent : public Component {
public:
    using Component::Component;
    // Opens the menu at a screen position; returns when the menu has closed.
    virtual void Popup(int32_t x, int32_t y) = 0;
};

// Mouse events of the components.
enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

// The modifier keys and mouse buttons held during a mouse event.
enum class ShiftState : uint8_t {
    None = 0,
    Shift = 1,
    Alt = 2,
    Ctrl = 4,
    Left = 8,
    Right = 16,
    Middle = 32,
    Double = 64,
};
constexpr ShiftState operator|(ShiftState a, ShiftState b) {
    return static_cast<ShiftState>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool Has(ShiftState set, ShiftState flag) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flag)) != 0;
}

// Event handlers; an empty function means no handler is set.
using NotifyEvent = std::function<void(Component* sender)>;
using MouseEvent = std::function<void(Component* sender, MouseButton button, ShiftState shift,
                                      int32_t x, int32_t y)>;
using MouseMoveEvent =
    std::function<void(Component* sender, ShiftState shift, int32_t x, int32_t y)>;

}  // namespace morvane
