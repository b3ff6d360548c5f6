#include "dialogs/about_win32.h"

#include <utility>

#include "app/bitmap.h"
#include "app/scaling.h"
#include "resources/resource_ids.h"
#include "resources/version.h"
#include "toolkit/icons.h"
#include "toolkit/system.h"

namespace morvane {
namespace {

using toolkit::ControlKind;
using toolkit::kNoTab;

constexpr int32_t kGrey = 0x808080;
constexpr int32_t kSilver = 0xC0C0C0;
constexpr int32_t kBlack = 0x000000;

toolkit::FormStyle AboutStyle() {
    toolkit::FormStyle style;
    style.className = L"TDAbout";
    style.caption = "About Morvane...";
    // A single fixed frame with a close box only: no minimise or maximise box.
    style.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    style.clientWidth = 250;
    style.clientHeight = 142;
    style.background = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    style.centreOnFirstShow = true;
    return style;
}

using Parts = TDAbout::Parts;
using toolkit::Slot;

// Each control is centred on the box's width; so is the text within the labels and the field.
// The field is the box's one tab stop, so that the keyboard can select and copy the address: it
// has the focus, its text selected, whenever the box is active.
// clang-format off
const toolkit::BoundControlDesc<Parts> kControls[] = {
    {"Image1", Slot<&Parts::logo>, "", 65, 10, 120, 64, "", kNoTab, {}},
    {"Label1", ControlKind::Label, "", 32, 84, 186, 13, MORVANE_COPYRIGHT_YEARS, kNoTab, {.centred = true, .textColour = kGrey, .backColour = kBlack}},
    {"Label2", ControlKind::Label, "", 82, 99, 86, 13, MORVANE_MAKER, kNoTab, {.centred = true, .textColour = kGrey, .backColour = kBlack}},
    {"Edit1", ControlKind::Edit, "", 9, 120, 232, 15, MORVANE_WEB, 0, {.underline = true, .centred = true, .border = false, .textColour = kSilver, .backColour = kBlack, .hint = "Copy me in the clipboard", .accessibleName = "Web address"}},
};
// clang-format on

}  // namespace

TDAbout::TDAbout() : Form(AboutStyle()) {
    CreateControls(kControls, parts_);
    ShowPicturesAtDpi();
}

void TDAbout::DpiChanged() { ShowPicturesAtDpi(); }

// The logo magnified as pixel art, and the title bar's icons drawn for the window's DPI; the old
// icons go only once the window holds the new ones.
void TDAbout::ShowPicturesAtDpi() {
    Image logo = ScalePixelArt(DecodeBitmap(toolkit::ResourceData(IDB_LOGO)), Dpi());
    parts_.logo->SetPicture(logo.width, logo.height, std::move(logo.pixels));
    toolkit::IconHandle iconBig = toolkit::LoadWindowIcon(IDI_MAIN, Dpi(), false);
    toolkit::IconHandle iconSmall = toolkit::LoadWindowIcon(IDI_MAIN, Dpi(), true);
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(iconBig.get()));
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(iconSmall.get()));
    bigIcon_ = std::move(iconBig);
    smallIcon_ = std::move(iconSmall);
}

LRESULT TDAbout::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        if (!contrast_) break;
        {
            RECT r{};
            GetClientRect(Handle(), &r);
            FillRect(reinterpret_cast<HDC>(wParam), &r, GetSysColorBrush(COLOR_WINDOW));
        }
        return 1;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        if (!contrast_) break;
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    return Form::WndProc(message, wParam, lParam);
}

void TDAbout::ContrastChanged(bool on) {
    contrast_ = on;
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

}  // namespace morvane
