#include "toolkit/single_instance.h"

#include <sddl.h>

#include <algorithm>
#include <vector>

namespace morvane::toolkit {
namespace {

// The current user's SID as text ("S-1-5-21-..."), or empty when it cannot be had.
std::wstring UserSid() {
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return {};
    const KernelHandle token(raw);
    DWORD bytes = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &bytes);
    if (bytes == 0) return {};
    std::vector<BYTE> buffer(bytes);
    if (!GetTokenInformation(token.get(), TokenUser, buffer.data(), bytes, &bytes)) return {};
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text))
        return {};
    std::wstring sid(text);
    LocalFree(text);
    return sid;
}

}  // namespace

std::wstring SingleInstance::MutexName(const std::wstring& name) {
    std::wstring full = L"Local\\" + name;
    const std::wstring sid = UserSid();
    if (!sid.empty()) full += L"." + sid;
    return full;
}

SingleInstance::SingleInstance(const std::wstring& name) {
    const std::wstring fullName = MutexName(name);
    // Owned from its creation, so that a later start can wait for this one to end.
    const HANDLE mutex = CreateMutexW(nullptr, TRUE, fullName.c_str());
    // Without a mutex (which should not happen) the program runs rather than refusing to start.
    first_ = !mutex || GetLastError() != ERROR_ALREADY_EXISTS;
    owned_ = mutex && first_;
    mutex_.reset(mutex);
}

SingleInstance::~SingleInstance() {
    if (owned_) ReleaseMutex(mutex_.get());
}

bool SingleInstance::WaitForTurn(const wchar_t* windowClass, DWORD timeoutMs) {
    if (first_) return true;
    // The window must be shown: a strip whose window is hidden is starting (it shows soon) or
    // ending (the mutex comes free soon).
    const auto shown = [&] {
        const HWND window = FindWindowW(windowClass, nullptr);
        return window && IsWindowVisible(window);
    };
    const DWORD start = GetTickCount();
    for (;;) {
        if (shown()) return false;
        const DWORD waited = GetTickCount() - start;
        if (waited >= timeoutMs) return false;
        // An abandoned mutex is owned all the same: its owner ended without releasing it.
        const DWORD result =
            WaitForSingleObject(mutex_.get(), std::min<DWORD>(100, timeoutMs - waited));
        if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) {
            first_ = owned_ = true;
            return true;
        }
        if (result == WAIT_FAILED) return false;
    }
}

void ActivateRunningInstance(const wchar_t* windowClass) {
    const HWND window = FindWindowW(windowClass, nullptr);
    if (!window) return;  // still starting, or just ending: nothing to bring forward
    SetForegroundWindow(GetLastActivePopup(window));
}

}  // namespace morvane::toolkit
