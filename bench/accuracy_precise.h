#pragma once
/// Caromin's precise aiming played on a drawn table, for the accuracy benchmark: the layout's
/// table and balls drawn as the practice table draws them anti-aliased, the calibration and
/// each named ball found on that picture, and the pointer's pixel from Caromin's own pipeline.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "practice/physics/table_physics.h"
#include "settings/calibration_derivation.h"

namespace accuracy {

/// The pixels a user points at to calibrate: the six field texts, and at G and H the leftmost
/// and rightmost pixels of the cue ball on its widest row.
struct PointedCalibration {
  std::u16string top, bottom, left, right, diameter, dwell;
  int leftmostX = 0;
  int rightmostX = 0;
  int row = 0;

  caromin::CalibrationTexts texts() const { return {top, bottom, left, right, diameter, dwell}; }
};

/// What the precise pipeline made of one layout.
struct PreciseShot {
  std::optional<practice::Vec2> aim;     ///< the pointer's pixel; none: the chain had no aim point
  bool cueBallFound = false;             ///< else the pointer is the aim point's nearest pixel
  int ballsMissed = 0;                   ///< named balls not found: recorded at the pointed pixel
  bool calibrationFitted = false;        ///< the fit at H agreed with the fields
  double diameter = 0;                   ///< the diameter the chain used
  std::vector<double> centreErrors;      ///< px, of each named ball that was found
  std::optional<double> cueCentreError;  ///< px, of the white ball found on the cloth
  bool tableRefused = false;             ///< F found no table (no aim then)
  bool edgesAsPointed = true;            ///< F's four edge fields are the pointed ones
  bool diameterAsPointed = true;         ///< F's diameter field is the G and H pointed
};

/// How the user calibrated the table: pointing at six pixels (with precise aiming's fit at H),
/// or F on the cloth (the table finder's fields and exact values).
enum class Calibrated { ByPointing, ByFindingTheTable };

/// Where the pointer goes for the precise chain's exact aim point.
enum class PointerOnLine {
  FarOnTable,   ///< the far pixel out to the table's rails (aimReach), as aimPrecisely puts it
  FarOnScreen,  ///< the far pixel out to the screen's edge
  AimPoint,     ///< the exact aim point itself, not on a pixel
};

/// Where the pointer would go with the precise chain on the true balls, diameter and cushion
/// edges, the far pixels on the line from the true cue ball. None when the chain has no aim
/// point.
std::optional<practice::Vec2> preciseAimOnTruth(const practice::TableGeometry& table,
                                                const std::vector<practice::Vec2>& chain,
                                                std::u16string_view keys, PointerOnLine pointer);

/// Owns the Qt application that drawing needs (offscreen unless QT_QPA_PLATFORM says else).
class PreciseAimer {
 public:
  PreciseAimer();
  ~PreciseAimer();

  /// The table with `balls` (numbered as the practice table numbers them; `chain` gives their
  /// order: cue ball, A, B, target) drawn anti-aliased; the calibration the user points at;
  /// each ball the key sequence names located where the user points at it (the pixel under
  /// its true centre); then Caromin's `aimPrecisely`.
  PreciseShot aim(const practice::TableGeometry& table, const std::vector<practice::Ball>& chain,
                  std::u16string_view keys, const PointedCalibration& pointed,
                  const caromin::TableCalibration& calibration,
                  Calibrated how = Calibrated::ByPointing) const;

 private:
  struct Application;
  std::unique_ptr<Application> application_;
};

}  // namespace accuracy
