/*
 * Tests the help and about windows and the text that shows the build date. `buildDateText` turns
 * the compiler's date string into year.month.day and passes any string it does not recognise
 * through unchanged; `isYearMonthDay` checks that shape on the real build date and on the about
 * window's label. `HelpAboutTest` opens each window by clicking its image on the main panel, and
 * can make a fresh program directory with or without a help page in it. The help link tests then
 * read the fake desktop to see which browser was started, which file was opened and which messages
 * were shown, and check that the window closed. The layout tests pin rectangles in twips, frame
 * lines, texts and fonts.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "info/about_window.h"
#include "info/build_info.h"
#include "info/help_window.h"
#include "panel/main_panel.h"
#include "program_fixture.h"

namespace caromin {
namespace {

namespace fs = std::filesystem;

// Two levels, so that `CAROMIN_PROJECT_VERSION` is expanded to its string literal before `u` is
// pasted onto it; one level would paste onto the macro's name instead.
#define CAROMIN_U16_(s) u##s
#define CAROMIN_U16(s) CAROMIN_U16_(s)
#define CAROMIN_PROJECT_VERSION_U16 CAROMIN_U16(CAROMIN_PROJECT_VERSION)

/// "2026.12.2": a year of this century, a month and a day.
bool isYearMonthDay(std::u16string_view text) {
  // `field` counts the dots seen so far and picks which of the three numbers the next digit goes
  // into.
  int field = 0;
  std::array<int, 3> values{};
  for (const char16_t c : text) {
    if (c == u'.') {
      // A third dot would mean a fourth number, which would also index past `values`.
      if (++field > 2) return false;
    } else if (c >= u'0' && c <= u'9') {
      values[field] = values[field] * 10 + (c - u'0');
    } else {
      return false;
    }
  }
  // Exactly two dots are needed, so a text with one dot fails here. An empty part such as
  // "2026..5" leaves its number at 0, and the month check rejects it.
  return field == 2 && values[0] >= 2000 && values[0] < 2100 && values[1] >= 1 && values[1] <= 12 &&
         values[2] >= 1 && values[2] <= 31;
}

// The compiler's date has a three-letter month and a blank-padded day. The result has no leading
// zeros: "Jan  2 2027" gives "2027.1.2". An unknown month name, the unknown-date question marks
// and an empty string all come back exactly as given.
TEST(BuildDateText, WritesTheCompilersDateAsYearMonthDay) {
  struct Case {
    const char* compilerDate;
    const char16_t* shown;
  };
  for (const Case& c : std::vector<Case>{{"Dec 12 2026", u"2026.12.12"},
                                         {"Jan  2 2027", u"2027.1.2"},
                                         {"Sep 30 2031", u"2031.9.30"},
                                         // No date known: the compiler's text as it is.
                                         {"??? ?? ????", u"??? ?? ????"},
                                         {"Foo 12 2026", u"Foo 12 2026"},
                                         {"", u""}}) {
    SCOPED_TRACE(c.compilerDate);
    EXPECT_EQ(buildDateText(c.compilerDate), c.shown);
  }
  EXPECT_TRUE(isYearMonthDay(buildDateText(kBuildDate)));
}

class HelpAboutTest : public testing::ProgramTest {
 protected:
  // Turns a window that failed to open into a thrown exception, which gtest reports as a failure
  // of the test, instead of dereferencing null.
  template <class F>
  static F& opened(F* form) {
    if (form == nullptr) throw std::logic_error("the window did not open");
    return *form;
  }
  HelpWindow& openHelp() {
    panel().fire(WindowEvent::Click, "Image2");
    return opened(program.get<HelpWindow>());
  }
  AboutWindow& openAbout() {
    panel().fire(WindowEvent::Click, "Image3");
    return opened(program.get<AboutWindow>());
  }
  /// Makes `dir` the program's directory, with or without a help page in it.
  fs::path useProgramDirectory(const fs::path& dir, bool withPage) {
    desktop.directory = dir;
    const fs::path page = dir / "DataFiles" / "Help" / "Help.htm";
    fs::create_directories(page.parent_path());
    if (withPage) std::ofstream(page) << "<html><body>Caromin</body></html>\n";
    return page;
  }
};

// Each case clears the desktop's records and sets whether opening a file succeeds. The cases with
// blanks check that paths with spaces reach the desktop whole. Every error message ends with the
// page's full path.
TEST_F(HelpAboutTest, HelpLinkOpensThePageWithTheDefaultBrowserAndClosesTheWindow) {
  struct Case {
    const char* what;
    const char* subdirectory;
    bool pageExists;
    bool openSucceeds;
    const char16_t* message;  // before the page's path; nullptr: no message
  };
  const std::vector<Case> cases = {
      {"page opened", "Caromin", true, true, nullptr},
      {"blanks in the program directory", "My Tools/Caromin Aim", true, true, nullptr},
      {"page missing", "Missing", false, true, u"错误!没有找到帮助文件!\n\r"},
      {"page missing, blanks", "No Help Here", false, true, u"错误!没有找到帮助文件!\n\r"},
      // No browser and no default handler: the page is named for the user to open by hand.
      {"no browser could be started", "Refused", true, false,
       u"错误!无法启动浏览器!\n\r请自行打开帮助文件:\n\r"},
  };
  MainPanel& mainPanel = start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    desktop.messages.clear();
    desktop.opened.clear();
    desktop.openSucceeds = c.openSucceeds;
    // Each case gets its own subdirectory, so a page written for an earlier case can never be
    // found by a later one.
    const fs::path page = useProgramDirectory(directory.path() / c.subdirectory, c.pageExists);

    HelpWindow& help = openHelp();
    ASSERT_EQ(mainPanel.helpButton.tooltip(), u"如何使用");
    ASSERT_TRUE(help.fire(WindowEvent::Click, "Label3"));

    // No browser on any drive (and no drive letters at all off Windows): none is started.
    EXPECT_TRUE(desktop.started.empty());
    if (c.pageExists)
      EXPECT_EQ(desktop.opened, std::vector<fs::path>{page});
    else
      EXPECT_TRUE(desktop.opened.empty());
    if (c.message != nullptr)
      EXPECT_EQ(desktop.messages, std::vector<std::u16string>{c.message + page.u16string()});
    else
      EXPECT_TRUE(desktop.messages.empty());

    // Whatever the outcome, clicking the link closes the help window and changes the help button's
    // tooltip.
    EXPECT_EQ(program.get<HelpWindow>(), nullptr);
    EXPECT_EQ(mainPanel.helpButton.tooltip(), u"请先阅读如何使用");
    // Unlike the close image, the link leaves the focus where the window system puts it.
    EXPECT_NE(program.activeWindow(), &mainPanel);
  }
}

#if defined(_WIN32)
// The drives are searched in the order C:, D:, E:. In the third case E: is listed before D:, yet
// D: is started, which shows that the search order decides and not the order of the installed
// files. A browser found only on F: is not looked for, so the default handler opens the page.
TEST_F(HelpAboutTest, HelpLinkStartsTheBrowserOfTheFirstDriveThatHasItMinimizedWithFocus) {
  const auto browserOn = [](const char* drive) {
    return fs::path(std::string(drive) + "\\Program Files\\Internet Explorer\\iexplore.exe");
  };
  struct Case {
    const char* what;
    std::vector<const char*> drives;  // where the browser is
    const char* started;              // nullptr: none
  };
  const std::vector<Case> cases = {
      {"on C: and D:", {"C:", "D:"}, "C:"},
      {"only on E:", {"E:"}, "E:"},
      {"on D: and E:", {"E:", "D:"}, "D:"},
      {"on another drive only", {"F:"}, nullptr},
  };
  MainPanel& mainPanel = start();
  const fs::path page = useProgramDirectory(directory.path() / "My Tools" / "Caromin", true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    desktop.started.clear();
    desktop.opened.clear();
    desktop.filesElsewhere.clear();
    // `filesElsewhere` holds the files the fake desktop reports as existing outside the program's
    // directory; only these browser paths are put there.
    for (const char* drive : c.drives) desktop.filesElsewhere.push_back(browserOn(drive));

    HelpWindow& help = openHelp();
    ASSERT_TRUE(help.fire(WindowEvent::Click, "Label3"));
    if (c.started != nullptr) {
      ASSERT_EQ(desktop.started.size(), 1u);
      EXPECT_EQ(desktop.started[0].program, browserOn(c.started));
      EXPECT_EQ(desktop.started[0].argument, page);
      EXPECT_EQ(desktop.started[0].windowStyle, 2);  // minimized with the focus
      EXPECT_TRUE(desktop.opened.empty());
    } else {
      // No browser where one is looked for: the default one opens the page.
      EXPECT_TRUE(desktop.started.empty());
      EXPECT_EQ(desktop.opened, std::vector<fs::path>{page});
    }
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_EQ(program.get<HelpWindow>(), nullptr);
    EXPECT_EQ(mainPanel.helpButton.tooltip(), u"请先阅读如何使用");
  }
}
#endif

// The help and about windows share one rectangle, given in twips.
TEST_F(HelpAboutTest, HelpWindowLayoutAndNotice) {
  start();
  HelpWindow& help = openHelp();
  EXPECT_EQ(help.rect(), (TwipRect{5340, 4215, 4680, 3090}));
  EXPECT_EQ(help.titleLabel.text(), u"  如何使用");
  EXPECT_EQ(help.prefaceHeading.text(), u"前言");
  EXPECT_EQ(help.helpLink.text(), u" 阅读帮助->>> ");
  EXPECT_TRUE(help.helpLink.look().font.underline);
  EXPECT_EQ(help.notice.rect(), (TwipRect{360, 1080, 4095, 1215}));

  // The frame round the notice: top, left, right, bottom edge.
  struct Edge {
    const Control* line;
    int x1, y1, x2, y2;
  };
  for (const Edge& e : std::vector<Edge>{{&help.frameTop, 240, 840, 4440, 840},
                                         {&help.frameLeft, 240, 840, 240, 2400},
                                         {&help.frameRight, 4440, 840, 4440, 2400},
                                         {&help.frameBottom, 240, 2400, 4440, 2400}}) {
    SCOPED_TRACE(e.line->name());
    const ControlLook& look = e.line->look();
    EXPECT_EQ((std::vector<int>{look.lineX1, look.lineY1, look.lineX2, look.lineY2}),
              (std::vector<int>{e.x1, e.y1, e.x2, e.y2}));
  }

  // Four lines, each after a lone carriage return, each indented by four blanks.
  const std::u16string& notice = help.notice.text();
  // With no line feeds present, each carriage return on its own separates lines, so splitting on
  // it alone gives the whole list.
  EXPECT_EQ(notice.find(u'\n'), std::u16string::npos);
  std::vector<std::u16string> lines;
  std::size_t from = 0;
  // A text with n carriage returns gives n + 1 lines, the last one taken after the loop ends; text
  // with none gives a single line.
  for (std::size_t cr; (cr = notice.find(u'\r', from)) != std::u16string::npos; from = cr + 1)
    lines.push_back(notice.substr(from, cr - from));
  lines.push_back(notice.substr(from));
  const std::vector<std::u16string> expected = {
      u"    欢迎使用本程序!",
      u"    本程序适合台球初学者,因为它不支持走位,而走位是台球中的高级运用.Caromin只做瞄准,"
      u"也由于误差,不要太相信Caromin.",
      u"    由本程序引起的任何不良情况笔者概不负责!",
      u"    程序只适用于奇域台球!",
  };
  EXPECT_EQ(lines, expected);
}

TEST_F(HelpAboutTest, AboutWindowLayout) {
  start();
  AboutWindow& about = openAbout();
  EXPECT_EQ(about.rect(), (TwipRect{5340, 4215, 4680, 3090}));
  EXPECT_EQ(about.titleLabel.text(), u"  关于");
  EXPECT_EQ(about.nameLabel.text(), u"Caromin");
  EXPECT_EQ(about.versionLabel.text(), u"Caromin V" CAROMIN_PROJECT_VERSION_U16 u"   ");
  // This build's date, written year.month.day, in the label's old place and form.
  const std::u16string date = about.buildDateLabel.text();
  const std::u16string_view prefix = u"生成日期:";
  ASSERT_TRUE(date.starts_with(prefix) && date.ends_with(u" ")) << ::testing::PrintToString(date);
  // The substring drops the prefix and the single trailing blank, so only the date itself reaches
  // the check.
  EXPECT_TRUE(isYearMonthDay(date.substr(prefix.size(), date.size() - prefix.size() - 1)))
      << ::testing::PrintToString(date);
  EXPECT_EQ(about.versionLabel.look().font, (Font{u"宋体", 10.5, false, true, true}));

  // The picture starts right under the 300-twip title and reaches the window's bottom edge.
  const TwipRect picture = about.picture.rect();
  EXPECT_EQ(picture.left, 0);
  EXPECT_EQ(picture.top, about.titleLabel.rect().height);
  EXPECT_EQ(picture.top, 300);
  EXPECT_EQ(picture.top + picture.height, about.height());
  EXPECT_EQ(picture.width, about.width());

  struct Line {
    const Control* label;
    int left;
    int top;
  };
  // The five labels share a left edge of 600 and stand 240 twips apart, from 1680 down to 2640.
  for (const Line& l : std::vector<Line>{{&about.mottoLabel, 600, 1680},
                                         {&about.authorLabel, 600, 1920},
                                         {&about.freewareLabel, 600, 2160},
                                         {&about.buildDateLabel, 600, 2400},
                                         {&about.usageLabel, 600, 2640}}) {
    EXPECT_EQ(l.label->rect().left, l.left) << l.label->name();
    EXPECT_EQ(l.label->rect().top, l.top) << l.label->name();
    EXPECT_FALSE(l.label->text().empty()) << l.label->name();
  }
}

}  // namespace
}  // namespace caromin
