// Every caption of every window fits its control with the fonts installed here, in both
// languages, at scale 1 and 2: no label wraps into a line it has no room for, no button or
// check box cuts its text, no field cuts the widest number it takes. The texts that change
// are shown at their widest: four-digit and negative coordinates, the longest shot.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QTextOption>
#include <string>
#include <tuple>
#include <vector>

#include "bound_program.h"
#include "panel/main_panel.h"
#include "platform/texts.h"

namespace caromin {
namespace {

using testing::BoundProgram;
using testing::q;

/// What of a caption does not fit its widget; empty when all of it does.
std::string clippingOf(QWidget& widget, const Control& control) {
  const QFontMetrics metrics(widget.font());
  const int width = widget.width();
  const int height = widget.height();
  if (auto* label = qobject_cast<QLabel*>(&widget)) {
    if (label->text().isEmpty()) return {};
    // Laid out as the label paints it: wrapped at words or anywhere, one line per font size
    // in pixels plus one.
    const int step = widget.font().pixelSize() + 1;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int lines = 0;
    for (const QString& paragraph : label->text().split(QLatin1Char('\n'))) {
      QTextLayout layout(paragraph, widget.font());
      layout.setTextOption(option);
      layout.beginLayout();
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (line.naturalTextWidth() > width + 0.5) return "a line is wider than the label";
        ++lines;
      }
      layout.endLayout();
    }
    if (lines * step > height + 1)
      return std::to_string(lines) + " lines of " + std::to_string(step) + " px in " +
             std::to_string(height) + " px";
    return {};
  }
  if (auto* button = qobject_cast<QPushButton*>(&widget)) {
    // Inside a two-pixel frame on each side.
    const int needed = metrics.horizontalAdvance(button->text()) + 4;
    if (needed > width) return std::to_string(needed) + " px wide in " + std::to_string(width);
    return {};
  }
  if (auto* box = qobject_cast<QCheckBox*>(&widget)) {
    const int needed = box->sizeHint().width();
    if (needed > width) return std::to_string(needed) + " px wide in " + std::to_string(width);
    return {};
  }
  if (auto* field = qobject_cast<QLineEdit*>(&widget)) {
    // A number field must show its widest number: as many digits as it takes, 0 the widest
    // in these fonts; in the room the line edit draws its text in: inside its frame, less
    // its text margins and its own margin of two pixels on each side.
    if (control.maxLength() == 0 || control.maxLength() > 4) return {};
    const QString widest(control.maxLength(), QLatin1Char('0'));
    QStyleOptionFrame frame;
    frame.initFrom(field);
    frame.lineWidth = field->hasFrame()
                          ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, field)
                          : 0;
    const QRect contents =
        field->style()->subElementRect(QStyle::SE_LineEditContents, &frame, field);
    const QMargins margins = field->textMargins();
    const int room = contents.width() - margins.left() - margins.right() - 4;
    const int needed = metrics.horizontalAdvance(widest);
    if (needed > room) return std::to_string(needed) + " px wide in " + std::to_string(room);
    return {};
  }
  return {};
}

class TextFitTest : public ::testing::TestWithParam<std::tuple<Language, double>> {};

TEST_P(TextFitTest, EveryCaptionFitsItsControl) {
  const auto [language, ratio] = GetParam();
  BoundProgram run(ratio, language);
  MainPanel& panel = run.start();
  // The widest texts the panel shows as it is used.
  run.pointer(-1920, -1080);
  run.wait(50);
  ASSERT_EQ(panel.coordinateLine.text(), u"X=-1920 Y=-1080");
  panel.recordLine.setText(u"Record:31k217");
  const auto say = [language](Text id) { return std::u16string(textIn(language, id)); };
  const std::vector<std::u16string> steps = {
      say(Text::StepCue) + say(Text::CushionBottom) + say(Text::StepNextBallA) +
          say(Text::StepNextTarget) + say(Text::PocketBottomMiddle),
      say(Text::StepBallA) + say(Text::StepNextBallB) + say(Text::StepNextTarget) +
          say(Text::PocketCentreOnly),
  };
  const std::vector<Text> prompts = {Text::PromptStart,  Text::PromptBallA,     Text::PromptTarget,
                                     Text::PromptCue,    Text::PromptAfterBank, Text::PromptDone,
                                     Text::PromptPocket, Text::PromptCushion};

  std::vector<std::string> clipped;
  const auto check = [&](const Window& window) {
    for (const Control* control : window.controls()) {
      QWidget* widget = run.formOf(window).controlWidget(control->name());
      if (widget == nullptr) continue;
      const std::string why = clippingOf(*widget, *control);
      if (!why.empty())
        clipped.push_back(window.name() + "." + control->name() + " \"" +
                          widget->property("text").toString().toStdString() + "\": " + why);
    }
  };
  for (const std::u16string& step : steps) {
    panel.stepLine.setText(step);
    check(panel);
  }
  for (const Text prompt : prompts) {
    panel.keyPrompt.setText(say(prompt));
    check(panel);
  }
  // What finding the table tells on the status line, with a diameter of three digits.
  for (const std::u16string& status :
       {say(Text::TableFound) + u"100.5", say(Text::TableFoundNoBall), say(Text::TableNoCloth),
        say(Text::TableCutByScreen), say(Text::TableTwoColours), say(Text::TableCovered),
        say(Text::ScreenUnread)}) {
    panel.statusLine.setText(status);
    check(panel);
  }
  for (const WindowId id : {WindowId::Help, WindowId::About, WindowId::Magnifier,
                            WindowId::Calibration, WindowId::SaveRecord})
    check(run.program.show(id));
  EXPECT_TRUE(clipped.empty()) << ::testing::PrintToString(clipped);
  BoundProgram::flushDeletes();
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndScales, TextFitTest,
                         ::testing::Combine(::testing::Values(Language::Chinese, Language::English),
                                            ::testing::Values(1.0, 2.0)),
                         [](const ::testing::TestParamInfo<std::tuple<Language, double>>& param) {
                           return std::string(std::get<0>(param.param) == Language::Chinese
                                                  ? "Chinese"
                                                  : "English") +
                                  (std::get<1>(param.param) == 1.0 ? "AtScale1" : "AtScale2");
                         });

}  // namespace
}  // namespace caromin
