/*
 * Runs a controller's move through the physics world, then takes velocity from the distance its
 * transform really covered, or zero when no game time passed.
 */
#include "platform/physics/character_controller.h"

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics_world.h"

namespace platform {

std::uint8_t CharacterController::move(Vec3 motion) {
  Transform& t = transform();
  const Vec3 before = t.position();
  flags_ = rt().service<PhysicsWorld>().move_character(*this, motion);
  const float dt = rt().delta_time();
  velocity_ = dt > 0 ? (t.position() - before) / dt : Vec3{};
  return flags_;
}

}  // namespace platform
