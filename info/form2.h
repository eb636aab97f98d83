#pragma once
/// The help window: a notice on what Caromin is for and a link that opens the help page.
#include "panel/titled_window.h"

namespace caromin {

class Form2 final : public TitledWindow {
 public:
  static constexpr FormId kId = FormId::Form2;
  explicit Form2(Program& program);
  void load() override;

  Control Label2;
  Control Line1;
  Control Line2;
  Control Line3;
  Control Line4;
  Control Label4;
  Control Label3;

 private:
  void Form2_Label3_Click();
};

}  // namespace caromin
