#pragma once
/// The save-record dialog: stores the calibration window's fields into one of the nine
/// titled slots of the data file. An ordinary framed dialog, centred on the screen.
#include "platform/window.h"
#include "program/program.h"
#include "settings/data_file.h"

namespace caromin {

class Form6 final : public Window {
 public:
  static constexpr FormId kId = FormId::Form6;
  explicit Form6(Program& program);
  void load() override;

  Control Label1;
  Control Text1;
  Control Label2;
  Control Text2;
  Control Command1;
  Control Command2;

 private:
  void Form6_Command1_Click();

  Program& program_;
  DataFile file_;
};

}  // namespace caromin
