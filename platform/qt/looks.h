#pragma once
/// How the models' looks become Qt's: fonts with their fallbacks, the desktop's own colours,
/// texts, pictures.
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <string>

#include "platform/control.h"

namespace caromin {

class PixelScale;

/// The font, at its size in the twip layout; faces that may be missing ("宋体", "华文细黑")
/// fall back to an installed CJK font, so Chinese text never shows as boxes.
QFont toQFont(const Font& font, const PixelScale& scale);
QColor toQColor(const Color& color);
/// A model text for display: line breaks written as CR, LF CR or CR LF become one line feed.
QString displayText(const std::u16string& text);
QString toQString(const std::u16string& text);
std::u16string fromQString(const QString& text);
/// The named picture at one picture pixel per physical pixel; null when there is none.
QPixmap picture(const std::string& name, const PixelScale& scale);

}  // namespace caromin
