#include "info/form3.h"

#include "panel/title_row.h"

namespace caromin {

namespace {

ControlLook picture(const char* name) {
  ControlLook look;
  look.picture = name;
  return look;
}

ControlLook songti(bool bold, bool italic, bool underline) {
  ControlLook look;
  look.font = Font{u"宋体", 10.5, bold, italic, underline};
  return look;
}

constexpr int kLineWidth = 3855;
constexpr int kLineHeight = 255;

}  // namespace

Form3::Form3(Program& program)
    : Window(program, "Form3"),
      Label1(*this, "Label1", ControlKind::Label, {0, 0, 4365, 300}, u"  关于", titleLabelLook()),
      Image1(*this, "Image1", ControlKind::Image, {4365, 0, 315, 315}, {}, picture("close")),
      Image2(*this, "Image2", ControlKind::Image, {0, 300, 4680, 2790}, {}, picture("about")),
      Label2(*this, "Label2", ControlKind::Label, {480, 600, 2055, 255}, u"Caromin",
             songti(true, false, false)),
      Label3(*this, "Label3", ControlKind::Label, {1080, 960, 3375, 255}, u"Caromin V1.01   ",
             songti(false, true, true)),
      Label4(*this, "Label4", ControlKind::Label, {600, 1680, kLineWidth, kLineHeight},
             u"台球瞄准助手,只做瞄准,不做走位."),
      Label5(*this, "Label5", ControlKind::Label, {600, 1920, kLineWidth, kLineHeight},
             u"作者: Caromin 开发组"),
      Label6(*this, "Label6", ControlKind::Label, {600, 2160, kLineWidth, kLineHeight},
             u"本程序免费使用,欢迎转告球友."),
      Label7(*this, "Label7", ControlKind::Label, {600, 2400, 2055, 255}, u"生成日期:2003.8-9 "),
      Label8(*this, "Label8", ControlKind::Label, {600, 2640, kLineWidth, kLineHeight},
             u"意见和建议请写在帮助页所说之处."),
      Timer1(program.desktop().scheduler(), "Timer1", 1, false),
      program_(program),
      drag_(*this, Timer1, program.globals().shot.TrackPoint, [this] {
        cursor_ = desktop().cursorPos();
        return cursor_;
      }) {
  setCaption(u"关于");
  setRect({0, 0, 4680, 3090});
  on(WindowEvent::Click, "Image1", [this] { closeFromTitleRow(program_, kId); });
  on(WindowEvent::MouseDown, "Label1", [this] { drag_.press(); });
  on(WindowEvent::MouseUp, "Label1", [this] { drag_.release(); });
  bindTimer(Timer1, [this] { drag_.step(); });
}

void Form3::load() {
  layoutTitleRow(*this, Label1, Image1);
  Image2.move(0, 300);
  Timer1.setEnabled(false);
}

}  // namespace caromin
