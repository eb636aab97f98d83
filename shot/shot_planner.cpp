#include "shot/shot_planner.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/number_text.h"
#include "platform/text.h"
#include "shot/aim_geometry.h"

namespace caromin {

namespace {

constexpr i16 kCodeZero = 48;
constexpr i16 kCodeNine = 57;
constexpr i16 kCodeEsc = 27;
constexpr i16 kGlideStep = 30;
constexpr i16 kStartMaxKeyCode = 51;

/// The nudge of a key: one pixel for W/A/S/D in either case, ten for Ctrl+W/A/S/D.
struct Nudge {
  int dx = 0;
  int dy = 0;
};

std::optional<Nudge> nudgeFor(i16 code) {
  switch (code) {
    case 'W':
    case 'w':
      return Nudge{0, -1};
    case 'S':
    case 's':
      return Nudge{0, 1};
    case 'A':
    case 'a':
      return Nudge{-1, 0};
    case 'D':
    case 'd':
      return Nudge{1, 0};
    case 23:  // Ctrl+W
      return Nudge{0, -10};
    case 19:  // Ctrl+S
      return Nudge{0, 10};
    case 1:  // Ctrl+A
      return Nudge{-10, 0};
    case 4:  // Ctrl+D
      return Nudge{10, 0};
    default:
      return std::nullopt;
  }
}

/// One axis of a glide step: the direction follows the cursor's real position, the step is
/// taken from the glide position (both apply, and cancel, when the cursor is on the target).
i16 glideAxis(std::int32_t cursor, i16 track, i16 aim) {
  if (cursor >= aim) track = sub16(track, kGlideStep);
  if (cursor <= aim) track = add16(track, kGlideStep);
  return track;
}

bool near(i16 a, i16 b) {
  return std::abs(static_cast<int>(a) - b) <= kGlideStep;
}

}  // namespace

ScreenPoint toScreenPoint(CursorPos p) {
  return {sat16(p.x), sat16(p.y)};
}

ShotPlanner::ShotPlanner(Module1& globals, Desktop& desktop, ShotControls controls,
                         std::function<std::u16string()> dwellField)
    : shot_(globals.shot),
      table_(globals.calibration),
      desktop_(desktop),
      c_(controls),
      dwellField_(std::move(dwellField)) {}

CursorPos ShotPlanner::readCursor() {
  LastCursorPos = desktop_.cursorPos();
  return LastCursorPos;
}

void ShotPlanner::putCursor(ScreenPoint p) {
  desktop_.setCursorPos(p.X, p.Y);
}

void ShotPlanner::keyPress(i16 code) {
  // A key that comes before the interpreter ran for the previous one: run it first, so that
  // this key is judged in the state the previous key led to.
  if (pendingKey_) interpret();

  const bool accepted = code >= kCodeZero && code <= shot_.MaxKeyCode;
  if (accepted) {
    shot_.KeySequence += static_cast<char16_t>(code);
    c_.Timer3.setEnabled(true);
  }
  if (!shot_.KeySequence.empty() && code == kCodeZero) {
    // Cancel: let the dwell run out. A dwell field without a number counts as the dwell time.
    const std::optional<double> seconds = parseNumber(dwellField_());
    shot_.DwellTicks = seconds ? round16(*seconds * 100) : mul16(table_.DwellSeconds, 100);
    c_.Timer4.setInterval(1);
    c_.Timer4.setEnabled(true);
  }
  if (code == kCodeNine) putCursor(shot_.AimPoint);
  if (code == kCodeEsc) c_.Timer6.setEnabled(true);

  shot_.AimPoint = toScreenPoint(readCursor());
  if (accepted) pendingKey_ = shot_.AimPoint;

  if (const std::optional<Nudge> nudge = nudgeFor(code)) {
    shot_.AimPoint = {sat16(shot_.AimPoint.X + nudge->dx), sat16(shot_.AimPoint.Y + nudge->dy)};
    putCursor(shot_.AimPoint);
  }
}

void ShotPlanner::interpret() {
  c_.Label6.setText(std::u16string(prompts::kEmptyRecord) + shot_.KeySequence);
  if (pendingKey_) runKey(*pendingKey_);
  pendingKey_.reset();
  c_.Timer3.setEnabled(false);
}

void ShotPlanner::runKey(ScreenPoint pressedAt) {
  const std::u16string& keys = shot_.KeySequence;
  if (isCompleteSequence(keys)) {
    Xs_Dai(keys.size());
    return;
  }
  const InterpreterRow* row = findRow(keys);
  if (row == nullptr) return;
  switch (row->step) {
    case StepChange::Set:
      c_.Label4.setText(std::u16string(row->stepText));
      break;
    case StepChange::Append:
      c_.Label4.setText(c_.Label4.text() + std::u16string(row->stepText));
      break;
    case StepChange::Cushion:
      Xs_An(3);
      break;
    case StepChange::Unchanged:
      break;
  }
  c_.Label5.setText(prompt(row->prompt));
  shot_.MaxKeyCode = row->maxKeyCode;
  switch (row->record) {
    case BallRole::Target:
      shot_.TargetBallPos = pressedAt;
      break;
    case BallRole::TempA:
      shot_.TempBallAPos = pressedAt;
      break;
    case BallRole::TempB:
      shot_.TempBallBPos = pressedAt;
      break;
    case BallRole::Cue:
      shot_.CueBallPos = pressedAt;
      break;
    case BallRole::None:
      break;
  }
}

std::u16string ShotPlanner::prompt(PromptKind kind) const {
  switch (kind) {
    case PromptKind::Start:
      return std::u16string(prompts::kStart);
    case PromptKind::BallA:
      return std::u16string(prompts::kBallA);
    case PromptKind::Target:
      return std::u16string(prompts::kTarget);
    case PromptKind::Cue:
      return std::u16string(prompts::kCue);
    case PromptKind::AfterBank:
      return std::u16string(prompts::kAfterBank);
    case PromptKind::Pocket:
      return PocketPrompt;
    case PromptKind::BankPocket:
      return bankPocketPrompt(PocketPrompt);
    case PromptKind::PlainPocket:
      return plainPocketPrompt(PocketPrompt);
    case PromptKind::Cushion:
      return CushionPrompt;
  }
  return {};
}

void ShotPlanner::Xs_Dai(std::size_t index) {
  readCursor();
  c_.Label4.setText(c_.Label4.text() + std::u16string(pocketText(shot_.KeySequence[index - 1])));
  shot_.MaxKeyCode = 1;
  c_.Label5.setText(DonePrompt);
  shot_.DwellTicks = 1;
  Ctrl();
}

void ShotPlanner::Xs_An(std::size_t index) {
  c_.Label4.setText(c_.Label4.text() + std::u16string(cushionText(shot_.KeySequence[index - 1])));
}

void ShotPlanner::Ctrl() {
  shot_.TrackPoint = toScreenPoint(readCursor());
  if (const std::optional<ScreenPoint> aim = shotChain(shot_.KeySequence, shot_, table_)) {
    shot_.AimPoint = *aim;
    lastGlideCursor_.reset();
    c_.Timer5.setEnabled(true);
  }
}

void ShotPlanner::glideTick() {
  const CursorPos cursor = readCursor();
  ScreenPoint& track = shot_.TrackPoint;
  const ScreenPoint aim = shot_.AimPoint;
  const ScreenPoint before = track;
  track.X = glideAxis(cursor.x, track.X, aim.X);
  track.Y = glideAxis(cursor.y, track.Y, aim.Y);
  // The pointer follows the glide position unless the screen's edge holds it back. Held at
  // the edge on the aim point's line while the glide position lies beyond, every tick would
  // repeat the last one for ever and pin the pointer there: a tick that moves neither the
  // glide position nor the pointer ends the glide on the aim point instead.
  const bool stalled = track == before && lastGlideCursor_ == cursor;
  lastGlideCursor_ = cursor;
  if (stalled) track = aim;
  if (near(track.Y, aim.Y) || near(track.X, aim.X)) {
    if (near(track.X, aim.X)) track.X = aim.X;
    if (near(track.Y, aim.Y)) track.Y = aim.Y;
    if (track == aim) {
      c_.Timer4.setEnabled(true);
      c_.Timer5.setEnabled(false);
    }
  }
  putCursor(track);
}

void ShotPlanner::dwellTick() {
  if (shot_.DwellTicks >= mul16(table_.DwellSeconds, 100)) panelReset();
  shot_.DwellTicks = add16(shot_.DwellTicks, 1);
  // Never below 0: a cancel with a dwell field above the dwell time overshoots the count.
  const long long left =
      table_.DwellSeconds - static_cast<long long>(std::floor(shot_.DwellTicks / 100.0));
  c_.Label7.setText(u"Time:" + decimalText(left < 0 ? 0 : left));
  putCursor(shot_.AimPoint);
}

void ShotPlanner::panelReset() {
  c_.Label4.setText(std::u16string(prompts::kEmptyStep));
  c_.Label5.setText(std::u16string(prompts::kStart));
  c_.Label6.setText(std::u16string(prompts::kEmptyRecord));
  shot_.KeySequence.clear();
  pendingKey_.reset();
  shot_.MaxKeyCode = kStartMaxKeyCode;
  c_.Timer4.setEnabled(false);
  // Read the pointer afresh, so the cursor stays exactly where the user left it.
  shot_.AimPoint = toScreenPoint(readCursor());
  shot_.TargetBallPos = shot_.TempBallAPos = shot_.TempBallBPos = shot_.CueBallPos = {};
}

void ShotPlanner::clearSequence() {
  shot_.KeySequence.clear();
  pendingKey_.reset();
  c_.Label4.setText(std::u16string(prompts::kEmptyStep));
  c_.Label5.setText(std::u16string(prompts::kStart));
}

}  // namespace caromin
