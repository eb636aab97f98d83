#pragma once
/// The save-record dialog: stores the calibration window's fields into one of the nine
/// titled slots of the data file. An ordinary framed dialog, centred on the screen.
#include "platform/window.h"
#include "program/program.h"
#include "settings/data_file.h"

namespace caromin {

class SaveRecordDialog final : public Window {
 public:
  static constexpr WindowId kId = WindowId::SaveRecord;
  explicit SaveRecordDialog(Program& program);
  void load() override;

  Control slotLabel;
  Control slotField;
  Control titleLabel;
  Control titleField;
  Control okButton;
  Control cancelButton;

 private:
  void saveRecord();

  Program& program_;
  DataFile file_;
};

}  // namespace caromin
