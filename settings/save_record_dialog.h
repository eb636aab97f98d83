#pragma once
/// The save-record dialog: stores the calibration window's fields into one of the nine
/// titled slots of the data file. An ordinary framed dialog, centred on the screen.
#include "frame/program_services.h"
#include "platform/window.h"
#include "settings/data_file.h"

namespace caromin {

class SaveRecordDialog final : public Window {
 public:
  static constexpr WindowId kId = WindowId::SaveRecord;
  explicit SaveRecordDialog(ProgramServices& program);
  void load() override;

  Control slotLabel;
  Control slotField;
  Control titleLabel;
  Control titleField;
  Control okButton;
  Control cancelButton;

 private:
  void saveRecord();

  ProgramServices& program_;
  DataFile file_;
};

}  // namespace caromin
