// The Qt tests' entry point: one QApplication for every test, on Qt's offscreen platform
// unless the environment names another.
//
// `qt_tests --hold-lock PATH` runs instead as another copy of Caromin would: it takes the
// single-instance lock at PATH, prints "locked" and waits to be killed, so that a test can leave
// a lock file behind a process that is gone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstring>

#include "platform/qt/single_instance.h"

namespace {

int holdLock(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  caromin::SingleInstance instance(QString::fromLocal8Bit(argv[2]));
  if (instance.anotherRunning()) {
    std::puts("busy");
    return 1;
  }
  std::puts("locked");
  std::fflush(stdout);
  for (;;) pause();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--hold-lock") == 0) return holdLock(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The program closes and reopens its windows itself.
  QApplication::setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}
