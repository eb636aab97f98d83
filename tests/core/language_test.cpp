// The table of texts, the language the program speaks, and the English program's windows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "info/about_window.h"
#include "info/help_window.h"
#include "magnifier/magnifier.h"
#include "panel/main_panel.h"
#include "platform/language.h"
#include "platform/text.h"
#include "platform/texts.h"
#include "program_fixture.h"
#include "settings/calibration_window.h"
#include "settings/save_record_dialog.h"

namespace caromin {
namespace {

namespace fs = std::filesystem;

/// Whether the text holds a character of the CJK blocks (or the full-width forms).
bool holdsChinese(std::u16string_view text) {
  // Scans UTF-16 code units one at a time, so each half of a surrogate pair falls outside both
  // ranges and a character beyond the Basic Multilingual Plane never counts; u"Keys:" gives false,
  // while u"按键:" gives true at its first unit.
  for (const char16_t c : text)
    if ((c >= 0x3000 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF)) return true;
  // Empty text gives false, so empty captions and tooltips pass every check built on this.
  return false;
}

// The program's table is checked row by row against a literal map kept apart from it, so changing
// a Chinese text or adding a row without its literal fails here.
TEST(TextTableTest, EveryTextHasTheWindowsChineseAndAnEnglishCounterpart) {
  // The Chinese texts as the windows showed them before there was a table, written out here
  // rather than taken from the program; the one new message is the browser's.
  // clang-format off
  const std::map<Text, std::u16string_view> chinese = {
      {Text::HelpCaption, u"如何使用"},
      {Text::AboutCaption, u"关于"},
      {Text::MagnifierCaption, u" 放大镜"},
      {Text::CalibrationCaption, u"设置"},
      {Text::SaveCaption, u"Caromin 保存设置"},
      {Text::HelpTipClosed, u"请先阅读如何使用"},
      {Text::AboutTipOpen, u"已打开[关于]"},
      {Text::MagnifierTipClosed, u"启用放大镜"},
      {Text::MagnifierTipOpen, u"禁用放大镜"},
      {Text::SettingsTipOpen, u"正在设置"},
      {Text::QuitTip, u"关闭 Caromin"},
      {Text::AlreadyRunning, u"   Caromin 已经运行!   "},
      {Text::Welcome, u"欢迎使用,帮助按\"?\"键!"},
      {Text::KeysLabel, u"按键:"},
      {Text::PromptStart, u"按键:1.目标球 2.临时球A 3.碰岸"},
      {Text::PromptBallA, u"按键:1.目标球 2.临时球B 3.碰岸 0.撤消"},
      {Text::PromptTarget, u"按键:1.目标球 0.撤消"},
      {Text::PromptCue, u"按键:1.白球 0.撤消"},
      {Text::PromptAfterBank, u"按键:1.目标球 2.临时球A 0.撤消"},
      {Text::PromptDone, u"按键:已将鼠标送往运算位置,按鼠标左键击球."},
      {Text::PromptPocket, u"按键:袋 1.↖ 2.↑ 3.↗ 4.↙ 5.↓ 6.↘ 7.⊙ 0.撤消"},
      {Text::PromptBankKey, u"7.岸 "},
      {Text::PromptCushion, u"按键:1.碰岸↑ 2.碰岸↓ 3.碰岸← 4.碰岸→ 0.撤消"},
      {Text::StepEmpty, u"步骤:"},
      {Text::StepTarget, u"步骤:目标球->"},
      {Text::StepBallA, u"步骤:临时球A->"},
      {Text::StepCue, u"步骤:白球->"},
      {Text::StepNextTarget, u"目标球->"},
      {Text::StepNextBallA, u"临时球A->"},
      {Text::StepNextBallB, u"临时球B->"},
      {Text::PocketTopLeft, u"左上袋"},
      {Text::PocketTopMiddle, u"中上袋"},
      {Text::PocketTopRight, u"右上袋"},
      {Text::PocketBottomLeft, u"左下袋"},
      {Text::PocketBottomMiddle, u"中下袋"},
      {Text::PocketBottomRight, u"右下袋"},
      {Text::PocketCentreOnly, u"[仅中球]"},
      {Text::CushionTop, u"上岸->"},
      {Text::CushionBottom, u"下岸->"},
      {Text::CushionLeft, u"左岸->"},
      {Text::CushionRight, u"右岸->"},
      {Text::PrefaceHeading, u"前言"},
      {Text::Notice, u"    欢迎使用本程序!\r    本程序适合台球初学者,因为它不支持走位,而走位是台球中的高级运用.Caromin只做瞄准,也由于误差,不要太相信Caromin.\r    由本程序引起的任何不良情况笔者概不负责!\r    程序只适用于奇域台球!"},
      {Text::HelpLink, u" 阅读帮助->>> "},
      {Text::HelpPageMissing, u"错误!没有找到帮助文件!\n\r"},
      {Text::NoBrowser, u"错误!无法启动浏览器!\n\r请自行打开帮助文件:\n\r"},
      {Text::Motto, u"只做瞄准,不做走位."},
      {Text::Author, u"作者: Caromin 开发组"},
      {Text::Freeware, u"免费软件,欢迎转告球友."},
      {Text::BuildDate, u"生成日期:"},
      {Text::Usage, u"用法请看帮助页."},
      {Text::TopLabel, u"上岸的Y坐标(鼠标移于上岸处按W键)"},
      {Text::LeftLabel, u"左岸的X坐标(鼠标移于左岸处按A键)"},
      {Text::RightLabel, u"右岸的X坐标(鼠标移于右岸处按D键)"},
      {Text::BottomLabel, u"下岸的Y坐标(鼠标移于下岸处按S键)"},
      {Text::DiameterLabel, u"球的直径(鼠标移于球左边沿按G后移于右边沿按H键)"},
      {Text::WarnCheck, u"可能误差时提示"},
      {Text::DwellLabel, u"鼠标逗留时间(秒):"},
      {Text::ImportButton, u"导入已有设置->"},
      {Text::PreviousButton, u"使用前次设置"},
      {Text::SaveButton, u"保存当前设置"},
      {Text::Confirm, u"确定"},
      {Text::Cancel, u"取消"},
      {Text::TopTip, u"若按W键输入坐标,请先清空输入框内的内容!"},
      {Text::LeftTip, u"若按A键输入坐标,请先清空输入框内的内容!"},
      {Text::RightTip, u"若按D键输入坐标,请先清空输入框内的内容!"},
      {Text::BottomTip, u"若按S键输入坐标,请先清空输入框内的内容!"},
      {Text::DiameterTip, u"若按G和H键输入坐标,请先清空输入框内的内容!"},
      {Text::PreviousTitle, u"前一次的设置!"},
      {Text::CannotSaveIncomplete, u"不能保存设置,请设置好各项!\n\r包括上岸、下岸、左岸、右岸和直径!"},
      {Text::CalibrationIncomplete, u"未完成,请设置好各项!\n\r包括上岸、下岸、左岸、右岸和直径!"},
      {Text::CalibrationInvalid, u"数据不合法,请重新设置好各项!\n\r包括上岸、下岸、左岸、右岸和直径!"},
      {Text::NoDataFileToList, u"错误!没有找到存放设置的数据文件!"},
      {Text::NoDataFileForPrevious, u"错误!没有找到保存设置的数据文件!"},
      {Text::SlotLabel, u"请输入要把当前的设置替换到哪条记录中!(1-9):"},
      {Text::TitleLabel, u"输入该记录的标题:"},
      {Text::SlotEmpty, u"记录不能为空!"},
      {Text::SlotNotANumber, u"输入一个数!"},
      {Text::TitleLostBefore, u"标题中的字符\""},
      {Text::TitleLostAfter, u"\"无法存入数据文件,\n\r请修改标题!"},
      {Text::DataFileCreated, u"未找到存放设置的数据文件,\n\r程序已新建一个空文档来保存现在的记录!"},
      {Text::ErrorPrefix, u"错误!"},
      {Text::CannotOpen, u"无法打开数据文件!"},
      {Text::CannotRead, u"读取数据文件时出错!"},
      {Text::TornFile, u"数据文件的长度不是38的整数倍,可能已损坏!"},
      {Text::CannotCreateFolder, u"无法创建数据文件夹!"},
      {Text::CannotCreateFile, u"无法创建数据文件!"},
      {Text::CannotOpenForWriting, u"无法打开数据文件以写入!"},
      {Text::CannotWrite, u"写入数据文件时出错,磁盘可能已满!"},
      {Text::BadSlot, u"记录号必须在1到10之间!"},
      {Text::CannotCreateInFolder, u"无法在数据文件夹中创建文件!"},
      {Text::CannotReplace, u"无法替换数据文件!"},
      {Text::NotAFile, u"数据文件不是普通文件,无法使用!"},
      {Text::Busy, u"数据文件正被另一个程序使用,请稍后再试!"},
      {Text::TooLarge, u"数据文件大于16MB,可能已损坏!"},
      {Text::StrayBytesKept, u"数据文件末尾有不属于任何记录的字节,已原样保留!"},
      {Text::NoDataFolder, u"未设置HOME,没有存放数据的文件夹,什么也没有保存!"},
      {Text::PanelFocusCheck, u"每杆结束后把键盘焦点交回主面板"},
      {Text::CannotSaveSettings, u"无法保存设置文件!"},
      {Text::CannotOpenSettingsForWriting, u"无法打开设置文件以写入!"},
      {Text::SettingsTooLarge, u"设置文件大于64KB,可能已损坏!"},
      {Text::PreciseCheck, u"精确瞄准(从屏幕读取球心)"},
      {Text::PreciseAimed, u"精确瞄准"},
      {Text::PreciseBallMissed, u"未找到球,用指针位置"},
      {Text::PreciseCueMissed, u"未找到母球,指向瞄准点"},
      {Text::ShotPathCheck, u"显示击球路线"},
      {Text::FindTableButton, u"自动识别"},
      {Text::TableFound, u"已识别球台,球径"},
      {Text::TableFoundNoBall, u"已识别台边,未找到球"},
      {Text::TableNoCloth, u"指针下不是台布!"},
      {Text::TableCutByScreen, u"球台超出了屏幕!"},
      {Text::TableTwoColours, u"台布有两种颜色!"},
      {Text::TableCovered, u"有窗口遮住了球台!"},
      {Text::ScreenUnread, u"无法读取屏幕!"},
  };
  // clang-format on
  for (std::size_t i = 0; i < kTexts.size(); ++i) {
    // The trace names the row's index and its Chinese text, so a failure points at the row that
    // broke.
    const TextRow& row = kTexts[i];
    SCOPED_TRACE("text " + std::to_string(i) + ": " + utf16ToUtf8(row.chinese));
    const auto literal = chinese.find(row.id);
    // ASSERT rather than EXPECT: the lookup below dereferences the iterator, which must not be
    // end().
    ASSERT_NE(literal, chinese.end()) << "a text without its Chinese literal in this test";
    // The Chinese text must match exactly, leading and trailing blanks included, as in
    // MagnifierCaption and AlreadyRunning.
    EXPECT_EQ(textIn(Language::Chinese, row.id), literal->second);
    // The English column must be filled, must differ from the Chinese one, and must hold no CJK
    // character.
    const std::u16string_view english = textIn(Language::English, row.id);
    EXPECT_FALSE(english.empty());
    EXPECT_NE(english, literal->second);
    EXPECT_FALSE(holdsChinese(english));
    // Messages keep their line breaks as the message box shows them.
    EXPECT_EQ(english.find(u"\n\r") != std::u16string_view::npos,
              literal->second.find(u"\n\r") != std::u16string_view::npos);
  }
  // Every row was found above, so leftover literals for a text that kTexts no longer has make the
  // two counts differ.
  EXPECT_EQ(chinese.size(), kTexts.size());
}

// languageOfLocale takes the three environment values as pointers, with null meaning unset; the
// cases expect the first non-empty one in the order LC_ALL, LC_MESSAGES, LANG to decide, and
// lowercase zh at its start to mean Chinese.
TEST(LanguageTest, ChineseForAZhLocaleEnglishOtherwise) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Language expected;
  };
  const Language zh = Language::Chinese;
  const Language en = Language::English;
  // For example, {"", "", "zh_SG.UTF-8"} skips both empty values, so LANG decides and gives
  // Chinese; "czh" and "ZH_CN" both give English.
  const std::vector<Case> cases = {
      {nullptr, nullptr, "zh_CN.UTF-8", zh},
      {nullptr, nullptr, "zh_TW.Big5", zh},
      {nullptr, nullptr, "zh", zh},
      {nullptr, nullptr, "en_US.UTF-8", en},
      {nullptr, nullptr, "de_DE.UTF-8", en},
      {nullptr, nullptr, "C", en},
      {nullptr, nullptr, "C.UTF-8", en},
      {nullptr, nullptr, nullptr, en},  // nothing set
      {"", "", "", en},                 // set but empty
      {nullptr, nullptr, "ZH_CN", en},  // locale names are case-sensitive
      {nullptr, nullptr, "czh", en},
      // LC_ALL before LC_MESSAGES before LANG; an empty one does not count.
      {"en_GB.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", en},
      {"zh_CN.UTF-8", "en_US.UTF-8", "en_US.UTF-8", zh},
      {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", zh},
      {nullptr, "en_US.UTF-8", "zh_CN.UTF-8", en},
      {"", "", "zh_SG.UTF-8", zh},
  };
  for (const Case& c : cases) {
    // Null prints as "(unset)" so that an unset variable and an empty one can be told apart in the
    // trace.
    SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "(unset)") + " " +
                 (c.lcMessages ? c.lcMessages : "(unset)") + " " + (c.lang ? c.lang : "(unset)"));
    EXPECT_EQ(languageOfLocale(c.lcAll, c.lcMessages, c.lang), c.expected);
  }

  // Windows language ids: every Chinese variant (primary language 0x04), nothing else.
  for (const unsigned short id :
       std::vector<unsigned short>{0x0804, 0x0404, 0x0C04, 0x1004, 0x1404, 0x7C04})
    EXPECT_EQ(languageOfWindowsLanguageId(id), zh) << std::hex << id;
  // 0x0104 has 0x04 in its low byte, but its primary language, the low ten bits, is 0x104;
  // expecting English shows that the id is masked to the primary language and not just to its low
  // byte.
  for (const unsigned short id :
       std::vector<unsigned short>{0x0409, 0x0809, 0x0411, 0x0412, 0x0407, 0x0000, 0x0104})
    EXPECT_EQ(languageOfWindowsLanguageId(id), en) << std::hex << id;

  // chosen goes from en to zh and back to en, so the loop below can show that a refused name
  // leaves it untouched.
  Language chosen = en;
  EXPECT_TRUE(parseLanguageName("zh", chosen));
  EXPECT_EQ(chosen, zh);
  EXPECT_TRUE(parseLanguageName("en", chosen));
  EXPECT_EQ(chosen, en);
  // Only the exact lowercase names are accepted; the empty string, other cases, region suffixes
  // and other languages return false.
  for (const char* bad : {"", "EN", "zh_CN", "english", "de"}) {
    EXPECT_FALSE(parseLanguageName(bad, chosen)) << bad;
    EXPECT_EQ(chosen, en) << bad;
  }
}

// Runs the whole program with English chosen explicitly, so the checks below read English texts.
class EnglishProgramTest : public testing::ProgramTest {
 protected:
  // The language is handed to ProgramTest when the fixture is built, before start() creates any
  // window.
  EnglishProgramTest() : ProgramTest(Language::English) {}

  /// Every caption, text and tooltip of every window that exists, with no Chinese in them.
  void expectNoChinese() {
    // Only windows that exist at the moment of the call are visited, so the test calls it again
    // after each new window opens.
    for (const Window* window : program.windows()) {
      EXPECT_FALSE(holdsChinese(window->caption())) << window->name();
      for (const Control* control : window->controls()) {
        EXPECT_FALSE(holdsChinese(control->text()))
            << window->name() << "." << control->name() << " " << utf16ToUtf8(control->text());
        EXPECT_FALSE(holdsChinese(control->tooltip()))
            << window->name() << "." << control->name() << " " << utf16ToUtf8(control->tooltip());
      }
    }
  }
};

TEST_F(EnglishProgramTest, EveryWindowAndMessageSpeaksEnglish) {
  MainPanel& mainPanel = start();
  // The panel's first texts are the English versions of Welcome, KeysLabel and StepEmpty.
  EXPECT_EQ(mainPanel.statusLine.text(), u"Welcome! Help: \"?\"");
  EXPECT_EQ(mainPanel.keyPrompt.text(), u"Keys:");
  EXPECT_EQ(mainPanel.stepLine.text(), u"Steps:");
  EXPECT_EQ(mainPanel.helpButton.tooltip(), u"Read how to use it first");
  EXPECT_EQ(mainPanel.quitButton.tooltip(), u"Close Caromin");
  expectNoChinese();

  // Each window, opened by its panel button, with its caption and a text of its own.
  struct Opened {
    // Each row names the panel button to click, the window it should open, and one control whose
    // English text identifies that window.
    const char* button;
    WindowId window;
    std::u16string caption;
    std::string control;
    std::u16string text;
  };
  // The magnifier row has no control name, so only its caption is compared.
  const std::vector<Opened> windows = {
      {"Image2", WindowId::Help, u"How to use", "Label3", u" Full help->>> "},
      {"Image3", WindowId::About, u"About", "Label4", u"Aims; plans no position."},
      {"Image4", WindowId::Magnifier, u" Magnifier", "", u""},
      {"Image5", WindowId::Calibration, u"Settings", "Command2", u"OK"},
  };
  for (const Opened& o : windows) {
    SCOPED_TRACE(o.button);
    // fire returns whether the event reached a control; if the button is missing, there is no
    // window to check.
    ASSERT_TRUE(mainPanel.fire(WindowEvent::Click, o.button));
    Window* window = program.get(o.window);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->caption(), o.caption);
    if (!o.control.empty()) {
      EXPECT_EQ(window->control(o.control)->text(), o.text);
    }
    expectNoChinese();
  }
  // With the magnifier and the settings window now open, these two buttons show their open-state
  // tooltips.
  EXPECT_EQ(mainPanel.magnifierButton.tooltip(), u"Magnifier off");
  EXPECT_EQ(mainPanel.settingsButton.tooltip(), u"Setting up");

  // Messages: the calibration refused, the data file missing, the save dialog's refusals.
  CalibrationWindow& calibration = *program.get<CalibrationWindow>();
  // With every field empty and no data file in the test directory, the three clicks give three
  // refusals, and the expected vector fixes their order.
  calibration.fire(WindowEvent::Click, "Command2");
  calibration.fire(WindowEvent::Click, "Command4");
  calibration.fire(WindowEvent::Click, "Command1");
  EXPECT_EQ(desktop.messages,
            (std::vector<std::u16string>{
                u"Not finished: fill in every field!\n\rThe top, bottom, left and right cushions "
                u"and the diameter!",
                u"Error! The data file holding the settings was not found!",
                u"Cannot save: fill in every field!\n\rThe top, bottom, left and right cushions "
                u"and the diameter!"}));
  // Cleared so that the next comparison sees only the save dialog's messages.
  desktop.messages.clear();
  // Filling all five fields lets Command1 pass the completeness check and open the save dialog
  // instead of refusing.
  for (const char* field : {"Text1", "Text2", "Text3", "Text4", "Text5"})
    calibration.typeText(field, u"20");
  calibration.fire(WindowEvent::Click, "Command1");
  SaveRecordDialog* dialog = program.get<SaveRecordDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->caption(), u"Caromin: save the settings");
  expectNoChinese();
  // The first click with no record number gives the empty-slot message; slot 3 with a title
  // holding ™ gives the message quoting that character.
  dialog->fire(WindowEvent::Click, "Command1");
  dialog->typeText("Text1", u"3");
  dialog->typeText("Text2", u"Pool™");
  dialog->fire(WindowEvent::Click, "Command1");
  dialog->typeText("Text2", u"Home table");
  dialog->fire(WindowEvent::Click, "Command1");
  EXPECT_EQ(desktop.messages,
            (std::vector<std::u16string>{
                u"The record number cannot be empty!",
                u"The characters \"™\" of the title cannot be stored in the data file,\n\rplease "
                u"change the title!",
                u"The data file of settings was not found,\n\ra new empty one now holds this "
                u"record!"}));
  EXPECT_EQ(program.get<SaveRecordDialog>(), nullptr);
}

// Checks that the title the confirmation stores is byte for byte the Chinese one, whatever
// language the running copy uses.
TEST_F(EnglishProgramTest, PreviousSettingsAreStoredAsTheChineseProgramStoresThem) {
  MainPanel& mainPanel = start();
  // The data file exists, so the confirmation stores the fields as slot 10.
  { std::ofstream(dataFile(), std::ios::binary).put('\0'); }
  // Writing one byte and truncating leaves the data file present but empty, which is the state in
  // which confirming stores slot 10.
  std::filesystem::resize_file(dataFile(), 0);
  calibrate(u"100", u"500", u"50", u"900", u"20");
  std::ifstream in(dataFile(), std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 380 bytes are ten 38-byte records, the record size that the TornFile message names.
  ASSERT_EQ(bytes.size(), 380u);
  // "前一次的设置!" in code page 936, padded with blanks: the file does not depend on the
  // language of the copy that wrote it.
  const std::string title = "\xC7\xB0\xD2\xBB\xB4\xCE\xB5\xC4\xC9\xE8\xD6\xC3!";
  // Slot 10 starts at 9 × 38 = 342, so the 13 compared bytes begin two bytes into that record.
  EXPECT_EQ(std::string(bytes.begin() + 344, bytes.begin() + 344 + 13), title);

  // Loaded again, the title shows in the program's language.
  openCalibration().fire(WindowEvent::Click, "Command5");
  // After Command5 loads the record, the panel shows the English title followed by trailing
  // blanks, and the comparison includes those blanks.
  EXPECT_EQ(mainPanel.statusLine.text(), u"Previous settings!           ");
}

// Types 1, 7, 2, 2 at one point; each wait(10) lets the interpreter act on the key before the
// panel texts are read.
TEST_F(EnglishProgramTest, TheShotIsDescribedInEnglish) {
  MainPanel& mainPanel = start();
  calibrate(u"100", u"500", u"50", u"900", u"20");
  keyAt('1', 400, 300);
  wait(10);
  EXPECT_EQ(mainPanel.stepLine.text(), u"Steps: target->");
  // After the target ball, key 7 offers a cushion, which the Chinese prompt calls 7.岸.
  EXPECT_EQ(mainPanel.keyPrompt.text(), u"Keys: pocket 1.↖ 2.↑ 3.↗ 4.↙ 5.↓ 6.↘ 7.cushion 0.undo");
  keyAt('7', 400, 300);
  wait(10);
  EXPECT_EQ(mainPanel.keyPrompt.text(), u"Keys: cushion 1.↑ 2.↓ 3.← 4.→ 0.undo");
  keyAt('2', 400, 300);
  wait(10);
  EXPECT_EQ(mainPanel.stepLine.text(), u"Steps: target->bottom->");
  // Once a cushion is chosen, the pocket prompt no longer offers 7, as in the Chinese plain pocket
  // prompt.
  EXPECT_EQ(mainPanel.keyPrompt.text(), u"Keys: pocket 1.↖ 2.↑ 3.↗ 4.↙ 5.↓ 6.↘ 0.undo");
  keyAt('2', 400, 300);
  wait(10);
  // Pocket 2 is the top middle one, which appears in English as the arrow followed by "pocket".
  EXPECT_EQ(mainPanel.stepLine.text(), u"Steps: target->bottom->↑ pocket");
  EXPECT_EQ(mainPanel.keyPrompt.text(), u"Keys: the pointer is on the aim point; click to strike.");
}

TEST_F(EnglishProgramTest, TheHelpLinkOpensTheEnglishPageWhenItIsThere) {
  start();
  // The help pages are looked up under DataFiles/Help inside the test's own directory.
  const fs::path folder = directory.path() / "DataFiles" / "Help";
  fs::create_directories(folder);
  std::ofstream(folder / "Help.htm") << "<html></html>\n";
  // Each call opens the help window from the panel and clicks its link, which is the path a user
  // takes.
  const auto follow = [this] {
    panel().fire(WindowEvent::Click, "Image2");
    program.get<HelpWindow>()->fire(WindowEvent::Click, "Label3");
  };
  // Only the Chinese page: that one rather than none.
  follow();
  // With only the Chinese page present, that page is opened rather than nothing.
  EXPECT_EQ(desktop.opened, std::vector<fs::path>{folder / "Help.htm"});
  std::ofstream(folder / "Help.en.htm") << "<html></html>\n";
  // Cleared so that the vector holds only the page opened by the next click.
  desktop.opened.clear();
  follow();
  // Once Help.en.htm exists, the English program opens it instead of Help.htm.
  EXPECT_EQ(desktop.opened, std::vector<fs::path>{folder / "Help.en.htm"});
  // No browser: the page is named, in English.
  desktop.openSucceeds = false;
  // When the browser fails, the message names the English page's full path after the English
  // NoBrowser text, keeping its \n\r breaks.
  follow();
  EXPECT_EQ(desktop.messages,
            std::vector<std::u16string>{
                u"Error! No browser could be started.\n\rOpen the help file yourself:\n\r" +
                (folder / "Help.en.htm").u16string()});
}

}  // namespace
}  // namespace caromin
