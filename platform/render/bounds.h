#pragma once
// An axis-aligned box in world space, as renderers report their extent.
#include <algorithm>

#include "platform/math/vec.h"

namespace platform {

struct Bounds {
  Vec3 center{};
  Vec3 extents{};  // half the size on each axis

  static Bounds from_min_max(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
  Vec3 size() const { return extents * 2.0f; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  bool contains(Vec3 p) const {
    const Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  void encapsulate(Vec3 p) {
    const Vec3 lo = min(), hi = max();
    *this = from_min_max({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                         {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
  }
  friend constexpr bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace platform
