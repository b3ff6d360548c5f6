// The ports of the directory tree: drives and folder searches, shell names and icons, the user's
// collation, and the busy cursor. Paths are UTF-8 with backslashes as separators.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/file_system.h"

namespace morvane {

// Drive types as the system numbers them.
inline constexpr uint32_t kDriveUnknown = 0;
inline constexpr uint32_t kDriveNoRootDir = 1;
inline constexpr uint32_t kDriveRemovable = 2;
inline constexpr uint32_t kDriveFixed = 3;
inline constexpr uint32_t kDriveRemote = 4;
inline constexpr uint32_t kDriveCdrom = 5;
inline constexpr uint32_t kDriveRamdisk = 6;

// The machine's drives and folders; its searches are the program's one FileSearch.
class FolderSystem : public FileSearch {
public:
    // Bit n set: drive letter 'A' + n exists.
    virtual uint32_t LogicalDrives() = 0;
    // The type of the drive whose root ("C:\") is given, kDriveUnknown to kDriveRamdisk.
    virtual uint32_t DriveType(const std::string& root) = 0;
    // The entry's attribute bits, kInvalidAttributes when there is none.
    virtual uint32_t FileAttributes(const std::string& path) = 0;
    // The current folder as the system gives it; nullopt when it cannot be taken.
    virtual std::optional<std::string> CurrentDirectory() = 0;
};

// What the shell says about a drive or folder (a path ending in "\"). Each answer is one look-up,
// slow in a large folder (on some systems its cost grows with the number of the path's
// siblings): they are asked apart, when each is needed.
class Shell {
public:
    virtual ~Shell() = default;
    // The name the shell shows; empty when it has none.
    virtual std::string DisplayName(const std::string& path) = 0;
    // The small icon and the small "open" icon: indices into the system's small-icon list; -1
    // for none.
    virtual int32_t Icon(const std::string& path) = 0;
    virtual int32_t OpenIcon(const std::string& path) = 0;
    // The system's shared small-icon image list (a platform handle, never to be released); 0 when
    // it cannot be had.
    virtual uintptr_t SmallIconList() = 0;
};

// The user's locale.
class Collation {
public:
    virtual ~Collation() = default;
    // Ignoring case: negative, 0 or positive as a sorts before, with or after b.
    virtual int Compare(const std::string& a, const std::string& b) = 0;
    // Sorts ascending by Compare; names that compare equal keep their order. For each place, the
    // index its name had before.
    virtual std::vector<size_t> Sort(std::vector<std::string>& names) = 0;
    // Lower-cased by the locale's rules, every character, not only A-Z.
    virtual std::string LowerCase(const std::string& text) = 0;
};

// Cursor ids of the screen cursor.
inline constexpr int32_t kCursorDefault = 0;
inline constexpr int32_t kCursorHourGlass = -11;

// The application's screen cursor and message queue.
class UserInterface {
public:
    virtual ~UserInterface() = default;
    virtual int32_t Cursor() = 0;
    virtual void SetCursor(int32_t cursor) = 0;
    // Handles the window messages that are pending, then returns.
    virtual void ProcessMessages() = 0;
    // Called often during a long step: handles the timer's pending tick and shows what it drew,
    // but takes no input and no other message. Cheap enough to call for every folder entry.
    virtual void KeepAlive() = 0;
};

// Shows the busy cursor for its lifetime, then the cursor there was before.
class BusyCursor {
public:
    explicit BusyCursor(UserInterface& ui) : ui_(ui), saved_(ui.Cursor()) {
        ui_.SetCursor(kCursorHourGlass);
    }
    ~BusyCursor() { ui_.SetCursor(saved_); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    UserInterface& ui_;
    int32_t saved_;
};

}  // namespace morvane
