#pragma once
/// The main panel: the program's first window, a small strip at the bottom right of the
/// screen with a title row of picture buttons (help, about, magnifier, settings, quit) and
/// three lines of status text. Keys typed on it describe and steer a shot.
#include "frame/program_services.h"
#include "frame/title_drag.h"
#include "platform/window.h"
#include "shot/shot_machine.h"

namespace caromin {

class MainPanel final : public Window, private ShotPanel {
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

  // Each control and timer by its role, with the name that the scripted driver and the
  // desktop bindings address it by.
  Control titleStrip;       ///< Image1
  Control titleLabel;       ///< Label1
  Control helpButton;       ///< Image2
  Control aboutButton;      ///< Image3
  Control magnifierButton;  ///< Image4
  Control settingsButton;   ///< Image5
  Control quitButton;       ///< Image6
  Control titleEnd;         ///< Image7
  Control textBackground;   ///< Image8
  Control statusLine;       ///< Label2
  Control recordLine;       ///< Label6
  Control coordinateLine;   ///< Label3
  Control stepLine;         ///< Label4
  Control countdown;        ///< Label7
  Control keyPrompt;        ///< Label5
  Timer dragTimer;          ///< Timer1
  Timer coordinateTimer;    ///< Timer2
  Timer interpreterTimer;   ///< Timer3
  Timer dwellTimer;         ///< Timer4
  Timer glideTimer;         ///< Timer5
  Timer exitTimer;          ///< Timer6

  ShotMachine shot;

 protected:
  bool onKeyPress(int code) override;

 private:
  void toggleWindow(WindowId window);
  void quit();
  void restartSequence();
  void showPointerCoordinates();
  void slideOut();

  // What the shot machine shows and runs: these lines and timers, and the desktop's pointer.
  CursorPos pointer() override;
  void movePointer(ScreenPoint to) override;
  const std::u16string& shown(ShotLine line) const override;
  void show(ShotLine line, std::u16string text) override;
  void run(ShotTimer timer, bool running) override;
  void setDwellPeriod(int ms) override;
  std::optional<ScreenImage> readScreen(PixelRect area) override;
  PixelRect screenArea() override;
  void showPath(const ShotPath& path) override;
  void hidePath() override;
  Timer& timerOf(ShotTimer timer);

  ProgramServices& program_;
  TitleDrag drag_;
};

}  // namespace caromin
