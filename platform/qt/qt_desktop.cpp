#include "platform/qt/qt_desktop.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "platform/int16.h"
#include "platform/qt/looks.h"
#include "platform/screen_image.h"

namespace caromin {

namespace {
constexpr int kTwipsPerPixel = 15;

QString pathText(const std::filesystem::path& path) {
  return QString::fromStdU16String(path.u16string());
}
}  // namespace

QtDesktop::QtDesktop(WindowBinding& binding, std::filesystem::path programDirectory)
    : binding_(binding),
      programDirectory_(std::move(programDirectory)),
      places_(findDataPlaces(programDirectory_)),
      x11_(X11Display::fromQt()),
      topmost_(X11Topmost::fromQt()),
      motion_(X11PointerMotion::fromQt([this] { scheduler_.pointerMoved(); })),
      pathOverlay_(binding.scale()) {
  // Where the server reports pointer motion, what follows the pointer waits for it rather
  // than reading the pointer every period.
  if (motion_) scheduler_.followPointer([this] { followPointer(); });
}

QtDesktop::~QtDesktop() = default;

void QtDesktop::followPointer() {
  // Still moving: look again a period later. Reports of every move in between would only
  // wake the program for nothing (a mouse sends hundreds a second).
  if (followed_ && lastRead_ != *followed_) {
    followed_ = lastRead_;
    scheduler_.pointerMoved();
    return;
  }
  // At rest: the server reports the next move. A move between the last read and this request
  // is reported by nobody, so look once more.
  followed_ = lastRead_;
  if (motion_->listen() != followed_) scheduler_.pointerMoved();
}

CursorPos QtDesktop::cursorPos() {
  const std::optional<CursorPos> x11 = x11_ ? x11_->pointer() : std::nullopt;
  if (x11) {
    lastRead_ = *x11;
  } else {
    const QPoint p = binding_.scale().toPhysical(QPointF(QCursor::pos()));
    lastRead_ = {p.x(), p.y()};
  }
  return lastRead_;
}

void QtDesktop::setCursorPos(int x, int y) {
  if (x11_)
    x11_->warpPointer(x, y);
  else
    QCursor::setPos(binding_.scale().toLogical(QPoint(x, y)));
  if (pointerCheckPending_) {
    pointerCheckPending_ = false;
    if (cursorPos() != CursorPos{x, y})
      std::fputs(
          "caromin: the pointer cannot be moved on this Wayland session (XWayland); "
          "log in to an X11 session to let Caromin aim.\n",
          stderr);
  }
  // The server reports no motion for a warp.
  scheduler_.pointerMoved();
}

TwipSize QtDesktop::screenSizeTwips() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  const QSize logical = screen->geometry().size();
  const double ratio = screen->devicePixelRatio();
  return {sat32(std::llround(logical.width() * ratio) * kTwipsPerPixel),
          sat32(std::llround(logical.height() * ratio) * kTwipsPerPixel)};
}

void QtDesktop::keepTopmost(Window& window) {
  binding_.keepTopmost(window);
  if (topmost_)
    if (FormWidget* form = binding_.form(window)) topmost_->keep(form->winId());
}

void QtDesktop::shapeElliptic(Window& window, int width, int height) {
  binding_.shapeElliptic(window, width, height);
}

QImage QtDesktop::grabScreen(PixelRect source) {
  if (x11_) {
    QImage image = x11_->grab(source);
    if (!image.isNull()) return image;
  }
  // Elsewhere Qt copies the screen in logical units: take the covering logical rectangle and
  // bring it to the physical size asked for.
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  const PixelScale& s = binding_.scale();
  const int x = static_cast<int>(std::floor(source.x / s.ratio()));
  const int y = static_cast<int>(std::floor(source.y / s.ratio()));
  const QPixmap grabbed =
      screen->grabWindow(0, x, y, s.toLogical(source.width) + 1, s.toLogical(source.height) + 1);
  const QImage image = grabbed.toImage();
  return image.copy(source.x - s.toPhysical(x), source.y - s.toPhysical(y), source.width,
                    source.height);
}

void QtDesktop::showShotPath(const ShotPath& path) {
  pathOverlay_.show(path, QRect(QPoint(0, 0), screenPixelSize()));
}

void QtDesktop::hideShotPath() {
  pathOverlay_.hide();
}

void QtDesktop::stretchScreen(Window& window, PixelRect target, PixelRect source) {
  binding_.showStretched(window, target, grabScreen(source));
}

QSize QtDesktop::screenPixelSize() {
  if (x11_) return x11_->screenSize();
  const TwipSize twips = screenSizeTwips();
  return {twips.width / kTwipsPerPixel, twips.height / kTwipsPerPixel};
}

std::optional<ScreenImage> QtDesktop::readScreen(PixelRect area) {
  if (area.width <= 0 || area.height <= 0) return std::nullopt;
  // Cut in 64 bits: an area near the end of the int range must not wrap around.
  const QSize screen = screenPixelSize();
  const long long left = std::max(area.x, 0);
  const long long top = std::max(area.y, 0);
  const long long right =
      std::min(static_cast<long long>(area.x) + area.width, static_cast<long long>(screen.width()));
  const long long bottom = std::min(static_cast<long long>(area.y) + area.height,
                                    static_cast<long long>(screen.height()));
  if (right <= left || bottom <= top) return std::nullopt;
  const PixelRect cut{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                      static_cast<int>(bottom - top)};
  ScreenImage image{cut, {}};
  const auto width = static_cast<std::size_t>(cut.width);
  const auto copy = [&](const QImage& rgb) {
    image.pixels.resize(width * static_cast<std::size_t>(cut.height));
    Rgb* out = image.pixels.data();
    for (int y = 0; y < cut.height; ++y, out += width) {
      const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
      for (std::size_t x = 0; x < width; ++x) out[x] = row[x] & 0xFFFFFFu;
    }
  };
  // On X11 the pixels are copied once, from where the server put them: a table at 8K is
  // 130 MB, and each fresh copy of it costs more than the search that follows.
  if (x11_ && x11_->readPixels(cut, copy)) return image;
  const QImage grabbed = grabScreen(cut);
  // A grab that came back short (the system refused part of it) is no reading.
  if (grabbed.width() != cut.width || grabbed.height() != cut.height) return std::nullopt;
  copy(grabbed.format() == QImage::Format_RGB32 ? grabbed
                                                : grabbed.convertToFormat(QImage::Format_RGB32));
  return image;
}

bool QtDesktop::fileExists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

bool QtDesktop::startProgram(const std::filesystem::path& program,
                             const std::filesystem::path& argument, int /*windowStyle*/) {
  // The window style (minimized with the focus) is a request a Linux desktop has no
  // equivalent for; the program is started as the desktop starts it.
  return QProcess::startDetached(pathText(program), {pathText(argument)});
}

bool QtDesktop::openDocument(const std::filesystem::path& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(pathText(path)));
}

void QtDesktop::messageBox(const std::u16string& text) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Caromin"), displayText(text),
                  QMessageBox::Ok);
  // Above the topmost panel, or the user could not see what waits for an answer.
  box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  box.exec();
}

void QtDesktop::endProgram() {
  ended_ = true;
  QCoreApplication::exit(0);
}

}  // namespace caromin
