#pragma once
/// The help window: a notice on what Caromin is for and a link that opens the help page.
#include "frame/titled_window.h"

namespace caromin {

class HelpWindow final : public TitledWindow {
 public:
  static constexpr WindowId kId = WindowId::Help;
  explicit HelpWindow(ProgramServices& program);
  void load() override;

  Control prefaceHeading;
  Control frameTop;
  Control frameLeft;
  Control frameRight;
  Control frameBottom;
  Control notice;
  Control helpLink;

 private:
  void openHelpPage();
};

}  // namespace caromin
