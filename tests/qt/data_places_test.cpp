// Where the desktop program keeps its data and finds its help page: a portable copy keeps
// both beside itself, an installed one keeps the data in the user's data folder (without a
// home folder nowhere) and reads the help page from share/caromin.
#include "platform/qt/data_places.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/fake/temp_directory.h"

namespace caromin {
namespace {

namespace fs = std::filesystem;

struct Layout {
  const char* name;
  bool portableHelp;   // DataFiles/Help/Help.htm beside the program
  bool installedHelp;  // ../share/caromin/Help/Help.htm
  bool writable;       // DataFiles beside the program may take files
  std::map<std::string, std::string> environment;
  const char* dataDirectory;  // "" for DataFiles beside the program, "none" for nowhere
  bool helpInstalled;
};

TEST(DataPlacesTest, PortableWhereWritableElseTheUsersDataFolder) {
  const std::vector<Layout> layouts = {
      {"build tree", true, false, true, {{"HOME", "/home/u"}}, "", false},
      {"unpacked archive, help page lost", false, false, true, {{"HOME", "/home/u"}}, "", false},
      {"installed",
       false,
       true,
       false,
       {{"HOME", "/home/u"}},
       "/home/u/.local/share/caromin",
       true},
      {"installed, XDG_DATA_HOME",
       false,
       true,
       false,
       {{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/data"}},
       "/data/caromin",
       true},
      {"installed, relative XDG_DATA_HOME is ignored",
       false,
       true,
       false,
       {{"HOME", "/home/u"}, {"XDG_DATA_HOME", "data"}},
       "/home/u/.local/share/caromin",
       true},
      // Never beside an installed copy, which root could write (/usr/bin/DataFiles).
      {"installed, no home at all", false, true, false, {}, "none", true},
      {"installed, relative HOME and XDG_DATA_HOME",
       false,
       true,
       false,
       {{"HOME", "home"}, {"XDG_DATA_HOME", "data"}},
       "none",
       true},
      {"installed, XDG_DATA_HOME without HOME",
       false,
       true,
       false,
       {{"XDG_DATA_HOME", "/data"}},
       "/data/caromin",
       true},
      {"portable, no home at all", true, false, true, {}, "", false},
      {"both help pages: the one beside the program",
       true,
       true,
       false,
       {{"HOME", "/h"}},
       "/h/.local/share/caromin",
       false},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name);
    TempDirectory root;
    const fs::path bin = root.path() / "bin";
    fs::create_directories(bin / "DataFiles" / "Help");
    fs::create_directories(root.path() / "share" / "caromin" / "Help");
    if (l.portableHelp) std::ofstream(bin / "DataFiles" / "Help" / "Help.htm") << "<html>";
    if (l.installedHelp)
      std::ofstream(root.path() / "share" / "caromin" / "Help" / "Help.htm") << "<html>";
    std::set<fs::path> asked;
    const DataPlaces places = findDataPlaces(
        bin,
        [&](const char* name) -> std::optional<std::string> {
          const auto found = l.environment.find(name);
          if (found == l.environment.end()) return std::nullopt;
          return found->second;
        },
        [&](const fs::path& folder) {
          asked.insert(folder);
          return l.writable;
        });
    EXPECT_EQ(asked, std::set<fs::path>{bin / "DataFiles"});
    const std::string_view want = l.dataDirectory;
    const fs::path wantData = want.empty()     ? bin / "DataFiles"
                              : want == "none" ? fs::path()
                                               : fs::path(want);
    EXPECT_EQ(places.dataDirectory, wantData);
    EXPECT_EQ(places.helpDirectory, l.helpInstalled ? root.path() / "share" / "caromin" / "Help"
                                                    : bin / "DataFiles" / "Help");
  }
}

}  // namespace
}  // namespace caromin
