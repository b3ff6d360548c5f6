/*
 * Converts lengths and rectangles between design pixels and a given DPI, and asks Windows for
 * DPI-dependent facts: a window's DPI, frame sizes, metrics and the status font. The newer user32
 * calls go through one table of pointers filled at first use, and a null pointer sends the caller
 * to an older call. The system DPI is also read once and kept; it is WindowDpi's fallback and the
 * base for scaling the status font.
 */
#include "toolkit/dpi.h"

#include "toolkit/handles.h"
#include "toolkit/system.h"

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

const DpiFunctions& Functions() {
    static const DpiFunctions functions = [] {
        // user32 is loaded with the program: no LoadLibraryW, which under Wine looks for the
        // file again at each call.
        const HMODULE user32 = GetModuleHandleW(L"user32.dll");
        // The pointer type comes from the field, so the compiler cannot check that a name matches
        // its field's signature.
        const auto find = [user32]<typename Function>(const char* name, Function& function) {
            function = ModuleFunction<Function>(user32, name);
        };
        DpiFunctions f;
        find("GetDpiForWindow", f.getDpiForWindow);
        find("GetWindowDpiAwarenessContext", f.getWindowContext);
        find("GetAwarenessFromDpiAwarenessContext", f.getAwareness);
        find("AdjustWindowRectExForDpi", f.adjustForDpi);
        find("GetSystemMetricsForDpi", f.metricForDpi);
        find("SystemParametersInfoForDpi", f.parametersForDpi);
        return f;
    }();
    return functions;
}

}  // namespace

// A DPI of zero or less gives the value back unchanged, as there is nothing to divide by.
int Unscale(int value, int dpi) { return dpi > 0 ? MulDiv(value, kDesignDpi, dpi) : value; }

RECT Scale(const RECT& rect, int dpi) {
    const int left = Scale(rect.left, dpi), top = Scale(rect.top, dpi);
    return {left, top, left + Scale(rect.right - rect.left, dpi),
            top + Scale(rect.bottom - rect.top, dpi)};
}

RECT Unscale(const RECT& rect, int dpi) {
    // The far edges are built from the converted size, so equal sizes stay equal wherever they
    // lie. At 144 DPI, left 1 and right 2 become 1 and 2; converting right by itself would give 1,
    // an empty width.
    const int left = Unscale(rect.left, dpi), top = Unscale(rect.top, dpi);
    return {left, top, left + Unscale(rect.right - rect.left, dpi),
            top + Unscale(rect.bottom - rect.top, dpi)};
}

int SystemDpi() {
    // The process's system DPI is fixed when it starts.
    static const int systemDpi = [] {
        const WindowDC screen(nullptr);
        const int dpi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSX) : 0;
        return dpi > 0 ? dpi : kDesignDpi;
    }();
    return systemDpi;
}

int ChooseWindowDpi(int windowAnswer, int awareness, int systemDpi) {
    if (windowAnswer > 0 && awareness == DPI_AWARENESS_PER_MONITOR_AWARE) return windowAnswer;
    return systemDpi;
}

int WindowDpi(HWND window) {
    const DpiFunctions& f = Functions();
    int answer = 0, awareness = -1;
    // The DPI answer counts only together with the awareness, so all three functions are needed;
    // otherwise 0 and -1 select the system DPI.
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
        // Zero can mean failure, so it falls through to the older call.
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
    // Written only on success; after a false answer the caller's font is unchanged.
    font = metrics.lfStatusFont;
    return true;
}

}  // namespace morvane::toolkit
