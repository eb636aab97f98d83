#pragma once
/// The closed-form times of the table's events, for balls that roll in straight lines under a
/// constant deceleration. Internal to the physics; the tests use them directly.
#include <optional>

#include "practice/physics/table_physics.h"

namespace practice::detail {

/// Seconds until a ball at `speed`, slowing by `deceleration`, has rolled `distance`; none
/// when it stops before. A distance that is not positive is reached at once.
std::optional<double> timeToRoll(double distance, double speed, double deceleration);

/// The first time in [0, horizon] at which two balls come into contact while their centres
/// approach: the first root of the quartic |p + v t + a t²|² = diameter², where p, v and a are
/// the coefficients of the centres' difference (a is half the relative acceleration). Balls
/// that touch or overlap at a moment from which they approach are in contact then; balls
/// that separate are not. None when there is no such time, and for input that is not finite.
std::optional<double> firstContact(Vec2 p, Vec2 v, Vec2 a, double diameter, double horizon);

}  // namespace practice::detail
