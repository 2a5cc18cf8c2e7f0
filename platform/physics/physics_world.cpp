#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/runtime.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_internal.h"

namespace platform {

namespace {

constexpr float kMinExtent = 1e-4f;

Vec3 abs_scale(const Transform& t) {
  const Vec3 s = t.lossy_scale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

float axis_of(Vec3 v, int axis) { return axis == 0 ? v.x : (axis == 2 ? v.z : v.y); }

// The pose of a collider's object relative to its body's object, built from local values
// only, so that it stays bit-identical while the body moves.
btTransform relative_pose(const Collider& c, const SceneObject& body_obj) {
  const Transform* t = &c.object().transform();
  Vec3 p = c.center;
  Quat q{};
  while (t != nullptr && &t->object() != &body_obj) {
    p = t->local_rotation() * scale(t->local_scale(), p) + t->local_position();
    q = t->local_rotation() * q;
    t = t->parent();
  }
  p = scale(body_obj.transform().lossy_scale(), p);
  return bt_pose(p, q.normalized());
}


constexpr std::size_t kMaxJoinedTops = 8;

bool at_or_below(const SceneObject& o, const std::vector<const SceneObject*>& tops) {
  for (const Transform* t = &o.transform(); t != nullptr; t = t->parent())
    if (std::find(tops.begin(), tops.end(), &t->object()) != tops.end()) return true;
  return false;
}

// What the pair filter asks of an object, kept in its second user index when it joins the
// world (an object without them, a query's probe, has all bits set: -1).
enum : int { kPairQuery = 1, kPairTrigger = 2, kPairMoving = 4, kPairDynamic = 8, kPairAttached = 16 };

int pair_bits(const ColliderRec& r) {
  return (r.key.trigger ? kPairTrigger : 0) | (r.moving() ? kPairMoving : 0) | (r.attached != nullptr ? kPairAttached : 0);
}

int pair_bits(const BodyRec& b) { return kPairMoving | kPairAttached | (b.kinematic ? 0 : kPairDynamic); }

// The body an object moves with, for one whose bits say it has one.
const BodyRec* attached_of(const btCollisionObject* o) {
  if (o->getUserIndex() == kBodyObject) return static_cast<const BodyRec*>(o->getUserPointer());
  return static_cast<const ColliderRec*>(o->getUserPointer())->attached;
}

btTransform solo_pose(const ColliderRec& r) {
  const Transform& t = r.c->object().transform();
  // A character's capsule stays upright whatever its object's turn.
  if (r.character) return bt_pose(t.position() + scale(t.lossy_scale(), r.c->center), Quat{});
  // transform_point's sum, with the rotation walked up the tree once: this runs for every
  // solo collider before every step and query.
  const Quat q = t.rotation();
  return bt_pose(t.position() + q * scale(t.lossy_scale(), r.c->center), q);
}

ShapeInputs shape_inputs(const Collider& c, bool character) {
  ShapeInputs in;
  in.trigger = c.is_trigger;
  if (character) {
    const auto& cc = static_cast<const CharacterController&>(c);
    in.a = cc.radius;
    in.b = cc.height;
    return in;
  }
  switch (c.shape()) {
    case ColliderShape::Box: {
      const Vec3 size = static_cast<const BoxCollider&>(c).size;
      in.a = size.x;
      in.b = size.y;
      in.c = size.z;
      break;
    }
    case ColliderShape::Sphere: in.a = static_cast<const SphereCollider&>(c).radius; break;
    case ColliderShape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      in.a = cap.radius;
      in.b = cap.height;
      in.direction = cap.direction;
      break;
    }
  }
  return in;
}

ShapeKey shape_key(const Collider& c, bool character) {
  ShapeKey k;
  k.kind = c.shape();
  k.trigger = c.is_trigger;
  const Vec3 s = abs_scale(c.object().transform());
  switch (k.kind) {
    case ColliderShape::Box: {
      const auto& box = static_cast<const BoxCollider&>(c);
      const Vec3 h = scale(box.size, s) * 0.5f;
      k.a = std::max(std::fabs(h.x), kMinExtent);
      k.b = std::max(std::fabs(h.y), kMinExtent);
      k.c = std::max(std::fabs(h.z), kMinExtent);
      break;
    }
    case ColliderShape::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(c);
      k.a = std::max(std::fabs(sphere.radius) * std::max({s.x, s.y, s.z}), kMinExtent);
      break;
    }
    case ColliderShape::Capsule: {
      float radius = 0, height = 0;
      int axis = 1;
      if (character) {
        const auto& cc = static_cast<const CharacterController&>(c);
        radius = cc.radius;
        height = cc.height;
        k.trigger = false;  // a controller is always solid
      } else {
        const auto& cap = static_cast<const CapsuleCollider&>(c);
        radius = cap.radius;
        height = cap.height;
        axis = cap.direction < 0 || cap.direction > 2 ? 1 : cap.direction;
      }
      const float along = axis_of(s, axis);
      const float across = axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
      k.axis = axis;
      k.a = std::max(std::fabs(radius) * across, kMinExtent);
      k.b = std::max(std::fabs(height) * along * 0.5f - k.a, 0.0f);
      break;
    }
  }
  return k;
}

// In `room` (zeroed first, as Bullet's allocator would give it) when there is one.
template <class T, class... Args>
ShapePtr new_shape(unsigned char* room, Args... args) {
  static_assert(sizeof(T) <= kShapeRoom && alignof(T) <= kShapeAlign);
  if (room == nullptr) return ShapePtr(new T(args...), ShapeDelete{false});
  std::memset(room, 0, kShapeRoom);
  return ShapePtr(new (room) T(args...), ShapeDelete{true});
}

ShapePtr make_shape(const ShapeKey& k, unsigned char* room) {
  switch (k.kind) {
    case ColliderShape::Box: {
      ShapePtr box = new_shape<btBoxShape>(room, btVector3(k.a, k.b, k.c));
      // Bullet rounds box corners by its margin; keep it well inside thin boxes.
      const float smallest = std::min({k.a, k.b, k.c});
      if (smallest < 0.2f) box->setMargin(smallest * 0.2f);
      return box;
    }
    case ColliderShape::Sphere:
      return new_shape<btSphereShape>(room, k.a);
    case ColliderShape::Capsule:
      if (k.axis == 0) return new_shape<btCapsuleShapeX>(room, k.a, k.b * 2);
      if (k.axis == 2) return new_shape<btCapsuleShapeZ>(room, k.a, k.b * 2);
      return new_shape<btCapsuleShape>(room, k.a, k.b * 2);
  }
  return new_shape<btSphereShape>(room, k.a);
}

// Out of use: a shape in its record's room goes at once (only its solo object held it); one
// on the heap may still be a part of its body's old compound until that is rebuilt.
void retire(ShapePtr& shape, std::vector<ShapePtr>& retired) {
  if (!shape) return;
  if (shape.get_deleter().in_room)
    shape.reset();
  else
    retired.push_back(std::move(shape));
}

// Bullet's list of the proxies of one stage.
void unlink(btDbvtProxy& p, btDbvtProxy*& list) {
  if (p.links[0] != nullptr)
    p.links[0]->links[1] = p.links[1];
  else
    list = p.links[1];
  if (p.links[1] != nullptr) p.links[1]->links[0] = p.links[0];
}

void link_first(btDbvtProxy& p, btDbvtProxy*& list) {
  p.links[0] = nullptr;
  p.links[1] = list;
  if (list != nullptr) list->links[0] = &p;
  list = &p;
}

bool in_room(const btBroadphaseProxy* p) {
  const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
  return o->getUserIndex() == kColliderObject &&
         static_cast<const void*>(static_cast<const ColliderRec*>(o->getUserPointer())->proxy_room) == p;
}

// The proxy joins the broadphase's current stage, as Bullet's setAabb has it do whatever box
// it is given: so it never ages into the fixed set while it is boxed at every step.
void restage(btDbvtBroadphase& bp, btDbvtProxy& p) {
  unlink(p, bp.m_stageRoots[p.stage]);
  p.stage = bp.m_stageCurrent;
  link_first(p, bp.m_stageRoots[bp.m_stageCurrent]);
}

// A pair search of Bullet's walks a stack that grows with the tree's height, which is below
// its leaf count: with fewer leaves than the stack has room for, it never grows.
bool search_stack_holds(const btDbvtBroadphase& bp, int room) {
  return bp.m_sets[0].m_leaves < room && bp.m_sets[1].m_leaves < room;
}

}  // namespace

// ---- RoomBroadphase -------------------------------------------------------------------------

btBroadphaseProxy* RoomBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                               void* userPtr, int group, int mask, btDispatcher* dispatcher) {
  unsigned char* const at = room;
  room = nullptr;
  if (at == nullptr || !m_deferedcollide)
    return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
  // Bullet's steps, in zeroed room as its allocator gives it, less the pair search.
  std::memset(at, 0, sizeof(btDbvtProxy));
  auto* proxy = new (at) btDbvtProxy(aabbMin, aabbMax, userPtr, group, mask);
  proxy->stage = m_stageCurrent;
  proxy->m_uniqueId = ++m_gid;
  proxy->leaf = m_sets[0].insert(btDbvtVolume::FromMM(aabbMin, aabbMax), proxy);
  link_first(*proxy, m_stageRoots[m_stageCurrent]);
  return proxy;
}

void RoomBroadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
  if (!in_room(absproxy)) {
    btDbvtBroadphase::destroyProxy(absproxy, dispatcher);
    return;
  }
  // Bullet's steps, less the free.
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  m_sets[proxy->stage == STAGECOUNT ? 1 : 0].remove(proxy->leaf);
  unlink(*proxy, m_stageRoots[proxy->stage]);
  m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
  proxy->~btDbvtProxy();
  m_needcleanup = true;
}

// ---- StepWorld ------------------------------------------------------------------------------

void StepWorld::update_box(btCollisionObject& o, bool lone_statics) {
  auto& bp = *static_cast<btDbvtBroadphase*>(getBroadphase());
  auto* proxy = static_cast<btDbvtProxy*>(o.getBroadphaseHandle());
  if (lone_statics && proxy != nullptr && search_stack_holds(bp, btDbvt::DOUBLE_STACKSIZE - 4)) {
    // setAabb as it is, less its pair search; what the search leaves behind besides pairs is
    // its stack's size, which is given here as the search would give it.
    const bool was_fixed = proxy->stage == btDbvtBroadphase::STAGECOUNT;
    const unsigned done = bp.m_updates_done;
    bp.m_deferedcollide = true;
    updateSingleAabb(&o);
    bp.m_deferedcollide = false;
    if ((was_fixed && proxy->stage != btDbvtBroadphase::STAGECOUNT) || bp.m_updates_done != done) {
      if (bp.m_sets[1].m_root != nullptr) bp.m_sets[1].m_stkStack.resize(btDbvt::DOUBLE_STACKSIZE);
      bp.m_sets[0].m_stkStack.resize(btDbvt::DOUBLE_STACKSIZE);
    }
  } else {
    updateSingleAabb(&o);
  }
  if (o.getUserIndex() == kColliderObject && o.isStaticObject())
    static_cast<ColliderRec*>(o.getUserPointer())->box_current = true;
}

void StepWorld::updateAabbs() {
  auto& bp = *static_cast<btDbvtBroadphase*>(getBroadphase());
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject& o = *m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !o.isActive()) continue;
    if (o.getUserIndex() == kColliderObject && static_cast<const ColliderRec*>(o.getUserPointer())->box_current) {
      // A still static object's box, made again from the same pose and shape, is the one its
      // proxy was given last; setAabb keeps a leaf that holds that box (so no pairs are looked
      // for) and only moves the proxy to the current stage.
      auto& proxy = *static_cast<btDbvtProxy*>(o.getBroadphaseHandle());
      const btDbvtVolume box = btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax);
      if (proxy.stage != btDbvtBroadphase::STAGECOUNT && Intersect(proxy.leaf->volume, box) &&
          proxy.leaf->volume.Contain(box)) {
        ++bp.m_updates_call;
        restage(bp, proxy);
        continue;
      }
    }
    update_box(o, step_lone_statics);
  }
}

// ---- Impl -----------------------------------------------------------------------------------

bool PhysicsWorld::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
  const int fa = a->getUserIndex2(), fb = b->getUserIndex2();
  const int either = fa | fb;
  if ((either & kPairQuery) != 0) return true;
  if ((fa & fb & kPairAttached) != 0 && attached_of(a) == attached_of(b)) return false;  // parts of one body
  if ((either & kPairTrigger) != 0) return (either & kPairMoving) != 0;
  return (either & kPairDynamic) != 0;
}

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setGravity(bt(o.gravity()));
  world.getSolverInfo().m_numIterations = 10;
}

PhysicsWorld::Impl::~Impl() {
  // Bullet's world still walks its objects when it goes, so take them out first.
  for (auto& r : colliders) {
    if (r->dead) continue;
    if (r->solo) world.removeCollisionObject(r->solo.get());
    r->c->slot_ = nullptr;
  }
  for (auto& b : bodies) {
    if (b->body && b->body->isInWorld()) world.removeRigidBody(b->body.get());
    b->rb->slot_ = nullptr;
  }
}

BodyRec* PhysicsWorld::Impl::body_of(const Collider& c) {
  Rigidbody* rb = c.attached_rigidbody();
  return rb == nullptr ? nullptr : static_cast<BodyRec*>(rb->slot_);
}

ColliderRec* PhysicsWorld::Impl::collider_of(const btCollisionObject* o, int child) const {
  if (o->getUserIndex() == kColliderObject) return static_cast<ColliderRec*>(o->getUserPointer());
  if (o->getUserIndex() == kBodyObject) {
    const auto* b = static_cast<const BodyRec*>(o->getUserPointer());
    if (child >= 0 && child < static_cast<int>(b->parts.size())) return b->parts[static_cast<std::size_t>(child)];
    if (b->parts.size() == 1) return b->parts.front();
  }
  return nullptr;
}

void PhysicsWorld::Impl::detach(ColliderRec& r) {
  if (r.solo) {
    world.removeCollisionObject(r.solo.get());
    r.solo.reset();
  }
  if (r.in_compound && r.attached != nullptr) {
    auto& parts = r.attached->parts;
    parts.erase(std::remove(parts.begin(), parts.end(), &r), parts.end());
    r.attached->dirty = true;
  }
  r.in_compound = false;
  r.child = -1;
  r.attached = nullptr;
  retire(r.shape, retired_shapes);
}

void PhysicsWorld::Impl::attach(ColliderRec& r, BodyRec* body) {
  const bool part = body != nullptr && !r.key.trigger && !r.character;
  r.shape = make_shape(r.key, part ? nullptr : r.shape_room);
  r.attached = body;
  if (part) {
    r.in_compound = true;
    body->parts.push_back(&r);
    body->dirty = true;
    return;
  }
  std::memset(r.solo_room, 0, sizeof r.solo_room);
  r.solo.reset(new (r.solo_room) btCollisionObject());
  r.box_current = false;
  r.solo->setCollisionShape(r.shape.get());
  r.solo->setUserIndex(kColliderObject);
  r.solo->setUserPointer(&r);
  int flags = r.character ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (r.key.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  r.solo->setCollisionFlags(flags);
  r.solo->setUserIndex2(pair_bits(r));
  r.solo->forceActivationState(DISABLE_DEACTIVATION);
  const btTransform pose = solo_pose(r);
  r.solo->setWorldTransform(pose);
  // This sync's pose pass would make the same pose again and find it there; one with a NaN
  // is never equal to itself, so that pass sets it again, as it always did.
  r.pose_given = pose == pose;
  // createProxy's search of the trees for pairs is left out where it cannot find one to keep
  // (its stack lives on the C stack, so nothing else of it stays).
  const bool quiet = !r.character && pairs_cannot_form() && search_stack_holds(broadphase, btDbvt::SIMPLE_STACKSIZE);
  broadphase.m_deferedcollide = quiet;
  broadphase.room = r.proxy_room;
  world.addCollisionObject(r.solo.get(), 1, -1);
  broadphase.m_deferedcollide = false;
  r.aabb_ready = owner.step_count() + 1;
}

// Bullet's filter (ours) turns down every pair of two still colliders, so with no body and no
// character in the world a search adds no pair. Its other trace, the count of pairs it looked
// at, only sizes the step's clean-up of the cache: with the cache empty now, every pair there
// at the clean-up comes from a search made after this one, so that count already exceeds the
// pairs there and the clean-up looks at all of them either way.
bool PhysicsWorld::Impl::pairs_cannot_form() {
  return bodies.empty() && characters == 0 && broadphase.getOverlappingPairCache()->getNumOverlappingPairs() == 0;
}

void PhysicsWorld::Impl::rebuild(BodyRec& b) {
  b.dirty = false;
  Rigidbody& rb = *b.rb;
  if (b.body && b.body->isInWorld()) world.removeRigidBody(b.body.get());
  std::sort(b.parts.begin(), b.parts.end(), [](const ColliderRec* x, const ColliderRec* y) { return x->seq < y->seq; });

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
  for (std::size_t i = 0; i < b.parts.size(); ++i) {
    ColliderRec& p = *b.parts[i];
    p.child = static_cast<int>(i);
    p.child_local = relative_pose(*p.c, rb.object());
    compound->addChildShape(p.child_local, p.shape.get());
  }
  b.kinematic = rb.is_kinematic;
  b.mass = std::max(rb.mass, 1e-3f);
  const btScalar mass = b.kinematic ? 0 : b.mass;
  btVector3 inertia(0, 0, 0);
  if (!b.kinematic) {
    if (b.parts.empty()) {
      const float i = 0.4f * b.mass * 0.25f;  // a solid ball of radius 0.5
      inertia.setValue(i, i, i);
    } else {
      compound->calculateLocalInertia(mass, inertia);
    }
  }
  const btTransform pose = bt_pose(rb.object().transform().position(), rb.object().transform().rotation());
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, compound.get(), inertia);
    b.body = std::make_unique<btRigidBody>(ci);
    b.body->setUserIndex(kBodyObject);
    b.body->setUserPointer(&b);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.placed = true;
    b.last_pos = rb.object().transform().position();
    b.last_rot = rb.object().transform().rotation();
  } else {
    b.body->setCollisionShape(compound.get());
    b.body->setMassProps(mass, inertia);
    b.body->updateInertiaTensor();
  }
  if (b.compound) retired_shapes.emplace_back(b.compound.release(), ShapeDelete{false});
  b.compound = std::move(compound);
  b.body->setCollisionFlags(b.kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0);
  b.body->setFlags(BT_DISABLE_WORLD_GRAVITY);
  b.body->setUserIndex2(pair_bits(b));
  b.body->forceActivationState(DISABLE_DEACTIVATION);
  world.addRigidBody(b.body.get(), 1, -1);
}

void PhysicsWorld::Impl::drop(ColliderRec& r) {
  if (r.dead) return;
  topology_dirty = true;
  detach(r);
  r.dead = true;
  if (r.character) --characters;
  r.c->slot_ = nullptr;
  ++dropped;
}

void PhysicsWorld::Impl::purge() {
  if (dropped == 0) return;
  dropped = 0;
  pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [](const TriggerPair& p) { return p.a->dead || p.b->dead; }),
              pairs.end());
  auto kept = colliders.begin();
  for (auto& r : colliders) {
    if (r->dead)
      dead_colliders.push_back(std::move(r));
    else
      *kept++ = std::move(r);
  }
  colliders.erase(kept, colliders.end());
}

void PhysicsWorld::Impl::drop(BodyRec& b) {
  if (b.dead) return;
  topology_dirty = true;
  b.dead = true;
  b.rb->slot_ = nullptr;
  if (b.body && b.body->isInWorld()) world.removeRigidBody(b.body.get());
  // Its colliders find their new place (static, or a parent body) at the next sync.
  for (auto& r : colliders) {
    if (r->attached != &b) continue;
    if (r->solo) {
      world.removeCollisionObject(r->solo.get());
      r->solo.reset();
    }
    r->attached = nullptr;
    r->in_compound = false;
    r->has_key = false;
    retire(r->shape, retired_shapes);
  }
  if (b.compound) retired_shapes.emplace_back(b.compound.release(), ShapeDelete{false});
  for (auto it = bodies.begin(); it != bodies.end(); ++it) {
    if (it->get() == &b) {
      dead_bodies.push_back(std::move(*it));
      bodies.erase(it);
      break;
    }
  }
}

bool PhysicsWorld::Impl::sync(bool stepping, float dt) {
  // Destroyed components count as gone at once, before their disable arrives.
  for (std::size_t i = bodies.size(); i-- > 0;)
    if (!bodies[i]->rb->is_active_and_enabled()) drop(*bodies[i]);
  purge();
  for (std::size_t i = colliders.size(); i-- > 0;)
    if (!colliders[i]->c->is_active_and_enabled()) drop(*colliders[i]);
  purge();

  // Where each collider belongs, and its shape: at every step, and for a query only after
  // something joined or left (editor values changed in between wait for the step).
  const bool full = stepping || topology_dirty;
  topology_dirty = false;
  // Bodies that joined since: only colliders at or below one of them may now belong to it
  // (a body that left has already let its own colliders go). Many at once: look at all.
  joined_tops.clear();
  bool relook_all = false;
  if (full) {
    for (auto& b : bodies) {
      if (!b->fresh) continue;
      b->fresh = false;
      if (joined_tops.size() < kMaxJoinedTops)
        joined_tops.push_back(&b->rb->object());
      else
        relook_all = true;
    }
  }
  const bool any_joined = !joined_tops.empty();
  for (auto& rp : colliders) {
    if (!full) break;
    ColliderRec& r = *rp;
    // Its body changes only when a body joins above it or its own leaves, or when it or a
    // parent is moved or reparented, which changes its pose version.
    const std::uint64_t version = r.c->object().transform().pose_version();
    const ShapeInputs inputs = shape_inputs(*r.c, r.character);
    const bool relook =
        !r.has_key || version != r.tree_seen || relook_all || (any_joined && at_or_below(r.c->object(), joined_tops));
    // The same editor values at the same scale make the same key.
    if (!relook && inputs == r.inputs) continue;
    r.inputs = inputs;
    const ShapeKey key = shape_key(*r.c, r.character);
    // With no body in the world no rigid body has a record, so none is looked for.
    BodyRec* wanted = relook ? (bodies.empty() ? nullptr : body_of(*r.c)) : r.attached;
    r.tree_seen = version;
    if (r.has_key && key == r.key && wanted == r.attached) continue;
    detach(r);
    r.key = key;
    r.has_key = true;
    attach(r, wanted);
  }
  for (auto& b : bodies) {
    Rigidbody& rb = *b->rb;
    if (full && b->body && (rb.is_kinematic != b->kinematic || std::max(rb.mass, 1e-3f) != b->mass)) b->dirty = true;
    if (b->dirty || !b->body) rebuild(*b);
  }

  // Poses.
  for (auto& rp : colliders) {
    ColliderRec& r = *rp;
    if (r.solo) {
      const bool given = std::exchange(r.pose_given, false);
      const std::uint64_t version = r.c->object().transform().pose_version();
      if (r.posed && version == r.pose_seen && r.c->center == r.center_seen) continue;
      r.posed = true;
      r.pose_seen = version;
      r.center_seen = r.c->center;
      ++poses_read;
      if (given) continue;
      const btTransform pose = solo_pose(r);
      if (pose == r.solo->getWorldTransform()) continue;
      r.solo->setWorldTransform(pose);
      r.box_current = false;
      if (!stepping) world.update_box(*r.solo, pairs_cannot_form());
    } else if (full && r.in_compound && r.attached != nullptr && r.attached->compound) {
      const btTransform local = relative_pose(*r.c, r.attached->rb->object());
      if (!(local == r.child_local)) {
        r.child_local = local;
        r.attached->compound->updateChildTransform(r.child, local, true);
      }
    }
  }
  const btVector3 g = bt(owner.gravity());
  world.setGravity(g);
  for (auto& bp : bodies) {
    BodyRec& b = *bp;
    Rigidbody& rb = *b.rb;
    Transform& t = rb.object().transform();
    btRigidBody& body = *b.body;
    const Vec3 pos = t.position();
    const Quat rot = t.rotation();
    if (pos != b.last_pos || rot != b.last_rot) {
      // Moved by code: a teleport.
      const btTransform pose = bt_pose(pos, rot);
      body.setWorldTransform(pose);
      body.setInterpolationWorldTransform(pose);
      b.last_pos = pos;
      b.last_rot = rot;
      if (!stepping) world.updateSingleAabb(&body);
    }
    if (!stepping) continue;
    if (rb.has_move_position_ || rb.has_move_rotation_) {
      btTransform target = body.getWorldTransform();
      if (rb.has_move_position_) target.setOrigin(bt(rb.move_position_));
      if (rb.has_move_rotation_) target.setRotation(bt(rb.move_rotation_.normalized()));
      body.setWorldTransform(target);
      if (!b.kinematic) body.setInterpolationWorldTransform(target);
      rb.has_move_position_ = rb.has_move_rotation_ = false;
      b.moved = true;
    }
    body.setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angular_drag, 0.0f, 1.0f));
    body.setGravity(rb.use_gravity && !b.kinematic ? g : btVector3(0, 0, 0));
    if (b.kinematic) {
      rb.force_ = rb.torque_ = rb.impulse_ = rb.angular_impulse_ = Vec3{};
      rb.accel_ = rb.angular_accel_ = rb.velocity_change_ = rb.angular_velocity_change_ = Vec3{};
      continue;
    }
    body.setLinearVelocity(bt(rb.velocity_ + rb.velocity_change_ + rb.accel_ * dt));
    body.setAngularVelocity(bt(rb.angular_velocity_ + rb.angular_velocity_change_ + rb.angular_accel_ * dt));
    if (rb.impulse_ != Vec3{}) body.applyCentralImpulse(bt(rb.impulse_));
    if (rb.angular_impulse_ != Vec3{}) body.applyTorqueImpulse(bt(rb.angular_impulse_));
    if (rb.force_ != Vec3{}) body.applyCentralForce(bt(rb.force_));
    if (rb.torque_ != Vec3{}) body.applyTorque(bt(rb.torque_));
    rb.force_ = rb.torque_ = rb.impulse_ = rb.angular_impulse_ = Vec3{};
    rb.accel_ = rb.angular_accel_ = rb.velocity_change_ = rb.angular_velocity_change_ = Vec3{};
  }
  return full;
}

void PhysicsWorld::Impl::sync_for_query() {
  if (!sync(false, 0)) return;
  // Bullet's pass over every object, less the still solo ones whose box it would set to the
  // box they have: one placed again since the last step got its box then, and the rest did
  // at the step. Bodies moved in the step, and objects added since have only a tight box.
  const std::uint64_t steps = owner.step_count();
  const bool lone_statics = pairs_cannot_form();
  btCollisionObjectArray& objects = world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    btCollisionObject* o = objects[i];
    if (o->getUserIndex() == kColliderObject) {
      const auto* r = static_cast<const ColliderRec*>(o->getUserPointer());
      if (!r->character && o->isStaticObject() && r->aabb_ready <= steps) continue;
    }
    world.update_box(*o, lone_statics);
  }
}

void PhysicsWorld::Impl::write_back() {
  for (auto& bp : bodies) {
    BodyRec& b = *bp;
    Rigidbody& rb = *b.rb;
    Transform& t = rb.object().transform();
    const btTransform& pose = b.body->getWorldTransform();
    // A kinematic body follows its object; only a move target lands back on it.
    if (b.kinematic && !b.moved) continue;
    b.moved = false;
    t.set_position_and_rotation(from_bt(pose.getOrigin()), from_bt(pose.getRotation()));
    if (!b.kinematic) {
      rb.velocity_ = from_bt(b.body->getLinearVelocity());
      rb.angular_velocity_ = from_bt(b.body->getAngularVelocity());
    }
    b.last_pos = t.position();
    b.last_rot = t.rotation();
  }
}

void PhysicsWorld::Impl::raise_triggers() {
  const auto by_key = [](const TriggerPair& x, const TriggerPair& y) { return x.key < y.key; };
  std::vector<TriggerPair>& now = pairs_now;
  now.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() > 1e-4f) continue;
      ColliderRec* a = collider_of(m->getBody0(), pt.m_index0);
      ColliderRec* b = collider_of(m->getBody1(), pt.m_index1);
      if (a == nullptr || b == nullptr || a == b) continue;
      if (!a->key.trigger && !b->key.trigger) continue;
      if (a->seq > b->seq) std::swap(a, b);
      now.push_back({{a->seq, b->seq}, a, b});
    }
  }
  // One entry a pair: the same key always names the same two colliders.
  std::sort(now.begin(), now.end(), by_key);
  now.erase(std::unique(now.begin(), now.end(), [](const TriggerPair& x, const TriggerPair& y) { return x.key == y.key; }),
            now.end());

  const auto had = [&](const std::vector<TriggerPair>& v, const TriggerPair& p) {
    const auto it = std::lower_bound(v.begin(), v.end(), p, by_key);
    return it != v.end() && it->key == p.key;
  };
  std::vector<TriggerEvent>& events = trigger_events;
  events.clear();
  for (const TriggerPair& p : pairs)
    if (!had(now, p)) events.push_back({kExit, p.a, p.b});
  for (const TriggerPair& p : now) events.push_back({had(pairs, p) ? kStay : kEnter, p.a, p.b});
  pairs.swap(now);
  if (events.empty()) return;

  auto live = [](const ColliderRec* r) { return !r->dead && r->c->is_active_and_enabled(); };
  // Components of the collider's object, and of its body's object where that is another one.
  auto deliver = [&](TriggerKind kind, ColliderRec& self, ColliderRec& other) {
    std::vector<Component*>& targets = trigger_targets;
    targets.clear();
    SceneObject& own = self.c->object();
    for (const auto& c : own.components()) targets.push_back(c.get());
    if (Rigidbody* rb = self.c->attached_rigidbody(); rb != nullptr && &rb->object() != &own)
      for (const auto& c : rb->object().components()) targets.push_back(c.get());
    std::vector<WeakHandle>& ids = trigger_ids;
    ids.clear();
    for (Component* c : targets) ids.push_back(c->handle());
    Collider& other_collider = *other.c;
    for (std::size_t i = 0; i < targets.size(); ++i) {
      if (!ids[i].alive() || !targets[i]->is_active_and_enabled()) continue;
      if (kind == kEnter)
        targets[i]->on_trigger_enter(other_collider);
      else if (kind == kStay)
        targets[i]->on_trigger_stay(other_collider);
      else
        targets[i]->on_trigger_exit(other_collider);
    }
  };

  dispatching = true;
  for (const TriggerEvent& e : events) {
    // Either side may have gone in an earlier callback of this step: then nothing more.
    if (!live(e.a) || !live(e.b)) continue;
    deliver(e.kind, *e.a, *e.b);
    if (!live(e.b)) continue;
    deliver(e.kind, *e.b, *e.a);
  }
  dispatching = false;
}

void PhysicsWorld::Impl::collect_garbage() {
  if (dispatching) return;
  dead_colliders.clear();
  dead_bodies.clear();
  retired_shapes.clear();
}

// ---- PhysicsWorld ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Runtime& rt) : Service(rt), impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

std::size_t PhysicsWorld::collider_count() const { return impl_->colliders.size() - impl_->dropped; }
std::size_t PhysicsWorld::body_count() const { return impl_->bodies.size(); }
std::uint64_t PhysicsWorld::collider_poses_read() const { return impl_->poses_read; }

void PhysicsWorld::fixed_step(double dt) {
  if (impl_->dispatching) return;
  const auto step = static_cast<btScalar>(dt);
  impl_->sync(true, step);
  impl_->world.step_lone_statics = impl_->pairs_cannot_form();
  impl_->world.stepSimulation(step, 0, step);
  impl_->world.step_lone_statics = false;
  impl_->write_back();
  impl_->raise_triggers();
  ++steps_;
  impl_->collect_garbage();
}

void PhysicsWorld::add(Collider& c) {
  if (c.slot_ != nullptr) return;
  auto r = std::make_unique<ColliderRec>();
  r->c = &c;
  r->seq = impl_->next_seq++;
  r->character = dynamic_cast<CharacterController*>(&c) != nullptr;
  if (r->character) ++impl_->characters;
  c.slot_ = r.get();
  impl_->colliders.push_back(std::move(r));
  impl_->topology_dirty = true;
}

void PhysicsWorld::remove(Collider& c) {
  if (auto* r = static_cast<ColliderRec*>(c.slot_)) impl_->drop(*r);
  if (!impl_->dispatching) {
    impl_->dead_colliders.clear();
  }
}

void PhysicsWorld::add(Rigidbody& rb) {
  if (rb.slot_ != nullptr) return;
  auto b = std::make_unique<BodyRec>();
  b->rb = &rb;
  b->seq = impl_->next_seq++;
  rb.slot_ = b.get();
  impl_->bodies.push_back(std::move(b));
  impl_->topology_dirty = true;
}

void PhysicsWorld::remove(Rigidbody& rb) {
  if (auto* b = static_cast<BodyRec*>(rb.slot_)) impl_->drop(*b);
}

}  // namespace platform
