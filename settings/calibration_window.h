#pragma once
/// The calibration window: the user points at the table's cushions and a ball's edges and
/// types a letter; the window writes the pointer's coordinate into the matching field.
/// Confirming derives and publishes the table model, stores the fields as the previous
/// settings and arms the main panel.
#include "frame/titled_window.h"
#include "settings/data_file.h"

namespace caromin {

class CalibrationWindow final : public TitledWindow {
 public:
  static constexpr WindowId kId = WindowId::Calibration;
  explicit CalibrationWindow(ProgramServices& program);
  void load() override;

  Control topLabel;
  Control topField;
  Control leftLabel;
  Control leftField;
  Control rightField;
  Control rightLabel;
  Control bottomField;
  Control bottomLabel;
  Control diameterLabel;
  Control diameterField;
  Control warnCheck;
  Control dwellLabel;
  Control dwellField;
  Control importButton;
  Control recordList;
  Control previousButton;
  Control saveButton;
  Control confirmButton;
  Control cancelButton;
  Timer captureTimer;

 private:
  void capturePointer();
  void openSaveDialog();
  void confirmCalibration();
  void cancel();
  void listStoredRecords();
  void usePreviousSettings();
  void loadChosenRecord();
  /// Puts a stored record into the fields; its title goes to the panel's status line.
  void loadSlot(int slot);
  void closeToPanel();

  DataFile file_;
  CursorPos cursor_;
};

}  // namespace caromin
