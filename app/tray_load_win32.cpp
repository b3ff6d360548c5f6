/*
 * Makes the tray icon for a load. Given a load, Draw reads the stored picture again only when the
 * DPI differs from the last one read, then fills its bar and builds an icon from it. Changes
 * compares a new load with what Draw last recorded, so a caller can skip drawings that would look
 * the same.
 */
#include "app/tray_load_win32.h"

#include <algorithm>
#include <utility>

#include "components/taskbar_win32.h"
#include "toolkit/system.h"

namespace morvane {
namespace {

BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first; a positive one would mean rows stored bottom up.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace

void TrayLoadIcon::Read(int dpi) {
    const toolkit::IconHandle icon = LoadTrayIcon(dpi);
    ICONINFO parts{};
    if (!GetIconInfo(icon.get(), &parts)) toolkit::ThrowLastError("Reading the tray icon");
    const toolkit::BitmapHandle colour(parts.hbmColor);
    toolkit::BitmapHandle mask(parts.hbmMask);
    BITMAP size{};
    if (!colour || !GetObjectW(colour.get(), sizeof size, &size))
        toolkit::ThrowLastError("Reading the tray icon");
    Image picture(size.bmWidth, size.bmHeight);
    BITMAPINFO info = TopDown32(picture.width, picture.height);
    const toolkit::WindowDC screen(nullptr);
    if (GetDIBits(screen.get(), colour.get(), 0, static_cast<UINT>(picture.height),
                  picture.pixels.data(), &info, DIB_RGB_COLORS) != picture.height)
        toolkit::ThrowLastError("Reading the tray icon");
    // FindTrayBar compares whole pixel values, so a leftover alpha byte would make a colour miss
    // its match.
    for (uint32_t& pixel : picture.pixels) pixel &= 0x00FFFFFF;
    // The members change only after the system calls have succeeded, so a failed read keeps the
    // earlier picture.
    picture_ = std::move(picture);
    mask_ = std::move(mask);
    bar_ = FindTrayBar(picture_);
    pictureDpi_ = dpi;
}

toolkit::IconHandle TrayLoadIcon::Draw(int dpi, std::optional<int32_t> load) {
    dpi_ = dpi;
    // Cleared first, so that a stored picture or a failed drawing leaves no fill recorded.
    fill_.reset();
    if (!load) return LoadTrayIcon(dpi);
    if (dpi != pictureDpi_) Read(dpi);
    if (!bar_) return LoadTrayIcon(dpi);
    const int32_t fill = TrayFillWidth(*load, bar_->Width());
    const Image filled = FillTrayBar(picture_, *bar_, fill);
    BITMAPINFO info = TopDown32(filled.width, filled.height);
    void* bits = nullptr;
    const toolkit::BitmapHandle colour(
        CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!colour) toolkit::ThrowLastError("Drawing the tray icon");
    std::copy(filled.pixels.begin(), filled.pixels.end(), static_cast<uint32_t*>(bits));
    ICONINFO parts{};
    parts.fIcon = TRUE;
    // CreateIconIndirect copies both bitmaps, so mask_ stays owned here and serves the next
    // drawing.
    parts.hbmMask = mask_.get();
    parts.hbmColor = colour.get();
    toolkit::IconHandle icon(CreateIconIndirect(&parts));
    if (!icon) toolkit::ThrowLastError("Drawing the tray icon");
    fill_ = fill;
    return icon;
}

bool TrayLoadIcon::Changes(std::optional<int32_t> load) const {
    if (dpi_ == 0) return false;
    if (!load) return fill_.has_value();
    // From the stored picture to a filled one, unless this DPI's picture has no bar to fill.
    if (!fill_) return pictureDpi_ != dpi_ || bar_.has_value();
    // A recorded fill implies that bar_ was found. On 13 columns loads 50 and 54 both fill 7,
    // while 58 fills 8 and counts as a change.
    return TrayFillWidth(*load, bar_->Width()) != *fill_;
}

}  // namespace morvane
