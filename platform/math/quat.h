#pragma once
// Rotations. Euler angles are degrees applied Z, then X, then Y (roll, pitch, yaw).
#include "platform/math/vec.h"

namespace platform {

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quat identity() { return {}; }
  static Quat euler(float x_deg, float y_deg, float z_deg);
  static Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }
  static Quat angle_axis(float deg, Vec3 axis);
  // Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as it can be.
  static Quat look_rotation(Vec3 forward, Vec3 up = Vec3::up());

  // Angles in [0, 360).
  Vec3 euler_angles() const;
  Quat inverse() const { return {-x, -y, -z, w}; }
  Quat normalized() const;

  friend Quat operator*(Quat a, Quat b);
  friend Vec3 operator*(Quat q, Vec3 v);
  friend constexpr bool operator==(Quat, Quat) = default;
};

float dot(Quat a, Quat b);
// Angle in degrees between two rotations.
float angle(Quat a, Quat b);
Quat slerp(Quat a, Quat b, float t);

}  // namespace platform
