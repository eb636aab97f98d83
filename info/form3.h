#pragma once
/// The about window: the program's name, version and build date over a picture.
#include "panel/title_drag.h"
#include "platform/window.h"
#include "program/program.h"

namespace caromin {

class Form3 final : public Window {
 public:
  static constexpr FormId kId = FormId::Form3;
  explicit Form3(Program& program);
  void load() override;

  Control Label1;
  Control Image1;
  Control Image2;
  Control Label2;
  Control Label3;
  Control Label4;
  Control Label5;
  Control Label6;
  Control Label7;
  Control Label8;
  Timer Timer1;

 private:
  Program& program_;
  CursorPos cursor_;
  TitleDrag drag_;
};

}  // namespace caromin
