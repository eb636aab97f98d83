// bench-grab-magnifier: a 160-pixel magnifier done the plain Qt way: every 100 ms it copies
// the 80 x 80 pixels around the pointer with QScreen::grabWindow and shows them twice as large
// under a cross-hair.
#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>

#include "window_options.h"

namespace {

constexpr int kSource = 80;
constexpr int kZoom = 2;

class Magnifier final : public QWidget {
 public:
  void refresh() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect bounds = screen->geometry();
    const QPoint p = QCursor::pos();
    const int x = std::clamp(p.x() - kSource / 2, bounds.left(), bounds.right() + 1 - kSource);
    const int y = std::clamp(p.y() - kSource / 2, bounds.top(), bounds.bottom() + 1 - kSource);
    picture_ = screen->grabWindow(0, x, y, kSource, kSource);
    // A magnifier that silently shows nothing would make a cheap reference.
    if (picture_.isNull() && !warned_) {
      std::fprintf(stderr, "bench-grab-magnifier: QScreen::grabWindow gave no picture\n");
      warned_ = true;
    }
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawPixmap(rect(), picture_);
    const int c = width() / 2;
    painter.drawLine(c, 25, c, height() - 25);
    painter.drawLine(25, c, width() - 25, c);
  }

 private:
  QPixmap picture_;
  bool warned_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  constexpr int side = kSource * kZoom;
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int bottom = screen != nullptr ? screen->geometry().bottom() + 1 : 768;
  const auto options = reference::parseWindowOptions(parser, QStringLiteral("bench-grab-magnifier"),
                                                     QRect(0, bottom - side, side, side));
  Magnifier window;
  reference::placeWindow(window, options);
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, &window, [&window] { window.refresh(); });
  timer.start(100);
  window.show();
  return QApplication::exec();
}
