#pragma once
/// What the help, about and calibration windows share: no frame of the window system, a
/// title label across the top that serves as drag handle, and a close image at its right end.
#include <string>

#include "frame/program_services.h"
#include "frame/title_drag.h"
#include "platform/window.h"

namespace caromin {

class TitledWindow : public Window {
 public:
  // Each control and timer by its role, with the name that the scripted driver and the
  // desktop bindings address it by.
  Control titleLabel;  ///< Label1: title label, drag handle
  Control closeImage;  ///< Image1: close image
  Timer dragTimer;     ///< Timer1: drag timer

 protected:
  /// A window `width` × `height` twips whose title label reads `title`.
  TitledWindow(ProgramServices& program, std::string name, WindowId id, std::u16string title,
               int width, int height);

  /// The first load steps: centre the window, lay out the title row, stop the drag timer.
  void loadTitleRow();

  ProgramServices& program_;

 private:
  CursorPos cursor_;
  TitleDrag drag_;
};

}  // namespace caromin
