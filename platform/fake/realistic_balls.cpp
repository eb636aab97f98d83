#include "platform/fake/realistic_balls.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <random>

namespace caromin {

namespace {

constexpr double kPi = 3.14159265358979323846;

/// A colour in linear light, each channel 0-1.
struct Light {
  double r = 0;
  double g = 0;
  double b = 0;
};
Light operator+(Light a, Light b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b};
}
Light operator*(Light a, double k) {
  return {a.r * k, a.g * k, a.b * k};
}

double toLinear(double srgb) {
  return srgb <= 0.04045 ? srgb / 12.92 : std::pow((srgb + 0.055) / 1.055, 2.4);
}
double toSrgb(double linear) {
  linear = std::clamp(linear, 0.0, 1.0);
  return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}
Light linearOf(Rgb c) {
  return {toLinear(redOf(c) / 255.0), toLinear(greenOf(c) / 255.0), toLinear(blueOf(c) / 255.0)};
}
/// sRGB values 0-255, unrounded.
Light srgbOf(Light l) {
  return {255 * toSrgb(l.r), 255 * toSrgb(l.g), 255 * toSrgb(l.b)};
}
Light linearOfSrgb(Light s) {
  return {toLinear(std::clamp(s.r, 0.0, 255.0) / 255), toLinear(std::clamp(s.g, 0.0, 255.0) / 255),
          toLinear(std::clamp(s.b, 0.0, 255.0) / 255)};
}

/// The ball colours of a set: 1-7 (and 9-15 on their bands), 8.
constexpr std::array<Rgb, 9> kBallColours = {0xF4F1E6, 0xF0B81C, 0x1C48B8, 0xCC2028, 0x56287E,
                                             0xEE7012, 0x17A34A, 0x7A1C1C, 0x161616};
constexpr Rgb kWhite = 0xF4F1E6;
constexpr Rgb kGreyCue = 0xCFCFC9;
constexpr Rgb kSpot = 0x4A3C3A;
constexpr Rgb kNumberInk = 0x1A1A1A;
constexpr Rgb kWood = 0xC8955A;
constexpr Rgb kTip = 0x2E58A8;
constexpr Rgb kAimLine = 0xE8E8E8;

/// The light: up and to the top left of the table; the viewer straight above.
struct Vec3 {
  double x, y, z;
};
double dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 normalised(Vec3 v) {
  const double n = std::sqrt(dot(v, v));
  return {v.x / n, v.y / n, v.z / n};
}
const Vec3 kLight = normalised({-0.45, -0.55, 0.70});
const Vec3 kHalfway = normalised({kLight.x, kLight.y, kLight.z + 1});

/// A ball placed on the frame being drawn (which may be smaller than the final one).
struct Placed {
  const RealisticBall* ball;
  double x, y, radius;         ///< on the drawn frame
  double ux, uy;               ///< the stretch's direction
  std::array<double, 9> turn;  ///< rotation from the view into the ball's own axes
};

std::array<double, 9> rotationOf(double a, double b, double c) {
  const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
  const double cc = std::cos(c), sc = std::sin(c);
  // Z(a) * X(b) * Z(c)
  return {ca * cc - sa * cb * sc,
          -ca * sc - sa * cb * cc,
          sa * sb,
          sa * cc + ca * cb * sc,
          -sa * sc + ca * cb * cc,
          -ca * sb,
          sb * sc,
          sb * cc,
          cb};
}

/// Where (x, y) lies on the ball's disc: its position in the unit disc, unstretched.
bool onDisc(const Placed& p, double x, double y, double& dx, double& dy) {
  const double qx = x - p.x;
  const double qy = y - p.y;
  const double along = (qx * p.ux + qy * p.uy) / p.ball->stretch;
  const double across = -qx * p.uy + qy * p.ux;
  dx = (along * p.ux - across * p.uy) / p.radius;
  dy = (along * p.uy + across * p.ux) / p.radius;
  return dx * dx + dy * dy <= 1;
}

/// The ball's own colour where its surface faces `m` (in the ball's axes).
Rgb albedo(const RealisticBall& ball, Vec3 m) {
  if (ball.number == 0) {
    if (!ball.greyCue) return kWhite;
    // Spots on the six axes, as some sets mark the cue ball.
    const double most = std::max({std::abs(m.x), std::abs(m.y), std::abs(m.z)});
    return most > std::cos(0.2) ? kSpot : kGreyCue;
  }
  const int n = ball.number;
  const Rgb colour = kBallColours[static_cast<std::size_t>(n > 8 ? n - 8 : n)];
  // Number circles where the ball's x axis leaves it, on both sides.
  const double facing = std::abs(m.x);
  if (facing > std::cos(0.40)) {
    // A figure: a stroke or two across the circle's middle.
    const bool ink = facing > std::cos(0.22) &&
                     (std::abs(m.y) < 0.05 || (n > 9 && std::abs(m.y - 0.1) < 0.04)) &&
                     std::abs(m.z) < 0.16;
    return ink ? kNumberInk : kWhite;
  }
  if (n > 8 && std::abs(m.z) > 0.5) return kWhite;  // a stripe: white beyond the band
  return colour;
}

/// The drawn frame: the scene evaluated anywhere, in linear light.
class Scene {
 public:
  Scene(const TableLook& look, PixelRect area, const std::vector<RealisticBall>& balls)
      : look_(look), area_(area), scale_(look.rescale > 0 ? look.rescale : 1) {
    for (const RealisticBall& b : balls) {
      Placed p{&b,
               toDrawn(b.x, area.x),
               toDrawn(b.y, area.y),
               b.diameter / 2 / scale_,
               std::cos(b.stretchAngle),
               std::sin(b.stretchAngle),
               rotationOf(b.turnA, b.turnB, b.turnC)};
      placed_.push_back(p);
      if (b.number == 0 && !cue_) cue_ = placed_.size() - 1;
    }
    cloth_ = linearOf(look.cloth);
    width_ = area.width / scale_;
    height_ = area.height / scale_;
  }

  /// A drawn frame's coordinate of the final frame's coordinate `v`, its rectangle from `origin`.
  double toDrawn(double v, int origin) const { return (v - origin + 0.5) / scale_ - 0.5; }

  /// True when a pixel at (x, y) of the drawn frame needs several samples: a rim or the cue's
  /// edge lies within it.
  bool edgeNear(double x, double y) const {
    for (const Placed& p : placed_) {
      const double d = std::hypot(x - p.x, y - p.y);
      const double outer = p.radius * p.ball->stretch + 1.5;
      if (d < outer && d > p.radius - 1.5) return true;
    }
    if (look_.cueStick && cue_) {
      const Placed& c = placed_[*cue_];
      const double along =
          (x - c.x) * std::cos(look_.cueAngle) + (y - c.y) * std::sin(look_.cueAngle);
      const double across =
          std::abs(-(x - c.x) * std::sin(look_.cueAngle) + (y - c.y) * std::cos(look_.cueAngle));
      if (along > -8 * c.radius && across < 0.4 * c.radius + 1.5) return true;
    }
    return false;
  }

  Light at(double x, double y) const {
    Light colour = clothAt(x, y);
    for (const Placed& p : placed_) {
      double dx = 0;
      double dy = 0;
      if (onDisc(p, x, y, dx, dy)) colour = ballAt(p, dx, dy);
    }
    if (look_.cueStick && cue_) colour = cueOver(placed_[*cue_], x, y, colour);
    return colour;
  }

 private:
  Light clothAt(double x, double y) const {
    double k = 1;
    if (look_.vignette > 0) {
      const double u = (x - width_ / 2) / (width_ / 2);
      const double v = (y - height_ / 2) / (height_ / 2);
      k *= 1 - look_.vignette * std::min(1.0, (u * u + v * v) / 2);
    }
    for (const Placed& p : placed_) {
      const double d = std::hypot(x - p.x, y - p.y);
      if (look_.shadowRing) {
        // Darkest at the rim, gone a tenth of a ball out.
        const double width = std::max(1.2, 0.1 * p.radius * 2);
        const double out = (d - p.radius * p.ball->stretch) / width;
        if (out < 1) k *= 0.3 + 0.7 * std::max(0.0, out);
      }
      if (look_.dropShadow) {
        // Away from the light, soft at its edge.
        const double sx = p.x - kLight.x * 0.35 * p.radius;
        const double sy = p.y - kLight.y * 0.35 * p.radius;
        const double s = (std::hypot(x - sx, y - sy) - 0.85 * p.radius) / (0.45 * p.radius);
        if (s < 1) k *= 1 - 0.55 * std::clamp(1 - s, 0.0, 1.0) * std::clamp(1 - s, 0.0, 1.0);
      }
    }
    Light c = cloth_ * k;
    if (look_.clothGrain > 0) {
      // A weave and a fine grain, in levels of the sRGB values.
      const long long ix = static_cast<long long>(std::floor(x * scale_));
      const long long iy = static_cast<long long>(std::floor(y * scale_));
      std::uint32_t h = static_cast<std::uint32_t>(ix * 73856093LL ^ iy * 19349663LL) ^ look_.seed;
      h ^= h >> 13;
      h *= 0x5bd1e995u;
      h ^= h >> 15;
      const double noise = (h & 0xFFFF) / 65535.0 * 2 - 1;
      const double weave = std::sin(0.9 * (x + y) * scale_) * std::sin(0.7 * (x - y) * scale_);
      const double levels = look_.clothGrain * (0.7 * noise + 0.5 * weave);
      Light s = srgbOf(c);
      s = {s.r + levels, s.g + levels, s.b + levels};
      c = linearOfSrgb(s);
    }
    return c;
  }

  Light ballAt(const Placed& p, double dx, double dy) const {
    const double dz = std::sqrt(std::max(0.0, 1 - dx * dx - dy * dy));
    const Vec3 n{dx, dy, dz};
    const std::array<double, 9>& r = p.turn;
    const Vec3 m{r[0] * n.x + r[1] * n.y + r[2] * n.z, r[3] * n.x + r[4] * n.y + r[5] * n.z,
                 r[6] * n.x + r[7] * n.y + r[8] * n.z};
    const Light base = linearOf(albedo(*p.ball, m));
    if (!look_.shaded) return base;
    const double diffuse = std::max(0.0, dot(n, kLight));
    const double specular = std::pow(std::max(0.0, dot(n, kHalfway)), 60);
    const Light lit = base * (0.30 + 0.85 * diffuse);
    return lit + Light{1, 1, 1} * (0.8 * specular);
  }

  Light cueOver(const Placed& c, double x, double y, Light under) const {
    const double ux = std::cos(look_.cueAngle);
    const double uy = std::sin(look_.cueAngle);
    const double along = (x - c.x) * ux + (y - c.y) * uy;
    const double across = -(x - c.x) * uy + (y - c.y) * ux;
    // The aim line: a pixel wide, from the ball's centre away from the cue, half seen through.
    if (along < 0 && along > -8 * c.radius && std::abs(across) < 0.5) {
      under = under * 0.4 + linearOf(kAimLine) * 0.6;
    }
    // The cue: its tip a little inside the rim, widening slowly away from the ball.
    const double tip = 0.55 * c.radius;
    if (along >= tip && along < 24 * c.radius) {
      const double half = 0.3 * c.radius + 0.01 * (along - tip);
      if (std::abs(across) <= half) {
        const Light wood = linearOf(along < tip + 0.35 * c.radius ? kTip : kWood);
        return wood * (0.75 + 0.25 * (1 - std::abs(across) / half));
      }
    }
    return under;
  }

  TableLook look_;
  PixelRect area_;
  double scale_;
  std::vector<Placed> placed_;
  std::optional<std::size_t> cue_;
  Light cloth_;
  double width_ = 0;
  double height_ = 0;
};

/// A frame of sRGB values 0-255, unrounded, row by row.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<Light> values;
  Light& at(int x, int y) { return values[static_cast<std::size_t>(y) * width + x]; }
  Light sample(double x, double y) const {
    x = std::clamp(x, 0.0, width - 1.0);
    y = std::clamp(y, 0.0, height - 1.0);
    const int x0 = std::min(static_cast<int>(x), width - 2 < 0 ? 0 : width - 2);
    const int y0 = std::min(static_cast<int>(y), height - 2 < 0 ? 0 : height - 2);
    const int x1 = std::min(x0 + 1, width - 1);
    const int y1 = std::min(y0 + 1, height - 1);
    const double fx = x - x0;
    const double fy = y - y0;
    const auto v = [&](int i, int j) { return values[static_cast<std::size_t>(j) * width + i]; };
    return (v(x0, y0) * (1 - fx) + v(x1, y0) * fx) * (1 - fy) +
           (v(x0, y1) * (1 - fx) + v(x1, y1) * fx) * fy;
  }
};

Frame drawn(const Scene& scene, int width, int height, RimLook rim) {
  Frame frame{width, height, std::vector<Light>(static_cast<std::size_t>(width) * height)};
  constexpr int kSamples = 6;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (rim == RimLook::stairStepped || !scene.edgeNear(x, y)) {
        frame.at(x, y) = srgbOf(scene.at(x, y));
        continue;
      }
      Light sum;
      for (int j = 0; j < kSamples; ++j) {
        for (int i = 0; i < kSamples; ++i) {
          const Light l = scene.at(x - 0.5 + (i + 0.5) / kSamples, y - 0.5 + (j + 0.5) / kSamples);
          sum = sum + (rim == RimLook::antialiasedLinear ? l : srgbOf(l));
        }
      }
      sum = sum * (1.0 / (kSamples * kSamples));
      frame.at(x, y) = rim == RimLook::antialiasedLinear ? srgbOf(sum) : sum;
    }
  }
  return frame;
}

void blur(Frame& frame, double sigma) {
  if (!(sigma > 0.05)) return;
  const int reach = static_cast<int>(std::ceil(3 * sigma));
  std::vector<double> kernel;
  double total = 0;
  for (int i = -reach; i <= reach; ++i) {
    kernel.push_back(std::exp(-i * i / (2 * sigma * sigma)));
    total += kernel.back();
  }
  for (double& k : kernel) k /= total;
  for (int pass = 0; pass < 2; ++pass) {
    Frame out = frame;
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        Light sum;
        for (int i = -reach; i <= reach; ++i) {
          const int sx = pass == 0 ? std::clamp(x + i, 0, frame.width - 1) : x;
          const int sy = pass == 1 ? std::clamp(y + i, 0, frame.height - 1) : y;
          sum = sum + frame.at(sx, sy) * kernel[static_cast<std::size_t>(i + reach)];
        }
        out.at(x, y) = sum;
      }
    }
    frame = std::move(out);
  }
}

int level(double v) {
  return static_cast<int>(std::clamp(std::floor(v + 0.5), 0.0, 255.0));
}

}  // namespace

ScreenImage drawRealisticTable(PixelRect area, const TableLook& look,
                               const std::vector<RealisticBall>& balls) {
  ScreenImage image{area, {}};
  if (area.width <= 0 || area.height <= 0) return image;
  const double scale = look.rescale > 0 ? look.rescale : 1;
  const Scene scene(look, area, balls);
  // Drawn at 1/scale of the frame's size (and a pixel more), then rescaled bilinearly.
  const int width = static_cast<int>(std::ceil(area.width / scale)) + 1;
  const int height = static_cast<int>(std::ceil(area.height / scale)) + 1;
  const Frame small = drawn(scene, width, height, look.rim);
  Frame frame{area.width, area.height,
              std::vector<Light>(static_cast<std::size_t>(area.width) * area.height)};
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      frame.at(x, y) = scale == 1 ? small.values[static_cast<std::size_t>(y) * width + x]
                                  : small.sample((x + 0.5) / scale - 0.5, (y + 0.5) / scale - 0.5);
    }
  }
  blur(frame, look.blurSigma);
  image.pixels.reserve(frame.values.size());
  for (const Light& v : frame.values)
    image.pixels.push_back(packRgb(level(v.r), level(v.g), level(v.b)));
  return image;
}

RealisticBall realisticBall(int number, double x, double y, double diameter, std::uint32_t seed) {
  std::mt19937 random(seed);
  const auto angle = [&] { return static_cast<double>(random()) / 4294967296.0 * 2 * kPi; };
  RealisticBall ball;
  ball.x = x;
  ball.y = y;
  ball.diameter = diameter;
  ball.number = number;
  ball.turnA = angle();
  ball.turnB = angle();
  ball.turnC = angle();
  return ball;
}

}  // namespace caromin
