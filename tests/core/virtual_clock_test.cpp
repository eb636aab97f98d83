/*
 * Checks the virtual clock's timer scheduling and the program's windows running on it. ClockTest
 * keeps one clock, the timers it owns and a shared log of "name@ms" ticks, while the table-driven
 * tests build a fresh clock and timers for each case so that cases share no time or log. The cases
 * pin down tick order at ties, a 10 ms floor on short intervals, saturation at the end of time,
 * when starting a timer or giving it a new interval restarts its period, and handlers that stop,
 * restart or destroy timers. ProgramClockTest then checks that windows closed from their own
 * handlers, and a program that has ended, run nothing more.
 */
#include "platform/fake/virtual_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "info/help_window.h"
#include "magnifier/magnifier.h"
#include "program_fixture.h"
#include "settings/calibration_window.h"

namespace caromin {
namespace {

/// Timers on a bare virtual clock that write "name@time" into one log when they tick.
class ClockTest : public ::testing::Test {
 protected:
  // Each Timer lives on the heap behind a unique_ptr, so the returned reference and the one the
  // handler captures stay valid as the vector grows; they last until that entry is reset.
  Timer& add(const std::string& name, int intervalMs, bool enabled = true) {
    timers.push_back(std::make_unique<Timer>(clock, name, intervalMs, enabled));
    Timer& timer = *timers.back();
    timer.setHandler([this, &timer] { log.push_back(timer.name() + "@" + now()); });
    return timer;
  }
  std::string now() const { return std::to_string(clock.now()); }

  VirtualClock clock;
  // Indexed in the order of add calls; the destroy test relies on A being at 0 and B at 1.
  std::vector<std::unique_ptr<Timer>> timers;
  std::vector<std::string> log;
};

struct ScheduleCase {
  const char* what;
  std::vector<std::pair<std::string, int>> timers;  // armed in this order
  int advanceMs;
  // The expected log, each entry "name@ms", in the order the handlers ran.
  std::vector<std::string> ticks;
};

// First case worked through: A every 30 ms and B every 20 ms over 60 ms tick at 20, 30 and 40,
// then tie at 60, where A runs before B. The 1 and 9 ms cases tick every 10 ms while 11 ms keeps
// 11, so intervals below 10 ms are raised to 10.
TEST_F(ClockTest, TicksRunInDueOrderWithTiesInArmingOrder) {
  const std::vector<ScheduleCase> cases = {
      {"shorter interval first",
       {{"A", 30}, {"B", 20}},
       60,
       {"B@20", "A@30", "B@40", "A@60", "B@60"}},
      {"tie at the start, A armed first",
       {{"A", 20}, {"B", 20}},
       40,
       {"A@20", "B@20", "A@40", "B@40"}},
      {"tie at the start, B armed first",
       {{"B", 20}, {"A", 20}},
       40,
       {"B@20", "A@20", "B@40", "A@40"}},
      {"1 ms ticks every 10 ms", {{"A", 1}}, 35, {"A@10", "A@20", "A@30"}},
      {"9 ms ticks every 10 ms too", {{"A", 9}, {"B", 1}}, 20, {"A@10", "B@10", "A@20", "B@20"}},
      {"11 ms keeps its own interval", {{"A", 11}, {"B", 1}}, 22, {"B@10", "A@11", "B@20", "A@22"}},
      {"nothing due before the first period", {{"A", 50}}, 49, {}},
      {"a due time on the end of the advance runs", {{"A", 50}}, 50, {"A@50"}},
  };
  for (const ScheduleCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The timers in `own` are declared after the clock, so they are destroyed before it at the end
    // of each iteration.
    VirtualClock fresh;
    std::vector<std::unique_ptr<Timer>> own;
    std::vector<std::string> ticks;
    for (const auto& [name, interval] : c.timers) {
      own.push_back(std::make_unique<Timer>(fresh, name, interval, true));
      Timer& timer = *own.back();
      timer.setHandler([&ticks, &fresh, &timer] {
        ticks.push_back(timer.name() + "@" + std::to_string(fresh.now()));
      });
    }
    // One advance runs every tick due up to and including advanceMs, as the 49 and 50 ms cases
    // show.
    fresh.advance(c.advanceMs);
    EXPECT_EQ(ticks, c.ticks);
    // The clock lands on the end of the advance even when no timer fell due there.
    EXPECT_EQ(fresh.now(), c.advanceMs);
  }
}

TEST_F(ClockTest, SmallStepsGiveTheSameTicksAsOneLongAdvance) {
  add("A", 30);
  add("B", 1);
  // Twenty 3 ms steps reach 60 ms, and due times such as 10 fall inside a step (from 9 to 12), so
  // each step must run the ticks inside it at their own times to match the single 60 ms advance.
  for (int i = 0; i < 20; ++i) clock.advance(3);
  const std::vector<std::string> stepped = log;

  VirtualClock other;
  Timer a(other, "A", 30, true);
  Timer b(other, "B", 1, true);
  std::vector<std::string> whole;
  a.setHandler([&] { whole.push_back("A@" + std::to_string(other.now())); });
  b.setHandler([&] { whole.push_back("B@" + std::to_string(other.now())); });
  other.advance(60);

  EXPECT_EQ(stepped, whole);
  EXPECT_EQ(clock.now(), 60);
}

TEST_F(ClockTest, NegativeOrZeroAdvanceRunsNothing) {
  add("A", 1);
  clock.advance(-100);
  clock.advance(0);
  // Negative and zero advances leave the time at 0, and the tick at 10 below shows the timer's due
  // time did not move either.
  EXPECT_EQ(clock.now(), 0);
  EXPECT_TRUE(log.empty());
  clock.advance(10);
  EXPECT_EQ(log, (std::vector<std::string>{"A@10"}));
}

TEST_F(ClockTest, AdvanceToTheEndOfTimeSaturatesInsteadOfWrapping) {
  Timer& stopped = add("A", 10, false);
  clock.advance(25);
  // 25 plus the int64 maximum overflows; the clock is expected to stop at the maximum rather than
  // wrap to a negative time.
  clock.advance(std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(clock.now(), std::numeric_limits<std::int64_t>::max());
  // A timer started there would be due past the end of time: it never ticks, and never wraps.
  stopped.setEnabled(true);
  clock.advance(1000);
  EXPECT_TRUE(log.empty());
}

/// What is done to a running 50 ms timer at 30 ms, and when it then ticks up to 200 ms.
struct RestartCase {
  const char* what;
  // Applied at 30 ms, between the start and the first tick at 50.
  void (*change)(Timer&);
  std::vector<std::string> ticks;
};

// A new interval of 40 set at 30 gives 70, 110, 150 and 190, while setting the same 50 again keeps
// the original 50, 100, 150 and 200.
TEST_F(ClockTest, StartingAndNewIntervalsRestartThePeriod) {
  const std::vector<RestartCase> cases = {
      {"untouched", [](Timer&) {}, {"A@50", "A@100", "A@150", "A@200"}},
      {"enabled again while running: no change",
       [](Timer& t) { t.setEnabled(true); },
       {"A@50", "A@100", "A@150", "A@200"}},
      {"stopped and started: a new period from now",
       [](Timer& t) {
         t.setEnabled(false);
         // Restarting at 30 puts the next tick at 30 + 50 = 80.
         t.setEnabled(true);
       },
       {"A@80", "A@130", "A@180"}},
      {"new interval while running: restarts with it",
       [](Timer& t) { t.setInterval(40); },
       {"A@70", "A@110", "A@150", "A@190"}},
      {"the same interval again: no restart",
       [](Timer& t) { t.setInterval(50); },
       {"A@50", "A@100", "A@150", "A@200"}},
      {"new interval below the floor", [](Timer& t) { t.setInterval(1); },
       [] {
         std::vector<std::string> ticks;
         // Interval 1 is raised to 10 and counted from the change at 30: 17 ticks at 40, 50, ...,
         // 200.
         for (int at = 40; at <= 200; at += 10) ticks.push_back("A@" + std::to_string(at));
         return ticks;
       }()},
      {"stopped", [](Timer& t) { t.setEnabled(false); }, {}},
  };
  for (const RestartCase& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualClock fresh;
    Timer timer(fresh, "A", 50, true);
    std::vector<std::string> ticks;
    timer.setHandler([&] { ticks.push_back("A@" + std::to_string(fresh.now())); });
    fresh.advance(30);
    c.change(timer);
    // 30 + 170 = 200 ms, so a tick due at 200 is still included.
    fresh.advance(170);
    EXPECT_EQ(ticks, c.ticks);
  }
}

TEST_F(ClockTest, StoppedTimerGivenNewIntervalStaysStoppedUntilStarted) {
  Timer& a = add("A", 50, false);
  clock.advance(100);
  // Set at 100 while stopped: this must neither start the timer nor make it tick.
  a.setInterval(20);
  clock.advance(100);
  EXPECT_TRUE(log.empty());
  a.setEnabled(true);  // at 200
  clock.advance(45);
  // Started at 200 with 20 ms, it is due at 220 and 240, and 260 lies past the 245 ms end.
  EXPECT_EQ(log, (std::vector<std::string>{"A@220", "A@240"}));
}

TEST_F(ClockTest, HandlerThatStopsOrRestartsItsOwnTimerHasTheLastWord) {
  Timer& once = add("once", 20);
  once.setHandler([&] {
    log.push_back("once@" + now());
    once.setEnabled(false);
  });
  Timer& slower = add("slower", 20);
  slower.setHandler([&] {
    log.push_back("slower@" + now());
    // Each new interval restarts the period from the tick: 30 gives 50, 40 gives 90, and 50 would
    // give 140, past 120.
    slower.setInterval(slower.interval() + 10);
  });
  clock.advance(120);
  EXPECT_EQ(log, (std::vector<std::string>{"once@20", "slower@20", "slower@50", "slower@90"}));
  // The clock re-arms a timer before its handler runs, so the handler's stop is what remains.
  EXPECT_FALSE(once.enabled());
}

TEST_F(ClockTest, HandlerThatDestroysItsOwnTimerOrAnotherDueTimer) {
  // A and B fall due at the same instant; A's first tick destroys both, so B never ticks and
  // the clock must not touch either of them again.
  Timer& a = add("A", 20);
  add("B", 20);
  add("C", 30);
  a.setHandler([this] {
    log.push_back("A@" + now());
    // B is reset before A, whose handler is running; after A is reset the handler touches only the
    // log through `this`, never its destroyed timer. C keeps ticking at 30, 60 and 90.
    timers[1].reset();
    timers[0].reset();
  });
  clock.advance(100);
  EXPECT_EQ(log, (std::vector<std::string>{"A@20", "C@30", "C@60", "C@90"}));
}

TEST_F(ClockTest, TimerStartedInsideATickRunsWithinTheSameAdvance) {
  // The ticking timer is re-armed before its handler runs, so a timer the handler starts with
  // the same interval comes after it at each later tie.
  Timer& late = add("late", 20, false);
  Timer& a = add("A", 20);
  a.setHandler([&] {
    log.push_back("A@" + now());
    late.setEnabled(true);  // only the first start counts
  });
  clock.advance(60);
  // late is started at 20 and falls due at 40; A had already been re-armed for 40, so A runs first
  // at 40 and again at 60.
  EXPECT_EQ(log, (std::vector<std::string>{"A@20", "A@40", "late@40", "A@60", "late@60"}));
}

// The program's windows on the virtual clock.
class ProgramClockTest : public testing::ProgramTest {};

TEST_F(ProgramClockTest, WindowClosedFromItsOwnTimerTickStaysWholeUntilTheTickEnds) {
  MainPanel& mainPanel = start();
  mainPanel.fire(WindowEvent::Click, "Image4");
  Magnifier& magnifier = *program.get<Magnifier>();
  bool timerStoppedInsideTick = false;
  int ticks = 0;
  // The refresh closes its own window, as the window's own handlers close it, then still
  // looks at its own timer: the window must live until the event is over.
  magnifier.refreshTimer.setHandler([&] {
    program.runEvent([&] {
      ++ticks;
      program.unload(WindowId::Magnifier);
      // Reads the timer through the magnifier reference after the unload, expecting it to be
      // already stopped.
      timerStoppedInsideTick = !magnifier.refreshTimer.enabled();
    });
  });
  wait(100);
  // One tick within 100 ms; the second wait checks that none follows once the window is gone.
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(timerStoppedInsideTick);
  EXPECT_EQ(program.get<Magnifier>(), nullptr);
  EXPECT_EQ(mainPanel.magnifierButton.tooltip(), u"启用放大镜");
  wait(1000);
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(desktop.copies.empty());
}

TEST_F(ProgramClockTest, WindowsClosedFromTheirOwnClickHandlers) {
  // Each of these handlers closes the window it belongs to; some go on using the window's
  // members afterwards (AddressSanitizer reports it if the window is already gone).
  struct Case {
    const char* opener;
    WindowId form;
    WindowEvent event;
    const char* control;
  };
  const std::vector<Case> cases = {
      {"Image2", WindowId::Help, WindowEvent::Click, "Image1"},
      {"Image2", WindowId::Help, WindowEvent::Click, "Label3"},
      {"Image3", WindowId::About, WindowEvent::Click, "Image1"},
      {"Image4", WindowId::Magnifier, WindowEvent::DblClick, ""},
      {"Image5", WindowId::Calibration, WindowEvent::Click, "Image1"},
      {"Image5", WindowId::Calibration, WindowEvent::Click, "Command3"},
  };
  MainPanel& mainPanel = start();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.opener) + " then " + c.control);
    mainPanel.fire(WindowEvent::Click, c.opener);
    Window* window = program.get(c.form);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->fire(c.event, c.control));
    // The handler must have unloaded the window within the fire call.
    EXPECT_EQ(program.get(c.form), nullptr);
    wait(200);  // the closed window's timers must not tick any more
  }
  EXPECT_TRUE(desktop.copies.empty());
}

TEST_F(ProgramClockTest, NothingRunsAfterTheProgramEnded) {
  MainPanel& mainPanel = start();
  // The pointer at 100, 200 shows in the coordinate line after 50 ms, giving a baseline the later
  // pointer move must not change.
  pointer(100, 200);
  wait(50);
  ASSERT_EQ(mainPanel.coordinateLine.text(), u"X=100 Y=200");
  mainPanel.fire(WindowEvent::Click, "Image4");
  // Image4 opens the magnifier first, so the program reaches its end with that window open.
  mainPanel.fire(WindowEvent::Click, "Image6");
  wait(1000);
  ASSERT_TRUE(program.ended());
  ASSERT_TRUE(desktop.ended);

  // Snapshots taken after the end; every later pointer move, key and click must leave them
  // unchanged.
  const std::size_t labelChanges = labels.changes.size();
  const int left = mainPanel.left();
  pointer(300, 400);
  wait(1000);
  key('1');
  mainPanel.fire(WindowEvent::Click, "Image2");
  mainPanel.fire(WindowEvent::Click, "Image5");
  mainPanel.fire(WindowEvent::MouseDown, "Image1");
  wait(1000);

  EXPECT_EQ(labels.changes.size(), labelChanges);
  EXPECT_EQ(mainPanel.coordinateLine.text(), u"X=100 Y=200");
  EXPECT_EQ(mainPanel.left(), left);
  EXPECT_EQ(program.get<HelpWindow>(), nullptr);
  EXPECT_EQ(program.get<CalibrationWindow>(), nullptr);
  EXPECT_TRUE(shot().keySequence.empty());
  // Every timer of the main panel must be stopped; a failure names the timer.
  for (Timer* timer : mainPanel.timers()) EXPECT_FALSE(timer->enabled()) << timer->name();
}

TEST_F(ProgramClockTest, UserEventsOnWindowsLeftOpenAtTheEndChangeNothing) {
  MainPanel& mainPanel = start();
  mainPanel.fire(WindowEvent::Click, "Image5");
  CalibrationWindow& settings = *program.get<CalibrationWindow>();
  // Gives List1 an item 0 for the selectItem call below.
  settings.recordList.addItem({u"1.第一张台", 1});
  key(27);  // Esc: the panel slides away with the calibration window still open
  wait(1000);
  ASSERT_TRUE(program.ended());
  ASSERT_EQ(program.get<CalibrationWindow>(), &settings);
  // Baseline of label changes, compared after the events on the still-open window.
  const std::size_t labelChanges = labels.changes.size();

  settings.typeText("Text1", u"123");
  settings.selectItem("List1", 0);
  settings.fire(WindowEvent::Click, "Command2");
  wait(1000);

  // None of the events took effect: the text stays empty, nothing is selected (-1), no message
  // appears and no label changes.
  EXPECT_EQ(settings.topField.text(), u"");
  EXPECT_EQ(settings.recordList.listIndex(), -1);
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_EQ(labels.changes.size(), labelChanges);
}

}  // namespace
}  // namespace caromin
