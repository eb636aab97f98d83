#include "info/help_window.h"

#include <array>

#include "platform/text.h"

namespace caromin {

namespace {

ControlLook songti(bool bold, bool underline) {
  ControlLook look;
  look.font = Font{u"宋体", 10.5, bold, false, underline};
  return look;
}

ControlLook line(int x1, int y1, int x2, int y2) {
  ControlLook look;
  look.lineX1 = x1;
  look.lineY1 = y1;
  look.lineX2 = x2;
  look.lineY2 = y2;
  return look;
}

TwipRect lineBox(int x1, int y1, int x2, int y2) {
  return {x1, y1, x2 - x1, y2 - y1};
}

// Lines separated by a carriage return alone, as the notice label always showed them.
constexpr std::u16string_view kNotice =
    u"    欢迎使用本程序!\r"
    u"    本程序适合台球初学者,因为它不支持走位,而走位是台球中的高级运用.Caromin只做瞄准,"
    u"也由于误差,不要太相信Caromin.\r"
    u"    由本程序引起的任何不良情况笔者概不负责!\r"
    u"    程序只适用于奇域台球!";

constexpr std::u16string_view kBrowser = u"\\Program Files\\Internet Explorer\\iexplore.exe";
constexpr int kMinimizedWithFocus = 2;

}  // namespace

HelpWindow::HelpWindow(ProgramServices& program)
    : TitledWindow(program, "Form2", kId, u"  如何使用", 4680, 3090),
      prefaceHeading(*this, "Label2", ControlKind::Label, {600, 480, 615, 375}, u"前言",
                     songti(true, false)),
      frameTop(*this, "Line1", ControlKind::Line, lineBox(240, 840, 4440, 840), {},
               line(240, 840, 4440, 840)),
      frameLeft(*this, "Line2", ControlKind::Line, lineBox(240, 840, 240, 2400), {},
                line(240, 840, 240, 2400)),
      frameRight(*this, "Line3", ControlKind::Line, lineBox(4440, 840, 4440, 2400), {},
                 line(4440, 840, 4440, 2400)),
      frameBottom(*this, "Line4", ControlKind::Line, lineBox(240, 2400, 4440, 2400), {},
                  line(240, 2400, 4440, 2400)),
      notice(*this, "Label4", ControlKind::Label, {360, 1080, 4095, 1215}),
      helpLink(*this, "Label3", ControlKind::Label, {2880, 2640, 1575, 255}, u" 阅读帮助->>> ",
               songti(false, true)) {
  setCaption(u"如何使用");
  on(WindowEvent::Click, "Label3", [this] { openHelpPage(); });
}

void HelpWindow::load() {
  loadTitleRow();
  notice.setText(std::u16string(kNotice));
}

void HelpWindow::openHelpPage() {
  Desktop& d = desktop();
  const std::filesystem::path page = d.helpDirectory() / "Help.htm";
  bool started = false;
  for (std::u16string_view drive : {u"C:", u"D:", u"E:"}) {
    const std::filesystem::path browser(std::u16string(drive) + std::u16string(kBrowser));
    // Drive letters mean nothing on a desktop without them.
    if (browser.is_absolute() && d.fileExists(browser)) {
      started = d.startProgram(browser, page, kMinimizedWithFocus);
      break;
    }
  }
  if (!started) {
    if (!d.fileExists(page))
      d.messageBox(u"错误!没有找到帮助文件!\n\r" + page.u16string());
    else if (!d.openDocument(page))
      d.messageBox(u"错误!无法打开帮助文件!\n\r" + page.u16string());
  }
  program_.unload(kId);
}

}  // namespace caromin
