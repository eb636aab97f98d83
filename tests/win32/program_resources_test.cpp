// What Windows shows of caromin.exe without running it: the version in the file's
// properties, taken from the project's version, and the icon at every size from 16 to 256
// pixels.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

/// caromin.exe as wine sees the build folder (drive Z: is the root of the file system).
std::wstring programPath() {
  const std::string unixPath = CAROMIN_EXE;
  return L"Z:" + std::wstring(unixPath.begin(), unixPath.end());
}

std::wstring versionString(const std::vector<char>& info, const wchar_t* name) {
  const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(info.data(), query.c_str(), &value, &length) || length == 0) return {};
  return static_cast<const wchar_t*>(value);
}

TEST(ProgramResourcesTest, VersionInformationNamesTheProjectsVersion) {
  const std::wstring path = programPath();
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
  ASSERT_GT(size, 0u) << "no version information";
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));
  const std::string version = CAROMIN_VERSION;
  const std::wstring expected(version.begin(), version.end());
  EXPECT_EQ(versionString(info, L"FileVersion"), expected);
  EXPECT_EQ(versionString(info, L"ProductVersion"), expected);
  EXPECT_EQ(versionString(info, L"ProductName"), L"Caromin");
  EXPECT_FALSE(versionString(info, L"FileDescription").empty());
  EXPECT_NE(versionString(info, L"LegalCopyright").find(L"Caromin developers"), std::wstring::npos);

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  const auto dot = version.find('.');
  EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), std::stoul(version.substr(0, dot)));
  EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), std::stoul(version.substr(dot + 1)));
}

// The icon group's directory: what Explorer, the taskbar and the installed programs' list
// choose a size from.
#pragma pack(push, 2)
struct IconEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
struct IconGroup {
  WORD reserved, type, count;
  IconEntry entries[1];
};
#pragma pack(pop)

TEST(ProgramResourcesTest, IconComesInEverySizeFrom16To256) {
  HMODULE program = LoadLibraryExW(programPath().c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(program, nullptr);
  HRSRC found = FindResourceW(program, L"CAROMIN_ICON", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
  ASSERT_NE(found, nullptr) << "no icon";
  const auto* group = static_cast<const IconGroup*>(LockResource(LoadResource(program, found)));
  ASSERT_NE(group, nullptr);
  std::set<int> sizes;
  for (WORD i = 0; i < group->count; ++i)
    sizes.insert(group->entries[i].width == 0 ? 256 : group->entries[i].width);  // 0 is 256
  EXPECT_EQ(sizes, (std::set<int>{16, 32, 48, 64, 128, 256}));
  // The windows' class takes it by the same name.
  HICON icon = LoadIconW(program, L"CAROMIN_ICON");
  EXPECT_NE(icon, nullptr);
  FreeLibrary(program);
}

}  // namespace
