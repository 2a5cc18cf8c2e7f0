#pragma once
// Colliders: the shapes of an object for physics, triggers and queries. A collider takes
// part while its component is enabled on an active object. It moves with the nearest
// rigid body on its object or a parent; without one it is static and follows its object's
// transform, read again before every physics step and every query. Changes of its editor
// values (shape, size, trigger flag) and of the hierarchy above it take effect at the next
// physics step, or at once when some collider or body joined or left the world since.
#include "platform/core/component.h"
#include "platform/math/vec.h"

namespace platform {

class Rigidbody;
class PhysicsWorld;

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Component {
 public:
  ~Collider() override;

  // Editor values.
  Vec3 center{};  // in the object's local space (scaled with it)
  bool is_trigger = false;

  virtual ColliderShape shape() const = 0;
  // The enabled rigid body on this object or its nearest parent that has one; null when static.
  Rigidbody* attached_rigidbody() const;

 protected:
  Collider() = default;
  void on_enable() override;
  void on_disable() override;

 private:
  friend class PhysicsWorld;
  void* slot_ = nullptr;  // the world's record while the collider takes part
};

class BoxCollider : public Collider {
 public:
  explicit BoxCollider(Vec3 size_ = {1, 1, 1}, Vec3 center_ = {}) : size(size_) { center = center_; }
  Vec3 size{1, 1, 1};  // full edge lengths in local units
  ColliderShape shape() const override { return ColliderShape::Box; }
};

class SphereCollider : public Collider {
 public:
  explicit SphereCollider(float radius_ = 0.5f, Vec3 center_ = {}) : radius(radius_) { center = center_; }
  float radius = 0.5f;  // scaled by the largest axis of the object's scale
  ColliderShape shape() const override { return ColliderShape::Sphere; }
};

class CapsuleCollider : public Collider {
 public:
  explicit CapsuleCollider(float radius_ = 0.5f, float height_ = 2.0f, Vec3 center_ = {})
      : radius(radius_), height(height_) {
    center = center_;
  }
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // axis of the capsule: 0 X, 1 Y, 2 Z
  ColliderShape shape() const override { return ColliderShape::Capsule; }
};

}  // namespace platform
