/*
 * Two tables drive the shot-key interpreter: kRows says, for each unfinished key sequence, how the
 * step line changes, which prompt follows, the highest key code accepted and which ball the last
 * digit records, while kComplete maps each whole sequence to its shot family. Both are searched
 * front to back with matches, in which 'k' stands for a cushion digit 1-4, 'p' for a pocket digit
 * 1-6 and any other pattern character must equal the key. The prompt helpers splice the pocket
 * prompt around its "7." and last "0." keys, and the text lookups turn a pocket or cushion digit
 * into a label in the chosen language.
 */
#include "shot/key_interpreter.h"

#include <array>

namespace caromin {

namespace {

using S = StepChange;
using P = PromptKind;
using B = BallRole;
using T = Text;

// A sequence with no row here, such as "1" followed by a pocket digit, gets nullptr from findRow;
// a whole shot is recognised only through kComplete.
constexpr std::array kRows = {
    InterpreterRow{u"1", S::Set, T::StepTarget, P::BankPocket, 55, B::Target},
    InterpreterRow{u"17", S::Unchanged, T::StepEmpty, P::Cushion, 52, B::None},
    InterpreterRow{u"17k", S::Cushion, T::StepEmpty, P::PlainPocket, 54, B::None},
    InterpreterRow{u"2", S::Set, T::StepBallA, P::BallA, 51, B::TempA},
    InterpreterRow{u"21", S::Append, T::StepNextTarget, P::Pocket, 55, B::Target},
    InterpreterRow{u"22", S::Append, T::StepNextBallB, P::Target, 49, B::TempB},
    InterpreterRow{u"221", S::Append, T::StepNextTarget, P::Pocket, 55, B::Target},
    InterpreterRow{u"23", S::Unchanged, T::StepEmpty, P::Cushion, 52, B::None},
    InterpreterRow{u"23k", S::Cushion, T::StepEmpty, P::Target, 49, B::None},
    InterpreterRow{u"23k1", S::Append, T::StepNextTarget, P::Pocket, 55, B::Target},
    InterpreterRow{u"3", S::Set, T::StepEmpty, P::Cue, 49, B::None},
    InterpreterRow{u"31", S::Set, T::StepCue, P::Cushion, 52, B::Cue},
    InterpreterRow{u"31k", S::Cushion, T::StepEmpty, P::AfterBank, 50, B::None},
    InterpreterRow{u"31k1", S::Append, T::StepNextTarget, P::Pocket, 55, B::Target},
    InterpreterRow{u"31k2", S::Append, T::StepNextBallA, P::Target, 49, B::TempA},
    InterpreterRow{u"31k21", S::Append, T::StepNextTarget, P::Pocket, 55, B::Target},
};

/// Complete sequences: 'k' a cushion 1-4, 'p' a pocket 1-6 (7 names the target ball's centre).
struct CompleteSequence {
  std::u16string_view pattern;
  ShotFamily family;
};
using F = ShotFamily;
// A literal 7 at the end means the shot ends on the target ball's centre, not in a pocket. Traced
// example: "1743" matches "17kp" (4 is a cushion, 3 a pocket) and gives TargetBank.
constexpr std::array kComplete = {
    CompleteSequence{u"1p", F::Direct},
    CompleteSequence{u"17kp", F::TargetBank},
    CompleteSequence{u"21p", F::Combination},
    CompleteSequence{u"217", F::Combination},
    CompleteSequence{u"221p", F::TwoBallCombination},
    CompleteSequence{u"2217", F::TwoBallCombination},
    CompleteSequence{u"23k1p", F::BankedCombination},
    CompleteSequence{u"23k17", F::BankedCombination},
    CompleteSequence{u"31k1p", F::CueBank},
    CompleteSequence{u"31k17", F::CueBank},
    CompleteSequence{u"31k21p", F::CueBankCombination},
    CompleteSequence{u"31k217", F::CueBankCombination},
};

bool matches(std::u16string_view pattern, std::u16string_view keys) {
  // Lengths must agree, so a prefix never matches: "2" does not match "21".
  if (pattern.size() != keys.size()) return false;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const char16_t p = pattern[i];
    const char16_t k = keys[i];
    // The wildcards cover only the digits listed: a 5 fits 'p' but not 'k', so "1753" matches no
    // pattern.
    const bool ok = p == u'k'   ? k >= u'1' && k <= u'4'
                    : p == u'p' ? k >= u'1' && k <= u'6'
                                : p == k;
    if (!ok) return false;
  }
  return true;
}

// The prompts built from the pocket prompt keep it up to its key 7 and from its key 0 on.
constexpr std::u16string_view kFullHitKey = u"7.";
constexpr std::u16string_view kUndoKey = u"0.";

}  // namespace

// When either key is absent, or the last "0." comes before "7.", the prompt is returned unchanged.
// Otherwise the text before "7." is kept, `bankKey` is put in its place, and the prompt resumes at
// the last "0."; whatever it lists between the two is dropped.
std::u16string bankPocketPrompt(std::u16string_view pocketPrompt, std::u16string_view bankKey) {
  const std::size_t full = pocketPrompt.find(kFullHitKey);
  const std::size_t undo = pocketPrompt.rfind(kUndoKey);
  if (full == std::u16string_view::npos || undo == std::u16string_view::npos || undo < full)
    return std::u16string(pocketPrompt);
  std::u16string text(pocketPrompt.substr(0, full));
  text += bankKey;
  text += pocketPrompt.substr(undo);
  return text;
}

std::u16string plainPocketPrompt(std::u16string_view pocketPrompt) {
  // An empty `bankKey` removes key 7 and everything after it up to key 0.
  return bankPocketPrompt(pocketPrompt, {});
}

const InterpreterRow* findRow(std::u16string_view keys) {
  for (const InterpreterRow& row : kRows)
    if (matches(row.pattern, keys)) return &row;
  return nullptr;
}

std::optional<ShotFamily> shotFamily(std::u16string_view keys) {
  for (const CompleteSequence& complete : kComplete)
    if (matches(complete.pattern, keys)) return complete.family;
  return std::nullopt;
}

bool isCompleteSequence(std::u16string_view keys) {
  return shotFamily(keys).has_value();
}

std::u16string_view pocketText(Language language, char16_t key) {
  static constexpr std::array kPockets = {
      T::PocketTopLeft,      T::PocketTopMiddle,   T::PocketTopRight,  T::PocketBottomLeft,
      T::PocketBottomMiddle, T::PocketBottomRight, T::PocketCentreOnly};
  // The range check keeps `key - u'1'` within the seven entries, so key 7 maps to the centre-only
  // text.
  return key >= u'1' && key <= u'7' ? textIn(language, kPockets[key - u'1'])
                                    : std::u16string_view{};
}

std::u16string_view cushionText(Language language, char16_t key) {
  static constexpr std::array kCushions = {T::CushionTop, T::CushionBottom, T::CushionLeft,
                                           T::CushionRight};
  return key >= u'1' && key <= u'4' ? textIn(language, kCushions[key - u'1'])
                                    : std::u16string_view{};
}

}  // namespace caromin
