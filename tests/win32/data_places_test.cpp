// Where caromin.exe keeps its data: beside a portable copy that may write there, in the
// user's roaming application data for an installed copy or one that may not.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/fake/temp_directory.h"
#include "platform/win32/data_places.h"

namespace caromin {
namespace {

namespace fs = std::filesystem;

TEST(WindowsDataPlacesTest, PortableBesideTheProgramElseTheUsersFolder) {
  const fs::path program = L"C:\\Games\\Caromin";
  const fs::path portable = program / "DataFiles";
  const fs::path appData = L"C:\\Users\\u\\AppData\\Roaming";
  const fs::path users = appData / "Caromin";
  struct Case {
    const char* what;
    std::set<fs::path> existing;  // files and folders that exist
    std::set<fs::path> writable;  // folders files can be made in
    fs::path appData;
    fs::path expected;
  };
  const Case cases[] = {
      {"the zip unpacked", {portable}, {portable, program}, appData, portable},
      {"the zip unpacked, DataFiles removed", {}, {program}, appData, portable},
      {"installed (the installer's marker), though its folder may be written",
       {portable, program / "Installed.txt"},
       {portable, program},
       appData,
       users},
      {"in Program Files: DataFiles may not be written", {portable}, {}, appData, users},
      {"a read-only share without DataFiles", {}, {}, appData, users},
      {"installed, and no user folder known", {program / "Installed.txt"}, {program}, {}, {}},
      {"not writable, the user folder not absolute", {portable}, {}, L"Roaming", {}},
  };
  for (const Case& c : cases) {
    const fs::path found = windowsDataDirectory(
        program, c.appData, [&](const fs::path& p) { return c.existing.count(p) > 0; },
        [&](const fs::path& p) { return c.writable.count(p) > 0; });
    EXPECT_EQ(found, c.expected) << c.what;
  }
}

TEST(WindowsDataPlacesTest, ThisProcessFindsItsOwnFolderAndTheMarker) {
  TempDirectory directory;
  const fs::path program = directory.path();
  fs::create_directories(program / "DataFiles");
  EXPECT_EQ(windowsDataDirectory(program), program / "DataFiles");

  std::ofstream(program / "Installed.txt") << "installed\n";
  const fs::path installed = windowsDataDirectory(program);
  EXPECT_EQ(installed.filename(), fs::path("Caromin"));
  EXPECT_TRUE(installed.is_absolute());
  EXPECT_NE(installed.parent_path(), program);
  // The probe of a writable folder leaves nothing behind.
  fs::remove(program / "Installed.txt");
  windowsDataDirectory(program);
  EXPECT_TRUE(fs::is_empty(program / "DataFiles"));
}

}  // namespace
}  // namespace caromin
