#pragma once
/// The magnifier: a round window that shows the screen around the pointer enlarged two
/// times, refreshed ten times a second, with a cross-hair on the pointer.
#include "frame/program_services.h"
#include "frame/title_drag.h"
#include "platform/window.h"

namespace caromin {

class Magnifier final : public Window {
 public:
  static constexpr WindowId kId = WindowId::Magnifier;
  explicit Magnifier(ProgramServices& program);
  void load() override;

  /// One refresh of the picture.
  void refresh();

  // Each control and timer by its role, with the name that the scripted driver and the
  // desktop bindings address it by.
  Control verticalHair;    ///< Line1
  Control horizontalHair;  ///< Line2
  Timer refreshTimer;      ///< Timer1
  Timer dragTimer;         ///< Timer2

  float screenWidth = 0;  ///< the screen's width in pixels, measured at load
  float screenHeight = 0;

 private:
  ProgramServices& program_;
  CursorPos cursor_;
  TitleDrag drag_;
};

/// The left (or top) edge of the 100-pixel square copied around pointer coordinate `c` on a
/// screen `screenPixels` wide (or high): centred on the pointer, held inside the screen.
i16 magnifierSourceOrigin(std::int32_t c, float screenPixels);

/// The magnifier's pixel column (or row) where pointer coordinate `c` is drawn, the square
/// copied from `sourceOrigin` on, held inside the window.
int crossHairPixel(std::int32_t c, i16 sourceOrigin);

}  // namespace caromin
