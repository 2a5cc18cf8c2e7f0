#pragma once
// Character controller: an upright capsule moved by code with collisions; it slides along
// what it meets and never goes through static or moving colliders. It applies no gravity of
// its own: the caller adds it to the motion. It is a collider, so triggers see it.
#include <cstdint>

#include "platform/physics/collider.h"

namespace platform {

enum CollisionFlags : std::uint8_t {
  kCollidedNone = 0,
  kCollidedSides = 1,
  kCollidedAbove = 2,
  kCollidedBelow = 4,
};

class CharacterController : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;         // end to end, caps included
  float skin_width = 0.02f;    // gap kept to what it touches
  float slope_limit = 45.0f;   // degrees; a surface steeper than this is a wall, not ground

  ColliderShape shape() const override { return ColliderShape::Capsule; }

  // Moves by `motion` (metres, world space); returns where it touched (CollisionFlags bits).
  std::uint8_t move(Vec3 motion);
  // True when the last move touched ground below.
  bool is_grounded() const { return (flags_ & kCollidedBelow) != 0; }
  std::uint8_t collision_flags() const { return flags_; }
  // The motion the last move achieved, per second of that frame's game time.
  Vec3 velocity() const { return velocity_; }

 private:
  std::uint8_t flags_ = kCollidedNone;
  Vec3 velocity_{};
};

}  // namespace platform
