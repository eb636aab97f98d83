/*
 * Keeps every user-visible text in one compile-time table, with a Chinese and an English column
 * per Text id. textsInOrder proves at build time that row i carries the id whose value is i, and
 * that the table ends at the last id. That proof lets textIn index the table directly instead of
 * searching it. Adding a text means adding an enumerator and a row at the same position; otherwise
 * the static_assert stops the build.
 */
#pragma once
/// Every text the windows show and every message they give, in Chinese and in English: one
/// table, one row a text. The Chinese texts are the program's own; windows look a text up by
/// its id in the program's language.
#include <array>
#include <cstddef>
#include <string_view>

#include "platform/language.h"

namespace caromin {

// Each enumerator's value is its row's index in kTexts. The order here must match the table row
// for row, and ScreenUnread must stay last, because textsInOrder counts the table against it.
enum class Text {
  // Window captions and titles
  HelpCaption,
  AboutCaption,
  // Both texts of this caption begin with a blank, which is part of the stored text.
  MagnifierCaption,
  CalibrationCaption,
  SaveCaption,
  // Main panel
  HelpTipClosed,
  AboutTipOpen,
  MagnifierTipClosed,
  MagnifierTipOpen,
  SettingsTipOpen,
  QuitTip,
  // Both languages pad this text with three blanks on each side.
  AlreadyRunning,
  Welcome,
  KeysLabel,
  // Each prompt lists only the keys that mean something at that step. Here there is no undo;
  // PromptBallA offers ball B and undo where this one offers ball A.
  PromptStart,
  PromptBallA,
  PromptTarget,
  PromptCue,
  PromptAfterBank,
  PromptDone,
  PromptPocket,
  // Not a whole prompt but a fragment ending in a blank, unlike the other prompts.
  PromptBankKey,
  PromptCushion,
  // The Step texts come in two forms. StepEmpty is the heading alone, and StepTarget, StepBallA
  // and StepCue are the heading plus a first step. The StepNext texts carry no heading. Every step
  // piece ends in "->".
  StepEmpty,
  StepTarget,
  StepBallA,
  StepCue,
  StepNextTarget,
  StepNextBallA,
  StepNextBallB,
  // The English pocket names use the same arrows as keys 1 to 6 of PromptPocket, in the same
  // order.
  PocketTopLeft,
  PocketTopMiddle,
  PocketTopRight,
  PocketBottomLeft,
  PocketBottomMiddle,
  PocketBottomRight,
  PocketCentreOnly,
  // The four cushions run top, bottom, left, right, the order of keys 1 to 4 in PromptCushion.
  // Like the step pieces, each ends in "->".
  CushionTop,
  CushionBottom,
  CushionLeft,
  CushionRight,
  // Help window
  PrefaceHeading,
  // Paragraphs are separated by "\r" alone and indented with four blanks. The two languages do not
  // hold the same number of sentences.
  Notice,
  HelpLink,
  // This text and NoBrowser both end with "\n\r". NoBrowser's last line ends in a colon and names
  // nothing after it.
  HelpPageMissing,
  NoBrowser,
  // About window
  Motto,
  Author,
  Freeware,
  // Only a label, ending in a colon in Chinese and a blank in English; no date is part of the
  // text.
  BuildDate,
  Usage,
  // Calibration window
  TopLabel,
  LeftLabel,
  RightLabel,
  BottomLabel,
  DiameterLabel,
  WarnCheck,
  DwellLabel,
  ImportButton,
  PreviousButton,
  SaveButton,
  Confirm,
  Cancel,
  TopTip,
  LeftTip,
  RightTip,
  BottomTip,
  DiameterTip,
  PreviousTitle,
  // These three messages share the same second line after "\n\r", listing the same five fields.
  CannotSaveIncomplete,
  CalibrationIncomplete,
  CalibrationInvalid,
  NoDataFileToList,
  NoDataFileForPrevious,
  // Save dialog
  SlotLabel,
  TitleLabel,
  SlotEmpty,
  SlotNotANumber,
  // TitleLostBefore opens a quotation and TitleLostAfter closes it, so whatever is placed between
  // them appears inside the quotes.
  TitleLostBefore,
  TitleLostAfter,
  DataFileCreated,
  // Data file
  ErrorPrefix,
  CannotOpen,
  CannotRead,
  // The record length 38 is written into both texts themselves.
  TornFile,
  CannotCreateFolder,
  CannotCreateFile,
  CannotOpenForWriting,
  CannotWrite,
  BadSlot,
  CannotCreateInFolder,
  CannotReplace,
  NotAFile,
  Busy,
  // The limit stated is 16 MB. SettingsTooLarge states 64 KB for the settings file.
  TooLarge,
  StrayBytesKept,
  // Names the HOME variable in both languages.
  NoDataFolder,
  // The program's own settings
  PanelFocusCheck,
  CannotSaveSettings,
  CannotOpenSettingsForWriting,
  SettingsTooLarge,
  // Precise aiming
  PreciseCheck,
  PreciseAimed,
  PreciseBallMissed,
  PreciseCueMissed,
  // The shot's path drawn over the game
  ShotPathCheck,
  // Finding the table
  FindTableButton,
  // The English text ends in a blank and the Chinese one after "球径", so the text reads as a
  // lead-in.
  TableFound,
  TableFoundNoBall,
  TableNoCloth,
  TableCutByScreen,
  TableTwoColours,
  TableCovered,
  ScreenUnread,
};

// The two views point at string literals, which have static storage. The table can therefore be
// constexpr and its rows never outlive their text.
struct TextRow {
  Text id;
  std::u16string_view chinese;
  std::u16string_view english;
};

// clang-format off
inline constexpr std::array kTexts = {
    TextRow{Text::HelpCaption, u"如何使用", u"How to use"},
    TextRow{Text::AboutCaption, u"关于", u"About"},
    TextRow{Text::MagnifierCaption, u" 放大镜", u" Magnifier"},
    TextRow{Text::CalibrationCaption, u"设置", u"Settings"},
    TextRow{Text::SaveCaption, u"Caromin 保存设置", u"Caromin: save the settings"},

    TextRow{Text::HelpTipClosed, u"请先阅读如何使用", u"Read how to use it first"},
    TextRow{Text::AboutTipOpen, u"已打开[关于]", u"[About] is open"},
    TextRow{Text::MagnifierTipClosed, u"启用放大镜", u"Magnifier on"},
    TextRow{Text::MagnifierTipOpen, u"禁用放大镜", u"Magnifier off"},
    TextRow{Text::SettingsTipOpen, u"正在设置", u"Setting up"},
    TextRow{Text::QuitTip, u"关闭 Caromin", u"Close Caromin"},
    TextRow{Text::AlreadyRunning, u"   Caromin 已经运行!   ", u"   Caromin is already running!   "},
    TextRow{Text::Welcome, u"欢迎使用,帮助按\"?\"键!", u"Welcome! Help: \"?\""},
    TextRow{Text::KeysLabel, u"按键:", u"Keys:"},
    TextRow{Text::PromptStart, u"按键:1.目标球 2.临时球A 3.碰岸", u"Keys: 1.target 2.ball A 3.cushion"},
    TextRow{Text::PromptBallA, u"按键:1.目标球 2.临时球B 3.碰岸 0.撤消", u"Keys: 1.target 2.ball B 3.cushion 0.undo"},
    TextRow{Text::PromptTarget, u"按键:1.目标球 0.撤消", u"Keys: 1.target 0.undo"},
    TextRow{Text::PromptCue, u"按键:1.白球 0.撤消", u"Keys: 1.cue ball 0.undo"},
    TextRow{Text::PromptAfterBank, u"按键:1.目标球 2.临时球A 0.撤消", u"Keys: 1.target 2.ball A 0.undo"},
    TextRow{Text::PromptDone, u"按键:已将鼠标送往运算位置,按鼠标左键击球.", u"Keys: the pointer is on the aim point; click to strike."},
    TextRow{Text::PromptPocket, u"按键:袋 1.↖ 2.↑ 3.↗ 4.↙ 5.↓ 6.↘ 7.⊙ 0.撤消", u"Keys: pocket 1.↖ 2.↑ 3.↗ 4.↙ 5.↓ 6.↘ 7.⊙ 0.undo"},
    TextRow{Text::PromptBankKey, u"7.岸 ", u"7.cushion "},
    TextRow{Text::PromptCushion, u"按键:1.碰岸↑ 2.碰岸↓ 3.碰岸← 4.碰岸→ 0.撤消", u"Keys: cushion 1.↑ 2.↓ 3.← 4.→ 0.undo"},
    TextRow{Text::StepEmpty, u"步骤:", u"Steps:"},
    TextRow{Text::StepTarget, u"步骤:目标球->", u"Steps: target->"},
    TextRow{Text::StepBallA, u"步骤:临时球A->", u"Steps: A->"},
    TextRow{Text::StepCue, u"步骤:白球->", u"Steps: cue->"},
    TextRow{Text::StepNextTarget, u"目标球->", u"target->"},
    TextRow{Text::StepNextBallA, u"临时球A->", u"A->"},
    TextRow{Text::StepNextBallB, u"临时球B->", u"B->"},
    TextRow{Text::PocketTopLeft, u"左上袋", u"↖ pocket"},
    TextRow{Text::PocketTopMiddle, u"中上袋", u"↑ pocket"},
    TextRow{Text::PocketTopRight, u"右上袋", u"↗ pocket"},
    TextRow{Text::PocketBottomLeft, u"左下袋", u"↙ pocket"},
    TextRow{Text::PocketBottomMiddle, u"中下袋", u"↓ pocket"},
    TextRow{Text::PocketBottomRight, u"右下袋", u"↘ pocket"},
    TextRow{Text::PocketCentreOnly, u"[仅中球]", u"[centre]"},
    TextRow{Text::CushionTop, u"上岸->", u"top->"},
    TextRow{Text::CushionBottom, u"下岸->", u"bottom->"},
    TextRow{Text::CushionLeft, u"左岸->", u"left->"},
    TextRow{Text::CushionRight, u"右岸->", u"right->"},

    TextRow{Text::PrefaceHeading, u"前言", u"Notes"},
    TextRow{Text::Notice,
            u"    欢迎使用本程序!\r"
            u"    本程序适合台球初学者,因为它不支持走位,而走位是台球中的高级运用.Caromin只做瞄准,"
            u"也由于误差,不要太相信Caromin.\r"
            u"    由本程序引起的任何不良情况笔者概不负责!\r"
            u"    程序只适用于奇域台球!",
            u"    Welcome!\r"
            u"    Caromin is for beginners: it aims, it does not plan the cue ball's position, "
            u"and it can be off by a little, so do not trust it blindly.\r"
            u"    Use it at your own risk."},
    TextRow{Text::HelpLink, u" 阅读帮助->>> ", u" Full help->>> "},
    TextRow{Text::HelpPageMissing, u"错误!没有找到帮助文件!\n\r", u"Error! The help file was not found!\n\r"},
    TextRow{Text::NoBrowser, u"错误!无法启动浏览器!\n\r请自行打开帮助文件:\n\r", u"Error! No browser could be started.\n\rOpen the help file yourself:\n\r"},

    TextRow{Text::Motto, u"只做瞄准,不做走位.", u"Aims; plans no position."},
    TextRow{Text::Author, u"作者: Caromin 开发组", u"Author: Caromin team"},
    TextRow{Text::Freeware, u"免费软件,欢迎转告球友.", u"Free: tell your friends."},
    TextRow{Text::BuildDate, u"生成日期:", u"Built: "},
    TextRow{Text::Usage, u"用法请看帮助页.", u"See the help page."},

    TextRow{Text::TopLabel, u"上岸的Y坐标(鼠标移于上岸处按W键)", u"Top cushion Y (point, press W)"},
    TextRow{Text::LeftLabel, u"左岸的X坐标(鼠标移于左岸处按A键)", u"Left cushion X (point, press A)"},
    TextRow{Text::RightLabel, u"右岸的X坐标(鼠标移于右岸处按D键)", u"Right cushion X (point, press D)"},
    TextRow{Text::BottomLabel, u"下岸的Y坐标(鼠标移于下岸处按S键)", u"Bottom cushion Y (point, press S)"},
    TextRow{Text::DiameterLabel, u"球的直径(鼠标移于球左边沿按G后移于右边沿按H键)", u"Ball diameter (G on its left edge, H on its right)"},
    TextRow{Text::WarnCheck, u"可能误差时提示", u"Warn of errors"},
    TextRow{Text::DwellLabel, u"鼠标逗留时间(秒):", u"Hold (seconds):"},
    TextRow{Text::ImportButton, u"导入已有设置->", u"Stored ones->"},
    TextRow{Text::PreviousButton, u"使用前次设置", u"Use previous"},
    TextRow{Text::SaveButton, u"保存当前设置", u"Save these"},
    TextRow{Text::Confirm, u"确定", u"OK"},
    TextRow{Text::Cancel, u"取消", u"Cancel"},
    TextRow{Text::TopTip, u"若按W键输入坐标,请先清空输入框内的内容!", u"To capture with W, empty the field first!"},
    TextRow{Text::LeftTip, u"若按A键输入坐标,请先清空输入框内的内容!", u"To capture with A, empty the field first!"},
    TextRow{Text::RightTip, u"若按D键输入坐标,请先清空输入框内的内容!", u"To capture with D, empty the field first!"},
    TextRow{Text::BottomTip, u"若按S键输入坐标,请先清空输入框内的内容!", u"To capture with S, empty the field first!"},
    TextRow{Text::DiameterTip, u"若按G和H键输入坐标,请先清空输入框内的内容!", u"To capture with G and H, empty the field first!"},
    TextRow{Text::PreviousTitle, u"前一次的设置!", u"Previous settings!"},
    TextRow{Text::CannotSaveIncomplete, u"不能保存设置,请设置好各项!\n\r包括上岸、下岸、左岸、右岸和直径!", u"Cannot save: fill in every field!\n\rThe top, bottom, left and right cushions and the diameter!"},
    TextRow{Text::CalibrationIncomplete, u"未完成,请设置好各项!\n\r包括上岸、下岸、左岸、右岸和直径!", u"Not finished: fill in every field!\n\rThe top, bottom, left and right cushions and the diameter!"},
    TextRow{Text::CalibrationInvalid, u"数据不合法,请重新设置好各项!\n\r包括上岸、下岸、左岸、右岸和直径!", u"The values are not valid: set every field again!\n\rThe top, bottom, left and right cushions and the diameter!"},
    TextRow{Text::NoDataFileToList, u"错误!没有找到存放设置的数据文件!", u"Error! The data file holding the settings was not found!"},
    TextRow{Text::NoDataFileForPrevious, u"错误!没有找到保存设置的数据文件!", u"Error! The data file of saved settings was not found!"},

    TextRow{Text::SlotLabel, u"请输入要把当前的设置替换到哪条记录中!(1-9):", u"Store these settings in record (1-9):"},
    TextRow{Text::TitleLabel, u"输入该记录的标题:", u"Record title:"},
    TextRow{Text::SlotEmpty, u"记录不能为空!", u"The record number cannot be empty!"},
    TextRow{Text::SlotNotANumber, u"输入一个数!", u"Type a number!"},
    TextRow{Text::TitleLostBefore, u"标题中的字符\"", u"The characters \""},
    TextRow{Text::TitleLostAfter, u"\"无法存入数据文件,\n\r请修改标题!", u"\" of the title cannot be stored in the data file,\n\rplease change the title!"},
    TextRow{Text::DataFileCreated, u"未找到存放设置的数据文件,\n\r程序已新建一个空文档来保存现在的记录!", u"The data file of settings was not found,\n\ra new empty one now holds this record!"},

    TextRow{Text::ErrorPrefix, u"错误!", u"Error! "},
    TextRow{Text::CannotOpen, u"无法打开数据文件!", u"Cannot open the data file!"},
    TextRow{Text::CannotRead, u"读取数据文件时出错!", u"The data file could not be read!"},
    TextRow{Text::TornFile, u"数据文件的长度不是38的整数倍,可能已损坏!", u"The data file's length is not a multiple of 38, it may be damaged!"},
    TextRow{Text::CannotCreateFolder, u"无法创建数据文件夹!", u"Cannot create the data folder!"},
    TextRow{Text::CannotCreateFile, u"无法创建数据文件!", u"Cannot create the data file!"},
    TextRow{Text::CannotOpenForWriting, u"无法打开数据文件以写入!", u"Cannot open the data file for writing!"},
    TextRow{Text::CannotWrite, u"写入数据文件时出错,磁盘可能已满!", u"The data file could not be written, the disk may be full!"},
    TextRow{Text::BadSlot, u"记录号必须在1到10之间!", u"The record number must be from 1 to 10!"},
    TextRow{Text::CannotCreateInFolder, u"无法在数据文件夹中创建文件!", u"Cannot create a file in the data folder!"},
    TextRow{Text::CannotReplace, u"无法替换数据文件!", u"Cannot replace the data file!"},
    TextRow{Text::NotAFile, u"数据文件不是普通文件,无法使用!", u"The data file is not an ordinary file and cannot be used!"},
    TextRow{Text::Busy, u"数据文件正被另一个程序使用,请稍后再试!", u"Another program is using the data file, try again later!"},
    TextRow{Text::TooLarge, u"数据文件大于16MB,可能已损坏!", u"The data file is larger than 16 MB, it may be damaged!"},
    TextRow{Text::StrayBytesKept, u"数据文件末尾有不属于任何记录的字节,已原样保留!", u"The data file ends with bytes that belong to no record, they were kept as they are!"},
    TextRow{Text::NoDataFolder, u"未设置HOME,没有存放数据的文件夹,什么也没有保存!", u"HOME is not set: there is no folder to keep the data in, nothing was saved!"},
    TextRow{Text::PanelFocusCheck, u"每杆结束后把键盘焦点交回主面板", u"Keys back to the panel after each shot"},
    TextRow{Text::CannotSaveSettings, u"无法保存设置文件!", u"Cannot save the settings file!"},
    TextRow{Text::CannotOpenSettingsForWriting, u"无法打开设置文件以写入!", u"Cannot open the settings file for writing!"},
    TextRow{Text::SettingsTooLarge, u"设置文件大于64KB,可能已损坏!", u"The settings file is larger than 64 KB, it may be damaged!"},
    TextRow{Text::PreciseCheck, u"精确瞄准(从屏幕读取球心)", u"Precise aiming (reads the screen)"},
    TextRow{Text::PreciseAimed, u"精确瞄准", u"Precise aim"},
    TextRow{Text::PreciseBallMissed, u"未找到球,用指针位置", u"Ball not found"},
    TextRow{Text::PreciseCueMissed, u"未找到母球,指向瞄准点", u"Cue ball not found"},
    TextRow{Text::ShotPathCheck, u"显示击球路线", u"Show the shot's path"},
    TextRow{Text::FindTableButton, u"自动识别", u"Find table"},
    TextRow{Text::TableFound, u"已识别球台,球径", u"Table found, ball "},
    TextRow{Text::TableFoundNoBall, u"已识别台边,未找到球", u"Edges found, no ball"},
    TextRow{Text::TableNoCloth, u"指针下不是台布!", u"Not on the cloth!"},
    TextRow{Text::TableCutByScreen, u"球台超出了屏幕!", u"Table off the screen!"},
    TextRow{Text::TableTwoColours, u"台布有两种颜色!", u"The cloth has two colours!"},
    TextRow{Text::TableCovered, u"有窗口遮住了球台!", u"A window covers the table!"},
    TextRow{Text::ScreenUnread, u"无法读取屏幕!", u"Cannot read the screen!"},
};
// clang-format on

/// Whether every row stands at its id's place, so that a look-up is an index.
constexpr bool textsInOrder() {
  // Each row's id must equal its index, which also rules out a duplicated or skipped id within the
  // table.
  for (std::size_t i = 0; i < kTexts.size(); ++i)
    if (static_cast<std::size_t>(kTexts[i].id) != i) return false;
  // Fails when the table is shorter or longer than the enum, for example when an enumerator was
  // added without its row.
  return static_cast<std::size_t>(Text::ScreenUnread) + 1 == kTexts.size();
}
static_assert(textsInOrder(), "kTexts lists every Text once, in the enum's order");

// Indexes without a bounds check. That is sound for any enumerator, since the static_assert proves
// that every one has its row.
constexpr std::u16string_view textIn(Language language, Text id) {
  const TextRow& row = kTexts[static_cast<std::size_t>(id)];
  // Any language other than Chinese gets the English column.
  return language == Language::Chinese ? row.chinese : row.english;
}

}  // namespace caromin
