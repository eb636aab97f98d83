#pragma once
/// The main panel: the program's first window, a small strip at the bottom right of the
/// screen with a title row of picture buttons (help, about, magnifier, settings, quit) and
/// three lines of status text. Keys typed on it describe and steer a shot.
#include "panel/title_drag.h"
#include "platform/window.h"
#include "program/program.h"
#include "shot/shot_planner.h"

namespace caromin {

class Form1 final : public Window {
 public:
  static constexpr FormId kId = FormId::Form1;
  explicit Form1(Program& program);

  /// Form1_Form_Load: single instance, size and place, locked shot state, topmost.
  void load() override;

  /// Sets the panel button of a window back to its closed-state tooltip.
  void showButtonClosed(FormId window);
  /// Closes a window as the panel's buttons do: its button returns to the closed state.
  void closeWindow(FormId window);

  Control Image1;
  Control Label1;
  Control Image2;
  Control Image3;
  Control Image4;
  Control Image5;
  Control Image6;
  Control Image7;
  Control Image8;
  Control Label2;
  Control Label6;
  Control Label3;
  Control Label4;
  Control Label7;
  Control Label5;
  Timer Timer1;
  Timer Timer2;
  Timer Timer3;
  Timer Timer4;
  Timer Timer5;
  Timer Timer6;

  ShotPlanner shot;

 protected:
  bool onKeyPress(int code) override;

 private:
  void Form1_WindowButton_Click(FormId window);
  void Form1_Image6_Click();
  void Form1_Label7_Click();
  void Form1_Timer2_Timer();
  void Form1_Timer6_Timer();

  Program& program_;
  TitleDrag drag_;
};

}  // namespace caromin
