// Fakes of the monitor's ports for the Win32 tests: memory, scheme files and the settings store.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/fullscreen.h"
#include "base/error.h"
#include "base/file_system.h"
#include "base/memory_source.h"
#include "base/settings_store.h"

namespace morvane::test {

// The values a close writes, in their order: the Part's nine, then the other options' and the
// language, as the settings' unit tests hold them.
inline const std::vector<std::string> kWrittenNames{
    "Top",    "Left",     "Aot",     "TimerDelay",   "NoMove", "BarPos", "FixPos", "HideFullScreen",
    "WarnAt", "TrayLoad", "Opacity", "ClickThrough", "HotKey", "Scheme", "Dir",    "Language"};

struct FakeMemory : MemorySource {
    MemoryStatus status{0, 1024ull * 1024 * 1024 * 16,
                        1024ull * 1024 * 1024 * 4};  // 16 GB, 25% free
    int queries = 0;
    MemoryStatus Query() override {
        ++queries;
        return status;
    }
    bool IsNT() const override { return true; }
};

struct FakeFiles : FileSystem {
    std::map<std::string, std::vector<uint8_t>> files;
    bool Exists(const std::string& path) override { return files.count(path) != 0; }
    std::vector<uint8_t> ReadFile(const std::string& path, uint64_t offset,
                                  uint64_t maxBytes) override {
        const std::vector<uint8_t>& bytes = files.at(path);
        if (offset >= bytes.size()) return {};
        const uint64_t count = std::min<uint64_t>(maxBytes, bytes.size() - offset);
        return {bytes.begin() + offset, bytes.begin() + offset + count};
    }
};

struct FakeStore : SettingsStore {
    std::function<std::unique_ptr<SettingsStore>()> Opener();
    std::function<void()> onRead;  // runs before each read
    std::map<std::string, std::string> values;
    std::map<std::string, bool> wrongType;
    std::vector<std::string> writes;
    size_t attempts = 0;
    bool failWrites = false;
    int failAt = -1;  // the index of the write that fails, counted from 0
    std::optional<std::string> ReadText(std::string_view name) override {
        if (onRead) onRead();
        if (wrongType.count(std::string(name)))
            throw Error("Invalid data type for '" + std::string(name) + "'");
        auto it = values.find(std::string(name));
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void WriteText(std::string_view name, std::string_view value) override {
        if (failWrites || failAt == static_cast<int>(attempts)) {
            ++attempts;
            throw Error("Failed to set data for '" + std::string(name) + "'");
        }
        ++attempts;
        writes.emplace_back(name);
        values[std::string(name)] = std::string(value);
    }
};

// The foreground window as the full-screen rule sees it: none unless a test gives one; counts the
// looks.
struct FakeForeground : ForegroundSource {
    std::optional<ForegroundFacts> facts;
    int looks = 0;
    std::optional<ForegroundFacts> Foreground(uintptr_t) override {
        ++looks;
        return facts;
    }
};

// The monitor opens a store for each read and each write; all of them reach this one.
inline std::function<std::unique_ptr<SettingsStore>()> Opener(FakeStore& store) {
    struct Proxy : SettingsStore {
        FakeStore& s;
        explicit Proxy(FakeStore& s) : s(s) {}
        std::optional<std::string> ReadText(std::string_view n) override { return s.ReadText(n); }
        void WriteText(std::string_view n, std::string_view v) override { s.WriteText(n, v); }
    };
    return [&store] { return std::make_unique<Proxy>(store); };
}

inline std::function<std::unique_ptr<SettingsStore>()> FakeStore::Opener() {
    return test::Opener(*this);
}

}  // namespace morvane::test
