// The program's own settings file, Caromin.ini: what a write keeps of the user's file, and the
// files it refuses to replace, each refused with a message and kept as it was.
#include "settings/preferences_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/fake/fake_desktop.h"
#include "platform/fake/temp_directory.h"
#include "platform/text.h"

namespace caromin {
namespace {

namespace fs = std::filesystem;

class PreferencesFileTest : public ::testing::Test {
 protected:
  PreferencesFileTest() { fs::create_directories(folder()); }

  fs::path folder() const { return directory.path() / "DataFiles"; }
  fs::path settingsFile() const { return folder() / "Caromin.ini"; }

  static void put(const fs::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    ASSERT_TRUE(out.good());
  }
  static std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::set<std::string> namesInFolder() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder()))
      names.insert(entry.path().filename().string());
    return names;
  }

  /// The message of a refused write, or a failure when the write went through.
  std::u16string refusal(const Preferences& preferences) {
    const std::optional<std::u16string> message = file.write(preferences, Language::Chinese);
    if (!message) ADD_FAILURE() << "the write was not refused";
    return message.value_or(u"");
  }

  TempDirectory directory{"caromin-preferences-"};
  FakeDesktop desktop{directory.path()};
  PreferencesFile file{desktop};
};

TEST_F(PreferencesFileTest, AWriteChangesOnlyTheProgramsOwnLines) {
  // The file as a user, an editor or a newer copy of the program left it, and as it must read
  // once the settings are written on (the panel's focus, the shot's path) and off (precise
  // aiming).
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  const std::string bom = "\xEF\xBB\xBF";
  const std::vector<Case> cases = {
      {"missing", "", "panelFocusAfterShot=1\npreciseAiming=0\nshowShotPath=1\n"},
      {"ours", "panelFocusAfterShot=0\npreciseAiming=1\nshowShotPath=0\n",
       "panelFocusAfterShot=1\npreciseAiming=0\nshowShotPath=1\n"},
      {"an older version's file", "panelFocusAfterShot=0\npreciseAiming=1\n",
       "panelFocusAfterShot=1\npreciseAiming=0\nshowShotPath=1\n"},
      {"comments and a newer version's settings",
       "# my choices\n; kept by hand\nlanguage=en\npreciseAiming=1\n\nzoom=3\n",
       "# my choices\n; kept by hand\nlanguage=en\npreciseAiming=0\n\nzoom=3\n"
       "panelFocusAfterShot=1\nshowShotPath=1\n"},
      {"Windows line ends and a byte-order mark",
       bom + "[Caromin]\r\npanelFocusAfterShot=0\r\ntheme=dark\r\n",
       bom + "[Caromin]\r\npanelFocusAfterShot=1\r\ntheme=dark\r\npreciseAiming=0\r\n"
             "showShotPath=1\r\n"},
      {"a setting on the byte-order mark's line", bom + "preciseAiming=1",
       bom + "preciseAiming=0\npanelFocusAfterShot=1\nshowShotPath=1\n"},
      {"no line end at the end", "x=1",
       "x=1\npanelFocusAfterShot=1\npreciseAiming=0\nshowShotPath=1\n"},
      {"values we cannot read", "panelFocusAfterShot=yes\npreciseAiming=\nshowShotPath=on\n",
       "panelFocusAfterShot=1\npreciseAiming=0\nshowShotPath=1\n"},
      {"a setting twice", "preciseAiming=1\nx\npreciseAiming=1\n",
       "preciseAiming=0\nx\npreciseAiming=0\npanelFocusAfterShot=1\nshowShotPath=1\n"},
      {"blanks make another name", "preciseAiming = 1\n",
       "preciseAiming = 1\npanelFocusAfterShot=1\npreciseAiming=0\nshowShotPath=1\n"},
      {"bytes of no text", std::string("\0\xff\n=\x80\n", 6),
       std::string("\0\xff\n=\x80\n", 6) +
           "panelFocusAfterShot=1\npreciseAiming=0\nshowShotPath=1\n"},
  };
  Preferences chosen;
  chosen.panelFocusAfterShot = true;
  chosen.showShotPath = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(settingsFile());
    if (!c.before.empty()) put(settingsFile(), c.before);
    ASSERT_EQ(file.write(chosen, Language::Chinese), std::nullopt);
    EXPECT_EQ(contentOf(settingsFile()), c.after);
    EXPECT_EQ(file.read(), chosen);
    EXPECT_EQ(namesInFolder(), std::set<std::string>{"Caromin.ini"});
  }
}

TEST_F(PreferencesFileTest, AByteOrderMarkHidesNoSetting) {
  for (const std::string lineEnd : {"\n", "\r\n"}) {
    put(settingsFile(),
        "\xEF\xBB\xBFpreciseAiming=1" + lineEnd + "panelFocusAfterShot=1" + lineEnd);
    EXPECT_EQ(file.read(), (Preferences{true, true}));
  }
  // Only at the very start: anywhere else the same bytes belong to the line's name.
  put(settingsFile(), "x=0\n\xEF\xBB\xBFpreciseAiming=1\n");
  EXPECT_EQ(file.read(), Preferences{});
}

TEST_F(PreferencesFileTest, AFileLongerThanAnySettingsFileIsRefusedAndKept) {
  // A last line that would set the choice, out of reach: the file is not read, nor replaced.
  const std::string content = std::string(64 * 1024, '#') + "\npreciseAiming=1\n";
  put(settingsFile(), content);
  EXPECT_EQ(file.read(), Preferences{});
  EXPECT_EQ(refusal({true, false}),
            u"错误!设置文件大于64KB,可能已损坏!\n\r" + settingsFile().u16string());
  EXPECT_EQ(file.write({true, false}, Language::English),
            u"Error! The settings file is larger than 64 KB, it may be damaged!\n\r" +
                settingsFile().u16string());
  EXPECT_EQ(contentOf(settingsFile()), content);
  EXPECT_EQ(namesInFolder(), std::set<std::string>{"Caromin.ini"});

  // The longest file that is read is also replaced, as long as it stays within that length:
  // longer, it would be passed over at the next start.
  const std::string ours = "panelFocusAfterShot=1\npreciseAiming=0\nshowShotPath=0\n";
  const std::string padding(64 * 1024 - ours.size(), '#');
  put(settingsFile(), ours + padding);
  EXPECT_EQ(file.read(), (Preferences{true, false}));
  ASSERT_EQ(file.write({false, true}, Language::Chinese), std::nullopt);
  EXPECT_EQ(contentOf(settingsFile()),
            "panelFocusAfterShot=0\npreciseAiming=1\nshowShotPath=0\n" + padding);
  put(settingsFile(), "panelFocusAfterShot=1\n" + padding + "#######");
  EXPECT_EQ(file.read(), (Preferences{true, false}));
  EXPECT_EQ(refusal({true, true}),
            u"错误!设置文件大于64KB,可能已损坏!\n\r" + settingsFile().u16string());
  EXPECT_EQ(contentOf(settingsFile()), "panelFocusAfterShot=1\n" + padding + "#######");
}

TEST_F(PreferencesFileTest, ALinkedFileIsWrittenWhereTheLinkLeads) {
  // The user's dotfiles live elsewhere and are linked in, through a chain of two links.
  const fs::path elsewhere = directory.path() / "dotfiles";
  fs::create_directories(elsewhere);
  const fs::path real = elsewhere / "caromin.ini";
  put(real, "# mine\npreciseAiming=1\n");
  std::error_code error;
  fs::create_symlink(real, elsewhere / "current.ini", error);
  if (!error) fs::create_symlink("../dotfiles/current.ini", settingsFile(), error);
  if (error) GTEST_SKIP() << "this system makes no symbolic links here: " << error.message();

  EXPECT_EQ(file.read(), (Preferences{false, true}));
  ASSERT_EQ(file.write({true, true}, Language::Chinese), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(settingsFile()));
  EXPECT_TRUE(fs::is_symlink(elsewhere / "current.ini"));
  EXPECT_EQ(contentOf(real), "# mine\npreciseAiming=1\npanelFocusAfterShot=1\nshowShotPath=0\n");
  EXPECT_EQ(file.read(), (Preferences{true, true}));
  EXPECT_EQ(namesInFolder(), std::set<std::string>{"Caromin.ini"});
  std::set<std::string> besideTheFile;
  for (const auto& entry : fs::directory_iterator(elsewhere))
    besideTheFile.insert(entry.path().filename().string());
  EXPECT_EQ(besideTheFile, (std::set<std::string>{"caromin.ini", "current.ini"}));

  // A link that leads nowhere yet: the file is made where it leads.
  fs::remove(real);
  ASSERT_EQ(file.write({true, false}, Language::Chinese), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(settingsFile()));
  EXPECT_EQ(contentOf(real), "panelFocusAfterShot=1\npreciseAiming=0\nshowShotPath=0\n");
}

TEST_F(PreferencesFileTest, MissingRightsAreReportedAndKeepTheFile) {
  // A file the user made read-only in a folder that allows a rename: replacing it would pass
  // over its permissions, so the write is refused as the data file's is.
  const std::string content = "# read-only on purpose\npanelFocusAfterShot=1\n";
  put(settingsFile(), content);
  const fs::perms writable =
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  fs::permissions(settingsFile(), writable, fs::perm_options::remove);
  ASSERT_EQ(fs::status(settingsFile()).permissions() & writable, fs::perms::none);
#if defined(_WIN32)
  // Windows' read-only attribute binds every user, and the program honours it so even where
  // the system would not (wine running as root).
  const bool bypassed = false;
#else
  const bool bypassed = std::ofstream(settingsFile(), std::ios::app).is_open();
#endif
  if (bypassed) {
    fs::permissions(settingsFile(), fs::perms::owner_write, fs::perm_options::add);
    GTEST_SKIP() << "permission bits are not enforced";
  }

  EXPECT_EQ(file.read(), (Preferences{true, false}));
  EXPECT_EQ(refusal({false, true}),
            u"错误!无法打开设置文件以写入!\n\r" + settingsFile().u16string());
  EXPECT_EQ(file.write({false, true}, Language::English),
            u"Error! Cannot open the settings file for writing!\n\r" + settingsFile().u16string());
  EXPECT_EQ(fs::status(settingsFile()).permissions() & writable, fs::perms::none);
  EXPECT_EQ(contentOf(settingsFile()), content);
  EXPECT_EQ(namesInFolder(), std::set<std::string>{"Caromin.ini"});

  // With its rights back, the same write goes through.
  fs::permissions(settingsFile(), fs::perms::owner_write, fs::perm_options::add);
  ASSERT_EQ(file.write({false, true}, Language::Chinese), std::nullopt);
  EXPECT_EQ(file.read(), (Preferences{false, true}));
}

}  // namespace
}  // namespace caromin
