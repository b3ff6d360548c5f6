// Icons of the program's resources and of icon files, at the sizes the shell gives them at a DPI.
#pragma once

#include <string>

#include "toolkit/handles.h"

namespace morvane::toolkit {

// An icon of this program's resources, at size x size pixels: the image of that size, else the
// system's scaling of the nearest. Throws Error with the system's message when it does not load.
IconHandle LoadResourceIcon(int id, int size);
// An icon file, loaded the same way.
IconHandle LoadIconFile(const std::string& path, int size);

// The shell's small icon size (SM_CXSMICON: the notification area's and a window's caption icon)
// and icon size (SM_CXICON: a window's big icon) in pixels at `dpi`. GetSystemMetricsForDpi
// answers where the system has it (Windows 10 1607 on); elsewhere GetSystemMetrics, which answers
// for the system DPI, whatever `dpi` is.
int SmallIconSize(int dpi);
int BigIconSize(int dpi);
// The resource icon `id` at BigIconSize(dpi), or SmallIconSize(dpi) if `smallIcon`: a window's
// ICON_BIG or ICON_SMALL.
IconHandle LoadWindowIcon(int id, int dpi, bool smallIcon);

}  // namespace morvane::toolkit
