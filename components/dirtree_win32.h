// The directory tree's Win32 ports besides the tree view (tree_view_win32.h): drives and folder
// searches, the shell, the collation and the cursor, over the wide-character API.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/folder_system.h"
#include "toolkit/handles.h"
#include "toolkit/system.h"

namespace morvane {

// Drives and folders; the searches are the toolkit's Win32FileSearch. Nothing here shows the
// system's "no disk" box for a drive without media: the call fails with its error code.
class Win32FolderSystem : public FolderSystem {
public:
    uint32_t LogicalDrives() override;
    uint32_t DriveType(const std::string& root) override;
    uint32_t FindFirst(const std::string& pattern, FoundEntry& first,
                       std::unique_ptr<FolderSearch>& search) override;
    uint32_t FileAttributes(const std::string& path) override;
    std::optional<std::string> CurrentDirectory() override;
};

// SHGetFileInfoW. Initialises COM for the calling thread at its first look-up, if it was not
// already, until it goes: made at the program's start, it loads COM only once a tree asks.
class Win32Shell : public Shell {
public:
    std::string DisplayName(const std::string& path) override;
    // A folder the shell gives no icon (a path longer than MAX_PATH) has the system's generic
    // folder icon; -1 only when even that cannot be had.
    int32_t Icon(const std::string& path) override;
    int32_t OpenIcon(const std::string& path) override;
    // The system's small-icon list, shared by every program: never destroyed here.
    uintptr_t SmallIconList() override;

private:
    void EnterCom() {
        if (!com_) com_.emplace();
    }
    std::optional<toolkit::ComApartment> com_;
};

// CompareStringW with NORM_IGNORECASE in the user's default locale; CharLowerBuffW.
class Win32Collation : public Collation {
public:
    int Compare(const std::string& a, const std::string& b) override;
    std::vector<size_t> Sort(std::vector<std::string>& names) override;
    std::string LowerCase(const std::string& text) override;
};

// The screen cursor (the hourglass is IDC_WAIT) and the thread's message queue.
class Win32UserInterface : public UserInterface {
public:
    int32_t Cursor() override;
    void SetCursor(int32_t cursor) override;
    // Every pending message, through the application's filters; a WM_QUIT is posted again.
    void ProcessMessages() override;
    // At most every 50 ms: the timer's pending tick, then the main form's paint.
    void KeepAlive() override;
    // Whether the busy cursor is shown (SetCursor): the tree view keeps it meanwhile.
    static bool Busy();

private:
    DWORD lastLook_ = 0;
};

}  // namespace morvane
