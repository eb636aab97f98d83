#include "shot/shot_machine.h"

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

ShotMachine::ShotMachine(ProgramState& state, ShotPanel& panel,
                         std::function<std::u16string()> dwellField)
    : language_(state.language),
      shot_(state.shot),
      table_(state.calibration),
      preferences_(state.preferences),
      preciseTable_(state.preciseTable),
      panel_(panel),
      dwellField_(std::move(dwellField)) {}

CursorPos ShotMachine::readCursor() {
  return panel_.pointer();
}

void ShotMachine::keyPress(i16 code) {
  // A key that comes before the interpreter ran for the previous one: run it first, so that
  // this key is judged in the state the previous key led to.
  if (pendingKey_) interpret();

  const bool accepted = code >= kCodeZero && code <= shot_.maxKeyCode;
  if (accepted) {
    shot_.keySequence += static_cast<char16_t>(code);
    panel_.run(ShotTimer::Interpreter, true);
  }
  if (!shot_.keySequence.empty() && code == kCodeZero) {
    // Cancel: let the dwell run out. A dwell field without a number counts as the dwell time.
    const std::optional<double> seconds = parseNumber(dwellField_());
    shot_.dwellTicks = seconds ? round16(*seconds * 100) : mul16(table_.dwellSeconds, 100);
    panel_.setDwellPeriod(1);
    panel_.run(ShotTimer::Dwell, true);
  }
  if (code == kCodeNine) panel_.movePointer(shot_.aimPoint);
  if (code == kCodeEsc) panel_.run(ShotTimer::Exit, true);

  shot_.aimPoint = toScreenPoint(readCursor());
  if (accepted) pendingKey_ = shot_.aimPoint;

  if (const std::optional<Nudge> nudge = nudgeFor(code)) {
    shot_.aimPoint = {sat16(shot_.aimPoint.x + nudge->dx), sat16(shot_.aimPoint.y + nudge->dy)};
    panel_.movePointer(shot_.aimPoint);
  }
}

void ShotMachine::interpret() {
  panel_.show(ShotLine::Record, std::u16string(prompts::kEmptyRecord) + shot_.keySequence);
  if (pendingKey_) runKey(*pendingKey_);
  pendingKey_.reset();
  panel_.run(ShotTimer::Interpreter, false);
}

void ShotMachine::runKey(ScreenPoint pressedAt) {
  const std::u16string& keys = shot_.keySequence;
  if (isCompleteSequence(keys)) {
    completeShot(keys.size());
    return;
  }
  const InterpreterRow* row = findRow(keys);
  if (row == nullptr) return;
  switch (row->step) {
    case StepChange::Set:
      panel_.show(ShotLine::Step, say(row->stepText));
      break;
    case StepChange::Append:
      appendStep(say(row->stepText));
      break;
    case StepChange::Cushion:
      appendCushion(3);
      break;
    case StepChange::Unchanged:
      break;
  }
  panel_.show(ShotLine::Prompt, prompt(row->prompt));
  shot_.maxKeyCode = row->maxKeyCode;
  if (preferences_.preciseAiming && row->record != BallRole::None)
    locatePrecisely(row->record, pressedAt);
  switch (row->record) {
    case BallRole::Target:
      shot_.targetBall = pressedAt;
      break;
    case BallRole::TempA:
      shot_.ballA = pressedAt;
      break;
    case BallRole::TempB:
      shot_.ballB = pressedAt;
      break;
    case BallRole::Cue:
      shot_.cueBall = pressedAt;
      break;
    case BallRole::None:
      break;
  }
}

std::u16string ShotMachine::prompt(PromptKind kind) const {
  switch (kind) {
    case PromptKind::Start:
      return say(Text::PromptStart);
    case PromptKind::BallA:
      return say(Text::PromptBallA);
    case PromptKind::Target:
      return say(Text::PromptTarget);
    case PromptKind::Cue:
      return say(Text::PromptCue);
    case PromptKind::AfterBank:
      return say(Text::PromptAfterBank);
    case PromptKind::Pocket:
      return pocketPrompt;
    case PromptKind::BankPocket:
      return bankPocketPrompt(pocketPrompt, textIn(language_, Text::PromptBankKey));
    case PromptKind::PlainPocket:
      return plainPocketPrompt(pocketPrompt);
    case PromptKind::Cushion:
      return cushionPrompt;
  }
  return {};
}

void ShotMachine::completeShot(std::size_t index) {
  readCursor();
  appendStep(pocketText(language_, shot_.keySequence[index - 1]));
  shot_.maxKeyCode = 1;
  panel_.show(ShotLine::Prompt, donePrompt);
  shot_.dwellTicks = 1;
  aimAndGlide();
}

void ShotMachine::appendCushion(std::size_t index) {
  appendStep(cushionText(language_, shot_.keySequence[index - 1]));
}

void ShotMachine::appendStep(std::u16string_view text) {
  panel_.show(ShotLine::Step, panel_.shown(ShotLine::Step) + std::u16string(text));
}

void ShotMachine::aimAndGlide() {
  shot_.trackPoint = toScreenPoint(readCursor());
  std::optional<ScreenPoint> aim;
  // A ball not found stands where the user pointed, as in standard aiming; the whole shot is
  // then aimed as standard aiming aims it, so that ticking precise aiming never aims worse.
  if (preferences_.preciseAiming && !ballMissed_) aim = aimPrecisely();
  if (!aim) aim = shotChain(shot_.keySequence, shot_, table_);
  if (aim) {
    shot_.aimPoint = *aim;
    lastGlideCursor_.reset();
    panel_.run(ShotTimer::Glide, true);
  }
}

void ShotMachine::glideTick() {
  const CursorPos cursor = readCursor();
  ScreenPoint& track = shot_.trackPoint;
  const ScreenPoint aim = shot_.aimPoint;
  const ScreenPoint before = track;
  track.x = glideAxis(cursor.x, track.x, aim.x);
  track.y = glideAxis(cursor.y, track.y, aim.y);
  // The pointer follows the glide position unless the screen's edge holds it back. Held at
  // the edge on the aim point's line while the glide position lies beyond, every tick would
  // repeat the last one for ever and pin the pointer there: a tick that moves neither the
  // glide position nor the pointer ends the glide on the aim point instead.
  const bool stalled = track == before && lastGlideCursor_ == cursor;
  lastGlideCursor_ = cursor;
  if (stalled) track = aim;
  if (near(track.y, aim.y) || near(track.x, aim.x)) {
    if (near(track.x, aim.x)) track.x = aim.x;
    if (near(track.y, aim.y)) track.y = aim.y;
    if (track == aim) {
      panel_.run(ShotTimer::Dwell, true);
      panel_.run(ShotTimer::Glide, false);
    }
  }
  panel_.movePointer(track);
}

void ShotMachine::dwellTick() {
  if (shot_.dwellTicks >= mul16(table_.dwellSeconds, 100)) panelReset();
  shot_.dwellTicks = add16(shot_.dwellTicks, 1);
  // Never below 0: a cancel with a dwell field above the dwell time overshoots the count.
  const long long left =
      table_.dwellSeconds - static_cast<long long>(std::floor(shot_.dwellTicks / 100.0));
  panel_.show(ShotLine::Countdown, u"Time:" + decimalText(left < 0 ? 0 : left));
  panel_.movePointer(shot_.aimPoint);
}

void ShotMachine::panelReset() {
  clearSequence();
  panel_.show(ShotLine::Record, std::u16string(prompts::kEmptyRecord));
  shot_.maxKeyCode = kStartMaxKeyCode;
  panel_.run(ShotTimer::Dwell, false);
  // Read the pointer afresh, so the cursor stays exactly where the user left it.
  shot_.aimPoint = toScreenPoint(readCursor());
  shot_.targetBall = shot_.ballA = shot_.ballB = shot_.cueBall = {};
  preciseBalls_ = {};
  fittedDiameterSum_ = 0;
  fittedBalls_ = 0;
  ballMissed_ = false;
  if (onPanelReset) onPanelReset();
}

void ShotMachine::locatePrecisely(BallRole role, ScreenPoint pointedAt) {
  const ScreenReader screen = [this](PixelRect area) { return panel_.readScreen(area); };
  const std::optional<FoundBall> found = locateBall(screen, pointedAt, preciseDiameter());
  PrecisePoint centre{static_cast<double>(pointedAt.x), static_cast<double>(pointedAt.y)};
  if (found) {
    centre = found->centre;
    fittedDiameterSum_ += found->diameter;
    ++fittedBalls_;
  } else {
    // As in standard aiming, the ball is where the user pointed; the panel says so.
    ballMissed_ = true;
    panel_.show(ShotLine::Status, say(Text::PreciseBallMissed));
  }
  switch (role) {
    case BallRole::Target:
      preciseBalls_.targetBall = centre;
      break;
    case BallRole::TempA:
      preciseBalls_.ballA = centre;
      break;
    case BallRole::TempB:
      preciseBalls_.ballB = centre;
      break;
    case BallRole::Cue:
      preciseBalls_.cueBall = centre;
      break;
    case BallRole::None:
      break;
  }
}

double ShotMachine::preciseDiameter() const {
  if (!preciseTable_.diameterFitted && fittedBalls_ > 0) return fittedDiameterSum_ / fittedBalls_;
  if (preciseTable_.ballDiameter > 0) return preciseTable_.ballDiameter;
  return table_.ballDiameter;
}

std::optional<ScreenPoint> ShotMachine::aimPrecisely() {
  PreciseTable table = preciseTable_;
  table.ballDiameter = preciseDiameter();
  const ScreenReader screen = [this](PixelRect area) { return panel_.readScreen(area); };
  const std::optional<PreciseAim> aim =
      caromin::aimPrecisely(shot_.keySequence, preciseBalls_, table, screen, panel_.screenArea());
  if (!aim) return std::nullopt;
  const Text status = !aim->cueBallFound ? Text::PreciseCueMissed
                      : ballMissed_      ? Text::PreciseBallMissed
                                         : Text::PreciseAimed;
  panel_.show(ShotLine::Status, say(status));
  return aim->pointer;
}

void ShotMachine::clearSequence() {
  shot_.keySequence.clear();
  pendingKey_.reset();
  panel_.show(ShotLine::Step, say(Text::StepEmpty));
  panel_.show(ShotLine::Prompt, say(Text::PromptStart));
}

}  // namespace caromin
