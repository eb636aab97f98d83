#pragma once
/// The help window: a notice on what Caromin is for and a link that opens the help page.
#include "frame/titled_window.h"

namespace caromin {

class HelpWindow final : public TitledWindow {
 public:
  static constexpr WindowId kId = WindowId::Help;
  explicit HelpWindow(ProgramServices& program);
  void load() override;

  // Each control and timer by its role, with the name that the scripted driver and the
  // desktop bindings address it by.
  Control prefaceHeading;  ///< Label2
  Control frameTop;        ///< Line1
  Control frameLeft;       ///< Line2
  Control frameRight;      ///< Line3
  Control frameBottom;     ///< Line4
  Control notice;          ///< Label4
  Control helpLink;        ///< Label3

 private:
  void openHelpPage();
};

}  // namespace caromin
