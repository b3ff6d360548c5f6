// The one way a window's messages reach the object behind it: the object stands in the window's
// user data, and a message comes to `handler` (a member, or a function taking the object first)
// through the application's one entry, so that no exception crosses into the system. Two ways in:
// - WindowProc<handler>, the procedure of a class of our own: the object is bound from the window's
//   creation parameter at WM_NCCREATE, or afterwards with BindWindow;
// - SubclassWindow<handler, previous>, a window of another class (a control): its procedure is kept
//   in the object's member `previous`, which the handler calls for what it leaves to the control.
// A message that finds no object (before the binding, after UnbindWindow) goes to the window's own
// procedure. At WM_NCDESTROY the binding (and a subclassed window's procedure) is undone before the
// handler has the message, which is its last: the handler lets go of the window there.
// Not SetWindowSubclass, which keeps its chain in a window property: under Wine every property read
// is a call to the wine server, which made each message to a control hundreds of times slower.
#pragma once

#include <windows.h>

#include <functional>

#include "toolkit/application.h"

namespace morvane::toolkit {

template <typename>
struct MessageHandler;
template <typename T>
struct MessageHandler<LRESULT (T::*)(HWND, UINT, WPARAM, LPARAM)> {
    using Object = T;
};
template <typename T>
struct MessageHandler<LRESULT (*)(T&, HWND, UINT, WPARAM, LPARAM)> {
    using Object = T;
};
template <auto handler>
using HandlerObject = typename MessageHandler<decltype(handler)>::Object;

// The object bound to `window`, or null; T is the type it was bound as.
template <typename T>
T* BoundObject(HWND window) {
    return reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

template <typename T>
void BindWindow(HWND window, T* object) {
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
}

// From now on the window's messages reach no object.
inline void UnbindWindow(HWND window) { SetWindowLongPtrW(window, GWLP_USERDATA, 0); }

// A message's call of its handler on the object bound to the window.
using BoundHandler = LRESULT (*)(void* object, HWND window, UINT message, WPARAM wParam,
                                 LPARAM lParam);

// What the procedures below share, made once: the message to `handler` on the window's object,
// through the application's entry; to the window's own procedure when no object is bound. At
// WM_NCDESTROY the binding is undone before the handler has the message.
[[gnu::noinline]] inline LRESULT RouteToObject(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam, BoundHandler handler) {
    return Application::Entry<LRESULT>(0, [&]() -> LRESULT {
        void* object = BoundObject<void>(window);
        if (!object) return DefWindowProcW(window, message, wParam, lParam);
        if (message == WM_NCDESTROY) UnbindWindow(window);
        return handler(object, window, message, wParam, lParam);
    });
}

template <auto handler>
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    using T = HandlerObject<handler>;
    if (message == WM_NCCREATE)
        if (void* made = reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams)
            BindWindow(window, static_cast<T*>(made));
    return RouteToObject(window, message, wParam, lParam,
                         [](void* object, HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                             return std::invoke(handler, *static_cast<T*>(object), w, m, wp, lp);
                         });
}

template <auto handler, auto previous>
LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    using T = HandlerObject<handler>;
    return RouteToObject(window, message, wParam, lParam,
                         [](void* bound, HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                             T& object = *static_cast<T*>(bound);
                             if (m == WM_NCDESTROY)
                                 SetWindowLongPtrW(w, GWLP_WNDPROC,
                                                   reinterpret_cast<LONG_PTR>(object.*previous));
                             return std::invoke(handler, object, w, m, wp, lp);
                         });
}

// Routes the messages of `window` to `handler` of `object`, keeping its own procedure in
// object->*previous.
template <auto handler, auto previous>
void SubclassWindow(HWND window, HandlerObject<handler>* object) {
    BindWindow(window, object);
    object->*previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc<handler, previous>)));
}

}  // namespace morvane::toolkit
