#pragma once
/// The main panel: the program's first window, a small strip at the bottom right of the
/// screen with a title row of picture buttons (help, about, magnifier, settings, quit) and
/// three lines of status text. Keys typed on it describe and steer a shot.
#include "frame/program_services.h"
#include "frame/title_drag.h"
#include "platform/window.h"
#include "shot/shot_planner.h"

namespace caromin {

class MainPanel final : public Window {
 public:
  static constexpr WindowId kId = WindowId::MainPanel;
  explicit MainPanel(ProgramServices& program);

  /// Single instance, size and place, locked shot state, topmost.
  void load() override;

  /// Sets the panel button of a window back to its closed-state tooltip (the program does
  /// this whenever a window closes).
  void showButtonClosed(WindowId window);
  /// A new table is published: the next dwell tick resets the panel for it.
  void startAfresh();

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

  ProgramServices& program_;
  TitleDrag drag_;
};

}  // namespace caromin
