// bench-poll-label: a window whose label shows the pointer's position, read with
// QCursor::pos() on a timer: the plain way to show coordinates, and the reference for what
// following the pointer costs.
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QTimer>

#include "window_options.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  QCommandLineOption interval(QStringLiteral("interval"), QStringLiteral("Poll every MS ms."),
                              QStringLiteral("MS"), QStringLiteral("50"));
  parser.addOption(interval);
  const auto options = reference::parseWindowOptions(parser, QStringLiteral("bench-poll-label"),
                                                     reference::panelGeometry());
  bool ok = false;
  const int ms = parser.value(interval).toInt(&ok);
  if (!ok || ms <= 0) parser.showHelp(2);

  QLabel label;
  reference::placeWindow(label, options);
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&label] {
    const QPoint p = QCursor::pos();
    label.setText(QStringLiteral("X=%1 Y=%2").arg(p.x()).arg(p.y()));
  });
  timer.start(ms);
  label.show();
  return QApplication::exec();
}
