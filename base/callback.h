// A callable kept for later calls: an event's handler, a port's function. A small callable that
// copies as plain bytes (a lambda that captures `this` or a pointer or two) is held inside it and
// reached through one function pointer: no allocation, and no manager function for each lambda as
// std::function has. Any other callable is held on the heap, copied and deleted through a table
// of its own.
#pragma once

#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace morvane {

// Calling an empty callback throws std::bad_function_call, as an empty std::function does.
[[noreturn, gnu::noinline]] inline void ThrowEmptyCallback() { throw std::bad_function_call(); }

template <class Signature>
class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
    // Room for two pointers.
    struct Storage {
        alignas(void*) unsigned char bytes[2 * sizeof(void*)];
    };
    template <class F>
    static constexpr bool kHeldInside =
        sizeof(F) <= sizeof(Storage) &&
        alignof(F) <= alignof(Storage) && std::is_trivially_copyable_v<F>;

public:
    Callback() = default;
    Callback(std::nullptr_t) {}
    template <class F, class Fn = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<Fn, Callback> &&
                                       std::is_invocable_r_v<R, Fn&, Args...>>>
    Callback(F&& f) {
        if constexpr (kHeldInside<Fn>) {
            ::new (static_cast<void*>(storage_.bytes)) Fn(std::forward<F>(f));
            call_ = [](Storage& s, Args... args) -> R {
                return (*std::launder(reinterpret_cast<Fn*>(s.bytes)))(std::forward<Args>(args)...);
            };
        } else {
            SetHeld(storage_, new Fn(std::forward<F>(f)));
            call_ = [](Storage& s, Args... args) -> R {
                return (*Held<Fn>(s))(std::forward<Args>(args)...);
            };
            static constexpr HeapOps kOps{
                [](Storage& to, const Storage& from) { SetHeld(to, new Fn(*Held<Fn>(from))); },
                [](Storage& s) { delete Held<Fn>(s); },
            };
            heap_ = &kOps;
        }
    }
    Callback(const Callback& other)
        : storage_(other.storage_), call_(other.call_), heap_(other.heap_) {
        if (heap_) heap_->copy(storage_, other.storage_);
    }
    Callback(Callback&& other) noexcept
        : storage_(other.storage_), call_(other.call_), heap_(other.heap_) {
        other.call_ = nullptr;
        other.heap_ = nullptr;
    }
    Callback& operator=(Callback other) noexcept {
        std::swap(storage_, other.storage_);
        std::swap(call_, other.call_);
        std::swap(heap_, other.heap_);
        return *this;
    }
    ~Callback() {
        if (heap_) heap_->drop(storage_);
    }

    explicit operator bool() const { return call_ != nullptr; }
    R operator()(Args... args) const {
        if (!call_) ThrowEmptyCallback();
        return call_(storage_, std::forward<Args>(args)...);
    }

private:
    // A callable on the heap: the storage holds its address.
    struct HeapOps {
        void (*copy)(Storage& to, const Storage& from);
        void (*drop)(Storage& s);
    };
    template <class Fn>
    static Fn* Held(const Storage& s) {
        Fn* held;
        std::memcpy(&held, s.bytes, sizeof held);
        return held;
    }
    template <class Fn>
    static void SetHeld(Storage& s, Fn* held) {
        std::memcpy(s.bytes, &held, sizeof held);
    }

    // Mutable as a std::function's target is: a call may change the callable's state.
    mutable Storage storage_{};
    R (*call_)(Storage&, Args...) = nullptr;
    const HeapOps* heap_ = nullptr;  // set for a callable on the heap
};

}  // namespace morvane
