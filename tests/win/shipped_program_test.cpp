// The built program's resources as Windows reads them: the version information shown in the file's
// properties, the manifest, and the main icon at each size the shell asks for.
#include <windows.h>

#include <commctrl.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/text.h"

#ifdef MORVANE_PROGRAM

namespace morvane {
namespace {

std::wstring ProgramPath() { return toolkit::Widen("Z:" MORVANE_PROGRAM); }

std::vector<uint8_t> VersionInfo() {
    const std::wstring path = ProgramPath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    std::vector<uint8_t> block(size);
    if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, block.data())) block.clear();
    return block;
}

struct VersionString {
    const wchar_t* name;
    const wchar_t* text;
};

TEST(ShippedProgramTest, VersionInformationNamesTheProductItsMakerAndTheCopyright) {
    std::vector<uint8_t> block = VersionInfo();
    ASSERT_FALSE(block.empty()) << "no version information in " << MORVANE_PROGRAM;

    // US English, Unicode: the one language block.
    void* data = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &data, &length));
    ASSERT_EQ(length, 4u);
    WORD translation[2];
    std::memcpy(translation, data, sizeof translation);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 1200);

    const VersionString strings[] = {
        {L"ProductName", L"Morvane"},
        {L"ProductVersion", L"2.0"},
        {L"FileVersion", L"2.0.0.0"},
        {L"CompanyName", L"Velquist"},
        {L"FileDescription", L"Morvane memory monitor"},
        {L"LegalCopyright", L"Copyright (c) 2001-2026 Velquist"},
        {L"OriginalFilename", L"morvane.exe"},
    };
    for (const VersionString& s : strings) {
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + s.name;
        wchar_t* text = nullptr;
        UINT count = 0;
        ASSERT_TRUE(
            VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&text), &count))
            << toolkit::Narrow(s.name);
        EXPECT_EQ(std::wstring(text), s.text) << toolkit::Narrow(s.name);
    }

    // The numbers beside the texts: file and product 2.0.0.0, an application.
    VS_FIXEDFILEINFO* fixed = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00020000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00020000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u);  // a release, no debug build
}

// The program file loaded as data, for its resources.
class ProgramResources : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryExW(ProgramPath().c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module_, nullptr) << "cannot load " << MORVANE_PROGRAM;
    }
    void TearDown() override {
        if (module_) FreeLibrary(module_);
    }

    std::string Resource(const wchar_t* type, const wchar_t* name) const {
        HRSRC found = FindResourceW(module_, name, type);
        if (!found) return {};
        HGLOBAL loaded = LoadResource(module_, found);
        const char* bytes = static_cast<const char*>(LockResource(loaded));
        return bytes ? std::string(bytes, SizeofResource(module_, found)) : std::string();
    }

    HMODULE module_ = nullptr;
};

TEST_F(ProgramResources, ManifestAsksForVisualStylesTheUsersRightsAndPerMonitorDpi) {
    const std::string manifest = Resource(RT_MANIFEST, MAKEINTRESOURCEW(1));
    ASSERT_FALSE(manifest.empty());
    const char* required[] = {
        // Common controls 6: the system's visual styles.
        "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
        "publicKeyToken=\"6595b64144ccf1df\"",
        // No elevation prompt.
        "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
        // Windows 7, 8, 8.1 and 10/11.
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
        // Aware of each monitor's DPI: per-monitor v2, else v1 (Windows 10), else per monitor
        // (Windows 8.1) or system aware (Windows 7).
        ">PerMonitorV2, PerMonitor</dpiAwareness>",
        ">true/pm</dpiAware>",
    };
    for (const char* text : required) {
        EXPECT_NE(manifest.find(text), std::string::npos) << text;
    }
    // Neither stretched by the system nor drawn by it at another resolution; and not claimed for
    // Windows Vista, which lacks calls the program imports (the thread's error mode).
    for (const char* text :
         {"gdiScaling", ">unaware<", ">false</dpiAware>", "{e2011457-1546-43c5-a5fe-008deee3d3f0}"})
        EXPECT_EQ(manifest.find(text), std::string::npos) << text;
}

#pragma pack(push, 2)
struct GroupIconEntry {
    BYTE width;  // 0: 256
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

// The sizes of an icon group resource's images, in its order; each loads at exactly its size.
// `image` gives the RT_ICON resource of an id.
void ExpectIconSizes(const std::string& group, const std::vector<int>& expected,
                     const std::function<std::string(int id)>& image) {
    ASSERT_GE(group.size(), 6u);
    WORD count = 0;
    std::memcpy(&count, group.data() + 4, 2);
    ASSERT_EQ(group.size(), 6 + count * sizeof(GroupIconEntry));
    std::vector<int> sizes;
    for (WORD i = 0; i < count; ++i) {
        GroupIconEntry entry;
        std::memcpy(&entry, group.data() + 6 + i * sizeof entry, sizeof entry);
        sizes.push_back(entry.width == 0 ? 256 : entry.width);
    }
    EXPECT_EQ(sizes, expected);

    // For each size the system's own choice is the image of exactly that size: nothing is scaled.
    for (int size : expected) {
        SCOPED_TRACE(size);
        const int id =
            LookupIconIdFromDirectoryEx(reinterpret_cast<BYTE*>(const_cast<char*>(group.data())),
                                        TRUE, size, size, LR_DEFAULTCOLOR);
        ASSERT_NE(id, 0);
        const std::string bytes = image(id);
        ASSERT_GE(bytes.size(), 40u);
        if (bytes.compare(0, 8, "\x89PNG\r\n\x1A\n", 8) == 0) {
            // A PNG image: the width is the first field of its header chunk, big-endian.
            const auto byte = [&](size_t at) { return static_cast<uint8_t>(bytes[at]); };
            EXPECT_EQ(byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19), size);
        } else {
            BITMAPINFOHEADER header;
            std::memcpy(&header, bytes.data(), sizeof header);
            EXPECT_EQ(header.biWidth, size);
            EXPECT_EQ(header.biHeight, 2 * size);  // the colour image and its mask
        }
        HICON icon = CreateIconFromResourceEx(
            reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
            static_cast<DWORD>(bytes.size()), TRUE, 0x00030000, size, size, LR_DEFAULTCOLOR);
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colour{};
        GetObjectW(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, size);
        EXPECT_EQ(colour.bmHeight, size);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

// The program icon at the small and big icon sizes from 96 to 240 DPI and at 256; the tray icon at
// the small icon sizes.
struct IconGroupCase {
    int id;
    std::vector<int> sizes;
};

TEST_F(ProgramResources, EachIconHasAnImageOfEachSizeTheShellAsksFor) {
    const IconGroupCase cases[] = {
        {1, {16, 20, 24, 32, 40, 48, 256}},
        {2, {16, 20, 24, 32, 40}},
    };
    for (const IconGroupCase& c : cases) {
        SCOPED_TRACE(c.id);
        ExpectIconSizes(Resource(RT_GROUP_ICON, MAKEINTRESOURCEW(c.id)), c.sizes,
                        [&](int id) { return Resource(RT_ICON, MAKEINTRESOURCEW(id)); });
    }
}

// This test program embeds the program's resource script, manifest included: the system has
// bound it to common controls 6. Windows says so in the library's version; Wine, whose library
// answers 5.81 either way, in the side-by-side folder it loads it from.
TEST(ShippedProgramTest, ManifestBindsCommonControls6) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&controls));
    HMODULE library = GetModuleHandleW(L"comctl32.dll");
    ASSERT_NE(library, nullptr);
    DLLVERSIONINFO version{sizeof version};
    // Through a generic function pointer: the library's export has the real signature.
    const auto getVersion = reinterpret_cast<DLLGETVERSIONPROC>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, "DllGetVersion")));
    ASSERT_NE(getVersion, nullptr);
    ASSERT_EQ(getVersion(&version), S_OK);
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(library, path, MAX_PATH);
    std::wstring lower = path;
    CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
    const bool sideBySide =
        lower.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6.") != std::wstring::npos;
    EXPECT_TRUE(version.dwMajorVersion >= 6 || sideBySide)
        << version.dwMajorVersion << "." << version.dwMinorVersion << " " << toolkit::Narrow(path);
}

}  // namespace
}  // namespace morvane

#endif  // MORVANE_PROGRAM
