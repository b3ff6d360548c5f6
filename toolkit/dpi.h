// Dots per inch. Forms are designed in pixels at 96 DPI (their control tables, their client
// sizes) and laid out at their window's DPI, each length scaled by dpi / 96.
#pragma once

#include <windows.h>

#include "base/dpi.h"

namespace morvane::toolkit {

inline constexpr int kDesignDpi = kBaseDpi;

// A length of the design (96 DPI) at `dpi`, rounded to the nearest pixel (ScaleLength).
inline int Scale(int value, int dpi) { return ScaleLength(value, dpi); }
// A length in pixels at `dpi` back in design pixels: MulDiv(value, 96, dpi).
int Unscale(int value, int dpi);
// A design rectangle at `dpi`: its corner, its width and its height each scaled.
RECT Scale(const RECT& rect, int dpi);
// A rectangle in pixels at `dpi` back in design pixels, as Scale made it.
RECT Unscale(const RECT& rect, int dpi);

// The DPI the process draws at outside per-monitor windows: the screen's LOGPIXELSX (96 for a
// program the system scales, the system DPI for an aware one).
int SystemDpi();

// The DPI a window is laid out at: GetDpiForWindow for a per-monitor aware window (Windows 10
// 1607 and later), otherwise the system DPI.
int WindowDpi(HWND window);

// WindowDpi's choice, from GetDpiForWindow's answer (0: no such function), the window's
// awareness (a DPI_AWARENESS; -1: not known) and the system DPI. Only a per-monitor window may
// be at another DPI than the system's; for any other the system's is the one it draws at, also
// where the window's own answer says 96 for a process that is system aware.
int ChooseWindowDpi(int windowAnswer, int awareness, int systemDpi);

// AdjustWindowRectEx for a window at `dpi`: the frame's metrics at that DPI (Windows 10 1607 and
// later), or the system's when the window is at the system DPI or the function is missing.
void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, int dpi);

// GetSystemMetricsForDpi (Windows 10 1607 on); elsewhere GetSystemMetrics, which answers for the
// system DPI.
int SystemMetricForDpi(int metric, int dpi);
// The status bar's (and tooltips') font at `dpi`: SystemParametersInfoForDpi's where the system has
// it (Windows 10 1607 on), else the system's scaled from the system DPI. False when neither
// answers.
bool StatusFontForDpi(LOGFONTW& font, int dpi);

}  // namespace morvane::toolkit
