// One running program per user and session: the first start owns a named mutex for its whole run,
// and a later start hands over to the running program and ends. A program that is ending still
// owns the mutex for a moment after its window has gone: a start then waits for it. Settings are
// read at start and written at exit, so a second instance would silently overwrite what the user
// changed in the first.
#pragma once

#include <windows.h>

#include <string>

#include "toolkit/handles.h"

namespace morvane::toolkit {

class SingleInstance {
public:
    // `name` names the program; the mutex lives in the session's namespace and carries the user's
    // SID, so another user in the same session keeps an instance of their own.
    explicit SingleInstance(const std::wstring& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    // True for the first instance of this user in this session.
    bool First() const { return first_; }

    // For a start that is not the first: waits at most `timeoutMs` for either a shown window of
    // class `windowClass` (the running program: false, hand over to it) or the mutex (the other
    // program has ended: true, and this start is now the first).
    bool WaitForTurn(const wchar_t* windowClass, DWORD timeoutMs);

    // The mutex's full name for `name` and the current user.
    static std::wstring MutexName(const std::wstring& name);

private:
    KernelHandle mutex_;
    bool first_ = true;
    bool owned_ = false;  // this thread owns the mutex
};

// Brings the running program's window of class `windowClass` (or the window it shows in front of
// it, such as an open dialog) to the foreground. A program just started by the user may do so.
void ActivateRunningInstance(const wchar_t* windowClass);

}  // namespace morvane::toolkit
