// The Qt scheduler honours what a timer waits for: a deferral runs as soon as the event loop
// is free, a timer that follows the pointer or waits for input ticks once after its first
// period and then only when woken, and user input that reaches a window through its widgets
// wakes that window's input timers. Nothing here measures time: each check waits (with a
// deadline) for ticks that must come, or lets the loop run and sees that none came.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/fake/fake_desktop.h"
#include "platform/qt/form_widget.h"
#include "platform/qt/qt_timer_scheduler.h"
#include "platform/qt/window_binding.h"
#include "platform/timer.h"
#include "platform/window.h"

namespace caromin {
namespace {

constexpr int kDeadlineMs = 5000;
/// Long enough for several periods of the timers below to pass unseen if they ticked wrongly.
constexpr int kQuietMs = 120;

bool waitForTicks(const int& ticks, int expected) {
  return QTest::qWaitFor([&] { return ticks >= expected; }, kDeadlineMs);
}

TEST(QtTimerSchedulerTest, DeferralRunsBeforeATenMillisecondTimerAndThenKeepsItsPeriod) {
  QtTimerScheduler scheduler;
  std::vector<std::string> order;
  Timer periodic(scheduler, "periodic", 10, false);
  Timer deferred(scheduler, "deferred", 1, false, TimerWake::Deferral);
  periodic.setHandler([&] {
    order.push_back("periodic");
    periodic.setEnabled(false);
  });
  deferred.setHandler([&] { order.push_back("deferred"); });
  // The 10 ms timer is started first, and still the deferral comes first.
  periodic.setEnabled(true);
  deferred.setEnabled(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() >= 3; }, kDeadlineMs));
  EXPECT_EQ(order[0], "deferred");
  // Left running, it goes on every period like any timer.
  EXPECT_GE(std::count(order.begin(), order.end(), "deferred"), 2);
}

TEST(QtTimerSchedulerTest, DeferralThatStopsItselfTicksOncePerStart) {
  QtTimerScheduler scheduler;
  int ticks = 0;
  Timer deferred(scheduler, "deferred", 1, false, TimerWake::Deferral);
  deferred.setHandler([&] {
    ++ticks;
    deferred.setEnabled(false);
  });
  for (int start = 1; start <= 3; ++start) {
    deferred.setEnabled(true);
    ASSERT_TRUE(waitForTicks(ticks, start));
    QTest::qWait(kQuietMs);
    EXPECT_EQ(ticks, start);
  }
}

TEST(QtTimerSchedulerTest, PointerMotionTimerTicksAfterItsFirstPeriodThenOnlyWhenThePointerMoved) {
  QtTimerScheduler scheduler;
  int ticks = 0;
  int followed = 0;
  int stillMoving = 0;  // how many more ticks the desktop finds the pointer moving after
  scheduler.followPointer([&] {
    ++followed;
    if (stillMoving > 0) {
      --stillMoving;
      scheduler.pointerMoved();
    }
  });
  Timer follow(scheduler, "follow", 20, true, TimerWake::PointerMotion);
  follow.setHandler([&] {
    ++ticks;
    EXPECT_EQ(followed, ticks - 1) << "the desktop hears of each tick, after it";
  });

  ASSERT_TRUE(waitForTicks(ticks, 1));
  QTest::qWait(kQuietMs);
  EXPECT_EQ(ticks, 1) << "no motion, no tick";

  // A burst of reports within one handler is one tick.
  for (int i = 0; i < 50; ++i) scheduler.pointerMoved();
  ASSERT_TRUE(waitForTicks(ticks, 2));
  QTest::qWait(kQuietMs);
  EXPECT_EQ(ticks, 2);

  // While the desktop finds the pointer moving, the ticks go on; then they stop.
  stillMoving = 3;
  scheduler.pointerMoved();
  ASSERT_TRUE(waitForTicks(ticks, 6));
  QTest::qWait(kQuietMs);
  EXPECT_EQ(ticks, 6);
  EXPECT_EQ(followed, 6);

  // A stopped timer is not woken.
  follow.setEnabled(false);
  scheduler.pointerMoved();
  QTest::qWait(kQuietMs);
  EXPECT_EQ(ticks, 6);
}

TEST(QtTimerSchedulerTest, PointerMotionTimerTicksEveryPeriodWhereMotionCannotBeHeard) {
  QtTimerScheduler scheduler;
  int ticks = 0;
  Timer follow(scheduler, "follow", 10, true, TimerWake::PointerMotion);
  follow.setHandler([&] { ++ticks; });
  EXPECT_TRUE(waitForTicks(ticks, 3));
}

TEST(QtTimerSchedulerTest, InputTimerWakesForInputOnly) {
  QtTimerScheduler scheduler;
  int ticks = 0;
  Timer poll(scheduler, "poll", 1, true, TimerWake::Input);
  poll.setHandler([&] { ++ticks; });
  ASSERT_TRUE(waitForTicks(ticks, 1));
  poll.wakeFor(TimerWake::PointerMotion);
  scheduler.pointerMoved();
  QTest::qWait(kQuietMs);
  EXPECT_EQ(ticks, 1);
  poll.wakeFor(TimerWake::Input);
  EXPECT_TRUE(waitForTicks(ticks, 2));
}

/// Hosts one window outside any program: its events run as they come.
class TestHost final : public WindowHost {
 public:
  explicit TestHost(WindowObserver& observer) : observer_(observer) {}
  Desktop& desktop() override { return desktop_; }
  WindowObserver& observer() override { return observer_; }
  void runEvent(const std::function<void()>& handler) override { handler(); }
  void activate(Window&) override {}

 private:
  WindowObserver& observer_;
  FakeDesktop desktop_;
};

/// A window with a field, a button and a timer that only waits for input, as the calibration
/// window's capture poll does; it takes keys typed on it, as the main panel does.
class InputWindow final : public Window {
 public:
  InputWindow(WindowHost& host, TimerScheduler& scheduler)
      : Window(host, "InputWindow"),
        Text1(*this, "Text1", ControlKind::TextField, {150, 150, 900, 300}),
        Command1(*this, "Command1", ControlKind::Button, {150, 600, 900, 300}, u"OK"),
        Poll(scheduler, "Poll", 1, true, TimerWake::Input) {
    resize(3000, 1500);
    on(WindowEvent::Click, "Command1", [] {});
    bindTimer(Poll, [this] {
      ++ticks;
      seenText = Text1.text();
    });
  }

  Control Text1;
  Control Command1;
  Timer Poll;
  int ticks = 0;
  std::u16string seenText;

 protected:
  bool onKeyPress(int) override { return true; }
};

TEST(InputWakeTest, TypingAKeyOrAClickReachingTheWindowTicksItsInputTimer) {
  QtTimerScheduler scheduler;
  WindowBinding binding{PixelScale(1.0)};
  TestHost host(binding);
  {
    InputWindow window(host, scheduler);
    binding.windowCreated(window);
    FormWidget& form = *binding.form(window);
    auto& field = *qobject_cast<QLineEdit*>(form.controlWidget("Text1"));
    auto& button = *qobject_cast<QPushButton*>(form.controlWidget("Command1"));
    ASSERT_TRUE(waitForTicks(window.ticks, 1));

    struct Case {
      const char* what;
      std::function<void()> act;
    };
    const std::vector<Case> cases = {
        {"a letter typed into the field", [&] { QTest::keyClick(&field, Qt::Key_W); }},
        {"a key on the window itself", [&] { QTest::keyClick(&form, Qt::Key_1); }},
        {"a click on the button", [&] { QTest::mouseClick(&button, Qt::LeftButton); }},
    };
    for (const Case& c : cases) {
      const int before = window.ticks;
      QTest::qWait(kQuietMs);
      EXPECT_EQ(window.ticks, before) << "a tick without input before " << c.what;
      c.act();
      EXPECT_TRUE(waitForTicks(window.ticks, before + 1)) << c.what;
      // The tick sees what the input did.
      EXPECT_EQ(window.seenText, u"w") << c.what;
    }
    binding.windowDestroyed(window);
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace caromin
