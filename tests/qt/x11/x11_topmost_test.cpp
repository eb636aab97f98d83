// Keeping a window on top without a window manager: above other programs' ordinary windows,
// below the program's own tooltips and message boxes, and never in an endless raising match
// with another program that keeps its own window on top.
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QToolTip>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/qt/x11_topmost.h"

namespace caromin {
namespace {

constexpr int kDeadlineMs = 10000;

/// Another program's window (the test program run with --window, see main.cpp).
struct OtherWindow {
  explicit OtherWindow(const QString& kind, const QString& geometry) {
    process.start(QCoreApplication::applicationFilePath(), {"--window", kind, geometry});
    if (process.waitForStarted() && process.waitForReadyRead(kDeadlineMs)) {
      const QByteArray line = process.readLine().trimmed();
      if (line.startsWith("shown ")) id = line.mid(6).toUInt();
    }
  }
  ~OtherWindow() {
    process.kill();
    process.waitForFinished();
  }
  QProcess process;
  unsigned id = 0;
};

/// A connection of the test's own that watches the stacking of the screen's windows.
class StackWatch {
 public:
  StackWatch() : connection_(xcb_connect(nullptr, nullptr)) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
  }
  ~StackWatch() { xcb_disconnect(connection_); }

  /// How many times the screen's windows changed places in the next `ms` milliseconds.
  int restackingsDuring(int ms) {
    drain();
    int count = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      count += drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return count;
  }

  /// Whether `upper` lies above `lower` among the screen's windows.
  bool above(unsigned upper, unsigned lower) {
    auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
    if (tree == nullptr) return false;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    int upperAt = -1;
    int lowerAt = -1;
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
      if (children[i] == upper) upperAt = i;
      if (children[i] == lower) lowerAt = i;
    }
    std::free(tree);
    return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt;
  }

 private:
  int drain() {
    int count = 0;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY) ++count;
      std::free(event);
    }
    return count;
  }

  xcb_connection_t* connection_;
  xcb_window_t root_ = 0;
};

TEST(X11TopmostTest, TwoProgramsKeepingWindowsOnTopSettle) {
  // "topmost" says it stays on top (_NET_WM_STATE_ABOVE), as Qt's hint does; "fighter" says
  // nothing and raises itself all the same.
  for (const char* kind : {"topmost", "fighter"}) {
    SCOPED_TRACE(kind);
    StackWatch watch;
    OtherWindow first(kind, "200x100+100+100");
    ASSERT_NE(first.id, 0u);
    OtherWindow second(kind, "200x100+150+120");
    ASSERT_NE(second.id, 0u);
    // A fight would restack the two thousands of times a second.
    QTest::qWait(300);
    EXPECT_LE(watch.restackingsDuring(1000), 2);
    EXPECT_EQ(first.process.state(), QProcess::Running);
    EXPECT_EQ(second.process.state(), QProcess::Running);
  }
}

TEST(X11TopmostTest, KeptWindowRisesAboveAnotherProgramsOrdinaryWindow) {
  StackWatch watch;
  OtherWindow kept("topmost", "200x100+300+300");
  ASSERT_NE(kept.id, 0u);
  OtherWindow ordinary("plain", "300x200+250+250");
  ASSERT_NE(ordinary.id, 0u);
  EXPECT_TRUE(QTest::qWaitFor([&] { return watch.above(kept.id, ordinary.id); }, kDeadlineMs));
}

TEST(X11TopmostTest, ProgramsOwnTooltipsAndWindowsStayAboveItsKeptWindow) {
  const std::unique_ptr<X11Topmost> keeper = X11Topmost::fromQt();
  ASSERT_NE(keeper, nullptr);
  StackWatch watch;
  QWidget kept;
  kept.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  kept.setGeometry(500, 500, 300, 100);
  kept.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&kept));
  keeper->keep(kept.winId());

  // A window of the program's own, as a message box is, opened over it.
  QWidget box;
  box.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  box.setGeometry(550, 520, 200, 100);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  // A tooltip over it.
  QToolTip::showText(QPoint(600, 540), QStringLiteral("a tooltip over the kept window"), &kept);
  QWidget* tip = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
        return tip != nullptr && tip->windowHandle() != nullptr && tip->windowHandle()->isExposed();
      },
      kDeadlineMs));
  QTest::qWait(300);
  // (The window system's own id: the widget's may be that of a window Qt has replaced.)
  const auto idOf = [](QWidget& w) { return static_cast<unsigned>(w.windowHandle()->winId()); };
  EXPECT_TRUE(watch.above(idOf(box), idOf(kept)));
  EXPECT_TRUE(watch.above(idOf(*tip), idOf(kept)));
  QToolTip::hideText();
}

}  // namespace
}  // namespace caromin
