// A form's hints: one tooltip window for all of its controls, owned by the form's window, with the
// system's status font at the form's DPI (another face for letters it lacks).
#pragma once

#include <windows.h>

#include "toolkit/handles.h"

namespace morvane::toolkit {

class Tooltip {
public:
    // Adds the control window `control`, a child of `owner`, with the text `hint`; the first one
    // makes the tooltip window, at `dpi`. False when the hint is not added.
    bool Add(HWND owner, HWND control, const char* hint, int dpi);
    // The hint of `control`, added before, is `hint` in the language in use again.
    void Update(HWND owner, HWND control, const char* hint) const;
    // A hinted control's mouse message, for the tooltip (which subclasses nothing).
    void Relay(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const;
    // The tooltip's font: the system's status font at `dpi`, once that is not the system's (the
    // tooltip's own is at the system DPI) or the language's letters ask for another face.
    void FitFont(int dpi);

private:
    // Sends `message` about the control's tool, with the hint in the language in use.
    LRESULT SendTool(UINT message, HWND owner, HWND control, const char* hint) const;

    HWND window_ = nullptr;  // owned by the form's window
    FontHandle font_;        // once the form was at another DPI than the system's
};

}  // namespace morvane::toolkit
