// Every widget mirrors its control's model, in every window and at one and two pixels per
// unit: geometry, text, tooltip, enabled, visible, checked, font and colour. The expectations
// come from the models and the binding's rules (15 twips a pixel, each edge rounded on its
// own, 96 pixels an inch), not from copies of each window's layout numbers.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <string>
#include <vector>

#include "bound_program.h"
#include "settings/calibration_window.h"

namespace caromin::testing {
namespace {

/// One edge in logical units: twips to physical pixels, then to logical units.
int edge(int twips, double ratio) {
  return static_cast<int>(std::lround(twips / 15.0 / ratio));
}

QRect expectedGeometry(const TwipRect& r, double ratio) {
  const int left = edge(r.left, ratio);
  const int top = edge(r.top, ratio);
  return {left, top, edge(r.left + r.width, ratio) - left, edge(r.top + r.height, ratio) - top};
}

int expectedPixelSize(double points, double ratio) {
  const long physical = std::lround(points * 96.0 / 72.0);
  return static_cast<int>(std::lround(static_cast<double>(physical) / ratio));
}

/// Opens every window: help, about and the calibration window close one another, so each is
/// checked while it is open.
void checkWindow(BoundProgram& bound, const Window& window, double ratio) {
  SCOPED_TRACE(window.name());
  for (const Control* control : window.controls()) {
    if (control->kind() == ControlKind::Line) continue;  // painted by the window itself
    SCOPED_TRACE(control->name());
    const QWidget& w = bound.widget(window, control->name());
    EXPECT_EQ(w.geometry(), expectedGeometry(control->rect(), ratio));
    EXPECT_EQ(w.toolTip(), q(control->tooltip()));
    EXPECT_EQ(w.isEnabled(), control->enabled());
    EXPECT_EQ(!w.isHidden(), control->visible());

    const std::u16string& text = control->text();
    const bool oneLine = text.find_first_of(u"\r\n") == std::u16string::npos;
    if (const auto* label = qobject_cast<const QLabel*>(&w);
        label != nullptr && control->kind() == ControlKind::Label && oneLine) {
      EXPECT_EQ(label->text(), q(text));
    } else if (const auto* field = qobject_cast<const QLineEdit*>(&w)) {
      EXPECT_EQ(field->text(), q(text));
      EXPECT_EQ(field->maxLength() == 32767 ? 0 : field->maxLength(), control->maxLength());
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&w); button && oneLine) {
      EXPECT_EQ(button->text(), q(text));
    }
    if (const auto* box = qobject_cast<const QCheckBox*>(&w)) {
      EXPECT_EQ(box->isChecked(), control->checked());
    }

    if (control->kind() == ControlKind::Image) continue;  // a picture has no font or colour
    const Font& font = control->look().font;
    EXPECT_EQ(w.font().pixelSize(), expectedPixelSize(font.points, ratio));
    EXPECT_EQ(w.font().bold(), font.bold);
    EXPECT_EQ(w.font().italic(), font.italic);
    EXPECT_EQ(w.font().underline(), font.underline);
    if (const auto& colour = control->look().foreground;
        colour && colour->system == Color::System::None && control->kind() == ControlKind::Label) {
      EXPECT_EQ(w.palette().color(QPalette::WindowText),
                QColor(colour->red, colour->green, colour->blue));
    }
  }
}

class MirrorTest : public ::testing::TestWithParam<double> {};

TEST_P(MirrorTest, EveryWidgetShowsItsModel) {
  const double ratio = GetParam();
  BoundProgram bound(ratio);
  MainPanel& panel = bound.start();
  bound.pointer(321, 654);
  bound.wait(60);  // the coordinate line has a text
  checkWindow(bound, panel, ratio);

  for (const char* button : {"Image2", "Image3", "Image4"}) {
    bound.click(panel, button);
    for (Window* window : bound.program.windows())
      if (window != &panel) checkWindow(bound, *window, ratio);
    if (std::string(button) != "Image4") bound.click(panel, button);  // closes it again
  }

  // The calibration window with a tooltip, a disabled button, a ticked box and a filled list,
  // and its save dialog over it.
  bound.storeRecord({1, u"Table A", 100, 500, 50, 900, 20, true});
  auto& calibration = static_cast<CalibrationWindow&>(bound.openCalibration());
  bound.click(calibration, "Command4");
  calibration.warnCheck.setChecked(true);
  for (const char* field : {"Text1", "Text2", "Text3", "Text4", "Text5"})
    bound.typeOver(calibration, field, "100");
  bound.click(calibration, "Command1");
  ASSERT_NE(bound.program.get(WindowId::SaveRecord), nullptr);
  for (Window* window : bound.program.windows())
    if (window != &panel) checkWindow(bound, *window, ratio);
}

INSTANTIATE_TEST_SUITE_P(Scales, MirrorTest, ::testing::Values(1.0, 2.0),
                         [](const ::testing::TestParamInfo<double>& param) {
                           return param.param == 1.0 ? std::string("one_pixel_a_unit")
                                                     : std::string("two_pixels_a_unit");
                         });

}  // namespace
}  // namespace caromin::testing
