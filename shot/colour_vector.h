#pragma once
/// A pixel's colour as a vector of three real numbers, for the finders' arithmetic: the
/// difference of two colours and their dot product (distances, projections onto a direction
/// from one colour to another).
#include "platform/screen_image.h"

namespace caromin {

struct Colour {
  double r = 0;
  double g = 0;
  double b = 0;
};

inline Colour colourOf(Rgb c) {
  return {static_cast<double>(redOf(c)), static_cast<double>(greenOf(c)),
          static_cast<double>(blueOf(c))};
}
inline Colour operator-(Colour a, Colour b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b};
}
inline double dot(Colour a, Colour b) {
  return a.r * b.r + a.g * b.g + a.b * b.b;
}

}  // namespace caromin
