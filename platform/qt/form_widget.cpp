#include "platform/qt/form_widget.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QRegion>
#include <QWindow>
#include <cstring>

#include "platform/qt/control_widgets.h"
#include "platform/qt/looks.h"

namespace caromin {

int keyCode(const QKeyEvent& event) {
  const int key = event.key();
  if (key == Qt::Key_Escape) return 27;
  if ((event.modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
    return key - Qt::Key_A + 1;
  const QString text = event.text();
  if (text.size() == 1) return text.at(0).unicode();
  return 0;
}

FormWidget::FormWidget(Window& window, const PixelScale& scale)
    : QWidget(nullptr, window.framed()
                           ? Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           : Qt::Window | Qt::FramelessWindowHint),
      window_(&window),
      scale_(scale) {
  setObjectName(QString::fromStdString(window.name()));
  setWindowTitle(toQString(window.caption()));
  // The program itself says which window gets the keyboard focus (the magnifier, for one,
  // leaves it with the panel): showing a window does not activate it.
  setAttribute(Qt::WA_ShowWithoutActivating);
  createControls();
  // Windows without controls that take the keys (the main panel) take them themselves; the
  // others leave them to their controls and are no stop of their own in the Tab round.
  bool controlTakesFocus = false;
  for (const auto& [name, widget] : controls_)
    if (widget->focusPolicy() & Qt::TabFocus) controlTakesFocus = true;
  setFocusPolicy(controlTakesFocus ? Qt::NoFocus : Qt::StrongFocus);
  applyGeometry();
}

void FormWidget::detach() {
  window_ = nullptr;
}

void FormWidget::createControls() {
  // Pictures lie under the labels, and the labels under the fields and buttons, whatever
  // order the window declares them in.
  const auto layer = [](ControlKind kind) {
    switch (kind) {
      case ControlKind::Image:
        return 0;
      case ControlKind::Label:
        return 1;
      default:
        return 2;
    }
  };
  for (int l = 0; l <= 2; ++l)
    for (Control* control : window_->controls())
      if (control->kind() != ControlKind::Line && layer(control->kind()) == l)
        if (QWidget* widget = createControlWidget(*control, *this, scale_)) {
          widget->installEventFilter(this);
          controls_[control->name()] = widget;
        }
  // The focus moves through the controls in the window's own order.
  QWidget* previous = nullptr;
  for (const std::string& name : window_->tabOrder()) {
    QWidget* widget = controlWidget(name);
    if (widget == nullptr) continue;
    if (previous != nullptr) setTabOrder(previous, widget);
    previous = widget;
  }
}

QWidget* FormWidget::controlWidget(const std::string& name) const {
  auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second;
}

std::string FormWidget::controlName(const QWidget* widget) const {
  for (const auto& [name, w] : controls_)
    if (w == widget) return name;
  return {};
}

bool FormWidget::fire(WindowEvent event, const std::string& controlName) {
  const bool handled = window_ != nullptr && window_->fire(event, controlName);
  inputDelivered();
  return handled;
}

void FormWidget::inputDelivered() {
  // The handler may have closed the window: then it has no timers left.
  if (window_ == nullptr) return;
  for (Timer* timer : window_->timers()) timer->wakeFor(TimerWake::Input);
}

void FormWidget::showControl(Control& control, ControlProperty property) {
  if (control.kind() == ControlKind::Line) {
    update();
    return;
  }
  if (QWidget* widget = controlWidget(control.name()))
    showControlProperty(*widget, control, property, scale_);
}

void FormWidget::applyGeometry() {
  if (window_ == nullptr) return;
  const QRect rect = scale_.twipsToLogical(window_->rect());
  if (size() != rect.size()) setFixedSize(rect.size());
  if (pos() != rect.topLeft()) move(rect.topLeft());
}

namespace {

/// Byte for byte the same picture. Cheaper than QImage's comparison, which goes pixel by
/// pixel for 32-bit pictures without alpha; a difference in the unused byte only costs a
/// repaint that was not needed.
bool sameBytes(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.format() != b.format() || a.isNull() != b.isNull()) return false;
  if (a.constBits() == b.constBits()) return true;  // one picture, shared
  const auto rowBytes =
      static_cast<std::size_t>(a.width()) * static_cast<std::size_t>(a.depth()) / 8;
  for (int y = 0; y < a.height(); ++y)
    if (std::memcmp(a.constScanLine(y), b.constScanLine(y), rowBytes) != 0) return false;
  return true;
}

}  // namespace

void FormWidget::showStretched(const QImage& image, PixelRect target) {
  // The magnifier refreshes ten times a second; most refreshes show the very same pixels.
  if (target == stretchTarget_ && sameBytes(image, stretched_)) return;
  stretched_ = image;
  stretchTarget_ = target;
  update();
}

void FormWidget::shapeElliptic(int width, int height) {
  setMask(QRegion(0, 0, scale_.toLogical(width), scale_.toLogical(height), QRegion::Ellipse));
}

void FormWidget::whenExposed(std::function<void()> handler) {
  exposed_ = std::move(handler);
  if (QWindow* native = windowHandle()) native->installEventFilter(this);
}

void FormWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!stretched_.isNull()) {
    // Whole pixels, no smoothing: the enlarged picture shows the screen's pixels as they are.
    const double r = scale_.ratio();
    painter.drawImage(QRectF(stretchTarget_.x / r, stretchTarget_.y / r, stretchTarget_.width / r,
                             stretchTarget_.height / r),
                      stretched_);
  }
  if (window_ == nullptr) return;
  for (const Control* control : window_->controls()) {
    if (control->kind() != ControlKind::Line || !control->visible()) continue;
    const ControlLook& look = control->look();
    painter.setPen(QPen(look.foreground ? toQColor(*look.foreground) : QColor(Qt::black), 0));
    painter.drawLine(
        QPointF(scale_.twipsToLogicalF(look.lineX1), scale_.twipsToLogicalF(look.lineY1)),
        QPointF(scale_.twipsToLogicalF(look.lineX2), scale_.twipsToLogicalF(look.lineY2)));
  }
}

void FormWidget::keyPressEvent(QKeyEvent* event) {
  const int code = keyCode(*event);
  if (code == 0 || window_ == nullptr || !window_->pressKey(code)) {
    QWidget::keyPressEvent(event);
    return;
  }
  inputDelivered();
}

void FormWidget::mousePressEvent(QMouseEvent*) {
  fire(WindowEvent::MouseDown, {});
}

void FormWidget::mouseReleaseEvent(QMouseEvent*) {
  fire(WindowEvent::MouseUp, {});
}

void FormWidget::mouseDoubleClickEvent(QMouseEvent*) {
  fire(WindowEvent::DblClick, {});
}

void FormWidget::closeEvent(QCloseEvent* event) {
  // The window system's close button (only the framed save dialog has one) or a request from
  // the desktop: the window decides; the widget goes when the model closes it.
  event->ignore();
  fire(WindowEvent::Close, {});
}

bool FormWidget::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && window_ != nullptr && activated_) activated_();
  return QWidget::event(event);
}

bool FormWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Expose && watched == windowHandle() && exposed_ &&
      windowHandle()->isExposed()) {
    auto handler = std::move(exposed_);
    exposed_ = nullptr;
    handler();
  }
  // The native window is watched too (for its exposure); only widgets are controls.
  if (event->type() == QEvent::FocusIn && window_ != nullptr && watched->isWidgetType()) {
    const std::string name = controlName(static_cast<QWidget*>(watched));
    if (!name.empty()) window_->setFocus(name);
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace caromin
