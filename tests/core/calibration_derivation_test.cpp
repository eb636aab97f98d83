/*
 * Checks how deriveCalibration turns the six typed calibration texts into a table model plus dwell
 * ticks, or into an Incomplete or Invalid rejection. It also checks how withExactValues lets the
 * table finder's measurements replace the typed edges and diameter. Every case starts from the
 * accepted kTable texts and changes one or two fields, so a failure points at that change. The
 * derived and rejection helpers unwrap the result variant from either side, and the later tests
 * walk the table fields through the member-pointer array kTableFields.
 */
#include "settings/calibration_derivation.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"

namespace caromin {
namespace {

using Kind = CalibrationRejection::Kind;

// The reference calibration: each other case copies it and alters a field, and its derived values
// are the first row of DerivesTheTableModel.
const CalibrationTexts kTable{.top = u"150",
                              .bottom = u"450",
                              .left = u"100",
                              .right = u"700",
                              .diameter = u"24",
                              .dwell = u"3"};

// Unwraps an accepted derivation. On a rejection it records a non-fatal failure with the message
// text and returns a value-initialised result, so the caller's comparisons still run and fail on
// their own.
DerivedCalibration derived(const CalibrationTexts& texts) {
  const CalibrationResult result = deriveCalibration(texts);
  if (const auto* rejection = std::get_if<CalibrationRejection>(&result)) {
    ADD_FAILURE() << "rejected: " << utf16ToUtf8(textIn(Language::Chinese, rejection->message));
    return {};
  }
  return std::get<DerivedCalibration>(result);
}

// Reports only the rejection kind, or nullopt when the texts were accepted, for tests that care
// about whether and why rather than about the numbers.
std::optional<Kind> rejection(const CalibrationTexts& texts) {
  const CalibrationResult result = deriveCalibration(texts);
  if (const auto* r = std::get_if<CalibrationRejection>(&result)) return r->kind;
  return std::nullopt;
}

TEST(CalibrationDerivation, DerivesTheTableModel) {
  struct Case {
    CalibrationTexts texts;
    DerivedCalibration expected;
  };
  // The expected values in all three rows fit one pattern, with D the typed diameter plus one. A
  // cushion lies D/2 inside its edge and then floor(D/10) back out, the middle pocket X is halfway
  // between the cushions, the middle pockets lie 2D/3 beyond the top and bottom cushions, and
  // dwellTicks is a hundred times the dwell. Halves go to the even neighbour: in the first row 100
  // + 12.5 - 2 = 110.5 gives 110, 700 - 12.5 + 2 = 689.5 gives 690, and 160 - 16.67 gives 143.
  const Case cases[] = {
      {kTable,
       {.table = {.ballDiameter = 25,
                  .leftCushionX = 110,
                  .rightCushionX = 690,
                  .topCushionY = 160,
                  .bottomCushionY = 440,
                  .middlePocketX = 400,
                  .topMiddlePocketY = 143,
                  .bottomMiddlePocketY = 457,
                  .dwellSeconds = 3},
        .dwellTicks = 300}},
      // D = 10: a tenth of the ball is exactly 1.
      {{.top = u"151",
        .bottom = u"451",
        .left = u"101",
        .right = u"701",
        .diameter = u"9",
        .dwell = u"1"},
       {.table = {.ballDiameter = 10,
                  .leftCushionX = 105,
                  .rightCushionX = 697,
                  .topCushionY = 155,
                  .bottomCushionY = 447,
                  .middlePocketX = 401,
                  .topMiddlePocketY = 148,
                  .bottomMiddlePocketY = 454,
                  .dwellSeconds = 1},
        .dwellTicks = 100}},
      // D = 17: the tenth 1.7 floors to 1; the odd width 585 puts the middle at 400.5 -> 400;
      // a dwell of 0.5 s rounds to 0 s.
      {{.top = u"150",
        .bottom = u"450",
        .left = u"100",
        .right = u"700.6",
        .diameter = u"16",
        .dwell = u"0.5"},
       {.table = {.ballDiameter = 17,
                  .leftCushionX = 108,
                  .rightCushionX = 693,
                  .topCushionY = 158,
                  .bottomCushionY = 442,
                  .middlePocketX = 400,
                  .topMiddlePocketY = 147,
                  .bottomMiddlePocketY = 453,
                  .dwellSeconds = 0},
        .dwellTicks = 50}},
  };
  for (const auto& c : cases) {
    // The diameter text names the failing row.
    SCOPED_TRACE(utf16ToUtf8(c.texts.diameter));
    EXPECT_EQ(derived(c.texts), c.expected);
  }
}

// Leading and trailing blanks are trimmed, and fractions are accepted in the table fields and the
// dwell alike. With D = 2 the left cushion is 100 + 1 - 0 = 101, and the dwell of 2.5 s gives 2
// whole seconds but keeps the half in its 250 ticks.
TEST(CalibrationDerivation, FractionsAndBlanksAroundNumbersAreAccepted) {
  CalibrationTexts texts = kTable;
  texts.diameter = u"0.5";  // ball 1.5 rounds to 2, a tenth of it floors to 0
  texts.left = u" 100 ";
  texts.dwell = u"2.5";
  const DerivedCalibration c = derived(texts);
  EXPECT_EQ(c.table.ballDiameter, 2);
  EXPECT_EQ(c.table.leftCushionX, 101);
  EXPECT_EQ(c.table.rightCushionX, 699);
  EXPECT_EQ(c.table.middlePocketX, 400);
  EXPECT_EQ(c.table.topMiddlePocketY, 150);  // 151 - 4/3 = 149.67
  EXPECT_EQ(c.table.dwellSeconds, 2);
  EXPECT_EQ(c.dwellTicks, 250);
}

using Field = std::u16string_view CalibrationTexts::*;
// Pointers to the five table fields, so one loop can blank or spoil each in turn. The dwell is
// left out because it is judged differently: an empty dwell is Invalid rather than Incomplete.
const Field kTableFields[] = {&CalibrationTexts::top, &CalibrationTexts::bottom,
                              &CalibrationTexts::left, &CalibrationTexts::right,
                              &CalibrationTexts::diameter};

TEST(CalibrationDerivation, EmptyTableFieldIsIncomplete) {
  const std::size_t count = std::size(kTableFields);
  for (std::size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    CalibrationTexts texts = kTable;
    texts.*kTableFields[i] = u"";
    // Another field holding 0 would be invalid, but incompleteness is found first.
    texts.*kTableFields[(i + 1) % count] = u"0";
    // A spoiled dwell as well, and still the empty field decides the kind.
    texts.dwell = u"x";
    EXPECT_EQ(rejection(texts), Kind::Incomplete);
  }
}

TEST(CalibrationDerivation, TableFieldThatIsNotAPositiveNumberIsInvalid) {
  // Anything other than a plain positive decimal number is refused. That includes zero and
  // negative zero, blanks alone (a bad value here, not a missing one), partial numbers, exponent
  // forms and infinity.
  const std::u16string_view bad[] = {u"0", u"-5",  u"0.0", u"-0", u" ",   u"abc",
                                     u".", u"12a", u"1 2", u"1e", u"--1", u"inf"};
  for (Field field : kTableFields) {
    for (std::u16string_view text : bad) {
      SCOPED_TRACE(utf16ToUtf8(text));
      CalibrationTexts texts = kTable;
      texts.*field = text;
      EXPECT_EQ(rejection(texts), Kind::Invalid);
    }
  }
}

TEST(CalibrationDerivation, DwellThatIsNotANumberIsInvalid) {
  // Unlike an empty table field, an empty dwell is Invalid, and a unit suffix is not tolerated
  // either.
  for (std::u16string_view dwell : {u"", u"abc", u"1 2", u"3s"}) {
    SCOPED_TRACE(utf16ToUtf8(dwell));
    CalibrationTexts texts = kTable;
    texts.dwell = dwell;
    EXPECT_EQ(rejection(texts), Kind::Invalid);
  }
}

TEST(CalibrationDerivation, ValuesBeyondSixteenBitsAreInvalidNotWrapped) {
  struct Case {
    const char* what;
    CalibrationTexts texts;
    bool accepted;
  };
  // Builds kTable with one field replaced, so each row names only what it changes.
  auto with = [](Field field, std::u16string_view text) {
    CalibrationTexts texts = kTable;
    texts.*field = text;
    return texts;
  };
  // Each number must fit a signed 16-bit value both as typed and in every derived value. Twice the
  // ball must fit as well: 16382 gives a ball of 16383 and a double of 32766, accepted, while
  // 16383 gives 32768, refused. A bottom of 32740 leaves its pocket near 32747, but 32767 pushes
  // the pocket past the limit. The dwell limit falls on its ticks: 327.67 s is 32767 ticks.
  const Case cases[] = {
      {"top input", with(&CalibrationTexts::top, u"40000"), false},
      {"ball 32768", with(&CalibrationTexts::diameter, u"32767"), false},
      {"ball 32767", with(&CalibrationTexts::diameter, u"32766"), false},  // 2 x D overflows
      {"2 x D just fits", with(&CalibrationTexts::diameter, u"16382"), true},
      {"2 x D 32768", with(&CalibrationTexts::diameter, u"16383"), false},
      {"left cushion", with(&CalibrationTexts::left, u"32767"), false},
      {"bottom pocket", with(&CalibrationTexts::bottom, u"32767"), false},
      {"bottom pocket fits", with(&CalibrationTexts::bottom, u"32740"), true},
      {"dwell ticks 32767", with(&CalibrationTexts::dwell, u"327.67"), true},
      {"dwell ticks 32768", with(&CalibrationTexts::dwell, u"327.68"), false},
      {"dwell 1e9", with(&CalibrationTexts::dwell, u"1e9"), false},
      {"huge top", with(&CalibrationTexts::top, u"1e300"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<Kind> result = rejection(c.texts);
    if (c.accepted) {
      EXPECT_EQ(result, std::nullopt);
    } else {
      EXPECT_EQ(result, Kind::Invalid);
    }
  }
}

TEST(CalibrationDerivation, RejectionsCarryTheirMessages) {
  CalibrationTexts texts = kTable;
  texts.right = u"";
  CalibrationResult result = deriveCalibration(texts);
  ASSERT_TRUE(std::holds_alternative<CalibrationRejection>(result));
  // Each kind carries its own message constant, and comparing the constants rather than their text
  // keeps this check free of any language.
  EXPECT_EQ(std::get<CalibrationRejection>(result).message, kCalibrationIncompleteMessage);

  texts.right = u"-1";
  result = deriveCalibration(texts);
  ASSERT_TRUE(std::holds_alternative<CalibrationRejection>(result));
  EXPECT_EQ(std::get<CalibrationRejection>(result).message, kCalibrationInvalidMessage);
  // The invalid message, resolved to Chinese, must contain this line-break sequence and the phrase
  // after it; only the fragment is looked for.
  EXPECT_NE(textIn(Language::Chinese, kCalibrationInvalidMessage).find(u"\n\r包括上岸"),
            std::u16string_view::npos);
}

// The table finder's exact values replace the typed ones in the precise table only while the
// four edge fields hold the very pixels it wrote (and the diameter only while its field does).
TEST(CalibrationDerivation, ExactValuesStandOnlyForTheFieldsTheyWereFoundWith) {
  // Finder output for kTable: the Field members hold the whole pixels it wrote into the text
  // fields, and the Edge members hold its finer measurements.
  ExactTable exact;
  exact.topField = 150;
  exact.bottomField = 450;
  exact.leftField = 100;
  exact.rightField = 700;
  exact.topEdge = 149.62;
  exact.bottomEdge = 450.31;
  exact.leftEdge = 100.44;
  exact.rightEdge = 699.58;
  exact.diameterField = 24;
  exact.diameter = 25.27;
  struct Case {
    const char* what;
    CalibrationTexts texts;
    bool edges, diameter;
  };
  CalibrationTexts rightTyped = kTable, padded = kTable, diameterTyped = kTable;
  rightTyped.right = u"701";
  padded.top = u"0150";  // the same number, but not what the finder wrote
  diameterTyped.diameter = u"23";
  // An edge typed over loses the diameter too, so the found diameter needs all four edges as found
  // as well as its own field. Matching is on the text: 0150 does not pass for 150.
  const Case cases[] = {
      {"the fields as found", kTable, true, true},
      {"one edge typed over", rightTyped, false, false},
      {"an edge typed as the same number otherwise", padded, false, false},
      {"the diameter typed over", diameterTyped, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DerivedCalibration d = derived(c.texts);
    // The typed model comes first; withExactValues may then replace parts of it, and every
    // unreplaced value must equal the typed one exactly.
    const PreciseTable typed = derivePreciseTable(c.texts, d.table, std::nullopt);
    const PreciseTable got = withExactValues(typed, c.texts, exact);
    EXPECT_EQ(got.topEdge, c.edges ? exact.topEdge : typed.topEdge);
    EXPECT_EQ(got.bottomEdge, c.edges ? exact.bottomEdge : typed.bottomEdge);
    EXPECT_EQ(got.leftEdge, c.edges ? exact.leftEdge : typed.leftEdge);
    EXPECT_EQ(got.rightEdge, c.edges ? exact.rightEdge : typed.rightEdge);
    EXPECT_EQ(got.ballDiameter, c.diameter ? *exact.diameter : typed.ballDiameter);
    EXPECT_EQ(got.diameterFitted, c.diameter);
  }
  // No ball found: the edges alone, the diameter as the fields give it.
  ExactTable noBall = exact;
  // Both optionals are cleared, as a finder that saw edges but no ball would leave them.
  noBall.diameterField.reset();
  noBall.diameter.reset();
  const PreciseTable typed = derivePreciseTable(kTable, derived(kTable).table, std::nullopt);
  const PreciseTable got = withExactValues(typed, kTable, noBall);
  EXPECT_EQ(got.leftEdge, exact.leftEdge);
  EXPECT_EQ(got.ballDiameter, typed.ballDiameter);
  EXPECT_FALSE(got.diameterFitted);
}

}  // namespace
}  // namespace caromin
