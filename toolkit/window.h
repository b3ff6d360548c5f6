// The one maker and owner of a form. Its window is destroyed before the form's members go, so no
// message reaches a handler (or a control's callback) of a half-destroyed form; forms therefore
// never destroy their own window in their destructors. A form's constructors are its own (private
// or protected), with Window<T> its friend: nothing else makes one.
#pragma once

#include <memory>
#include <utility>

#include "toolkit/form.h"

namespace morvane::toolkit {

template <typename T>
class Window {
public:
    Window() = default;
    // Makes the form; it creates its window as the last step of its construction.
    template <typename... Args>
    static Window Make(Args&&... args) {
        Window window;
        window.form_.reset(new T(std::forward<Args>(args)...));
        return window;
    }
    Window(Window&&) noexcept = default;
    Window& operator=(Window&& other) noexcept {
        if (this != &other) {
            reset();
            form_ = std::move(other.form_);
        }
        return *this;
    }
    ~Window() { reset(); }

    // The window first, then the form.
    void reset() {
        if (!form_) return;
        Form& form = *form_;
        form.BeforeWindowDestroyed();
        form.DestroyHandle();
        form_.reset();
    }

    explicit operator bool() const { return form_ != nullptr; }
    T* get() const { return form_.get(); }
    T* operator->() const { return form_.get(); }
    T& operator*() const { return *form_; }

private:
    std::unique_ptr<T> form_;
};

}  // namespace morvane::toolkit
