// The memory details window: the total physical memory and the amounts in use and free. It is not
// modal; the monitor writes its three value texts on every sample that moves the bar while it is
// open.
#pragma once

#include "app/placement.h"
#include "app/sampler.h"
#include "base/callback.h"
#include "toolkit/form.h"
#include "toolkit/window.h"

namespace morvane {

class TFDetails : public toolkit::Form {
    friend class toolkit::Window<TFDetails>;  // its one maker
    TFDetails();

public:
    // Runs when the user closes the window (the monitor then stops writing its texts).
    Callback<void()> OnClose;

    // The value labels Label4, Label5 and Label6.
    void SetTexts(const DetailsTexts& texts);
    // Moves the window under the strip whose top-left corner is `strip` and whose size is `size`
    // (above it when there is no room below on its monitor), shows it and brings it to the front.
    void ShowUnder(Position strip, StripSize size);

private:
    bool CloseQuery() override { return FormCloseQuery(); }
    bool FormCloseQuery();
    // Widens the window when a value text runs past the inner frame; narrows it back when they fit.
    void FitTexts();
    // The value texts measured again in the font of the new DPI.
    void DpiChanged() override { FitTexts(); }

public:
    // The controls the window works; its table fills them in.
    struct Parts {
        toolkit::Label* total = nullptr;  // Label4, Label5, Label6: the values
        toolkit::Label* load = nullptr;
        toolkit::Label* free = nullptr;
        toolkit::Bevel* outerFrame = nullptr;  // Bevel1
        toolkit::Bevel* innerFrame = nullptr;  // Bevel2
    };

private:
    Parts parts_;
    int widened_ = 0;  // design pixels the window is wider than designed
};

}  // namespace morvane
