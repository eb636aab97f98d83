/*
 * Builds the same about window with every text fixed in Chinese, including the version and build
 * date, which are written into the labels rather than taken from the build. Load loads the title
 * row and then moves the picture to 0, 300, where the constructor placed it.
 */
#include "info/form3.h"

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

// The title passed to TitledWindow has two leading blanks, and the caption set in the body has
// none.
Form3::Form3(Program& program)
    : TitledWindow(program, "Form3", kId, u"  关于", 4680, 3090),
      Image2(*this, "Image2", ControlKind::Image, {0, 300, 4680, 2790}, {}, pictureLook("about")),
      Label2(*this, "Label2", ControlKind::Label, {480, 600, 2055, 255}, u"Caromin",
             songti(true, false, false)),
      Label3(*this, "Label3", ControlKind::Label, {1080, 960, 3375, 255}, u"Caromin V1.01   ",
             songti(false, true, true)),
      Label4(*this, "Label4", ControlKind::Label, {600, 1680, kLineWidth, kLineHeight},
             u"只做瞄准,不做走位."),
      Label5(*this, "Label5", ControlKind::Label, {600, 1920, kLineWidth, kLineHeight},
             u"作者: Caromin 开发组"),
      Label6(*this, "Label6", ControlKind::Label, {600, 2160, kLineWidth, kLineHeight},
             u"免费软件,欢迎转告球友."),
      Label7(*this, "Label7", ControlKind::Label, {600, 2400, 2055, 255}, u"生成日期:2003.8-9 "),
      Label8(*this, "Label8", ControlKind::Label, {600, 2640, kLineWidth, kLineHeight},
             u"用法请看帮助页.") {
  setCaption(u"关于");
}

void Form3::load() {
  loadTitleRow();
  Image2.move(0, 300);
}

}  // namespace caromin
