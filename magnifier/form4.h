#pragma once
/// The magnifier: a round window that shows the screen around the pointer enlarged two
/// times, refreshed ten times a second, with a cross-hair at its centre.
#include "panel/title_drag.h"
#include "platform/window.h"
#include "program/program.h"

namespace caromin {

class Form4 final : public Window {
 public:
  static constexpr FormId kId = FormId::Form4;
  explicit Form4(Program& program);
  void load() override;

  /// One refresh of the picture.
  void Zoom();

  Control Line1;
  Control Line2;
  Timer Timer1;
  Timer Timer2;

  float ScreenW = 0;  ///< the screen's width in pixels, measured at load
  float ScreenH = 0;

 private:
  Program& program_;
  CursorPos cursor_;
  TitleDrag drag_;
};

/// The left (or top) edge of the 100-pixel square copied around pointer coordinate `c` on a
/// screen `screenPixels` wide (or high): centred on the pointer, held inside the screen.
i16 magnifierSourceOrigin(std::int32_t c, float screenPixels);

}  // namespace caromin
