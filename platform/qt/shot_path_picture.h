#pragma once
/// The shot's path drawn as a picture: thin light lines with a dark edge, each pixel either
/// fully drawn or not at all, so that the picture's drawn pixels are also the shape of the
/// window that shows it (without a compositor a window cannot be partly see-through).
#include <QImage>
#include <QPoint>
#include <QRect>

#include "platform/shot_path.h"

namespace caromin {

struct ShotPathPicture {
  QImage image;   ///< transparent where nothing is drawn
  QPoint origin;  ///< the screen pixel of the image's top left
};

/// The picture of `path` over the screen pixels `screen`, cut to them; an empty image when
/// nothing of it lies on the screen.
ShotPathPicture drawShotPath(const ShotPath& path, QRect screen);

/// The colours, also for the tests that look for them on the screen.
inline constexpr QRgb kPathLight = 0xFFFFF38A;    ///< pale yellow: stands out on green, blue, red
inline constexpr QRgb kPathFound = 0xFF9CF0FF;    ///< pale cyan: the balls as found
inline constexpr QRgb kPathMissing = 0xFFFF7A7A;  ///< pale red: a ball not found
inline constexpr QRgb kPathEdge = 0xFF141414;

}  // namespace caromin
