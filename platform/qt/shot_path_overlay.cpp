/*
 * Shows a drawn shot path in a frameless window that takes no input and whose mask is the
 * picture's drawn pixels. show() draws the path and turns its physical-pixel rectangle into
 * logical units. It builds the mask at that logical size, then sets picture, geometry and mask and
 * raises the window. The widget is made at the first non-empty picture; an empty picture hides it.
 */
#include "platform/qt/shot_path_overlay.h"

#include <QBitmap>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include "platform/qt/shot_path_picture.h"

namespace caromin {

class ShotPathOverlay::Widget final : public QWidget {
 public:
  Widget()
      : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                             Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput |
                             Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
  }

  QImage picture;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // rect() is in logical units, so on a scaled display the physical-size picture is stretched to
    // fit the window.
    painter.drawImage(rect(), picture);
  }
};

ShotPathOverlay::ShotPathOverlay(const PixelScale& scale) : scale_(scale) {}

ShotPathOverlay::~ShotPathOverlay() = default;

QWidget* ShotPathOverlay::window() const {
  return widget_.get();
}

void ShotPathOverlay::show(const ShotPath& path, QRect screen) {
  ShotPathPicture drawn = drawShotPath(path, screen);
  // Hiding here keeps the previous path from staying on screen.
  if (drawn.image.isNull()) {
    hide();
    return;
  }
  if (!widget_) widget_ = std::make_unique<Widget>();
  // Physical pixels to Qt's logical units: exact where the display is not scaled.
  const QRect logical(
      scale_.toLogical(drawn.origin),
      scale_.toLogical(drawn.origin + QPoint(drawn.image.width(), drawn.image.height())) -
          QPoint(1, 1));
  QImage shapeSource = drawn.image;
  // The mask is in logical units: at scale 2, a 100x40 image gives a 50x20 mask. Fast scaling
  // keeps each pixel either in or out.
  if (logical.size() != drawn.image.size())
    shapeSource = drawn.image.scaled(logical.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  // The window's shape is the drawn pixels: the game shows through everywhere else.
  const QRegion shape(QBitmap::fromImage(shapeSource.createAlphaMask()));
  // Moved only after the mask has been built from it.
  widget_->picture = std::move(drawn.image);
  widget_->setGeometry(logical);
  widget_->setMask(shape);
  widget_->update();
  widget_->show();
  widget_->raise();
}

void ShotPathOverlay::hide() {
  if (widget_ && widget_->isVisible()) widget_->hide();
}

}  // namespace caromin
