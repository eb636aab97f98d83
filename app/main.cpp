// Caromin on the desktop: the Qt application, the real desktop and the program's windows.
#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/desktop_session.h"
#include "caromin_version.h"
#include "console/standard_streams.h"
#include "platform/qt/looks.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/window_binding.h"
#include "program/program.h"

namespace {

/// Prints the help or the version; status 1, with a line on standard error, when it was lost.
int print(const std::string& text, const char* what) {
  std::fputs(text.c_str(), stdout);
  std::string why;
  if (console::flushStandardOutput(why)) return 0;
  std::fprintf(stderr, "caromin: cannot write the %s to standard output (%s)\n", what, why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything opens a file: the X connection must not become standard output.
  console::takeStandardStreams();
  // The command line first: --help and --version work without a display.
  const std::string name =
      argc > 0 ? std::filesystem::path(argv[0]).filename().string() : std::string("caromin");
  const caromin::CommandLine line =
      caromin::readCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  switch (line.action) {
    case caromin::CommandLine::Action::Help:
      return print(caromin::helpText(name), "help");
    case caromin::CommandLine::Action::Version:
      return print(caromin::versionText(), "version");
    case caromin::CommandLine::Action::Refuse:
      std::fprintf(stderr, "caromin: %s\n", line.problem.c_str());
      return 2;
    case caromin::CommandLine::Action::Run:
      break;
  }
  const bool wayland = caromin::preferX11OnWayland();
  if (!caromin::displayReachable()) {
    std::fputs(
        "caromin: needs an X11 desktop, and no X display could be opened (is DISPLAY set?); "
        "without one, try: xvfb-run -s '-screen 0 1024x768x24' caromin\n",
        stderr);
    return 2;
  }

  const caromin::Language language = line.language.value_or(caromin::languageOfEnvironment());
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
  QApplication::setApplicationVersion(QString::fromLatin1(caromin::kCarominVersion));
  // From a picture read as PNG: an icon made from a file name guesses the file's format first,
  // which loads every image format plugin.
  QApplication::setWindowIcon(QIcon(caromin::picture("caromin", caromin::PixelScale(1.0))));
  // Windows are closed and reopened by the program itself; it ends only when it says so.
  QApplication::setQuitOnLastWindowClosed(false);

  const QScreen* screen = QGuiApplication::primaryScreen();
  caromin::WindowBinding binding(caromin::PixelScale(screen ? screen->devicePixelRatio() : 1.0));
  caromin::QtDesktop desktop(binding, QCoreApplication::applicationDirPath().toStdU16String());
  if (wayland) desktop.checkPointerMoves();
  caromin::Program program(desktop, binding, language);
  program.start();
  // A second copy has shown its message and ends here, before any event loop.
  if (program.ended()) return 0;
  return QApplication::exec();
}
