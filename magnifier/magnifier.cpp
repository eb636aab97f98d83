#include "magnifier/magnifier.h"

#include <algorithm>

namespace caromin {

namespace {

constexpr int kSize = 2400;       // twips: 160 pixels
constexpr int kSourceSize = 100;  // pixels copied around the pointer
constexpr int kHalfSource = 50;
constexpr PixelRect kTarget{-20, -20, 200, 200};  // twice the source, centred on the window
constexpr int kWindowPixels = 160;
constexpr int kHairStart = 375;  // twips: each hair's ends, inside the circle
constexpr int kHairEnd = 2025;

ControlLook crossHair(int x1, int y1, int x2, int y2) {
  ControlLook look;
  look.foreground = systemColor(Color::System::Desktop);
  look.lineX1 = x1;
  look.lineY1 = y1;
  look.lineX2 = x2;
  look.lineY2 = y2;
  return look;
}

}  // namespace

int crossHairPixel(std::int32_t c, i16 sourceOrigin) {
  // The pointer's pixel is drawn twice as large, from this window pixel on; off the window
  // (within 10 pixels of the screen's edge) the hair stays at the window's edge.
  const long long drawn = kTarget.x + 2 * (static_cast<long long>(c) - sourceOrigin);
  return static_cast<int>(std::clamp<long long>(drawn, 0, kWindowPixels - 1));
}

i16 magnifierSourceOrigin(std::int32_t c, float screenPixels) {
  if (c < kHalfSource) return 0;
  if (static_cast<double>(c) > static_cast<double>(screenPixels) - kHalfSource) {
    // Held inside the screen at the right and bottom edges too, as at the left and top.
    const double origin = static_cast<double>(screenPixels) - kSourceSize;
    return origin > 0 ? round16(origin) : 0;
  }
  return sat16(static_cast<long long>(c) - kHalfSource);
}

Magnifier::Magnifier(ProgramServices& program)
    : Window(program, "Form4"),
      verticalHair(*this, "Line1", ControlKind::Line, {1200, kHairStart, 0, 1650}, {},
                   crossHair(1200, kHairStart, 1200, kHairEnd)),
      horizontalHair(*this, "Line2", ControlKind::Line, {kHairStart, 1200, 1650, 0}, {},
                     crossHair(kHairStart, 1200, kHairEnd, 1200)),
      refreshTimer(program.desktop().scheduler(), "Timer1", 100, true),
      dragTimer(program.desktop().scheduler(), "Timer2", 1, false),
      program_(program),
      drag_(*this, dragTimer, program.state().shot.trackPoint, [this] {
        cursor_ = desktop().cursorPos();
        return cursor_;
      }) {
  setCaption(program.say(Text::MagnifierCaption));
  on(WindowEvent::DblClick, "", [this] { program_.unload(kId); });
  on(WindowEvent::MouseDown, "", [this] { drag_.press(); });
  on(WindowEvent::MouseUp, "", [this] { drag_.release(); });
  bindTimer(refreshTimer, [this] { refresh(); });
  bindTimer(dragTimer, [this] { drag_.step(); });
}

void Magnifier::load() {
  Desktop& d = desktop();
  const TwipSize screen = d.screenSizeTwips();
  // Saturated like every window position, whatever size the desktop reports.
  setRect({0, sat32(static_cast<long long>(screen.height) - kSize), kSize, kSize});
  screenWidth = static_cast<float>(screen.width) / 15.0f;
  screenHeight = static_cast<float>(screen.height) / 15.0f;
  d.keepTopmost(*this);
  const TwipsPerPixel tpp = d.twipsPerPixel();
  d.shapeElliptic(*this, round32(static_cast<double>(kSize) / tpp.x),
                  round32(static_cast<double>(kSize) / tpp.y));
}

void Magnifier::refresh() {
  cursor_ = desktop().cursorPos();
  const i16 sx = magnifierSourceOrigin(cursor_.x, screenWidth);
  const i16 sy = magnifierSourceOrigin(cursor_.y, screenHeight);
  // The cross-hair lines are drawn over the copy by the window itself, where the pointer is:
  // in the middle, or off it where the square is held inside the screen.
  const int x = crossHairPixel(cursor_.x, sx) * kTwipsPerPixel;
  const int y = crossHairPixel(cursor_.y, sy) * kTwipsPerPixel;
  verticalHair.setLine(x, kHairStart, x, kHairEnd);
  horizontalHair.setLine(kHairStart, y, kHairEnd, y);
  desktop().stretchScreen(*this, kTarget, {sx, sy, kSourceSize, kSourceSize});
}

}  // namespace caromin
