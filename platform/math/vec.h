/*
 * Plain value types for 2D and 3D points and directions, with componentwise arithmetic and free
 * functions for products, distances and interpolation. The binary operators return new values;
 * Vec3's compound assignments reuse them and write the result back. Normalizing, distance,
 * stepping and the tolerance test all go through length and so pay for a square root, which
 * sqr_length avoids.
 */
#pragma once
// Vectors. Y is up, +Z forward, +X right (east).
#include <cmath>

namespace platform {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
  friend constexpr bool operator==(Vec2, Vec2) = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 down() { return {0, -1, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 back() { return {0, 0, -1}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 left() { return {-1, 0, 0}; }

  friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vec3 operator*(float s, Vec3 a) { return a * s; }
  friend constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  Vec3& operator+=(Vec3 b) { return *this = *this + b; }
  Vec3& operator-=(Vec3 b) { return *this = *this - b; }
  Vec3& operator*=(float s) { return *this = *this * s; }
  // Compares components exactly; near() allows for rounding.
  friend constexpr bool operator==(Vec3, Vec3) = default;

  float sqr_length() const { return x * x + y * y + z * z; }
  float length() const { return std::sqrt(sqr_length()); }
  // Below 1e-5 a vector has no direction: zero comes back.
  Vec3 normalized() const {
    const float l = length();
    // (3, 0, 4) has length 5 and gives (0.6, 0, 0.8); the test also keeps a zero length out of the
    // division.
    return l > 1e-5f ? *this / l : Vec3{};
  }
};

constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters: up cross forward is right, and swapping the arguments gives left.
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
inline float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return a + (b - a) * t;
}
// t may leave [0, 1]: 1.5 lands half the distance beyond b.
inline Vec3 lerp_unclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Vec3 move_towards(Vec3 cur, Vec3 target, float max_delta) {
  const Vec3 d = target - cur;
  const float l = d.length();
  // Snaps to a target within reach, so a step does not overshoot: 10 away with max_delta 3 moves
  // by 3, 2 away arrives. The zero test avoids dividing by zero when max_delta is negative.
  if (l <= max_delta || l == 0.0f) return target;
  return cur + d / l * max_delta;
}
inline bool near(Vec3 a, Vec3 b, float eps = 1e-4f) { return (a - b).length() <= eps; }

}  // namespace platform
