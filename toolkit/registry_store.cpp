#include "toolkit/registry_store.h"

#include <vector>

#include "base/error.h"
#include "toolkit/system.h"
#include "toolkit/text.h"

namespace morvane::toolkit {

// The store's message, then the system's reason, so a user can tell a read-only key from a full
// disk.
void ThrowRegistryError(const std::string& message, LSTATUS status) {
    throw Error(message + ". " + SystemErrorMessage(static_cast<unsigned long>(status)));
}

RegistryStore::RegistryStore(std::string keyPath, HKEY root)
    : keyPath_(std::move(keyPath)), root_(root) {}

std::optional<std::string> RegistryStore::ReadText(std::string_view name) {
    if (!readOpened_) {
        readOpened_ = true;
        HKEY key = nullptr;
        if (RegOpenKeyExW(root_, Widen(keyPath_).c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS)
            readKey_.reset(key);
    }
    if (!readKey_) return std::nullopt;

    const std::wstring wideName = Widen(name);
    std::vector<wchar_t> data(64);
    DWORD type = 0;
    DWORD bytes = 0;
    LSTATUS status;
    // The value may grow between the size query and the read; ask again until it fits.
    do {
        bytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        status = RegQueryValueExW(readKey_.get(), wideName.c_str(), nullptr, &type,
                                  reinterpret_cast<BYTE*>(data.data()), &bytes);
        if (status == ERROR_MORE_DATA) data.resize(bytes / sizeof(wchar_t) + 1);
    } while (status == ERROR_MORE_DATA);
    if (status != ERROR_SUCCESS) return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        throw Error(Format("Invalid data type for '%s'", {name}));

    // The stored text need not be terminated; it ends at its first NUL or its last whole character.
    std::wstring_view text(data.data(), bytes / sizeof(wchar_t));
    text = text.substr(0, text.find(L'\0'));
    return Narrow(text);
}

void RegistryStore::WriteText(std::string_view name, std::string_view value) {
    if (!writeKey_) {
        HKEY key = nullptr;
        const LSTATUS status =
            RegCreateKeyExW(root_, Widen(keyPath_).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_WRITE, nullptr, &key, nullptr);
        if (status != ERROR_SUCCESS)
            ThrowRegistryError(Format("Failed to create key %s", {keyPath_}), status);
        writeKey_.reset(key);
    }
    const std::wstring text = Widen(value);
    const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    const LSTATUS status = RegSetValueExW(writeKey_.get(), Widen(name).c_str(), 0, REG_SZ,
                                          reinterpret_cast<const BYTE*>(text.c_str()), bytes);
    if (status != ERROR_SUCCESS)
        ThrowRegistryError(Format("Failed to set data for '%s'", {name}), status);
}

}  // namespace morvane::toolkit
