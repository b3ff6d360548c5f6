/*
 * Loads icons at a given pixel size, both public loaders going through one helper that throws on
 * failure, so a returned handle is never null.
 */
#include "toolkit/icons.h"

#include <windows.h>

#include "toolkit/dpi.h"
#include "toolkit/system.h"
#include "toolkit/text.h"

namespace morvane::toolkit {
namespace {

IconHandle LoadIconImage(HINSTANCE module, const wchar_t* name, int size, UINT flags) {
    HANDLE icon = LoadImageW(module, name, IMAGE_ICON, size, size, flags);
    if (icon == nullptr) ThrowLastError("Loading the icon");
    // Neither caller passes LR_SHARED, so the icon is this owner's to destroy.
    return IconHandle(static_cast<HICON>(icon));
}

}  // namespace

IconHandle LoadResourceIcon(int id, int size) {
    return LoadIconImage(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), size, 0);
}

IconHandle LoadIconFile(const std::string& path, int size) {
    // The widened temporary lives until the call returns, so its c_str() stays valid throughout.
    return LoadIconImage(nullptr, Widen(path).c_str(), size, LR_LOADFROMFILE);
}

int SmallIconSize(int dpi) { return SystemMetricForDpi(SM_CXSMICON, dpi); }

int BigIconSize(int dpi) { return SystemMetricForDpi(SM_CXICON, dpi); }

IconHandle LoadWindowIcon(int id, int dpi, bool smallIcon) {
    return LoadResourceIcon(id, smallIcon ? SmallIconSize(dpi) : BigIconSize(dpi));
}

}  // namespace morvane::toolkit
