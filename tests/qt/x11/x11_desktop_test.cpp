// The desktop on a real X server: what follows the pointer rests while the pointer rests and
// ticks once it moves, whoever moved it; the screen's pixels are read through memory shared
// with the server, exact to the pixel, black off the screen.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "platform/fake/temp_directory.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/window_binding.h"
#include "platform/qt/x11_display.h"
#include "platform/timer.h"

namespace caromin {
namespace {

constexpr int kDeadlineMs = 5000;
constexpr int kQuietMs = 300;

void xdotool(const QStringList& arguments) {
  ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0) << "xdotool failed";
}

TEST(X11PointerMotionTest, FollowingTimerRestsUntilThePointerMovesWhoeverMovesIt) {
  TempDirectory directory;
  WindowBinding binding{PixelScale(1.0)};
  QtDesktop desktop(binding, directory.path());
  desktop.setCursorPos(20, 30);
  int ticks = 0;
  CursorPos seen;
  Timer follow(desktop.scheduler(), "follow", 50, true, TimerWake::PointerMotion);
  follow.setHandler([&] {
    ++ticks;
    seen = desktop.cursorPos();
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 1; }, kDeadlineMs));
  QTest::qWait(kQuietMs);
  EXPECT_EQ(ticks, 1) << "ticked while the pointer rested";

  struct Case {
    const char* who;
    std::function<void()> move;
    CursorPos to;
  };
  // Another program's window that takes pointer motion itself, so that no ordinary motion
  // event over it reaches the screen's root window.
  QProcess other;
  other.setStandardOutputFile(QProcess::nullDevice());
  other.start(QStringLiteral("xev"), {"-geometry", "300x300+500+400"});
  xdotool({"search", "--sync", "--onlyvisible", "--name", "^Event Tester$"});
  const std::vector<Case> cases = {
      {"the program's own warp", [&] { desktop.setCursorPos(100, 120); }, {100, 120}},
      {"another program's warp over the bare screen",
       [] {
         xdotool({"mousemove", "300", "310"});
       },
       {300, 310}},
      // A relative move goes through XTEST, as a device's move does: raw motion, heard over
      // any window. (The warp into the window before it is not heard.)
      {"a device's move over another program's window",
       [] {
         xdotool({"mousemove", "600", "500"});
         xdotool({"mousemove_relative", "7", "9"});
       },
       {607, 509}},
      // Moves every 20 ms, faster than the timer's period: it follows to where they end.
      {"a device moving on",
       [] {
         QStringList steps;
         for (int i = 0; i < 10; ++i)
           steps << "mousemove_relative"
                 << "1"
                 << "1"
                 << "sleep"
                 << "0.02";
         xdotool(steps);
       },
       {617, 519}},
  };
  for (const Case& c : cases) {
    const int before = ticks;
    c.move();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > before && seen == c.to; }, kDeadlineMs))
        << c.who << ": " << ticks - before << " ticks, last saw " << seen.x << "," << seen.y;
  }
  // Every report of those moves has been heard: the pointer rests again, so does the timer.
  QTest::qWait(kQuietMs);
  const int settled = ticks;
  QTest::qWait(kQuietMs);
  EXPECT_EQ(ticks, settled);
  other.kill();
  other.waitForFinished();
}

/// Pixel (x, y) of the picture shown at the screen's top left corner.
QRgb patternAt(int x, int y) {
  return qRgb(x * 4, y * 4, 0x80);
}

constexpr int kSide = 64;

/// Shows the picture of patternAt, kSide pixels square, in `shown` at the screen's top left.
void showPattern(QLabel& shown) {
  QImage pattern(kSide, kSide, QImage::Format_RGB32);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) pattern.setPixel(x, y, patternAt(x, y));
  shown.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  shown.setPixmap(QPixmap::fromImage(pattern));
  shown.setContentsMargins(0, 0, 0, 0);
  shown.setFixedSize(kSide, kSide);
  shown.move(0, 0);
  shown.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
}

TEST(X11DisplayTest, GrabGivesTheScreensPixelsThroughSharedMemoryAndBlackOffTheScreen) {
  QLabel shown;
  ASSERT_NO_FATAL_FAILURE(showPattern(shown));

  const std::unique_ptr<X11Display> display = X11Display::fromQt();
  ASSERT_NE(display, nullptr);
  // Around the top left corner: 10 pixels off the screen on both sides.
  const PixelRect corner{-10, -10, 40, 40};
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return display->grab(corner).pixel(10 + 20, 10 + 20) == patternAt(20, 20); },
      kDeadlineMs))
      << "the picture never showed";
  const QImage image = display->grab(corner);
  EXPECT_TRUE(display->sharesMemory());
  ASSERT_EQ(image.size(), QSize(40, 40));
  int wrong = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const QRgb expected = x < 10 || y < 10 ? qRgb(0, 0, 0) : patternAt(x - 10, y - 10);
      if (image.pixel(x, y) != expected && ++wrong <= 5)
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << image.pixel(x, y);
    }
  EXPECT_EQ(wrong, 0);

  // Past the bottom right corner (1024 x 768): the part off the screen is black.
  const QImage beyond = display->grab({1000, 750, 40, 40});
  ASSERT_EQ(beyond.size(), QSize(40, 40));
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (x >= 24 || y >= 18) {
        ASSERT_EQ(beyond.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
      }
}

// The magnifier reads the pointer, then the same square around it, ten times a second. While
// the server reports no change to the screen, the square is not read again at all; once it
// changes, the square is read afresh, or asked for together with the pointer when the change
// was known before the pointer read. Any other square is read afresh.
TEST(X11DisplayTest, ARepeatedSquareIsReadOnlyWhenTheScreenChanged) {
  using Source = X11Display::GrabSource;
  QLabel shown;
  ASSERT_NO_FATAL_FAILURE(showPattern(shown));
  const std::unique_ptr<X11Display> display = X11Display::fromQt();
  ASSERT_NE(display, nullptr);
  ASSERT_TRUE(display->watchesChanges());
  const PixelRect square{0, 0, 32, 32};
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return display->grab(square).pixel(20, 20) == patternAt(20, 20); }, kDeadlineMs))
      << "the picture never showed";
  const auto expectPattern = [](const QImage& image, int dx, int dy) {
    ASSERT_EQ(image.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        ASSERT_EQ(image.pixel(x, y), patternAt(x + dx, y + dy)) << x << "," << y;
  };
  // Once the label's drawing has settled, the screen rests.
  QTest::qWait(kQuietMs);
  display->pointer();
  display->grab(square);
  display->pointer();
  const QImage kept = display->grab(square);
  EXPECT_EQ(display->lastGrabSource(), Source::UnchangedKept);
  expectPattern(kept, 0, 0);

  display->pointer();
  const QImage other = display->grab({16, 8, 32, 32});
  EXPECT_EQ(display->lastGrabSource(), Source::Asked);
  expectPattern(other, 16, 8);
  display->grab(square);
  display->grab(square);

  // The picture changes, seen by another connection first: the square shows the change.
  const std::unique_ptr<X11Display> watcher = X11Display::fromQt();
  const auto showColour = [&](QRgb colour) {
    QImage plain(kSide, kSide, QImage::Format_RGB32);
    plain.fill(colour);
    shown.setPixmap(QPixmap::fromImage(plain));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return watcher->grab({0, 0, 1, 1}).pixel(0, 0) == colour;
        },
        kDeadlineMs));
  };
  ASSERT_NO_FATAL_FAILURE(showColour(qRgb(0, 0, 0xFF)));
  display->pointer();
  const QImage changed = display->grab(square);
  EXPECT_EQ(display->lastGrabSource(), Source::Asked);
  EXPECT_EQ(changed.pixel(20, 20), qRgb(0, 0, 0xFF));

  // A change already reported when the pointer is read: the square comes with the pointer.
  display->grab(square);
  ASSERT_NO_FATAL_FAILURE(showColour(qRgb(0, 0xFF, 0)));
  display->pointer();
  display->pointer();
  const QImage withPointer = display->grab(square);
  EXPECT_EQ(display->lastGrabSource(), Source::WithPointer);
  EXPECT_EQ(withPointer.pixel(20, 20), qRgb(0, 0xFF, 0));
  display->pointer();
  display->grab(square);
  EXPECT_EQ(display->lastGrabSource(), Source::UnchangedKept);
}

}  // namespace
}  // namespace caromin
