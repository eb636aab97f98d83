#pragma once
/// The command line the reference programs share: where their window goes and what it is
/// called, so that a benchmark can put it where Caromin's window would be.
#include <QApplication>
#include <QCommandLineParser>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace reference {

struct WindowOptions {
  QRect geometry;
  QString title;
};

/// Parses --geometry X,Y,W,H (default DEFAULT_GEOMETRY) and any options the program adds to
/// PARSER; exits with a message on a bad value.
inline WindowOptions parseWindowOptions(QCommandLineParser& parser, const QString& title,
                                        const QRect& defaultGeometry) {
  QCommandLineOption geometry(QStringLiteral("geometry"),
                              QStringLiteral("Window position and size in pixels."),
                              QStringLiteral("X,Y,W,H"));
  parser.addOption(geometry);
  parser.addHelpOption();
  parser.process(*QCoreApplication::instance());
  WindowOptions options{defaultGeometry, title};
  if (parser.isSet(geometry)) {
    const QStringList parts = parser.value(geometry).split(QLatin1Char(','));
    bool ok = parts.size() == 4;
    int v[4] = {};
    for (int i = 0; ok && i < 4; ++i) v[i] = parts[i].toInt(&ok);
    if (!ok || v[2] <= 0 || v[3] <= 0) {
      std::fprintf(stderr, "--geometry wants X,Y,W,H\n");
      std::exit(2);
    }
    options.geometry = QRect(v[0], v[1], v[2], v[3]);
  }
  return options;
}

/// A frameless window that stays above the others, as Caromin's windows are.
inline void placeWindow(QWidget& window, const WindowOptions& options) {
  window.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  window.setWindowTitle(options.title);
  window.setGeometry(options.geometry);
}

/// Where Caromin's main panel sits on a 1024 x 768 screen.
inline QRect panelGeometry() {
  return {712, 635, 310, 76};
}

}  // namespace reference
