#pragma once
/// The calibration window: the user points at the table's cushions and a ball's edges and
/// types a letter; the window writes the pointer's coordinate into the matching field.
/// Confirming derives and publishes the table model, stores the fields as the previous
/// settings and arms the main panel.
#include "panel/titled_window.h"
#include "settings/data_file.h"

namespace caromin {

class Form5 final : public TitledWindow {
 public:
  static constexpr FormId kId = FormId::Form5;
  explicit Form5(Program& program);
  void load() override;

  Control Label2;
  Control Text1;
  Control Label4;
  Control Text3;
  Control Text4;
  Control Label5;
  Control Text2;
  Control Label3;
  Control Label6;
  Control Text5;
  Control Check1;
  Control Label7;
  Control Text6;
  Control Command4;
  Control List1;
  Control Command5;
  Control Command1;
  Control Command2;
  Control Command3;
  Timer Timer2;

 private:
  void Form5_Timer2_Timer();
  void Form5_Command1_Click();
  void Form5_Command2_Click();
  void Form5_Command3_Click();
  void Form5_Command4_Click();
  void Form5_Command5_Click();
  void Form5_List1_Click();
  /// Puts a stored record into the fields; its title goes to the panel's status line.
  void loadSlot(int slot);
  void closeToPanel();

  DataFile file_;
  CursorPos cursor_;
};

}  // namespace caromin
