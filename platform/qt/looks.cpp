#include "platform/qt/looks.h"

#include <QApplication>
#include <QImageReader>
#include <QPalette>

#include "platform/qt/pixel_scale.h"

namespace caromin {

namespace {

// The windows' default font: 9-point SimSun, as on the Chinese desktop the layout was made
// for.
constexpr double kDefaultPoints = 9.0;

QStringList familiesFor(const std::u16string& face) {
  QStringList families;
  if (face == u"宋体") families << QStringLiteral("SimSun") << QStringLiteral("NSimSun");
  if (face == u"华文细黑") families << QStringLiteral("STXihei");
  if (!face.empty()) families << toQString(face);
  families << QStringLiteral("SimSun") << QStringLiteral("WenQuanYi Micro Hei")
           << QStringLiteral("Noto Sans CJK SC") << QStringLiteral("Noto Sans SC");
  return families;
}

}  // namespace

QString toQString(const std::u16string& text) {
  return QString::fromStdU16String(text);
}

std::u16string fromQString(const QString& text) {
  return text.toStdU16String();
}

QString displayText(const std::u16string& text) {
  // One pass: the second half of one break must never pair up with the next break.
  QString s;
  s.reserve(static_cast<qsizetype>(text.size()));
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c != u'\r' && c != u'\n') {
      s += QChar(c);
      continue;
    }
    // CR LF and LF CR are one break each; a CR or an LF on its own is one too.
    const char16_t pair = c == u'\r' ? u'\n' : u'\r';
    if (i + 1 < text.size() && text[i + 1] == pair) ++i;
    s += QLatin1Char('\n');
  }
  return s;
}

QFont toQFont(const Font& font, const PixelScale& scale) {
  QFont f;
  f.setFamilies(familiesFor(font.face));
  f.setPixelSize(scale.pointsToLogicalPixels(font.points > 0 ? font.points : kDefaultPoints));
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  return f;
}

QColor toQColor(const Color& color) {
  const QPalette palette = QApplication::palette();
  switch (color.system) {
    case Color::System::HighlightText:
      return palette.color(QPalette::Active, QPalette::HighlightedText);
    case Color::System::ActiveTitle:
      return palette.color(QPalette::Active, QPalette::Highlight);
    case Color::System::Desktop:
      // The classic desktop teal-blue: it shows up on the table cloth and on the balls.
      return {0x3a, 0x6e, 0xa5};
    case Color::System::None:
      break;
  }
  return {color.red, color.green, color.blue};
}

QPixmap picture(const std::string& name, const PixelScale& scale) {
  if (name.empty()) return {};
  // PNG and nothing else: a reader left to guess the format loads every image format plugin
  // (and the libraries they need) before it tries its own PNG reader.
  QImageReader reader(QStringLiteral(":/pictures/%1.png").arg(QString::fromStdString(name)), "png");
  reader.setAutoDetectImageFormat(false);
  QPixmap pixmap = QPixmap::fromImage(reader.read());
  pixmap.setDevicePixelRatio(scale.ratio());
  return pixmap;
}

}  // namespace caromin
