#include "toolkit/tooltip.h"

#include <commctrl.h>

#include <string>
#include <utility>

#include "base/texts.h"
#include "toolkit/dpi.h"
#include "toolkit/gdi_cache.h"
#include "toolkit/text.h"

namespace morvane::toolkit {

bool Tooltip::Add(HWND owner, HWND control, const char* hint, int dpi) {
    if (!window_) {
        // Owned by the form's window, which destroys it.
        window_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                  WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        if (!window_) return false;  // a missing hint is no reason to fail the form
        FitFont(dpi);
    }
    return SendTool(TTM_ADDTOOLW, owner, control, hint) != 0;
}

void Tooltip::Update(HWND owner, HWND control, const char* hint) const {
    if (window_) SendTool(TTM_UPDATETIPTEXTW, owner, control, hint);
}

LRESULT Tooltip::SendTool(UINT message, HWND owner, HWND control, const char* hint) const {
    std::wstring text = Widen(Translate(hint));
    TOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE;  // understood by every version of the common controls
    // Not TTF_SUBCLASS, which would subclass the control through a window property: its mouse
    // messages are relayed by the control's own procedure.
    info.uFlags = TTF_IDISHWND;
    info.hwnd = owner;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    info.lpszText = text.data();
    return SendMessageW(window_, message, 0, reinterpret_cast<LPARAM>(&info));
}

void Tooltip::Relay(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const {
    if (!window_) return;
    MSG msg{window, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
    const DWORD pos = GetMessagePos();
    msg.pt = {static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
    SendMessageW(window_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

void Tooltip::FitFont(int dpi) {
    if (!window_ || (dpi == SystemDpi() && !font_ && StatusFontHasTheLetters())) return;
    FontHandle font = MakeStatusFont(dpi);
    if (!font) return;
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    font_ = std::move(font);
}

}  // namespace morvane::toolkit
