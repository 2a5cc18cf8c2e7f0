#pragma once
// Scalar helpers with the engine's semantics (degrees, clamp01, truncation toward zero).
#include <algorithm>
#include <climits>
#include <cmath>

namespace platform {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
// Sum and difference that stop at the ends of int instead of wrapping: a stored counter may
// hold anything, INT_MAX included.
inline int add_saturated(int a, int b) {
  const long long s = static_cast<long long>(a) + b;
  return s > INT_MAX ? INT_MAX : (s < INT_MIN ? INT_MIN : static_cast<int>(s));
}
inline int sub_saturated(int a, int b) {
  const long long s = static_cast<long long>(a) - b;
  return s > INT_MAX ? INT_MAX : (s < INT_MIN ? INT_MIN : static_cast<int>(s));
}
// Interpolation with t clamped to [0, 1].
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float lerp_unclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float inverse_lerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }
// Float to int toward zero, as a cast does.
inline int trunc_to_int(float v) { return static_cast<int>(v); }
// Banker's rounding: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2.
inline float round_half_even(float v) { return std::nearbyint(v); }
inline int round_to_int(float v) { return static_cast<int>(std::nearbyint(v)); }
inline bool approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}
// Angle difference in (-180, 180].
inline float delta_angle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

}  // namespace platform
