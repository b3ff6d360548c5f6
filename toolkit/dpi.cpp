#include "toolkit/dpi.h"

#include "toolkit/handles.h"

namespace morvane::toolkit {
namespace {

// Functions of user32 that Windows 10 1607 brought; looked up, as older systems lack them.
struct DpiFunctions {
    UINT(WINAPI* getDpiForWindow)(HWND) = nullptr;
    DPI_AWARENESS_CONTEXT(WINAPI* getWindowContext)(HWND) = nullptr;
    DPI_AWARENESS(WINAPI* getAwareness)(DPI_AWARENESS_CONTEXT) = nullptr;
    BOOL(WINAPI* adjustForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
    int(WINAPI* metricForDpi)(int, UINT) = nullptr;
    BOOL(WINAPI* parametersForDpi)(UINT, UINT, void*, UINT, UINT) = nullptr;
};

template <typename Function>
void Find(HMODULE module, const char* name, Function& function) {
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const DpiFunctions& Functions() {
    static const DpiFunctions functions = [] {
        DpiFunctions f;
        if (const HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
            Find(user32, "GetDpiForWindow", f.getDpiForWindow);
            Find(user32, "GetWindowDpiAwarenessContext", f.getWindowContext);
            Find(user32, "GetAwarenessFromDpiAwarenessContext", f.getAwareness);
            Find(user32, "AdjustWindowRectExForDpi", f.adjustForDpi);
            Find(user32, "GetSystemMetricsForDpi", f.metricForDpi);
            Find(user32, "SystemParametersInfoForDpi", f.parametersForDpi);
        }
        return f;
    }();
    return functions;
}

}  // namespace

int Scale(int value, int dpi) { return MulDiv(value, dpi, kDesignDpi); }

int Unscale(int value, int dpi) { return dpi > 0 ? MulDiv(value, kDesignDpi, dpi) : value; }

RECT Scale(const RECT& rect, int dpi) {
    const int left = Scale(rect.left, dpi), top = Scale(rect.top, dpi);
    return {left, top, left + Scale(rect.right - rect.left, dpi),
            top + Scale(rect.bottom - rect.top, dpi)};
}

RECT Unscale(const RECT& rect, int dpi) {
    const int left = Unscale(rect.left, dpi), top = Unscale(rect.top, dpi);
    return {left, top, left + Unscale(rect.right - rect.left, dpi),
            top + Unscale(rect.bottom - rect.top, dpi)};
}

int SystemDpi() {
    const WindowDC screen(nullptr);
    const int dpi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSX) : 0;
    return dpi > 0 ? dpi : kDesignDpi;
}

int ChooseWindowDpi(int windowAnswer, int awareness, int systemDpi) {
    if (windowAnswer > 0 && awareness == DPI_AWARENESS_PER_MONITOR_AWARE) return windowAnswer;
    return systemDpi;
}

int WindowDpi(HWND window) {
    const DpiFunctions& f = Functions();
    int answer = 0, awareness = -1;
    if (window && f.getDpiForWindow && f.getWindowContext && f.getAwareness) {
        answer = static_cast<int>(f.getDpiForWindow(window));
        awareness = f.getAwareness(f.getWindowContext(window));
    }
    return ChooseWindowDpi(answer, awareness, SystemDpi());
}

void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, int dpi) {
    const DpiFunctions& f = Functions();
    if (f.adjustForDpi && dpi != SystemDpi() &&
        f.adjustForDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        return;
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

int SystemMetricForDpi(int metric, int dpi) {
    const DpiFunctions& f = Functions();
    if (f.metricForDpi) {
        const int value = f.metricForDpi(metric, static_cast<UINT>(dpi));
        if (value > 0) return value;
    }
    return GetSystemMetrics(metric);
}

bool StatusFontForDpi(LOGFONTW& font, int dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    const DpiFunctions& f = Functions();
    if (!f.parametersForDpi || !f.parametersForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics,
                                                   &metrics, 0, static_cast<UINT>(dpi))) {
        if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            return false;
        // The system DPI's font, scaled from there.
        metrics.lfStatusFont.lfHeight = MulDiv(metrics.lfStatusFont.lfHeight, dpi, SystemDpi());
    }
    font = metrics.lfStatusFont;
    return true;
}

}  // namespace morvane::toolkit
