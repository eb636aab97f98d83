/*
 * Builds the about window over a picture: the name, version and build date, plus motto, author,
 * freeware and usage lines in the program's language. The constructor places every control; load
 * only loads the title row and then moves the picture to 0, 300, where the constructor placed it.
 */
#include "info/about_window.h"

#include "info/build_info.h"

namespace caromin {

namespace {

// A look whose only setting is the font: 宋体 at size 10.5 with the given styles.
ControlLook songti(bool bold, bool italic, bool underline) {
  ControlLook look;
  look.font = Font{u"宋体", 10.5, bold, italic, underline};
  return look;
}

// The lines end before the picture's balls and cue on the right.
constexpr int kLineWidth = 2055;
constexpr int kLineHeight = 255;

}  // namespace

// With kVersion "1.01" the version label reads "Caromin V1.01   ". A compiler date "Dec  2 2026"
// becomes "2026.12.2 " after the translated build-date prefix.
AboutWindow::AboutWindow(ProgramServices& program)
    : TitledWindow(program, "Form3", kId, u"  " + program.say(Text::AboutCaption), 4680, 3090),
      picture(*this, "Image2", ControlKind::Image, {0, 300, 4680, 2790}, {}, pictureLook("about")),
      nameLabel(*this, "Label2", ControlKind::Label, {480, 600, 2055, 255}, u"Caromin",
                songti(true, false, false)),
      versionLabel(*this, "Label3", ControlKind::Label, {1080, 960, 3375, 255},
                   u"Caromin V" + asciiText(kVersion) + u"   ", songti(false, true, true)),
      mottoLabel(*this, "Label4", ControlKind::Label, {600, 1680, kLineWidth, kLineHeight},
                 program.say(Text::Motto)),
      authorLabel(*this, "Label5", ControlKind::Label, {600, 1920, kLineWidth, kLineHeight},
                  program.say(Text::Author)),
      freewareLabel(*this, "Label6", ControlKind::Label, {600, 2160, kLineWidth, kLineHeight},
                    program.say(Text::Freeware)),
      buildDateLabel(*this, "Label7", ControlKind::Label, {600, 2400, 2055, 255},
                     program.say(Text::BuildDate) + buildDateText(kBuildDate) + u" "),
      usageLabel(*this, "Label8", ControlKind::Label, {600, 2640, kLineWidth, kLineHeight},
                 program.say(Text::Usage)) {
  setCaption(program.say(Text::AboutCaption));
}

void AboutWindow::load() {
  loadTitleRow();
  picture.move(0, 300);
}

}  // namespace caromin
