#include "settings/calibration_derivation.h"

#include <array>
#include <cmath>
#include <optional>

#include "platform/number_text.h"
#include "platform/text.h"

namespace caromin {

namespace {

const CalibrationRejection kIncomplete{CalibrationRejection::Kind::Incomplete,
                                       kCalibrationIncompleteMessage};
const CalibrationRejection kInvalid{CalibrationRejection::Kind::Invalid,
                                    kCalibrationInvalidMessage};

/// Rounds halves to even into 16 bits, or nothing when the result would not fit.
std::optional<i16> rounded(double value) {
  if (!fits16(value)) return std::nullopt;
  return round16(value);
}

}  // namespace

CalibrationResult deriveCalibration(const CalibrationTexts& texts) {
  const std::array<std::u16string_view, 5> table{texts.top, texts.bottom, texts.left, texts.right,
                                                 texts.diameter};
  for (std::u16string_view text : table) {
    if (text.empty()) return kIncomplete;
  }
  for (std::u16string_view text : table) {
    if (!(leadingNumber(text) > 0)) return kInvalid;
  }

  // Leniently read, "12a" or "1 2" would pass the test above; the values themselves must come
  // from texts that are wholly numbers.
  const auto top = parseNumber(texts.top);
  const auto bottom = parseNumber(texts.bottom);
  const auto left = parseNumber(texts.left);
  const auto right = parseNumber(texts.right);
  const auto diameter = parseNumber(texts.diameter);
  const auto dwell = parseNumber(texts.dwell);
  if (!top || !bottom || !left || !right || !diameter || !dwell) return kInvalid;
  for (double input : {*top, *bottom, *left, *right, *diameter, *dwell}) {
    if (!fits16(input)) return kInvalid;
  }

  DerivedCalibration c;
  TableCalibration& t = c.table;
  const auto ball = rounded(*diameter + 1);
  if (!ball) return kInvalid;
  t.ballDiameter = *ball;

  // The cushion lines are where the ball's centre stops: half a ball inside each edge, moved
  // back out by a tenth of the ball in whole pixels.
  const double d = t.ballDiameter;
  const double give = std::floor(d / 10);
  const auto leftX = rounded((*left + d / 2.0) - give);
  const auto topY = rounded((*top + d / 2.0) - give);
  const auto rightX = rounded((*right - d / 2.0) + give);
  const auto bottomY = rounded((*bottom - d / 2.0) + give);
  if (!leftX || !topY || !rightX || !bottomY) return kInvalid;
  t.leftCushionX = *leftX;
  t.topCushionY = *topY;
  t.rightCushionX = *rightX;
  t.bottomCushionY = *bottomY;

  // The middle pockets sit halfway along the long cushions, two thirds of a ball beyond them.
  const int width = t.rightCushionX - t.leftCushionX;
  const int twoBalls = 2 * t.ballDiameter;
  if (width < kI16Min || width > kI16Max || twoBalls > kI16Max) return kInvalid;
  const auto middleX = rounded(width / 2.0 + t.leftCushionX);
  const auto topMiddleY = rounded(t.topCushionY - twoBalls / 3.0);
  const auto bottomMiddleY = rounded(twoBalls / 3.0 + t.bottomCushionY);
  if (!middleX || !topMiddleY || !bottomMiddleY) return kInvalid;
  t.middlePocketX = *middleX;
  t.topMiddlePocketY = *topMiddleY;
  t.bottomMiddlePocketY = *bottomMiddleY;

  const auto seconds = rounded(*dwell);
  const auto ticks = rounded(*dwell * 100);
  if (!seconds || !ticks) return kInvalid;
  t.dwellSeconds = *seconds;
  c.dwellTicks = *ticks;
  return c;
}

PreciseTable derivePreciseTable(const CalibrationTexts& texts, const TableCalibration& table,
                                std::optional<double> fittedDiameter) {
  PreciseTable precise;
  precise.topEdge = parseNumber(texts.top).value_or(0);
  precise.bottomEdge = parseNumber(texts.bottom).value_or(0);
  precise.leftEdge = parseNumber(texts.left).value_or(0);
  precise.rightEdge = parseNumber(texts.right).value_or(0);
  const bool agrees = fittedDiameter && std::isfinite(*fittedDiameter) && *fittedDiameter > 0 &&
                      std::abs(*fittedDiameter - table.ballDiameter) <= 2;
  precise.ballDiameter = agrees ? *fittedDiameter : table.ballDiameter;
  precise.diameterFitted = agrees;
  return precise;
}

PreciseTable withExactValues(PreciseTable precise, const CalibrationTexts& texts,
                             const ExactTable& exact) {
  const auto holds = [](std::u16string_view text, i16 pixels) {
    return text == decimalText(pixels);
  };
  // One edge pointed again may be on another table: the four stand or fall together.
  if (!holds(texts.top, exact.topField) || !holds(texts.bottom, exact.bottomField) ||
      !holds(texts.left, exact.leftField) || !holds(texts.right, exact.rightField))
    return precise;
  precise.topEdge = exact.topEdge;
  precise.bottomEdge = exact.bottomEdge;
  precise.leftEdge = exact.leftEdge;
  precise.rightEdge = exact.rightEdge;
  if (exact.diameter && exact.diameterField && holds(texts.diameter, *exact.diameterField)) {
    precise.ballDiameter = *exact.diameter;
    precise.diameterFitted = true;
  }
  return precise;
}

}  // namespace caromin
