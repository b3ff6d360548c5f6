#include "toolkit/accessible.h"

#include <oleacc.h>

#include <new>
#include <optional>
#include <utility>

#include "toolkit/system.h"
#include "toolkit/text.h"

namespace morvane::toolkit {
namespace {

struct OleaccFunctions {
    HRESULT(WINAPI* createStandard)(HWND, LONG, REFIID, void**) = nullptr;
    LRESULT(WINAPI* resultFromObject)(REFIID, WPARAM, IUnknown*) = nullptr;
    BSTR(WINAPI* allocString)(const OLECHAR*, UINT) = nullptr;  // oleaut32, which oleacc loads
};

// Loaded at the first request and kept: an object handed out may be called until the process
// ends. Null when the system lacks any of them.
const OleaccFunctions* Oleacc() {
    static const OleaccFunctions functions = [] {
        // Handing an object to a client of another process needs COM on the thread.
        EnterComApartmentForGood();
        OleaccFunctions f;
        const HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
        f.createStandard =
            ModuleFunction<decltype(f.createStandard)>(oleacc, "CreateStdAccessibleObject");
        f.resultFromObject =
            ModuleFunction<decltype(f.resultFromObject)>(oleacc, "LresultFromObject");
        f.allocString =
            LibraryFunction<decltype(f.allocString)>(L"oleaut32.dll", "SysAllocStringLen");
        return f;
    }();
    const OleaccFunctions& f = functions;
    return f.createStandard && f.resultFromObject && f.allocString ? &f : nullptr;
}

long g_live = 0;

bool IsClientRequest(LPARAM lParam) {
    return static_cast<LONG>(static_cast<DWORD>(lParam)) == OBJID_CLIENT;
}

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

}  // namespace

// The client object: the standard object's answers, but for the fixed name it was made with, or
// the texts, role and states that its source gives. It holds the standard object, which holds
// only the window's handle, and its source only until Disconnect.
class PassThroughAccessible final : public IAccessible {
public:
    // Null when oleacc or the standard object cannot be had.
    static PassThroughAccessible* Make(HWND window, AccessibleSource* source,
                                       std::optional<std::wstring> name = {}, long role = 0) {
        const OleaccFunctions* oleacc = Oleacc();
        IAccessible* standard = nullptr;
        if (!oleacc ||
            FAILED(oleacc->createStandard(window, OBJID_CLIENT, __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&standard))) ||
            !standard)
            return nullptr;
        auto* object =
            new (std::nothrow) PassThroughAccessible(standard, source, std::move(name), role);
        if (!object) standard->Release();
        return object;
    }

    // The client's answer to WM_GETOBJECT, which holds a reference of its own.
    LRESULT Result(WPARAM wParam) {
        return Oleacc()->resultFromObject(__uuidof(IAccessible), wParam, this);
    }

    void Disconnect() {
        source_ = nullptr;
        if (standard_) standard_->Release();
        standard_ = nullptr;
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid != __uuidof(IUnknown) && iid != __uuidof(IDispatch) &&
            iid != __uuidof(IAccessible)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const long refs = --refs_;
        if (refs == 0) delete this;
        return static_cast<ULONG>(refs);
    }

    // IDispatch: no type information. The standard object's would answer for itself, not with
    // this object's texts, role and states.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // What the window says itself.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        if (standard_ && out && IsSelf(child) && name_) {
            if (!name_->empty()) return Answer(*name_, out);
            *out = nullptr;  // no name
            return S_FALSE;
        }
        return Text(child, out, &AccessibleSource::AccessibleName, &IAccessible::get_accName);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        return Text(child, out, &AccessibleSource::AccessibleValue, &IAccessible::get_accValue);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        return Text(child, out, &AccessibleSource::AccessibleDescription,
                    &IAccessible::get_accDescription);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        const long role = source_ && source_->AccessibleRole() ? source_->AccessibleRole() : role_;
        if (out && IsSelf(child) && role) {
            out->vt = VT_I4;
            out->lVal = role;
            return S_OK;
        }
        return standard_->get_accRole(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        const HRESULT hr = standard_->get_accState(child, out);
        if (hr == S_OK && out && out->vt == VT_I4 && IsSelf(child) && source_)
            out->lVal |= source_->AccessibleStates();
        return hr;
    }

// Everything else is the standard object's, while there is one.
#define MORVANE_PASS(call) return standard_ ? standard_->call : CO_E_OBJNOTCONNECTED
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        MORVANE_PASS(get_accParent(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        MORVANE_PASS(get_accChildCount(count));
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        MORVANE_PASS(get_accChild(child, out));
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
        MORVANE_PASS(get_accHelp(child, out));
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        MORVANE_PASS(get_accHelpTopic(file, child, topic));
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
        MORVANE_PASS(get_accKeyboardShortcut(child, out));
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
        MORVANE_PASS(get_accFocus(out));
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
        MORVANE_PASS(get_accSelection(out));
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
        MORVANE_PASS(get_accDefaultAction(child, out));
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        MORVANE_PASS(accSelect(flags, child));
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        MORVANE_PASS(accLocation(left, top, width, height, child));
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        MORVANE_PASS(accNavigate(direction, start, end));
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* out) override {
        MORVANE_PASS(accHitTest(x, y, out));
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        MORVANE_PASS(accDoDefaultAction(child));
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        MORVANE_PASS(put_accName(child, name));
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        MORVANE_PASS(put_accValue(child, value));
    }
#undef MORVANE_PASS

private:
    PassThroughAccessible(IAccessible* standard, AccessibleSource* source,
                          std::optional<std::wstring> name, long role)
        : standard_(standard), source_(source), name_(std::move(name)), role_(role) {
        ++g_live;
    }
    ~PassThroughAccessible() {
        Disconnect();
        --g_live;
    }

    // The source's text (or the fixed name) for the object itself when it gives one, else the
    // standard object's.
    HRESULT Text(VARIANT child, BSTR* out, std::wstring (AccessibleSource::*own)(),
                 HRESULT (STDMETHODCALLTYPE IAccessible::*standard)(VARIANT, BSTR*)) {
        if (!standard_) return CO_E_OBJNOTCONNECTED;
        if (out && IsSelf(child)) {
            try {
                const std::wstring text = source_ ? (source_->*own)() : std::wstring();
                if (!text.empty()) return Answer(text, out);
            } catch (...) {
                return E_FAIL;
            }
        }
        return (standard_->*standard)(child, out);
    }

    static HRESULT Answer(const std::wstring& text, BSTR* out) {
        *out = Oleacc()->allocString(text.data(), static_cast<UINT>(text.size()));
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    long refs_ = 1;
    IAccessible* standard_;
    AccessibleSource* source_;
    std::optional<std::wstring> name_;  // of an object made with a name; empty: no name
    long role_;                         // of an object made with a role; 0: the standard's
};

bool AccessibleObject::Answer(HWND window, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (!IsClientRequest(lParam)) return false;
    if (!object_) object_ = PassThroughAccessible::Make(window, &source_);
    if (!object_) return false;
    result = object_->Result(wParam);
    return true;
}

void AccessibleObject::Disconnect() {
    if (!object_) return;
    object_->Disconnect();
    object_->Release();
    object_ = nullptr;
}

bool AnswerWithName(HWND window, WPARAM wParam, LPARAM lParam, const char* name, LRESULT& result,
                    long role) {
    if (!name || !IsClientRequest(lParam)) return false;
    try {
        PassThroughAccessible* object =
            PassThroughAccessible::Make(window, nullptr, Widen(name), role);
        if (!object) return false;
        result = object->Result(wParam);
        object->Release();
        return true;
    } catch (...) {
        return false;
    }
}

long LiveAccessibleObjects() { return g_live; }

}  // namespace morvane::toolkit
