#include "bench/accuracy_precise.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "practice/table/table_frame.h"
#include "practice/table/table_painter.h"
#include "shot/ball_finder.h"
#include "shot/key_interpreter.h"
#include "shot/precise_aim.h"
#include "table_finder/table_finder.h"

namespace accuracy {

namespace {

/// Every table of the benchmark lies inside it: cushions up to x = 1240 and y = 720, rails
/// at most 60 px wide.
constexpr caromin::PixelRect kScreenArea{0, 0, 1920, 1080};

/// The practice table draws its cushion edges on whole pixels; a game drawing anti-aliased
/// shows where between two pixels the edge lies. Each edge pixel and the cloth pixel beside it
/// (those still plain cloth or cushion: not a ball, a pocket or a rim) take cushion and cloth
/// in proportion to the part of the pixel on each side of the true edge (the cloth runs from
/// half a pixel inside each edge, as on the practice table), so that the first mostly-cushion
/// pixel is still the one a user points at.
void smoothEdges(caromin::ScreenImage& screen, const practice::TableGeometry& table) {
  constexpr caromin::Rgb kCloth = 0x1D7F47, kCushion = 0x0F552E;
  const auto mix = [](double cushion) {
    const auto channel = [cushion](int cloth, int edge) {
      return static_cast<int>(std::lround(cloth + (edge - cloth) * cushion));
    };
    return caromin::packRgb(channel(caromin::redOf(kCloth), caromin::redOf(kCushion)),
                            channel(caromin::greenOf(kCloth), caromin::greenOf(kCushion)),
                            channel(caromin::blueOf(kCloth), caromin::blueOf(kCushion)));
  };
  const auto paint = [&](int x, int y, double cushion) {
    if (!screen.contains(x, y)) return;
    caromin::Rgb& c =
        screen.pixels[static_cast<std::size_t>(y - screen.area.y) * screen.area.width +
                      static_cast<std::size_t>(x - screen.area.x)];
    if (c == kCloth || c == kCushion) c = mix(std::clamp(cushion, 0.0, 1.0));
  };
  const int left = practice::table::nearestPixel(table.edgeLeft);
  const int right = practice::table::nearestPixel(table.edgeRight);
  const int top = practice::table::nearestPixel(table.edgeTop);
  const int bottom = practice::table::nearestPixel(table.edgeBottom);
  for (int x = left; x <= right; ++x) {
    for (int y : {top, top + 1}) paint(x, y, table.edgeTop + 1 - y);
    for (int y : {bottom, bottom - 1}) paint(x, y, y + 1 - table.edgeBottom);
  }
  for (int y = top; y <= bottom; ++y) {
    for (int x : {left, left + 1}) paint(x, y, table.edgeLeft + 1 - x);
    for (int x : {right, right - 1}) paint(x, y, x + 1 - table.edgeRight);
  }
}

/// The table and its balls as the practice table draws them with --antialiased, in a window
/// just around the rails, read as a copy of the screen.
caromin::ScreenImage drawnScreen(const practice::TableGeometry& table,
                                 const std::vector<practice::Ball>& balls) {
  using namespace practice::table;
  const TableFrame sized = frameAround(table, {});
  const int border = sized.cushionWidth + sized.railWidth + 2;
  const WindowRect window{sized.left() - border, sized.top() - border,
                          sized.right() - sized.left() + 2 * border + 1,
                          sized.bottom() - sized.top() + 2 * border + 1};
  const TableFrame frame = frameAround(table, window);
  QImage image = drawTable(frame, QString()).toImage().convertToFormat(QImage::Format_RGB32);
  {
    QPainter painter(&image);
    drawBalls(painter, frame, balls, BallStyle::Antialiased);
  }
  caromin::ScreenImage screen{{window.x, window.y, window.width, window.height}, {}};
  screen.pixels.reserve(static_cast<std::size_t>(window.width) *
                        static_cast<std::size_t>(window.height));
  for (int y = 0; y < window.height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < window.width; ++x) screen.pixels.push_back(line[x] & 0xFFFFFFu);
  }
  smoothEdges(screen, table);
  return screen;
}

/// Reads the drawn picture as Caromin reads the screen: the rectangle cut to the picture,
/// nothing when nothing is left.
caromin::ScreenReader readerOf(const caromin::ScreenImage& screen) {
  return [&screen](caromin::PixelRect want) -> std::optional<caromin::ScreenImage> {
    const caromin::PixelRect& have = screen.area;
    const int x0 = std::max(want.x, have.x);
    const int y0 = std::max(want.y, have.y);
    const int x1 = std::min(want.x + want.width, have.x + have.width);
    const int y1 = std::min(want.y + want.height, have.y + have.height);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    caromin::ScreenImage cut{{x0, y0, x1 - x0, y1 - y0}, {}};
    cut.pixels.reserve(static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(y1 - y0));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) cut.pixels.push_back(screen.at(x, y));
    return cut;
  };
}

caromin::ScreenPoint pixelUnder(practice::Vec2 p) {
  return {static_cast<caromin::i16>(std::floor(p.x + 0.5)),
          static_cast<caromin::i16>(std::floor(p.y + 0.5))};
}

double distance(caromin::PrecisePoint a, practice::Vec2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

/// The place in the chain (cue ball, A, B, target) of the ball a key records.
std::size_t chainIndexOf(caromin::BallRole role, std::size_t chainSize) {
  switch (role) {
    case caromin::BallRole::Cue:
      return 0;
    case caromin::BallRole::TempA:
      return 1;
    case caromin::BallRole::TempB:
      return 2;
    default:
      return chainSize - 1;
  }
}

void record(caromin::PreciseBalls& balls, caromin::BallRole role, caromin::PrecisePoint at) {
  switch (role) {
    case caromin::BallRole::Target:
      balls.targetBall = at;
      break;
    case caromin::BallRole::TempA:
      balls.ballA = at;
      break;
    case caromin::BallRole::TempB:
      balls.ballB = at;
      break;
    case caromin::BallRole::Cue:
      balls.cueBall = at;
      break;
    case caromin::BallRole::None:
      break;
  }
}

std::u16string decimalOf(int value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

/// The roles of the balls the keys name, in the order they are typed.
std::vector<caromin::BallRole> namedBalls(std::u16string_view keys) {
  std::vector<caromin::BallRole> roles;
  for (std::size_t typed = 1; typed < keys.size(); ++typed) {
    const caromin::InterpreterRow* row = caromin::findRow(keys.substr(0, typed));
    if (row != nullptr && row->record != caromin::BallRole::None) roles.push_back(row->record);
  }
  return roles;
}

}  // namespace

std::optional<practice::Vec2> preciseAimOnTruth(const practice::TableGeometry& table,
                                                const std::vector<practice::Vec2>& chain,
                                                std::u16string_view keys, PointerOnLine pointer) {
  caromin::PreciseBalls balls;
  for (const caromin::BallRole role : namedBalls(keys)) {
    const practice::Vec2 p = chain[chainIndexOf(role, chain.size())];
    record(balls, role, {p.x, p.y});
  }
  const caromin::PreciseTable truth{table.ballDiameter, true,           table.edgeTop,
                                    table.edgeBottom,   table.edgeLeft, table.edgeRight};
  const auto exact = caromin::preciseShotChain(keys, balls, truth);
  if (!exact) return std::nullopt;
  if (pointer == PointerOnLine::AimPoint) return practice::Vec2{exact->x, exact->y};
  const practice::Vec2 cue = chain.front();
  const auto far = caromin::farPixelOnLine(
      {cue.x, cue.y}, *exact,
      pointer == PointerOnLine::FarOnTable ? caromin::aimReach(truth, kScreenArea) : kScreenArea);
  if (!far) return std::nullopt;
  return practice::Vec2{static_cast<double>(far->x), static_cast<double>(far->y)};
}

struct PreciseAimer::Application {
  int argc = 1;
  char name[16] = "accuracy";
  char* argv[2] = {name, nullptr};
  QGuiApplication app{argc, argv};
};

PreciseAimer::PreciseAimer() {
  // QPainter draws the balls' numbers only with a QGuiApplication; no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  application_ = std::make_unique<Application>();
}

PreciseAimer::~PreciseAimer() = default;

PreciseShot PreciseAimer::aim(const practice::TableGeometry& table,
                              const std::vector<practice::Ball>& chain, std::u16string_view keys,
                              const PointedCalibration& pointed,
                              const caromin::TableCalibration& calibration, Calibrated how) const {
  const caromin::ScreenImage screen = drawnScreen(table, chain);
  const caromin::ScreenReader reader = readerOf(screen);
  PreciseShot shot;

  caromin::PreciseTable precise;
  if (how == Calibrated::ByFindingTheTable) {
    // F with the pointer on the cloth, somewhere clear of the balls: the calibration window
    // fills the fields with the whole pixels found and keeps the exact values beside them.
    std::optional<caromin::FoundTable> found;
    const double w = table.edgeRight - table.edgeLeft, h = table.edgeBottom - table.edgeTop;
    for (const auto& [fx, fy] :
         {std::pair{0.5, 0.5}, {0.3, 0.3}, {0.7, 0.7}, {0.3, 0.7}, {0.7, 0.3}}) {
      const auto result =
          caromin::findTable(screen, {table.edgeLeft + fx * w, table.edgeTop + fy * h});
      if (const auto* f = std::get_if<caromin::FoundTable>(&result)) {
        found = *f;
        break;
      }
    }
    if (!found) {
      shot.tableRefused = true;
      return shot;
    }
    const caromin::TableFields& f = found->fields;
    const std::u16string top = decimalOf(f.top), bottom = decimalOf(f.bottom),
                         left = decimalOf(f.left), right = decimalOf(f.right),
                         diameter = f.diameter ? decimalOf(*f.diameter) : pointed.diameter;
    const caromin::CalibrationTexts texts{top, bottom, left, right, diameter, pointed.dwell};
    shot.edgesAsPointed = top == pointed.top && bottom == pointed.bottom && left == pointed.left &&
                          right == pointed.right;
    shot.diameterAsPointed = diameter == pointed.diameter;
    const auto derived = caromin::deriveCalibration(texts);
    const auto* d = std::get_if<caromin::DerivedCalibration>(&derived);
    if (d == nullptr) {
      shot.tableRefused = true;
      return shot;
    }
    caromin::ExactTable exact;
    exact.topField = static_cast<caromin::i16>(f.top);
    exact.bottomField = static_cast<caromin::i16>(f.bottom);
    exact.leftField = static_cast<caromin::i16>(f.left);
    exact.rightField = static_cast<caromin::i16>(f.right);
    exact.topEdge = found->edges.top;
    exact.bottomEdge = found->edges.bottom;
    exact.leftEdge = found->edges.left;
    exact.rightEdge = found->edges.right;
    if (f.diameter && found->diameter) {
      exact.diameterField = static_cast<caromin::i16>(*f.diameter);
      exact.diameter = found->diameter;
    }
    precise = caromin::withExactValues(caromin::derivePreciseTable(texts, d->table, std::nullopt),
                                       texts, exact);
  } else {
    // The calibration window's fit at H: the ball around the middle of the two pixels pointed
    // at, of about the width they span.
    const caromin::i16 middleX =
        static_cast<caromin::i16>((pointed.leftmostX + pointed.rightmostX) / 2);
    const double width = std::abs(pointed.rightmostX - pointed.leftmostX) + 1;
    std::optional<double> fitted;
    if (const auto found =
            caromin::locateBall(reader, {middleX, static_cast<caromin::i16>(pointed.row)}, width))
      fitted = found->diameter;
    precise = caromin::derivePreciseTable(pointed.texts(), calibration, fitted);
  }
  shot.calibrationFitted = precise.diameterFitted;

  // Each ball the keys name, located where the user points at it, as the shot machine does:
  // with the diameter it has so far (the calibration's fit, else the mean of the balls fitted).
  double fittedSum = 0;
  int fittedBalls = 0;
  const auto diameterNow = [&] {
    if (!precise.diameterFitted && fittedBalls > 0) return fittedSum / fittedBalls;
    return precise.ballDiameter;
  };
  caromin::PreciseBalls balls;
  for (const caromin::BallRole role : namedBalls(keys)) {
    const practice::Vec2 truth = chain[chainIndexOf(role, chain.size())].position;
    const caromin::ScreenPoint pointer = pixelUnder(truth);
    caromin::PrecisePoint centre{static_cast<double>(pointer.x), static_cast<double>(pointer.y)};
    if (const auto found = caromin::locateBall(reader, pointer, diameterNow())) {
      centre = found->centre;
      fittedSum += found->diameter;
      ++fittedBalls;
      shot.centreErrors.push_back(distance(centre, truth));
    } else {
      ++shot.ballsMissed;
    }
    record(balls, role, centre);
  }
  precise.ballDiameter = diameterNow();
  shot.diameter = precise.ballDiameter;

  const auto aim = caromin::aimPrecisely(keys, balls, precise, reader, kScreenArea);
  if (aim) {
    shot.aim =
        practice::Vec2{static_cast<double>(aim->pointer.x), static_cast<double>(aim->pointer.y)};
    shot.cueBallFound = aim->cueBallFound;
  }
  // How well the white ball is found on the cloth, for the figures (the pipeline looks for it
  // itself, in the same place, unless the keys named it).
  const int x0 = static_cast<int>(std::ceil(precise.leftEdge));
  const int y0 = static_cast<int>(std::ceil(precise.topEdge));
  const int x1 = static_cast<int>(std::floor(precise.rightEdge));
  const int y1 = static_cast<int>(std::floor(precise.bottomEdge));
  if (const auto cloth = reader({x0, y0, x1 - x0 + 1, y1 - y0 + 1}))
    if (const auto cue = caromin::findCueBall(*cloth, precise.ballDiameter))
      shot.cueCentreError = distance(cue->centre, chain.front().position);
  return shot;
}

}  // namespace accuracy
