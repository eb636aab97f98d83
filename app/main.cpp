// Caromin on the desktop: the Qt application, the real desktop and the program's windows.
#include <QApplication>
#include <QIcon>
#include <QScreen>

#include "platform/qt/qt_desktop.h"
#include "platform/qt/window_binding.h"
#include "program/program.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Caromin"));
  QApplication::setApplicationVersion(QStringLiteral("1.01"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/caromin.png")));
  // Windows are closed and reopened by the program itself; it ends only when it says so.
  QApplication::setQuitOnLastWindowClosed(false);

  const QScreen* screen = QGuiApplication::primaryScreen();
  caromin::WindowBinding binding(caromin::PixelScale(screen ? screen->devicePixelRatio() : 1.0));
  caromin::QtDesktop desktop(binding, QCoreApplication::applicationDirPath().toStdU16String());
  caromin::Program program(desktop, binding);
  program.start();
  // A second copy has shown its message and ends here, before any event loop.
  if (program.ended()) return 0;
  return QApplication::exec();
}
