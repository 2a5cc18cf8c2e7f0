/*
 * Gathers what callers ask of a body between physics steps in pending fields that PhysicsWorld, a
 * friend, can reach; nothing here moves the body. Enabling adds it to the world, while disabling
 * or destroying removes it if slot_ is set.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics_world.h"

namespace platform {

Rigidbody::~Rigidbody() {
  // Unlike on_disable, this allows for there being no world any more.
  if (slot_ != nullptr)
    if (auto* w = rt().find_service<PhysicsWorld>()) w->remove(*this);
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::move_position(Vec3 p) {
  move_position_ = p;
  has_move_position_ = true;
}

void Rigidbody::move_rotation(Quat q) {
  move_rotation_ = q;
  has_move_rotation_ = true;
}

void Rigidbody::add_force(Vec3 f, ForceMode mode) {
  switch (mode) {
    // Mass isn't applied here, so each mode needs its own sum: two forces of (0, 10, 0) leave
    // force_ at (0, 20, 0).
    case ForceMode::Force: force_ += f; break;
    case ForceMode::Acceleration: accel_ += f; break;
    case ForceMode::Impulse: impulse_ += f; break;
    case ForceMode::VelocityChange: velocity_change_ += f; break;
  }
}

void Rigidbody::add_torque(Vec3 t, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: torque_ += t; break;
    case ForceMode::Acceleration: angular_accel_ += t; break;
    case ForceMode::Impulse: angular_impulse_ += t; break;
    case ForceMode::VelocityChange: angular_velocity_change_ += t; break;
  }
}

void Rigidbody::on_enable() { rt().service<PhysicsWorld>().add(*this); }

void Rigidbody::on_disable() {
  if (slot_ != nullptr) rt().service<PhysicsWorld>().remove(*this);
}

}  // namespace platform
