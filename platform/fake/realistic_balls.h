#pragma once
/// Pool tables drawn the way games draw them, for the ball finder's tests and the accuracy
/// benchmark: balls shaded as spheres under a light with a specular spot, solids and stripes
/// with number circles turned any way, a white or light grey cue ball, soft drop shadows and
/// dark rings where a ball meets the cloth, the game's cue and aim line over the cue ball, rims
/// anti-aliased (in sRGB values or in linear light) or stair-stepped, balls stretched a little
/// as a perspective top view stretches them, plain or textured cloth darker towards the rails,
/// and the frame blurred or rescaled as a browser or a stream does it.
#include <cstdint>
#include <vector>

#include "platform/screen_image.h"

namespace caromin {

/// How a game smooths a ball's rim against the cloth.
enum class RimLook {
  antialiasedSrgb,    ///< an edge pixel mixes ball and cloth in proportion, in sRGB values
  antialiasedLinear,  ///< the same mix in linear light
  stairStepped,       ///< no smoothing: a pixel is ball or cloth by its centre
};

struct RealisticBall {
  double x = 0;  ///< the centre on the final frame; pixel (x, y) covers x-0.5..x+0.5
  double y = 0;
  double diameter = 20;     ///< across the stretch
  int number = 0;           ///< 0 the cue ball, 1-7 solids, 8 the black, 9-15 stripes
  double stretch = 1;       ///< along `stretchAngle`: a perspective view's 1.00-1.06
  double stretchAngle = 0;  ///< radians
  /// The ball's turn as three angles (radians): where its band and number circles face.
  double turnA = 0;
  double turnB = 0;
  double turnC = 0;
  bool greyCue = false;  ///< the cue ball light grey with dark spots rather than white
};

struct TableLook {
  Rgb cloth = 0x1D7F47;
  double clothGrain = 0;  ///< the cloth's texture, in levels either way (0: plain)
  double vignette = 0;    ///< how much darker the frame's corners are than its middle, 0-0.5
  RimLook rim = RimLook::antialiasedSrgb;
  bool shaded = true;       ///< sphere shading and a specular spot; else flat colours
  bool dropShadow = false;  ///< a soft shadow beside each ball, away from the light
  bool shadowRing = false;  ///< a dark ring round each ball where it meets the cloth
  bool cueStick = false;    ///< the game's cue, and its aim line, over the cue ball
  double cueAngle = 0;      ///< the cue's direction from the cue ball, radians
  double blurSigma = 0;     ///< a Gaussian blur of the whole frame, px
  double rescale = 1;       ///< drawn at 1/rescale of the frame's size, rescaled bilinearly
  std::uint32_t seed = 1;   ///< the cloth's grain
};

/// The screen rectangle `area` showing the cloth of `look` with `balls` over it (later ones
/// over earlier ones), finished as `look` says.
ScreenImage drawRealisticTable(PixelRect area, const TableLook& look,
                               const std::vector<RealisticBall>& balls);

/// Ball `number` at (x, y), turned at random from `seed`.
RealisticBall realisticBall(int number, double x, double y, double diameter, std::uint32_t seed);

}  // namespace caromin
