#include "dialogs/details_win32.h"

#include <algorithm>

#include "app/strip.h"
#include "toolkit/system.h"

namespace morvane {
namespace {

using toolkit::BevelShape;
using toolkit::BevelStyle;
using toolkit::ControlKind;
using toolkit::kNoTab;

// The designed client size, and where the value labels must end within it: as far inside the inner
// frame (Bevel2, 5..195) as the captions begin inside it on the left.
constexpr int kClientWidth = 200;
constexpr int kClientHeight = 65;
constexpr int kLabelsEnd = 190;

toolkit::FormStyle DetailsStyle() {
    toolkit::FormStyle style;
    style.className = L"TFDetails";
    style.caption = "Memory Details";
    // A tool window: a small title bar with a close box only, no taskbar button, not resizable.
    style.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    style.exStyle = WS_EX_TOOLWINDOW;
    style.clientWidth = kClientWidth;
    style.clientHeight = kClientHeight;
    style.background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    style.left = 233;
    style.top = 114;
    return style;
}

using Parts = TFDetails::Parts;
using toolkit::Slot;

// clang-format off
const toolkit::BoundControlDesc<Parts> kControls[] = {
    {"Label1", ControlKind::Label, "", 10, 10, 85, 13, "Total Memory :", kNoTab, {.bold = true}},
    {"Label2", ControlKind::Label, "", 10, 25, 37, 13, "Load :", kNoTab, {.bold = true}},
    {"Label3", ControlKind::Label, "", 10, 40, 34, 13, "Free :", kNoTab, {.bold = true}},
    {"Label4", Slot<&Parts::total>, "", 100, 10, 0, 0, "Label4", kNoTab, {.autoSize = true}},
    {"Label5", Slot<&Parts::load>, "", 100, 25, 0, 0, "Label5", kNoTab, {.autoSize = true}},
    {"Label6", Slot<&Parts::free>, "", 100, 40, 0, 0, "Label6", kNoTab, {.autoSize = true}},
    {"Bevel1", Slot<&Parts::outerFrame>, "", 1, 1, 198, 63, "", kNoTab, {.bevelShape = BevelShape::Box, .bevelStyle = BevelStyle::Raised}},
    {"Bevel2", Slot<&Parts::innerFrame>, "", 5, 5, 190, 55, "", kNoTab, {.bevelShape = BevelShape::Box, .bevelStyle = BevelStyle::Lowered}},
};
// clang-format on

}  // namespace

TFDetails::TFDetails() : Form(DetailsStyle()) { CreateControls(kControls, parts_); }

void TFDetails::SetTexts(const DetailsTexts& texts) {
    parts_.total->SetText(texts.Total);
    parts_.load->SetText(texts.Load);
    parts_.free->SetText(texts.Free);
    FitTexts();
}

void TFDetails::FitTexts() {
    // Figures of a large machine (nine kilobyte digits and more) do not fit the designed width:
    // the window, its frames with it, grows to the right just enough for the widest text, and is
    // back at its designed width once the texts fit it again.
    int end = 0;
    for (const toolkit::Label* value : {parts_.total, parts_.load, parts_.free})
        end = std::max(end, static_cast<int>(value->Bounds().right));
    const int extra = std::max(0, end - kLabelsEnd);
    if (extra == widened_) return;  // design pixels, at every DPI
    widened_ = extra;
    parts_.outerFrame->SetSize(198 + extra, 63);
    parts_.innerFrame->SetSize(190 + extra, 55);
    SetClientSize(kClientWidth + extra, kClientHeight);
    InvalidateRect(Handle(), nullptr, TRUE);
}

void TFDetails::ShowUnder(Position strip, StripSize size) {
    const RECT stripRect{strip.Left, strip.Top, strip.Left + size.Width, strip.Top + size.Height};
    const RECT area = toolkit::WorkAreaNear(stripRect);
    const Position place = DetailsPlace(strip, size, Width(), Height(),
                                        {area.left, area.top, area.right, area.bottom});
    MoveTo(place.Left, place.Top);
    Show();
}

bool TFDetails::FormCloseQuery() {
    if (OnClose) OnClose();
    return true;
}

}  // namespace morvane
