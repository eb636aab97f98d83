#pragma once
/// 16-bit screen and shot arithmetic. Every narrowing and every operation saturates at the
/// limits of int16_t instead of wrapping, so far-off points never become undefined behaviour.
#include <cmath>
#include <cstdint>
#include <limits>

namespace caromin {

using i16 = std::int16_t;

constexpr i16 kI16Min = std::numeric_limits<i16>::min();
constexpr i16 kI16Max = std::numeric_limits<i16>::max();

/// Narrows any integer to 16 bits, saturating.
constexpr i16 sat16(long long v) {
  return v < kI16Min ? kI16Min : v > kI16Max ? kI16Max : static_cast<i16>(v);
}

/// Narrows a 64-bit value to 32 bits, saturating (window positions in twips).
constexpr std::int32_t sat32(long long v) {
  constexpr long long lo = std::numeric_limits<std::int32_t>::min();
  constexpr long long hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v < lo ? lo : v > hi ? hi : v);
}

constexpr i16 add16(i16 a, i16 b) {
  return sat16(static_cast<long long>(a) + b);
}
constexpr i16 sub16(i16 a, i16 b) {
  return sat16(static_cast<long long>(a) - b);
}
constexpr i16 mul16(i16 a, i16 b) {
  return sat16(static_cast<long long>(a) * b);
}

/// Rounds to nearest, halves to even (the default floating-point mode), into a wide integer.
/// NaN gives 0; infinities saturate.
inline long long roundEven(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9.0e18) return std::numeric_limits<long long>::max();
  if (v <= -9.0e18) return std::numeric_limits<long long>::min();
  return static_cast<long long>(std::nearbyint(v));
}

/// Rounds to nearest, halves to even, then saturates to 16 bits.
inline i16 round16(double v) {
  return sat16(roundEven(v));
}

/// Rounds to nearest, halves to even, then saturates to 32 bits.
inline std::int32_t round32(double v) {
  return sat32(roundEven(v));
}

/// True when v rounds (halves to even) to a value inside the 16-bit range.
inline bool fits16(double v) {
  if (std::isnan(v)) return false;
  const double r = std::nearbyint(v);
  return r >= kI16Min && r <= kI16Max;
}

}  // namespace caromin
