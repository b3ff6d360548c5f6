// A machine in memory for the directory tree: drives of any type, with or without media, folders
// and files with attributes, a shell that names and numbers them, a collation of the user's locale
// that orders letters with diacritics beside their base letter, and a screen cursor.
// Folder names are UTF-8 and compared ignoring case, as the file system does.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/folder_system.h"

namespace morvane::fakes {

class FakeMachine : public FolderSystem, public Shell, public Collation, public UserInterface {
public:
    struct Drive {
        uint32_t type = kDriveFixed;
        bool media = true;
        std::string label;  // shown as "<label> (C:)"
    };

    std::map<char, Drive> drives;
    std::optional<std::string> currentDirectory;
    uintptr_t smallIconList = 0x5150;
    // Display names and icons the shell gives instead of its defaults, by path (folded).
    std::map<std::string, std::string> displayNames;
    std::map<std::string, int32_t> icons;

    // What the component did.
    std::map<std::string, int> searches;  // FindFirst calls per folder (folded path)
    std::vector<std::string> patterns;    // every FindFirst pattern, as given
    int shellLookups = 0;                 // display names and icons asked
    int openSearches = 0;
    int driveMaskReads = 0;
    std::vector<int32_t> cursorLog;
    int messagesProcessed = 0;
    std::function<void()> onProcessMessages;
    int keptAlive = 0;
    std::function<void()> onKeepAlive;
    std::vector<std::string> displayNamesAsked;  // the paths, as given

    // A folder with every missing level above it; the last level gets `attr` (directory bit added).
    void AddFolder(const std::string& path, uint32_t attr = kAttrDirectory) {
        AddEntry(path, attr | kAttrDirectory);
    }
    void AddFile(const std::string& path, uint32_t attr = kAttrArchive) {
        AddEntry(path, attr & ~kAttrDirectory);
    }
    void Remove(const std::string& path) {
        auto [parent, name] = Split(path);
        auto& list = folders_[Fold(parent)];
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const FoundEntry& e) { return Fold(e.Name) == Fold(name); }),
                   list.end());
    }
    int SearchesOf(const std::string& folder) const {
        auto it = searches.find(Fold(folder));
        return it == searches.end() ? 0 : it->second;
    }
    int TotalSearches() const {
        int total = 0;
        for (const auto& [folder, count] : searches) total += count;
        return total;
    }

    // Case folding as the file system does it: ASCII and the Latin-1 letters.
    static std::string Fold(std::string text) {
        for (size_t i = 0; i < text.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            if (c >= 'a' && c <= 'z') text[i] = static_cast<char>(c - 32);
            if (c == 0xC3 && i + 1 < text.size()) {
                unsigned char d = static_cast<unsigned char>(text[i + 1]);
                if (d >= 0xA0 && d <= 0xBE && d != 0xB7) text[i + 1] = static_cast<char>(d - 32);
                ++i;
            }
        }
        return text;
    }

    // FolderSystem.
    uint32_t LogicalDrives() override {
        ++driveMaskReads;
        uint32_t mask = 0;
        for (const auto& [letter, drive] : drives) mask |= 1u << (letter - 'A');
        return mask;
    }
    uint32_t DriveType(const std::string& root) override {
        const Drive* drive = DriveOf(root);
        return drive ? drive->type : kDriveNoRootDir;
    }
    uint32_t FindFirst(const std::string& pattern, FoundEntry& first,
                       std::unique_ptr<FolderSearch>& search) override {
        search.reset();
        if (pattern.size() < 3 || pattern.compare(pattern.size() - 3, 3, "*.*") != 0)
            return kErrorFileNotFound;
        const std::string folder = pattern.substr(0, pattern.size() - 3);
        ++searches[Fold(folder)];
        patterns.push_back(pattern);
        const Drive* drive = DriveOf(folder);
        if (drive == nullptr) return kErrorPathNotFound;
        if (!drive->media) return kErrorNotReady;
        auto it = folders_.find(Fold(folder));
        if (it == folders_.end()) return kErrorPathNotFound;
        std::vector<FoundEntry> entries;
        if (folder.size() > 3) {  // a drive's root has no "." and ".."
            entries.push_back({".", kAttrDirectory});
            entries.push_back({"..", kAttrDirectory});
        }
        entries.insert(entries.end(), it->second.begin(), it->second.end());
        if (entries.empty()) return kErrorFileNotFound;
        auto open = std::make_unique<Search>(*this, std::move(entries));
        open->Next(first);
        search = std::move(open);
        return 0;
    }
    uint32_t FileAttributes(const std::string& path) override {
        // The system's own tolerance: forward slashes and doubled separators are accepted.
        std::string p;
        for (char c : path) {
            if (c == '/') c = '\\';
            if (c == '\\' && !p.empty() && p.back() == '\\') continue;
            p += c;
        }
        if (p.size() >= 2 && p[1] == ':' && (p.size() == 2 || p == p.substr(0, 2) + "\\")) {
            const Drive* drive = DriveOf(p);
            return drive && drive->media ? kAttrDirectory : kInvalidAttributes;
        }
        if (!p.empty() && p.back() == '\\') p.pop_back();
        auto [parent, name] = Split(p);
        const Drive* drive = DriveOf(parent);
        if (drive == nullptr || !drive->media) return kInvalidAttributes;
        auto it = folders_.find(Fold(parent));
        if (it == folders_.end()) return kInvalidAttributes;
        for (const FoundEntry& e : it->second) {
            if (Fold(e.Name) == Fold(name)) return e.Attributes;
        }
        return kInvalidAttributes;
    }
    std::optional<std::string> CurrentDirectory() override { return currentDirectory; }

    // Shell: "<label> (C:)" for a drive, the folder's own name otherwise; icon 10 + letter for a
    // drive, 3 for a folder, 4 for an open folder. Each look-up is counted.
    std::string DisplayName(const std::string& path) override {
        ++shellLookups;
        displayNamesAsked.push_back(path);
        const std::string key = Fold(path);
        if (auto it = displayNames.find(key); it != displayNames.end()) return it->second;
        if (path.size() == 3) {
            const Drive* drive = DriveOf(path);
            return (drive ? drive->label : std::string("?")) + " (" +
                   std::string(1, static_cast<char>(Fold(path)[0])) + ":)";
        }
        return Split(path.substr(0, path.size() - 1)).second;
    }
    int32_t Icon(const std::string& path) override {
        ++shellLookups;
        if (auto it = icons.find(Fold(path)); it != icons.end()) return it->second;
        return path.size() == 3 ? 10 + (Fold(path)[0] - 'A') : 3;
    }
    int32_t OpenIcon(const std::string& path) override {
        ++shellLookups;
        return path.size() == 3 ? 9 : 4;
    }
    uintptr_t SmallIconList() override { return smallIconList; }

    // Collation: letters first by their base letter, ignoring case, then by diacritics; a soft
    // hyphen (U+00AD) counts for nothing.
    int Compare(const std::string& a, const std::string& b) override {
        const std::string pa = Primary(a), pb = Primary(b);
        if (pa != pb) return pa < pb ? -1 : 1;
        const std::string fa = Fold(Unhyphenated(a)), fb = Fold(Unhyphenated(b));
        return fa == fb ? 0 : (fa < fb ? -1 : 1);
    }
    std::vector<size_t> Sort(std::vector<std::string>& names) override {
        std::vector<size_t> order(names.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t x, size_t y) { return Compare(names[x], names[y]) < 0; });
        std::vector<std::string> sorted;
        for (size_t index : order) sorted.push_back(names[index]);
        names = std::move(sorted);
        return order;
    }
    // ASCII and Latin-1 letters, and the dotted capital I (two bytes) to a plain i (one byte).
    std::string LowerCase(const std::string& text) override {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            if (c >= 'A' && c <= 'Z') {
                out += static_cast<char>(c + 32);
            } else if (c == 0xC3 && i + 1 < text.size()) {
                unsigned char d = static_cast<unsigned char>(text[++i]);
                if (d >= 0x80 && d <= 0x9E && d != 0x97) d = static_cast<unsigned char>(d + 32);
                out += static_cast<char>(c);
                out += static_cast<char>(d);
            } else if (c == 0xC4 && i + 1 < text.size() &&
                       static_cast<unsigned char>(text[i + 1]) == 0xB0) {
                out += 'i';
                ++i;
            } else {
                out += static_cast<char>(c);
            }
        }
        return out;
    }

    // UserInterface.
    int32_t Cursor() override { return cursor_; }
    void SetCursor(int32_t cursor) override {
        cursor_ = cursor;
        cursorLog.push_back(cursor);
    }
    void ProcessMessages() override {
        ++messagesProcessed;
        if (onProcessMessages) onProcessMessages();
    }
    void KeepAlive() override {
        ++keptAlive;
        if (onKeepAlive) onKeepAlive();
    }

private:
    class Search : public FolderSearch {
    public:
        Search(FakeMachine& machine, std::vector<FoundEntry> entries)
            : machine_(machine), entries_(std::move(entries)) {
            ++machine_.openSearches;
        }
        ~Search() override { --machine_.openSearches; }
        uint32_t Next(FoundEntry& entry) override {
            if (next_ >= entries_.size()) return kErrorNoMoreFiles;
            entry = entries_[next_++];
            return 0;
        }

    private:
        FakeMachine& machine_;
        std::vector<FoundEntry> entries_;
        size_t next_ = 0;
    };

    static std::string Unhyphenated(std::string text) {
        for (size_t i; (i = text.find("\xC2\xAD")) != std::string::npos;) text.erase(i, 2);
        return text;
    }

    // Accented Latin-1 letters count as their base letter.
    static std::string Primary(const std::string& input) {
        const std::string text = Unhyphenated(input);
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
            if (c == 0xC3 && i + 1 < text.size()) {
                const unsigned char d = static_cast<unsigned char>(text[++i]) & ~0x20;
                static const char base[] = "aaaaaaaceeeeiiiidnooooo*ouuuuyts";
                out += d >= 0x80 && d <= 0x9F ? base[d - 0x80] : '?';
                continue;
            }
            out += static_cast<char>(c);
        }
        return out;
    }

    // "C:\DATA\x" -> {"C:\DATA\", "x"}.
    static std::pair<std::string, std::string> Split(const std::string& path) {
        const size_t slash = path.rfind('\\');
        if (slash == std::string::npos) return {"", path};
        return {path.substr(0, slash + 1), path.substr(slash + 1)};
    }

    const Drive* DriveOf(const std::string& path) const {
        if (path.size() < 2 || path[1] != ':') return nullptr;
        auto it = drives.find(Fold(path.substr(0, 1))[0]);
        return it == drives.end() ? nullptr : &it->second;
    }

    // The entry, replacing one of the same name; missing levels above it become plain folders.
    void AddEntry(const std::string& path, uint32_t attr, bool keep = false) {
        std::string p = path;
        if (!p.empty() && p.back() == '\\') p.pop_back();
        auto [parent, name] = Split(p);
        if (parent.size() > 3) AddEntry(parent, kAttrDirectory, true);
        auto& list = folders_[Fold(parent)];
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const FoundEntry& e) { return Fold(e.Name) == Fold(name); });
        if (it != list.end() && keep) return;
        if (it != list.end()) {
            it->Attributes = attr;
        } else {
            list.push_back({name, attr});
        }
        if (attr & kAttrDirectory) folders_[Fold(p + "\\")];
    }

    std::map<std::string, std::vector<FoundEntry>> folders_;
    int32_t cursor_ = kCursorDefault;
};

// A: removable without a diskette, C: fixed, D: a CD-ROM, N: a network drive.
inline void AddStandardDrives(FakeMachine& machine) {
    machine.drives['A'] = {kDriveRemovable, false, "Floppy"};
    machine.drives['C'] = {kDriveFixed, true, "System"};
    machine.drives['D'] = {kDriveCdrom, true, "Disc"};
    machine.drives['N'] = {kDriveRemote, true, "Share"};
}

}  // namespace morvane::fakes
