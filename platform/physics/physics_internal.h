#pragma once
// The world's records behind PhysicsWorld. Only the physics sources include this (and Bullet).
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/ref.h"
#include "platform/math/quat.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {

// What a collider's Bullet shape was built from; a change rebuilds it.
struct ShapeKey {
  ColliderShape kind = ColliderShape::Box;
  float a = 0, b = 0, c = 0;  // box half extents, sphere radius, capsule radius and half height
  int axis = 1;
  bool trigger = false;
  friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
};

// The editor values a shape is built from, as last read: with the same values and the same
// pose version (which covers the scale) the shape's key comes out the same.
struct ShapeInputs {
  float a = 0, b = 0, c = 0;  // box size, sphere radius, capsule or controller radius and height
  int direction = 0;
  bool trigger = false;
  friend bool operator==(const ShapeInputs&, const ShapeInputs&) = default;
};

struct BodyRec;

// A collider's Bullet shape: on the heap, or built in its record's room (a solo collider's,
// which nothing else holds) and only destroyed there.
struct ShapeDelete {
  bool in_room = false;
  void operator()(btCollisionShape* s) const {
    if (in_room)
      s->~btCollisionShape();
    else
      delete s;
  }
};
using ShapePtr = std::unique_ptr<btCollisionShape, ShapeDelete>;
constexpr std::size_t kShapeRoom = std::max({sizeof(btBoxShape), sizeof(btSphereShape), sizeof(btCapsuleShape),
                                             sizeof(btCapsuleShapeX), sizeof(btCapsuleShapeZ)});
constexpr std::size_t kShapeAlign = std::max({alignof(btBoxShape), alignof(btSphereShape), alignof(btCapsuleShape)});

// Bullet objects carry these in their user index: what the user pointer points at.
enum : int { kQueryObject = 0, kColliderObject = 1, kBodyObject = 2 };

struct ColliderRec {
  Collider* c = nullptr;
  std::uint64_t seq = 0;
  bool dead = false;
  bool character = false;
  bool has_key = false;
  ShapeKey key;
  ShapeInputs inputs;  // when the key was last made (or found the same)
  alignas(kShapeAlign) unsigned char shape_room[kShapeRoom];
  ShapePtr shape;
  // Static, trigger and character colliders: the object (and its shape) live in the record's
  // own room, so that a map's colliders joining cost no allocation of Bullet's each (which
  // zeroes them too).
  struct InRoom {
    void operator()(btCollisionObject* o) const { o->~btCollisionObject(); }
  };
  alignas(btCollisionObject) unsigned char solo_room[sizeof(btCollisionObject)];
  std::unique_ptr<btCollisionObject, InRoom> solo;
  // Its solo object's broadphase proxy, when it joined where no pair search was made.
  alignas(btDbvtProxy) unsigned char proxy_room[sizeof(btDbvtProxy)];
  BodyRec* attached = nullptr;              // the body it moves with
  bool in_compound = false;                 // a solid part of `attached`'s shape
  int child = -1;
  btTransform child_local = btTransform::getIdentity();
  // The transform's pose version when its body was last looked for, and when its solo pose
  // was last read (with the centre then): unchanged, neither needs looking at again.
  std::uint64_t tree_seen = 0;
  bool posed = false;
  bool pose_given = false;  // its solo object was just made with the transform's pose
  std::uint64_t pose_seen = 0;
  Vec3 center_seen{};
  // The step after which Bullet's own pass has given its solo object the box it keeps
  // (an object added between steps has only the tight box Bullet made it with).
  std::uint64_t aabb_ready = 0;
  // Its static solo object's broadphase box was last set from the pose it has now.
  bool box_current = false;
  bool moving() const { return attached != nullptr || character; }
};

struct BodyRec {
  Rigidbody* rb = nullptr;
  std::uint64_t seq = 0;
  bool dead = false;
  bool dirty = true;  // parts or mass settings changed: rebuild the shape and re-add
  bool fresh = true;  // joined since the last full sync: colliders below may now be its own
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRec*> parts;
  float mass = 0;
  bool kinematic = false;
  bool placed = false;
  bool moved = false;  // a move target was applied this step
  Vec3 last_pos{};
  Quat last_rot{};
};

// Bullet's world with its box pass of every step kept as it is, less the work for a still
// static object: its box would come out as the one it has, and Bullet's broadphase would only
// move it to the current stage, which is what happens to it here.
class StepWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override;
  // Boxes one object as Bullet's pass would, keeping note of a static collider's box;
  // `lone_statics` leaves out the pair search (see pairs_cannot_form).
  void update_box(btCollisionObject& o, bool lone_statics);
  // Set for the step's own pass by the world that steps it.
  bool step_lone_statics = false;
};

// Bullet's broadphase, less the allocation of a proxy that joins without a pair search: that
// one is made in the room its adder names, as Bullet's createProxy would make it there.
class RoomBroadphase : public btDbvtBroadphase {
 public:
  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int group, int mask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  // For the next createProxy alone, and only where it makes no pair search.
  unsigned char* room = nullptr;
};

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  RoomBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  StepWorld world{&dispatcher, &broadphase, &solver, &config};
  Filter filter;

  // In joining order; a dropped one stays, marked dead, until the next purge, so that a
  // scene's teardown costs one pass and not one search per collider.
  std::vector<std::unique_ptr<ColliderRec>> colliders;
  std::size_t dropped = 0;  // dead ones still in `colliders`
  std::vector<std::unique_ptr<BodyRec>> bodies;
  std::vector<std::unique_ptr<ColliderRec>> dead_colliders;
  std::vector<std::unique_ptr<BodyRec>> dead_bodies;
  std::vector<ShapePtr> retired_shapes;
  // Overlapping trigger pairs of the last step, sorted by the joining order of the two
  // colliders; the others are raise_triggers' own, kept for their room.
  struct TriggerPair {
    std::pair<std::uint64_t, std::uint64_t> key;
    ColliderRec* a;
    ColliderRec* b;
  };
  enum TriggerKind { kEnter, kStay, kExit };
  struct TriggerEvent {
    TriggerKind kind;
    ColliderRec* a;
    ColliderRec* b;
  };
  std::vector<TriggerPair> pairs;
  std::vector<TriggerPair> pairs_now;
  std::vector<TriggerEvent> trigger_events;
  std::vector<Component*> trigger_targets;
  std::vector<WeakHandle> trigger_ids;
  std::uint64_t next_seq = 1;
  int characters = 0;  // live character colliders
  bool dispatching = false;
  bool topology_dirty = true;  // a collider or body joined or left since the last full sync
  std::vector<const SceneObject*> joined_tops;  // sync's own: the objects of fresh bodies
  std::uint64_t poses_read = 0;

  // Reads every transform into the world; `stepping` also hands over velocities, forces
  // and move targets for the coming step. True when colliders' places and shapes were
  // looked at again (always when stepping).
  bool sync(bool stepping, float dt);
  void sync_for_query();
  // The world holds only still colliders and no pair: no pair search can find one to keep.
  bool pairs_cannot_form();
  void drop(ColliderRec& r);
  // Moves the dropped colliders out of `colliders` and their trigger pairs out of `pairs`.
  void purge();
  void drop(BodyRec& b);
  void detach(ColliderRec& r);
  void attach(ColliderRec& r, BodyRec* body);
  void rebuild(BodyRec& b);
  void write_back();
  void raise_triggers();
  void collect_garbage();

  ColliderRec* collider_of(const btCollisionObject* o, int child) const;
  static BodyRec* body_of(const Collider& c);
};

// Conversions between our maths and Bullet's.
inline btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat from_bt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform bt_pose(Vec3 p, Quat q) { return btTransform(bt(q), bt(p)); }

}  // namespace platform
