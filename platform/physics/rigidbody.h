#pragma once
// Rigid bodies: the object (and the colliders on it and on its children) moves under
// physics. Velocities are in world space: metres per second, and radians per second for
// the angular velocity (about each world axis). Transform changes made by code between
// steps teleport the body, keeping its velocities, as the engine does.
#include "platform/core/component.h"
#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace platform {

enum class ForceMode {
  Force,           // newtons, over the next step
  Acceleration,    // m/s², over the next step, whatever the mass
  Impulse,         // N·s, at once
  VelocityChange,  // m/s, at once, whatever the mass
};

class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  // Editor values; a change takes effect at the next physics step.
  float mass = 1.0f;            // kg
  float drag = 0.0f;            // linear damping, 0..1 of the speed lost per second
  float angular_drag = 0.05f;   // angular damping, the same way
  bool use_gravity = true;
  bool is_kinematic = false;    // moved only by its transform or move_position/move_rotation

  Vec3 velocity() const { return velocity_; }
  void set_velocity(Vec3 v) { velocity_ = v; }
  Vec3 angular_velocity() const { return angular_velocity_; }  // rad/s
  void set_angular_velocity(Vec3 w) { angular_velocity_ = w; }

  Vec3 position() const;
  Quat rotation() const;
  // Applied in the next physics step (a kinematic body sweeps there, pushing what it meets).
  void move_position(Vec3 p);
  void move_rotation(Quat q);

  // Summed until the next physics step; ignored by kinematic bodies.
  void add_force(Vec3 force, ForceMode mode = ForceMode::Force);
  void add_torque(Vec3 torque, ForceMode mode = ForceMode::Force);  // N·m (or rad/s² ...)

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  friend class PhysicsWorld;
  Vec3 velocity_{};
  Vec3 angular_velocity_{};
  Vec3 force_{};          // N, applied over the step
  Vec3 torque_{};         // N·m, applied over the step
  Vec3 impulse_{};        // N·s
  Vec3 angular_impulse_{};
  Vec3 accel_{};          // m/s² regardless of mass
  Vec3 angular_accel_{};  // rad/s² regardless of inertia
  Vec3 velocity_change_{};
  Vec3 angular_velocity_change_{};
  bool has_move_position_ = false;
  bool has_move_rotation_ = false;
  Vec3 move_position_{};
  Quat move_rotation_{};
  void* slot_ = nullptr;
};

}  // namespace platform
