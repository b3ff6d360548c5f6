// RAII owners for Win32 handles. Each kind counts its live handles, so a test or a benchmark can
// see that nothing leaks (GetGuiResources says nothing under Wine).
#pragma once

#include <windows.h>

#include <atomic>
#include <utility>

namespace morvane::toolkit {

template <typename Handle, typename Deleter>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {
        if (handle_) ++live_;
    }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, Handle{})) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, Handle{});
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Handle{}; }
    void reset(Handle handle = Handle{}) {
        if (handle_) {
            Deleter{}(handle_);
            --live_;
        }
        handle_ = handle;
        if (handle_) ++live_;
    }
    Handle release() {
        if (handle_) --live_;
        return std::exchange(handle_, Handle{});
    }

    static long Live() { return live_.load(); }

private:
    Handle handle_{};
    static inline std::atomic<long> live_{0};
};

struct KeyDeleter {
    void operator()(HKEY h) const { RegCloseKey(h); }
};
struct WindowDeleter {
    void operator()(HWND h) const { DestroyWindow(h); }
};
struct MenuDeleter {
    void operator()(HMENU h) const { DestroyMenu(h); }
};
struct IconDeleter {
    void operator()(HICON h) const { DestroyIcon(h); }
};
struct GdiDeleter {
    void operator()(HGDIOBJ h) const { DeleteObject(h); }
};
struct KernelDeleter {
    void operator()(HANDLE h) const { CloseHandle(h); }
};

using KeyHandle = UniqueHandle<HKEY, KeyDeleter>;
using OwnedWindow = UniqueHandle<HWND, WindowDeleter>;
using MenuHandle = UniqueHandle<HMENU, MenuDeleter>;
using IconHandle = UniqueHandle<HICON, IconDeleter>;
using GdiHandle = UniqueHandle<HGDIOBJ, GdiDeleter>;
using KernelHandle = UniqueHandle<HANDLE, KernelDeleter>;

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

}  // namespace morvane::toolkit
