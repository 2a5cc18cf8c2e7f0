/*
 * Replaces the first material slot, and turns the local box from model_bounds(), which subclasses
 * can override, into an axis-aligned world box.
 */
#include "platform/render/renderer.h"

#include <cmath>

#include "platform/core/object.h"

namespace platform {

void Renderer::set_material(MaterialRef m) {
  if (materials_.empty())
    materials_.push_back(std::move(m));
  else
    materials_.front() = std::move(m);
}

Bounds Renderer::bounds() const {
  const Bounds local = model_bounds();
  const Transform& t = transform();
  const Vec3 c = t.transform_point(local.center);
  // Each world axis gets the absolute spread of the three scaled, turned local axes.
  const Vec3 s = scale(t.lossy_scale(), local.extents);
  const Quat q = t.rotation();
  const Vec3 ax = q * Vec3{s.x, 0, 0}, ay = q * Vec3{0, s.y, 0}, az = q * Vec3{0, 0, s.z};
  // Half extents of 0.5 turned 45 degrees about y give 0.354 + 0.354 = 0.707 on x; without fabs,
  // terms of opposite sign would cancel.
  const Vec3 e{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
               std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
  return {c, e};
}

}  // namespace platform
