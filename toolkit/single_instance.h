// One running program per user and session: the first start owns a named mutex, and a later start
// hands over to the running program and ends. Settings are read at start and written at exit, so a
// second instance would silently overwrite what the user changed in the first.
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
    // True for the first instance of this user in this session.
    bool First() const { return first_; }

    // The mutex's full name for `name` and the current user.
    static std::wstring MutexName(const std::wstring& name);

private:
    KernelHandle mutex_;
    bool first_ = true;
};

// Brings the running program's window of class `windowClass` (or the window it shows in front of
// it, such as an open dialog) to the foreground. A program just started by the user may do so.
void ActivateRunningInstance(const wchar_t* windowClass);

}  // namespace morvane::toolkit
