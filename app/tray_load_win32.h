// The tray icon's picture with its bar filled for the load: the tray picture the shell shows at a
// DPI (LoadTrayIcon), read into pixels once per DPI, filled (app/tray_load.h) and made an icon.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "app/image.h"
#include "app/tray_load.h"
#include "toolkit/handles.h"

namespace morvane {

class TrayLoadIcon {
public:
    // The tray picture at `dpi` with its bar filled for `load`; with no load the stored picture,
    // exactly as LoadTrayIcon gives it. Throws Error when the system cannot make it.
    toolkit::IconHandle Draw(int dpi, std::optional<int32_t> load);
    // Whether Draw at the last DPI would give another picture for `load` than the last one (the
    // filled width changed, or the load came or went). False before the first Draw.
    bool Changes(std::optional<int32_t> load) const;
    // The DPI of the last Draw; 0 before it.
    int Dpi() const { return dpi_; }

private:
    // The stored picture at `dpi`: its pixels, its mask and its bar.
    void Read(int dpi);

    int dpi_ = 0;
    std::optional<int32_t> fill_;  // the last picture's filled columns; none: the stored picture
    int pictureDpi_ = 0;           // the DPI picture_ was read at
    Image picture_;
    toolkit::BitmapHandle mask_;
    std::optional<TrayBar> bar_;
};

}  // namespace morvane
