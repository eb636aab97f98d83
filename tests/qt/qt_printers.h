#pragma once
// Readable failure messages for the Qt values the tests compare: text as text, geometry as
// numbers, colours as #rrggbb.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
  QString escaped = text;
  escaped.replace("\r", "\\r").replace("\n", "\\n");
  *out << '"' << escaped.toStdString() << '"';
}

inline void PrintTo(const QPoint& p, std::ostream* out) {
  *out << "(" << p.x() << ", " << p.y() << ")";
}

inline void PrintTo(const QSize& s, std::ostream* out) {
  *out << s.width() << " x " << s.height();
}

inline void PrintTo(const QRect& r, std::ostream* out) {
  *out << "(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}

inline void PrintTo(const QColor& c, std::ostream* out) {
  *out << c.name().toStdString();
}
