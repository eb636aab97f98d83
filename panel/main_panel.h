#pragma once
/// The main panel: the program's first window, a small strip at the bottom right of the
/// screen with a title row of picture buttons (help, about, magnifier, settings, quit) and
/// three lines of status text. Keys typed on it describe and steer a shot.
#include "panel/title_drag.h"
#include "platform/window.h"
#include "program/program.h"
#include "shot/shot_planner.h"

namespace caromin {

class MainPanel final : public Window {
 public:
  static constexpr WindowId kId = WindowId::MainPanel;
  explicit MainPanel(Program& program);

  /// Form1_Form_Load: single instance, size and place, locked shot state, topmost.
  void load() override;

  /// Sets the panel button of a window back to its closed-state tooltip.
  void showButtonClosed(WindowId window);
  /// Closes a window as the panel's buttons do: its button returns to the closed state.
  void closeWindow(WindowId window);

  Control titleStrip;
  Control titleLabel;
  Control helpButton;
  Control aboutButton;
  Control magnifierButton;
  Control settingsButton;
  Control quitButton;
  Control titleEnd;
  Control textBackground;
  Control statusLine;
  Control recordLine;
  Control coordinateLine;
  Control stepLine;
  Control countdown;
  Control keyPrompt;
  Timer dragTimer;
  Timer coordinateTimer;
  Timer interpreterTimer;
  Timer dwellTimer;
  Timer glideTimer;
  Timer exitTimer;

  ShotPlanner shot;

 protected:
  bool onKeyPress(int code) override;

 private:
  void toggleWindow(WindowId window);
  void quit();
  void restartSequence();
  void showPointerCoordinates();
  void slideOut();

  Program& program_;
  TitleDrag drag_;
};

}  // namespace caromin
