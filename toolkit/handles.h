// RAII owners for Win32 handles. Each kind counts its live handles, so a test or a benchmark can
// see that nothing leaks (GetGuiResources says nothing under Wine).
#pragma once

#include <windows.h>

#include <atomic>
#include <utility>

namespace morvane::toolkit {

// Traits name the handle type, how it is closed and which value means "none": null for most kinds,
// INVALID_HANDLE_VALUE for files and find handles.
template <typename Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {
        if (valid()) ++live_;
    }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.take()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = other.take();  // the count moves along
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    Handle get() const { return handle_; }
    explicit operator bool() const { return valid(); }
    // Takes `handle`, then closes the one held before (unless it is `handle` itself), as
    // std::unique_ptr does: a close that comes back to this owner (a window's last message
    // letting go of it) finds it holding the new handle already.
    void reset(Handle handle = Traits::Invalid()) {
        if (handle == handle_) return;
        const Handle old = std::exchange(handle_, handle);
        if (valid()) ++live_;
        if (old != Traits::Invalid()) {
            Traits::Close(old);
            --live_;
        }
    }
    // Gives the handle up without closing it.
    Handle release() {
        if (valid()) --live_;
        return std::exchange(handle_, Traits::Invalid());
    }

    static long Live() { return live_.load(); }

private:
    bool valid() const { return handle_ != Traits::Invalid(); }
    Handle take() { return std::exchange(handle_, Traits::Invalid()); }  // the count moves along

    Handle handle_ = Traits::Invalid();
    static inline std::atomic<long> live_{0};
};

template <typename H, auto CloseFunction>
struct NullTraits {
    using Handle = H;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { CloseFunction(h); }
};

struct FindTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { FindClose(h); }
};

struct FileTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { CloseHandle(h); }
};

using KeyHandle = UniqueHandle<NullTraits<HKEY, RegCloseKey>>;
using OwnedWindow = UniqueHandle<NullTraits<HWND, DestroyWindow>>;
using MenuHandle = UniqueHandle<NullTraits<HMENU, DestroyMenu>>;
using IconHandle = UniqueHandle<NullTraits<HICON, DestroyIcon>>;
// GDI objects, one type each kind.
template <typename H>
struct GdiTraits {
    using Handle = H;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { DeleteObject(h); }
};
using FontHandle = UniqueHandle<GdiTraits<HFONT>>;
using BrushHandle = UniqueHandle<GdiTraits<HBRUSH>>;
using PenHandle = UniqueHandle<GdiTraits<HPEN>>;
using BitmapHandle = UniqueHandle<GdiTraits<HBITMAP>>;
// Every GDI object alive in the owners above.
inline long LiveGdiObjects() {
    return FontHandle::Live() + BrushHandle::Live() + PenHandle::Live() + BitmapHandle::Live();
}
using KernelHandle = UniqueHandle<NullTraits<HANDLE, CloseHandle>>;  // events, threads
using FileHandle = UniqueHandle<FileTraits>;                         // CreateFileW
using FindHandle = UniqueHandle<FindTraits>;                         // FindFirstFileW

// A window's device context, released when it goes.
class WindowDC {
public:
    explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) {
        if (dc_) ++live_;
    }
    ~WindowDC() {
        if (dc_) {
            ReleaseDC(window_, dc_);
            --live_;
        }
    }
    static long Live() { return live_.load(); }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
    static inline std::atomic<long> live_{0};
};

// BeginPaint and EndPaint around the drawing of a WM_PAINT.
class PaintDC {
public:
    explicit PaintDC(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    ~PaintDC() { EndPaint(window_, &paint_); }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// An object selected into a device context while this lives; the one it replaced goes back.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectedObject() {
        if (previous_) SelectObject(dc_, previous_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace morvane::toolkit
