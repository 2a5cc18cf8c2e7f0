#include "platform/math/quat.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/math/mathf.h"

namespace platform {

namespace {
// A turn about an axis already normalized. A turn of +0 has a sine of +0 and a cosine of 1, so
// it skips both (most angles a scene gives are such zeros) to the same floats.
Quat about_unit_axis(float deg, Vec3 n) {
  if (std::bit_cast<std::uint32_t>(deg) == 0) return {n.x * 0.0f, n.y * 0.0f, n.z * 0.0f, 1.0f};
  const float h = deg * kDeg2Rad * 0.5f;
  const float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}
}  // namespace

Quat Quat::angle_axis(float deg, Vec3 axis) { return about_unit_axis(deg, axis.normalized()); }

Quat Quat::euler(float x_deg, float y_deg, float z_deg) {
  // q = qy * qx * qz: z is applied first, then x, then y. The unit axes normalize to themselves.
  return about_unit_axis(y_deg, Vec3::up()) * about_unit_axis(x_deg, Vec3::right()) *
         about_unit_axis(z_deg, Vec3::forward());
}

Quat Quat::normalized() const {
  const float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < 1e-12f) return identity();
  return {x / l, y / l, z / l, w / l};
}

Quat operator*(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 operator*(Quat q, Vec3 v) {
  const Vec3 u{q.x, q.y, q.z};
  const Vec3 t = cross(u, v) * 2.0f;
  return v + t * q.w + cross(u, t);
}

namespace {
float wrap360(float deg) {
  float d = std::fmod(deg, 360.0f);
  if (d < 0) d += 360.0f;
  // Values within rounding of a full turn read as 0, as the engine reports them.
  if (d >= 360.0f - 1e-4f) d = 0.0f;
  return d;
}
}  // namespace

Vec3 Quat::euler_angles() const {
  const Quat q = normalized();
  const float m02 = 2 * (q.x * q.z + q.w * q.y);
  const float m12 = 2 * (q.y * q.z - q.w * q.x);
  const float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  const float m10 = 2 * (q.x * q.y + q.w * q.z);
  const float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  const float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  const float m20 = 2 * (q.x * q.z - q.w * q.y);
  const float sx = clamp(-m12, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey, ez;
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: put the whole turn into yaw.
    ey = std::atan2(-m20, m00);
    ez = 0;
  }
  return {wrap360(ex * kRad2Deg), wrap360(ey * kRad2Deg), wrap360(ez * kRad2Deg)};
}

Quat Quat::look_rotation(Vec3 forward, Vec3 up) {
  const Vec3 f = forward.normalized();
  if (f.sqr_length() == 0) return identity();
  Vec3 r = cross(up, f).normalized();
  if (r.sqr_length() == 0) {
    // Forward is parallel to up: pick any right that is perpendicular.
    r = cross(Vec3::forward(), f).normalized();
    if (r.sqr_length() == 0) r = Vec3::right();
  }
  const Vec3 u = cross(f, r);
  // Matrix with columns r, u, f to quaternion.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  const float tr = m00 + m11 + m22;
  Quat q;
  if (tr > 0) {
    const float s = std::sqrt(tr + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float angle(Quat a, Quat b) {
  const float d = std::fabs(dot(a.normalized(), b.normalized()));
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(std::fmin(d, 1.0f)) * 2.0f * kRad2Deg;
}

Quat slerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  float d = dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t}
        .normalized();
  }
  const float th = std::acos(d);
  const float sa = std::sin((1 - t) * th) / std::sin(th);
  const float sb = std::sin(t * th) / std::sin(th);
  return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

}  // namespace platform
