#include "shot/key_interpreter.h"

#include <array>

namespace caromin {

namespace {

using S = StepChange;
using P = PromptKind;
using B = BallRole;

constexpr std::array kRows = {
    InterpreterRow{u"1", S::Set, u"步骤:目标球->", P::BankPocket, 55, B::Target},
    InterpreterRow{u"17", S::Unchanged, u"", P::Cushion, 52, B::None},
    InterpreterRow{u"17k", S::Cushion, u"", P::PlainPocket, 54, B::None},
    InterpreterRow{u"2", S::Set, u"步骤:临时球A->", P::BallA, 51, B::TempA},
    InterpreterRow{u"21", S::Append, u"目标球->", P::Pocket, 55, B::Target},
    InterpreterRow{u"22", S::Append, u"临时球B->", P::Target, 49, B::TempB},
    InterpreterRow{u"221", S::Append, u"目标球->", P::Pocket, 55, B::Target},
    InterpreterRow{u"23", S::Unchanged, u"", P::Cushion, 52, B::None},
    InterpreterRow{u"23k", S::Cushion, u"", P::Target, 49, B::None},
    InterpreterRow{u"23k1", S::Append, u"目标球->", P::Pocket, 55, B::Target},
    InterpreterRow{u"3", S::Set, u"步骤:", P::Cue, 49, B::None},
    InterpreterRow{u"31", S::Set, u"步骤:白球->", P::Cushion, 52, B::Cue},
    InterpreterRow{u"31k", S::Cushion, u"", P::AfterBank, 50, B::None},
    InterpreterRow{u"31k1", S::Append, u"目标球->", P::Pocket, 55, B::Target},
    InterpreterRow{u"31k2", S::Append, u"临时球A->", P::Target, 49, B::TempA},
    InterpreterRow{u"31k21", S::Append, u"目标球->", P::Pocket, 55, B::Target},
};

/// Complete sequences: 'k' a cushion 1-4, 'p' a pocket 1-6 (7 names the target ball's centre).
struct CompleteSequence {
  std::u16string_view pattern;
  ShotFamily family;
};
using F = ShotFamily;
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
  if (pattern.size() != keys.size()) return false;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const char16_t p = pattern[i];
    const char16_t k = keys[i];
    const bool ok = p == u'k'   ? k >= u'1' && k <= u'4'
                    : p == u'p' ? k >= u'1' && k <= u'6'
                                : p == k;
    if (!ok) return false;
  }
  return true;
}

// The prompts built from the pocket prompt keep its first 29 characters (up to the blank after
// "6.↘") and its last 4 ("0.撤消").
constexpr std::size_t kPocketHead = 29;
constexpr std::size_t kPocketTail = 4;

}  // namespace

std::u16string bankPocketPrompt(std::u16string_view pocketPrompt) {
  if (pocketPrompt.size() < kPocketHead + kPocketTail) return std::u16string(pocketPrompt);
  std::u16string text(pocketPrompt.substr(0, kPocketHead));
  text += u"7.岸 ";
  text += pocketPrompt.substr(pocketPrompt.size() - kPocketTail);
  return text;
}

std::u16string plainPocketPrompt(std::u16string_view pocketPrompt) {
  if (pocketPrompt.size() < kPocketHead + kPocketTail) return std::u16string(pocketPrompt);
  std::u16string text(pocketPrompt.substr(0, kPocketHead));
  text += pocketPrompt.substr(pocketPrompt.size() - kPocketTail);
  return text;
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

std::u16string_view pocketText(char16_t key) {
  static constexpr std::array<std::u16string_view, 7> kTexts = {
      u"左上袋", u"中上袋", u"右上袋", u"左下袋", u"中下袋", u"右下袋", u"[仅中球]"};
  return key >= u'1' && key <= u'7' ? kTexts[key - u'1'] : std::u16string_view{};
}

std::u16string_view cushionText(char16_t key) {
  static constexpr std::array<std::u16string_view, 4> kTexts = {u"上岸->", u"下岸->", u"左岸->",
                                                                u"右岸->"};
  return key >= u'1' && key <= u'4' ? kTexts[key - u'1'] : std::u16string_view{};
}

}  // namespace caromin
