// The About box: the logo, the maker's notice and the product's web address. Shown modally; it has
// no buttons and no keys of its own, so only its close box (or the system menu's Close) ends it.
#pragma once

#include "toolkit/form.h"
#include "toolkit/handles.h"
#include "toolkit/window.h"

namespace morvane {

class TDAbout : public toolkit::Form {
    friend class toolkit::Window<TDAbout>;  // its one maker
    TDAbout();

public:
    struct Parts {
        toolkit::Picture* logo = nullptr;  // Image1
    };

    // Whether a high-contrast theme is on, told by the program at the box's creation and whenever
    // that state or its colours change: while it is, the box is drawn in the system's window
    // colours rather than its own black, grey and silver (the logo stays).
    void ContrastChanged(bool on);

private:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DpiChanged() override;
    void ShowPicturesAtDpi();

    Parts parts_;
    bool contrast_ = false;
    toolkit::IconHandle bigIcon_;  // the title bar's icons at the window's DPI
    toolkit::IconHandle smallIcon_;
};

}  // namespace morvane
