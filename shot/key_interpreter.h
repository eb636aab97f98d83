#pragma once
/// The state machine behind the main panel's Record line, step line and key prompt: which
/// digits each state of a shot description accepts, what each digit records and shows.
#include <optional>
#include <string>
#include <string_view>

#include "platform/int16.h"
#include "platform/texts.h"

namespace caromin {

namespace prompts {
inline constexpr std::u16string_view kEmptyRecord = u"Record:";
}  // namespace prompts

/// The pocket prompt with `bankKey` ("7.岸 ") in place of the full-hit key "7.⊙ ": after a
/// first 1, key 7 names the cushion that the target ball banks off.
std::u16string bankPocketPrompt(std::u16string_view pocketPrompt, std::u16string_view bankKey);
/// The pocket prompt without key 7.
std::u16string plainPocketPrompt(std::u16string_view pocketPrompt);

/// Which recorded ball a digit names.
enum class BallRole { None, Target, TempA, TempB, Cue };

/// How a state changes the step line.
enum class StepChange { Set, Append, Unchanged, Cushion };

/// Which prompt a state shows; the three built from the panel's prompt texts are named.
enum class PromptKind {
  Start,
  BallA,
  Target,
  Cue,
  AfterBank,
  Pocket,
  BankPocket,
  PlainPocket,
  Cushion
};

/// One unfinished state of a shot description.
struct InterpreterRow {
  std::u16string_view pattern;  ///< digits; 'k' any cushion 1-4
  StepChange step;
  Text stepText;  ///< looked at only when the step line is set or appended to
  PromptKind prompt;
  i16 maxKeyCode;
  BallRole record;
};

/// The row of an unfinished sequence, or nullptr (empty, complete, or no shot at all).
const InterpreterRow* findRow(std::u16string_view keys);

/// The kinds of whole shot, each with the keys that describe it listed once, in the
/// interpreter's table of complete sequences.
enum class ShotFamily {
  Direct,              ///< 1p: the target ball into a pocket
  TargetBank,          ///< 17kp: the target ball off cushion k into a pocket
  Combination,         ///< 21e: ball A onto the target ball
  TwoBallCombination,  ///< 221e: A onto B, B onto the target ball
  BankedCombination,   ///< 23k1e: A off cushion k onto the target ball
  CueBank,             ///< 31k1e: the cue ball off cushion k onto the target ball
  CueBankCombination,  ///< 31k21e: the cue ball off cushion k onto A, A onto the target ball
};

/// The family of a whole shot's keys (its last digit names the pocket, or 7 the target ball's
/// centre); none when the keys describe no whole shot.
std::optional<ShotFamily> shotFamily(std::u16string_view keys);

/// Whether the sequence describes a whole shot.
bool isCompleteSequence(std::u16string_view keys);

/// "左上袋" … "右下袋" for pocket keys 1 to 6, "[仅中球]" for 7; empty for another key.
std::u16string_view pocketText(Language language, char16_t key);
/// "上岸->" … "右岸->" for cushion keys 1 to 4; empty for another key.
std::u16string_view cushionText(Language language, char16_t key);

}  // namespace caromin
