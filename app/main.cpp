// Caromin on the desktop: the Qt application, the real desktop and the program's windows.
#include <QApplication>
#include <QIcon>
#include <QScreen>

#include "app/language_option.h"
#include "platform/qt/looks.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/window_binding.h"
#include "program/program.h"

int main(int argc, char** argv) {
  const std::optional<caromin::Language> language = caromin::takeLanguageOption(argc, argv);
  if (!language) return 2;
  // On X11 Qt puts a repainted window on the screen through shared memory, and then waits for
  // the server to say it is done with that memory. The program's windows are small, and so
  // are their repaints (a line of text, a blinking text cursor): sent over the connection they
  // cost less than that wait.
  const bool plainUpdates = !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
  if (plainUpdates) qputenv("QT_XCB_NO_MITSHM", "1");
  QApplication app(argc, argv);
  // Read once, when Qt connects: programs started from here (the help's browser) go their way.
  if (plainUpdates) qunsetenv("QT_XCB_NO_MITSHM");
  QApplication::setApplicationName(QStringLiteral("Caromin"));
  QApplication::setApplicationVersion(QStringLiteral("1.01"));
  // From a picture read as PNG: an icon made from a file name guesses the file's format first,
  // which loads every image format plugin.
  QApplication::setWindowIcon(QIcon(caromin::picture("caromin", caromin::PixelScale(1.0))));
  // Windows are closed and reopened by the program itself; it ends only when it says so.
  QApplication::setQuitOnLastWindowClosed(false);

  const QScreen* screen = QGuiApplication::primaryScreen();
  caromin::WindowBinding binding(caromin::PixelScale(screen ? screen->devicePixelRatio() : 1.0));
  caromin::QtDesktop desktop(binding, QCoreApplication::applicationDirPath().toStdU16String());
  caromin::Program program(desktop, binding, *language);
  program.start();
  // A second copy has shown its message and ends here, before any event loop.
  if (program.ended()) return 0;
  return QApplication::exec();
}
