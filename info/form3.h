#pragma once
/// The about window: the program's name, version and build date over a picture.
#include "panel/titled_window.h"

namespace caromin {

class Form3 final : public TitledWindow {
 public:
  static constexpr FormId kId = FormId::Form3;
  explicit Form3(Program& program);
  void load() override;

  Control Image2;
  Control Label2;
  Control Label3;
  Control Label4;
  Control Label5;
  Control Label6;
  Control Label7;
  Control Label8;
};

}  // namespace caromin
