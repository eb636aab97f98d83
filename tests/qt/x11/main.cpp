// The X11 tests' entry point: one QApplication on Qt's X11 platform, against the X server the
// wrapper started (run_on_xvfb.sh).
//
// Two more ways to run it, as another program beside the tests:
// `qt_x11_tests --hold-instance` as another copy of Caromin: it asks whether a copy runs
// already on this display, prints "running" (it is the copy that runs) or "busy", and waits to
// be killed.
// `qt_x11_tests --window KIND WxH+X+Y` shows a window there and prints "shown ID" (its X
// window) once it is on the screen. KIND "plain": an ordinary window; "topmost": kept on top as
// Caromin keeps its panel, with Qt's stays-on-top hint; "fighter": kept on top the same way
// without saying so (no hint).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/qt/single_instance.h"
#include "platform/qt/x11_topmost.h"

namespace {

int holdInstance(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  caromin::SingleInstance instance;
  std::puts(instance.anotherRunning() ? "busy" : "running");
  std::fflush(stdout);
  for (;;) pause();
}

int showWindow(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  const QString kind = QString::fromLocal8Bit(argv[2]);
  const auto match =
      QRegularExpression(R"(^(\d+)x(\d+)\+(\d+)\+(\d+)$)").match(QString::fromLocal8Bit(argv[3]));
  if (!match.hasMatch()) return 2;
  QWidget window;
  Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
  if (kind == "topmost") flags |= Qt::WindowStaysOnTopHint;
  window.setWindowFlags(flags);
  window.setGeometry(match.captured(3).toInt(), match.captured(4).toInt(),
                     match.captured(1).toInt(), match.captured(2).toInt());
  // Kept from before it is shown, as Caromin keeps its panel: it hears of every covering.
  std::unique_ptr<caromin::X11Topmost> keeper;
  if (kind != "plain") {
    keeper = caromin::X11Topmost::fromQt();
    if (!keeper) return 1;
    keeper->keep(window.winId());
  }
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  std::printf("shown %llu\n", static_cast<unsigned long long>(window.winId()));
  std::fflush(stdout);
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--hold-instance") == 0) return holdInstance(argc, argv);
  if (argc == 4 && std::strcmp(argv[1], "--window") == 0) return showWindow(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}
