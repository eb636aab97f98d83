#pragma once
/// Turns the texts of the settings fields into the table model: the cushion lines the ball's
/// centre can reach, the middle pockets, and the dwell time.
#include <optional>
#include <string_view>
#include <variant>

#include "platform/int16.h"
#include "platform/texts.h"
#include "state/program_state.h"

namespace caromin {

/// Shown when one of the five table fields is empty.
inline constexpr Text kCalibrationIncompleteMessage = Text::CalibrationIncomplete;
/// Shown when the fields hold something that is not a usable positive number.
inline constexpr Text kCalibrationInvalidMessage = Text::CalibrationInvalid;

/// The field texts as the user typed them: cushion edges and ball diameter in screen pixels,
/// dwell in seconds.
struct CalibrationTexts {
  std::u16string_view top;
  std::u16string_view bottom;
  std::u16string_view left;
  std::u16string_view right;
  std::u16string_view diameter;
  std::u16string_view dwell;
};

/// The table model derived from the fields, in screen pixels (dwell in seconds and in
/// hundredths of a second).
struct DerivedCalibration {
  TableCalibration table;
  i16 dwellTicks = 0;  ///< the dwell in hundredths of a second

  friend bool operator==(const DerivedCalibration&, const DerivedCalibration&) = default;
};

/// Why the fields were refused, with the message to show.
struct CalibrationRejection {
  enum class Kind { Incomplete, Invalid };
  Kind kind = Kind::Invalid;
  Text message;  // one of the two message constants above
};

using CalibrationResult = std::variant<DerivedCalibration, CalibrationRejection>;

/// Derives the table model. Refused as incomplete when any of the five table fields is empty
/// (dwell is not looked at then); as invalid when one of them does not begin with a positive
/// number, when any of the six texts is not wholly a number, or when an input or a result
/// does not fit 16 bits.
CalibrationResult deriveCalibration(const CalibrationTexts& texts);

/// The table for precise aiming, from fields that `deriveCalibration` accepted as `table`: the
/// cushion edges as typed, and the diameter fitted on the screen when there is one that agrees
/// with the fields' (within two pixels: else it was fitted on another table), otherwise the
/// calibration's, to be refined on the balls of each shot.
PreciseTable derivePreciseTable(const CalibrationTexts& texts, const TableCalibration& table,
                                std::optional<double> fittedDiameter);

/// `precise` with the table finder's exact values in place of the typed ones while the four
/// edge fields still hold the very texts the finder wrote there (the diameter too while its
/// field does): a value typed over or pointed again wins.
PreciseTable withExactValues(PreciseTable precise, const CalibrationTexts& texts,
                             const ExactTable& exact);

}  // namespace caromin
