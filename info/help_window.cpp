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

constexpr std::u16string_view kBrowser = u"\\Program Files\\Internet Explorer\\iexplore.exe";
constexpr int kMinimizedWithFocus = 2;

}  // namespace

HelpWindow::HelpWindow(ProgramServices& program)
    : TitledWindow(program, "Form2", kId, u"  " + program.say(Text::HelpCaption), 4680, 3090),
      prefaceHeading(
          *this, "Label2", ControlKind::Label,
          english(program) ? TwipRect{600, 480, 1215, 375} : TwipRect{600, 480, 615, 375},
          program.say(Text::PrefaceHeading), songti(true, false)),
      frameTop(*this, "Line1", ControlKind::Line, lineBox(240, 840, 4440, 840), {},
               line(240, 840, 4440, 840)),
      frameLeft(*this, "Line2", ControlKind::Line, lineBox(240, 840, 240, 2400), {},
                line(240, 840, 240, 2400)),
      frameRight(*this, "Line3", ControlKind::Line, lineBox(4440, 840, 4440, 2400), {},
                 line(4440, 840, 4440, 2400)),
      frameBottom(*this, "Line4", ControlKind::Line, lineBox(240, 2400, 4440, 2400), {},
                  line(240, 2400, 4440, 2400)),
      notice(*this, "Label4", ControlKind::Label, {360, 1080, 4095, 1215}),
      // The English link is wider; it ends where the Chinese one does.
      helpLink(*this, "Label3", ControlKind::Label,
               english(program) ? TwipRect{2400, 2640, 2055, 255} : TwipRect{2880, 2640, 1575, 255},
               program.say(Text::HelpLink), songti(false, true)) {
  setCaption(program.say(Text::HelpCaption));
  on(WindowEvent::Click, "Label3", [this] { openHelpPage(); });
}

void HelpWindow::load() {
  loadTitleRow();
  // Lines separated by a carriage return alone, as the notice label always showed them.
  notice.setText(program_.say(Text::Notice));
}

void HelpWindow::openHelpPage() {
  Desktop& d = desktop();
  const std::filesystem::path folder = d.helpDirectory();
  std::filesystem::path page = folder / "Help.htm";
  // The English twin when the program speaks English and it is there.
  if (english(program_) && d.fileExists(folder / "Help.en.htm")) page = folder / "Help.en.htm";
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
      d.messageBox(program_.say(Text::HelpPageMissing) + page.u16string());
    else if (!d.openDocument(page))
      // The page is there: the user can open it by hand.
      d.messageBox(program_.say(Text::NoBrowser) + page.u16string());
  }
  program_.unload(kId);
}

}  // namespace caromin
