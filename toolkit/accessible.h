// Accessible objects for assistive technology (MSAA): a window's client object that passes every
// question to the system's standard object (CreateStdAccessibleObject) except the few its window
// answers itself. oleacc is loaded at the first WM_GETOBJECT that asks for a client object, so a
// user without such tools never loads it.
#pragma once

#include <windows.h>

#include <string>

namespace morvane::toolkit {

// What a window says of itself in place of the standard object: an empty text, a zero role, no
// states leave the standard object's answer.
class AccessibleSource {
public:
    virtual std::wstring AccessibleName() { return {}; }
    virtual std::wstring AccessibleValue() { return {}; }
    virtual std::wstring AccessibleDescription() { return {}; }
    virtual long AccessibleRole() const { return 0; }
    virtual long AccessibleStates() const { return 0; }  // added to the standard object's

protected:
    ~AccessibleSource() = default;
};

class PassThroughAccessible;

// A window's own client object, made at the first request and answered while the window lives.
// Disconnect cuts it from its source: a client that keeps it then gets CO_E_OBJNOTCONNECTED, and
// it is destroyed at that client's last release. The owner disconnects it when the system destroys
// the window; its own destruction, after the owner has destroyed the window, does it otherwise.
class AccessibleObject {
public:
    explicit AccessibleObject(AccessibleSource& source) : source_(source) {}
    ~AccessibleObject() { Disconnect(); }
    AccessibleObject(const AccessibleObject&) = delete;
    AccessibleObject& operator=(const AccessibleObject&) = delete;

    // WM_GETOBJECT: true with the answer for OBJID_CLIENT; false for the default procedure's.
    bool Answer(HWND window, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void Disconnect();

private:
    AccessibleSource& source_;
    PassThroughAccessible* object_ = nullptr;  // one reference, held until Disconnect
};

// WM_GETOBJECT of a window whose only differences from the standard object are its name and, when
// `role` is not 0, its role: true with the answer for OBJID_CLIENT. An empty name is no name: the
// object is read by its role alone. The object keeps a copy of the name, nothing of the window's
// owner.
bool AnswerWithName(HWND window, WPARAM wParam, LPARAM lParam, const char* name, LRESULT& result,
                    long role = 0);

// Tells assistive technology that the value of the window's client object changed.
inline void AccessibleValueChanged(HWND window) {
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window, OBJID_CLIENT, CHILDID_SELF);
}

// The pass-through objects alive, for tests of their reference counts.
long LiveAccessibleObjects();

}  // namespace morvane::toolkit
