#pragma once
/// The calibration window: the user points at the table's cushions and a ball's edges and
/// types a letter; the window writes the pointer's coordinate into the matching field.
/// Confirming derives and publishes the table model, stores the fields as the previous
/// settings and arms the main panel.
#include <optional>
#include <string>
#include <vector>

#include "frame/titled_window.h"
#include "settings/data_file.h"
#include "table_finder/table_finder.h"

namespace caromin {

class CalibrationWindow final : public TitledWindow {
 public:
  static constexpr WindowId kId = WindowId::Calibration;
  explicit CalibrationWindow(ProgramServices& program);
  void load() override;

  /// The fields as a record for `slot`: the confirmation stores them as the previous settings,
  /// the save dialog in the slot the user names. None when a table field is no 16-bit number.
  std::optional<SettingsRecord> fieldsAsRecord(i16 slot, std::u16string title) const;
  /// The exact values the table finder found for the fields, while the four edge fields still
  /// hold the pixels it wrote there (its diameter only while that field does too); none when
  /// the user has typed over or pointed again at an edge, or nothing was found.
  std::optional<ExactTable> exactValuesOfFields() const;

  // Each control and timer by its role, with the name that the scripted driver and the
  // desktop bindings address it by.
  Control topLabel;         ///< Label2
  Control topField;         ///< Text1
  Control leftLabel;        ///< Label4
  Control leftField;        ///< Text3
  Control rightField;       ///< Text4
  Control rightLabel;       ///< Label5
  Control bottomField;      ///< Text2
  Control bottomLabel;      ///< Label3
  Control diameterLabel;    ///< Label6
  Control diameterField;    ///< Text5
  Control warnCheck;        ///< Check1
  Control dwellLabel;       ///< Label7
  Control dwellField;       ///< Text6
  Control importButton;     ///< Command4
  Control recordList;       ///< List1
  Control previousButton;   ///< Command5
  Control saveButton;       ///< Command1
  Control confirmButton;    ///< Command2
  Control cancelButton;     ///< Command3
  Control panelFocusCheck;  ///< Check2
  Control preciseCheck;     ///< Check3
  Control shotPathCheck;    ///< Check4
  Control findButton;       ///< Command6
  Timer captureTimer;       ///< Timer2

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
  /// A tick box of the program's own settings: applied and stored at once.
  void togglePreference(bool Preferences::*choice, Control& box);
  /// Precise aiming, at the key H: the ball between the two edges fitted on the screen.
  void fitDiameter(i16 leftX, i16 rightX, i16 y);
  /// The key F (typed into `field`, which held nothing before): the table around the pointer.
  void findTableAtPointer(Control& field);
  /// The button: the table wherever it lies on the screen, outside the program's windows.
  void findTableOnScreen();
  /// Fills the fields with the table found around `pointer` in `image`, or says why not and
  /// leaves them.
  void fillFromTable(const ScreenImage& image, PrecisePoint pointer);
  /// The found table's whole pixels into the fields, its exact values kept; the status line
  /// says what was found.
  void fillFields(const FoundTable& found);
  PixelRect screenArea() const;
  /// Where the program's shown windows lie on the screen, in pixels.
  std::vector<PixelRect> ownWindows() const;

  DataFile file_;
  CursorPos cursor_;
  /// What the table finder last found, or what was kept with the record last loaded.
  std::optional<ExactTable> exact_;
};

}  // namespace caromin
