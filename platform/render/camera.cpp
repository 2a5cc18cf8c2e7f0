/*
 * Finds the main camera and converts points between world, viewport and screen space. The viewport
 * is the hub: world-to-screen and screen-to-world each chain two conversions through it. Screen
 * size and camera transform are read anew on each call, and the clip planes take no part, so a
 * point beyond them still converts.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/math/mathf.h"
#include "platform/render/screen.h"

namespace platform {

namespace {
// A point in the camera's own plane would divide by zero: keep it a hair in front (or behind).
float safe_depth(float z) {
  // Keeps the sign, so a point just behind the camera stays behind; exactly 0 counts as in front.
  constexpr float kEps = 1e-6f;
  return std::fabs(z) < kEps ? (z < 0 ? -kEps : kEps) : z;
}

Camera* first_enabled(const SceneObject& o) {
  for (Camera* c : o.get_all<Camera>())
    if (c->is_active_and_enabled()) return c;
  return nullptr;
}
}  // namespace

Camera* Camera::main(Runtime& rt) {
  // Mostly the first tagged object has it, and that walk stops there.
  SceneObject* first = rt.find_with_tag("MainCamera");
  if (first == nullptr) return nullptr;
  if (Camera* c = first_enabled(*first)) return c;
  for (SceneObject* o : rt.find_all_with_tag("MainCamera"))
    if (Camera* c = first_enabled(*o)) return c;
  return nullptr;
}

Camera* Camera::main(Runtime& rt, Ref<Camera>& last) {
  if (Camera* c = last.get(); c != nullptr && c->is_active_and_enabled() && c->object().compare_tag("MainCamera"))
    return c;
  // A null result is stored too, so the next call searches again.
  last = main(rt);
  return last.get();
}

int Camera::pixel_width() const { return rt().service<Screen>().width(); }
int Camera::pixel_height() const { return rt().service<Screen>().height(); }
float Camera::aspect() const { return static_cast<float>(pixel_width()) / static_cast<float>(pixel_height()); }

Vec3 Camera::world_to_viewport_point(Vec3 world) const {
  const Transform& t = transform();
  const Vec3 v = t.rotation().inverse() * (world - t.position());
  float half_h = orthographic_size;
  float dz = 1.0f;
  if (!orthographic) {
    half_h = std::tan(field_of_view * 0.5f * kDeg2Rad);
    dz = safe_depth(v.z);
  }
  const float half_w = half_h * aspect();
  // With an orthographic size of 5 and an aspect of 2, half_w is 10, so v.x = 5 gives 0.75. In
  // perspective a negative depth mirrors x and y, so a point behind the camera can still land
  // within 0..1: check z, which is returned unclamped.
  return {0.5f + 0.5f * v.x / (half_w * dz), 0.5f + 0.5f * v.y / (half_h * dz), v.z};
}

Vec3 Camera::viewport_to_world_point(Vec3 vp) const {
  const Transform& t = transform();
  float half_h = orthographic_size;
  float dz = 1.0f;
  if (!orthographic) {
    half_h = std::tan(field_of_view * 0.5f * kDeg2Rad);
    // Taken as given: in perspective, a depth of 0 turns every viewport point into the camera's
    // own position.
    dz = vp.z;
  }
  const float half_w = half_h * aspect();
  const Vec3 v{(vp.x * 2 - 1) * half_w * dz, (vp.y * 2 - 1) * half_h * dz, vp.z};
  return t.position() + t.rotation() * v;
}

Vec3 Camera::screen_to_viewport_point(Vec3 s) const {
  return {s.x / static_cast<float>(pixel_width()), s.y / static_cast<float>(pixel_height()), s.z};
}

Vec3 Camera::viewport_to_screen_point(Vec3 vp) const {
  return {vp.x * static_cast<float>(pixel_width()), vp.y * static_cast<float>(pixel_height()), vp.z};
}

Vec3 Camera::world_to_screen_point(Vec3 world) const { return viewport_to_screen_point(world_to_viewport_point(world)); }

Vec3 Camera::screen_to_world_point(Vec3 s) const { return viewport_to_world_point(screen_to_viewport_point(s)); }

}  // namespace platform
