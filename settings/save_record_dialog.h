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

  // Each control and timer by its role, with the name that the scripted driver and the
  // desktop bindings address it by.
  Control slotLabel;     ///< Label1
  Control slotField;     ///< Text1
  Control titleLabel;    ///< Label2
  Control titleField;    ///< Text2
  Control okButton;      ///< Command1
  Control cancelButton;  ///< Command2

 private:
  void saveRecord();

  ProgramServices& program_;
  DataFile file_;
};

}  // namespace caromin
