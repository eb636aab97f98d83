/*
 * Centring, layout, label look and closing for the title row of the frameless windows.
 */
#include "frame/title_row.h"

namespace caromin {

TwipRect centredOnScreen(int width, int height, TwipSize screen) {
  // Integer halving drops the remainder toward zero: a 15360-twip screen and a 4501-twip window
  // give 10859 / 2 = 5429.
  const int left = round32(static_cast<double>(screen.width) - width) / 2;
  const int top = round32(static_cast<double>(screen.height) - height) / 2;
  return {left, top, width, height};
}

void layoutTitleRow(Window& window, Control& titleLabel, Control& closeImage) {
  const int width = window.width();
  window.setRect(centredOnScreen(width, window.height(), window.desktop().screenSizeTwips()));
  closeImage.move(width - kCloseImageSize, 0);
  titleLabel.setRect({0, 0, width - kCloseImageSize, kTitleHeight});
}

ControlLook titleLabelLook() {
  ControlLook look;
  look.font = Font{u"宋体", 12, true, false, false};
  look.foreground = systemColor(Color::System::HighlightText);
  look.background = systemColor(Color::System::ActiveTitle);
  return look;
}

void closeFromTitleRow(ProgramServices& program, WindowId window) {
  // The panel takes the focus before the window is unloaded.
  program.activatePanel();
  program.unload(window);
}

}  // namespace caromin
