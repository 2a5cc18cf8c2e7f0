#pragma once
// The physics world: a service that steps rigid bodies at the runtime's fixed 0.02 s of game
// time, raises trigger events and answers line casts and sphere overlaps. Bullet does the
// work behind this header; nothing here needs its headers.
//
// One step: transforms are read into the world (colliders follow their objects; a body
// whose object was moved by code is teleported), the bodies move, dynamic bodies write
// their pose back to their objects, then trigger events go out.
//
// Triggers: a pair of overlapping colliders raises events when at least one is a trigger,
// at least one moves (it has a rigid body, or is a character controller), and they do not
// belong to the same rigid body. The enabled components of each collider's object (and of
// its rigid body's object, where that is another one) receive on_trigger_enter with the
// other collider in the first step of the overlap, on_trigger_stay in every later step,
// and on_trigger_exit in the first step without it. A collider that is destroyed, disabled
// or deactivated simply leaves its pairs: no exit is raised for it, and it raises nothing
// until it takes part again. In a step, exits go first, then enters and stays, each in the
// order in which the colliders joined the world.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/service.h"
#include "platform/math/vec.h"
#include "platform/physics/layer_mask.h"

namespace platform {

class CharacterController;
class Collider;
class Rigidbody;

// Queries hit trigger colliders unless told to ignore them, as the engine's do by default.
enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
  Vec3 point{};
  Vec3 normal{};       // unit surface normal at the point, facing the ray
  float distance = 0;  // from the start of the ray, metres
  Collider* collider = nullptr;
};

class PhysicsWorld : public Service {
 public:
  explicit PhysicsWorld(Runtime& rt);
  ~PhysicsWorld() override;

  void fixed_step(double dt) override;

  Vec3 gravity() const { return gravity_; }
  void set_gravity(Vec3 g) { gravity_ = g; }

  // The nearest hit on the segment from `from` to `to` on the mask's layers.
  std::optional<RaycastHit> line_cast(Vec3 from, Vec3 to, LayerMask mask = LayerMask::everything(),
                                      QueryTriggers triggers = QueryTriggers::Collide);
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float max_distance,
                                    LayerMask mask = LayerMask::everything(),
                                    QueryTriggers triggers = QueryTriggers::Collide);
  // Whether a sphere touches or overlaps any collider on the mask's layers.
  bool check_sphere(Vec3 center, float radius, LayerMask mask = LayerMask::everything(),
                    QueryTriggers triggers = QueryTriggers::Collide);
  // The colliders it touches, in the order in which they joined the world.
  std::vector<Collider*> overlap_sphere(Vec3 center, float radius, LayerMask mask = LayerMask::everything(),
                                        QueryTriggers triggers = QueryTriggers::Collide);

  std::uint64_t step_count() const { return steps_; }
  std::size_t collider_count() const;
  std::size_t body_count() const;
  // How many times a collider's place was read from its transform: only those that moved are.
  std::uint64_t collider_poses_read() const;

  struct Impl;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class CharacterController;

  void add(Collider& c);
  void remove(Collider& c);
  void add(Rigidbody& rb);
  void remove(Rigidbody& rb);
  // The controller's collide-and-slide; returns CollisionFlags bits.
  std::uint8_t move_character(CharacterController& cc, Vec3 motion);

  std::unique_ptr<Impl> impl_;
  Vec3 gravity_{0, -9.81f, 0};
  std::uint64_t steps_ = 0;
};

}  // namespace platform
