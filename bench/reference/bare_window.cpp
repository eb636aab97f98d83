// bench-bare-window: the least a Qt program can show: one window filled with one colour.
// The reference for Caromin's start-up time, memory and idle cost.
#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QWidget>

#include "window_options.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  QCommandLineOption colour(QStringLiteral("colour"), QStringLiteral("Fill colour, #rrggbb."),
                            QStringLiteral("COLOUR"), QStringLiteral("#3366cc"));
  parser.addOption(colour);
  const auto options = reference::parseWindowOptions(parser, QStringLiteral("bench-bare-window"),
                                                     reference::panelGeometry());
  QWidget window;
  reference::placeWindow(window, options);
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, QColor(parser.value(colour)));
  window.setPalette(palette);
  window.setAutoFillBackground(true);
  window.show();
  return QApplication::exec();
}
