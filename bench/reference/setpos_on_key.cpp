// bench-setpos-on-key: moves the pointer on a key press the plain Qt way, with
// QCursor::setPos: w, a, s, d by one pixel, with Ctrl by ten. The reference for how soon a
// nudge key can move the pointer.
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QWidget>

#include "window_options.h"

namespace {

class Window final : public QWidget {
 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const int step = event->modifiers() & Qt::ControlModifier ? 10 : 1;
    QPoint move;
    switch (event->key()) {
      case Qt::Key_W:
        move = {0, -step};
        break;
      case Qt::Key_S:
        move = {0, step};
        break;
      case Qt::Key_A:
        move = {-step, 0};
        break;
      case Qt::Key_D:
        move = {step, 0};
        break;
      default:
        QWidget::keyPressEvent(event);
        return;
    }
    QCursor::setPos(QCursor::pos() + move);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  const auto options = reference::parseWindowOptions(parser, QStringLiteral("bench-setpos-on-key"),
                                                     reference::panelGeometry());
  Window window;
  reference::placeWindow(window, options);
  window.show();
  return QApplication::exec();
}
