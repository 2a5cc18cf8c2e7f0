// Line casts, sphere overlaps and the character controller's collide-and-slide.
#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/math/mathf.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_internal.h"

namespace platform {

namespace {

constexpr float kTouch = 1e-4f;  // contact distances up to this count as touching

using Impl = PhysicsWorld::Impl;

// A null record comes from a contact whose collider could not be resolved. The trigger flag is the
// one the shape was built with, while the layer is read from the object at this moment.
bool accepts(const ColliderRec* r, LayerMask mask, QueryTriggers triggers) {
  if (r == nullptr || r->dead) return false;
  if (triggers == QueryTriggers::Ignore && r->key.trigger) return false;
  return mask.contains(r->c->object().layer());
}

bool is_query(const btBroadphaseProxy* p) {
  return static_cast<const btCollisionObject*>(p->m_clientObject)->getUserIndex() == kQueryObject;
}

// Exact segment tests in a shape's own frame: `o` the start, `d` the whole segment, so a hit
// is at a fraction t in [0, 1]. A segment that starts inside a shape does not hit it.
struct LocalHit {
  // Starts beyond the valid range, so that the first hit in [0, 1] always beats it in hit_ball's
  // nearest test.
  float t = 2;
  btVector3 normal{0, 0, 0};
};

// Cuts the segment by the box's three pairs of planes and keeps the latest entry and the earliest
// exit. With half extent 1, start x = -3 and d.x = 4, the x planes give t1 = 0.5 and t2 = 1: it
// enters at 0.5 through the low face, normal -x.
bool hit_box(const btVector3& o, const btVector3& d, const ShapeKey& k, LocalHit& out) {
  const btScalar h[3] = {k.a, k.b, k.c};
  btScalar tmin = -BT_LARGE_FLOAT, tmax = BT_LARGE_FLOAT;
  int axis = -1;
  btScalar sign = 0;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of planes: dividing would blow up, and the axis either rules out a hit
    // or sets no limit.
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -h[i] || o[i] > h[i]) return false;
      continue;
    }
    btScalar t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
    btScalar s = -1;  // entering through the low face: its normal points down the axis
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      sign = s;
    }
    tmax = std::min(tmax, t2);
  }
  // No axis means a segment of almost no length; tmax below tmin means the axes are never all
  // inside together. A negative tmin is a start inside or past the box, and one above 1 is a
  // segment that ends short of it.
  if (axis < 0 || tmax < tmin || tmin < 0 || tmin > 1) return false;
  out.t = tmin;
  out.normal.setZero();
  out.normal[axis] = sign;
  return true;
}

// Nearest t in [0, 1] where the segment meets a sphere it starts outside of.
bool hit_ball(const btVector3& o, const btVector3& d, const btVector3& c, btScalar r, LocalHit& out) {
  // Solves |m + d*t| = r with b as half the usual linear term, which removes the factors 2 and 4.
  // For r = 1 at the origin, start x = -3 and d.x = 4: cc = 8, a = 16, b = -12, disc = 16, so t =
  // (12 - 4) / 16 = 0.5.
  const btVector3 m = o - c;
  const btScalar cc = m.dot(m) - r * r;
  if (cc <= 0) return false;
  const btScalar a = d.dot(d), b = m.dot(d);
  const btScalar disc = b * b - a * cc;
  if (a <= 0 || b >= 0 || disc < 0) return false;
  const btScalar t = (-b - std::sqrt(disc)) / a;
  // A hit no nearer than the one already in `out` is refused, which lets hit_capsule pass the same
  // `out` for the side and both caps.
  if (t < 0 || t > 1 || t >= out.t) return false;
  out.t = t;
  out.normal = (m + d * t).normalized();
  return true;
}

bool hit_capsule(const btVector3& o, const btVector3& d, const ShapeKey& k, LocalHit& out) {
  const int ax = k.axis;
  const btScalar r = k.a, hh = k.b;
  btVector3 axis(0, 0, 0);
  axis[ax] = 1;
  // Inside already?
  const btScalar along = std::clamp<btScalar>(o[ax], -hh, hh);
  // Measured from the nearest point of the capsule's core segment, so this covers the caps as well
  // as the side.
  if ((o - axis * along).length2() <= r * r) return false;
  bool hit = false;
  // The side: the infinite cylinder, kept where it lies between the caps.
  const btVector3 op = o - axis * o[ax], dp = d - axis * d[ax];
  const btScalar a = dp.dot(dp), b = op.dot(dp), c = op.dot(op) - r * r;
  // A segment along the axis never crosses the side, and one that starts within the infinite
  // cylinder but outside the capsule can only enter through a cap; both are left to the ball tests
  // below.
  if (a > 1e-12f && c > 0 && b < 0) {
    const btScalar disc = b * b - a * c;
    if (disc >= 0) {
      const btScalar t = (-b - std::sqrt(disc)) / a;
      const btScalar y = o[ax] + d[ax] * t;
      if (t >= 0 && t <= 1 && y >= -hh && y <= hh) {
        out.t = t;
        out.normal = (op + dp * t).normalized();
        hit = true;
      }
    }
  }
  // Whole balls can stand in for the caps because they lie inside the capsule: their hidden halves
  // are never reached before its surface. `|=` does not short-circuit, so both are tested and the
  // nearer one stays.
  hit |= hit_ball(o, d, axis * hh, r, out);
  hit |= hit_ball(o, d, axis * -hh, r, out);
  return hit;
}

// The pose only turns and moves, since scale is already in the key. The fraction t is therefore
// the same in both frames, and just the normal has to be turned back.
bool hit_shape(const btTransform& pose, const ShapeKey& k, const btVector3& from, const btVector3& to, LocalHit& out) {
  const btTransform inv = pose.inverse();
  const btVector3 o = inv * from;
  const btVector3 d = inv.getBasis() * (to - from);
  LocalHit h;
  bool hit = false;
  switch (k.kind) {
    case ColliderShape::Box: hit = hit_box(o, d, k, h); break;
    case ColliderShape::Sphere: hit = hit_ball(o, d, btVector3(0, 0, 0), k.a, h); break;
    case ColliderShape::Capsule: hit = hit_capsule(o, d, k, h); break;
  }
  if (!hit) return false;
  out.t = h.t;
  out.normal = pose.getBasis() * h.normal;
  return true;
}

// Collects what the broadphase finds along the segment; the exact tests come after.
struct RayCandidates : btBroadphaseRayCallback {
  // The ends must differ, as the direction is divided by its length; line_cast returns early when
  // they are equal. A zero component gets a huge finite inverse in place of a division by zero.
  RayCandidates(const btVector3& from, const btVector3& to) {
    btVector3 dir = to - from;
    m_lambda_max = dir.length();
    dir /= m_lambda_max;
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
  }
  bool process(const btBroadphaseProxy* p) override {
    found.push_back(static_cast<const btCollisionObject*>(p->m_clientObject));
    return true;
  }
  std::vector<const btCollisionObject*> found;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const Impl& i, const btCollisionObject* s, LayerMask m, QueryTriggers t)
      : impl(i), self(s), mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* p) const override {
    return !is_query(p) && p->m_clientObject != self;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // Bullet also reports points that are still a small gap apart; those do not count as overlap.
    if (cp.getDistance() > kTouch) return 0;
    // The probe may come as either side of the pair. The index on the other side picks the part
    // when that side is a body's compound.
    const bool self_first = w0->getCollisionObject() == self;
    ColliderRec* c = impl.collider_of(self_first ? w1->getCollisionObject() : w0->getCollisionObject(),
                                      self_first ? i1 : i0);
    if (accepts(c, mask, triggers)) found.push_back(c);
    return 0;
  }
  const Impl& impl;
  const btCollisionObject* self;
  LayerMask mask;
  QueryTriggers triggers;
  std::vector<ColliderRec*> found;
};

// What a character can bump into: solid colliders other than its own.
bool blocks_character(const btBroadphaseProxy* p, const btCollisionObject* self) {
  const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
  if (o == self || o->getUserIndex() == kQueryObject) return false;
  // Bodies need no such test: attach() puts only solid colliders into a compound and gives
  // triggers an object of their own. Another character's key is never a trigger, so it blocks too.
  if (o->getUserIndex() == kColliderObject) return !static_cast<const ColliderRec*>(o->getUserPointer())->key.trigger;
  return true;
}

// The first of those met head-on.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btCollisionObject* s, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), self(s), dir((to - from).normalized()) {}
  bool needsCollision(btBroadphaseProxy* p) const override { return blocks_character(p, self); }
  // The normal may arrive in the frame of the object hit, and must be in world space before it is
  // compared with the sweep's direction.
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
    const btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Sliding along a surface, or leaving it, is not a hit.
    if (n.dot(dir) > -1e-3f || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(r, normal_in_world);
  }
  const btCollisionObject* self;
  btVector3 dir;
};

// Keeps the deepest contact alone. Distances are negative inside, so starting at -kTouch ignores
// mere touching, and `depth` still at that value means nothing was found.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
  explicit PenetrationCallback(const btCollisionObject* s) : self(s) {}
  bool needsCollision(btBroadphaseProxy* p) const override { return blocks_character(p, self); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() < depth) {
      depth = cp.getDistance();
      // The normal on B points at A: turn it so that it points at the character.
      push = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    }
    return 0;
  }
  const btCollisionObject* self;
  btScalar depth = -kTouch;
  btVector3 push{0, 0, 0};
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::line_cast(Vec3 from, Vec3 to, LayerMask mask, QueryTriggers triggers) {
  if (from == to) return std::nullopt;
  // Must come before the broadphase is asked, or the boxes and poses could lag behind transforms
  // moved since the last step.
  impl_->sync_for_query();
  const btVector3 a = bt(from), b = bt(to);
  RayCandidates candidates(a, b);
  impl_->broadphase.rayTest(a, b, candidates);
  const ColliderRec* best = nullptr;
  LocalHit best_hit;
  auto consider = [&](const ColliderRec* r, const btTransform& pose) {
    if (!accepts(r, mask, triggers)) return;
    LocalHit h;
    if (!hit_shape(pose, r->key, a, b, h)) return;
    // Equal distances go to the collider that joined first, so every run agrees.
    if (best == nullptr || h.t < best_hit.t || (h.t == best_hit.t && r->seq < best->seq)) {
      best = r;
      best_hit = h;
    }
  };
  for (const btCollisionObject* o : candidates.found) {
    if (o->getUserIndex() == kColliderObject) {
      const auto* r = static_cast<const ColliderRec*>(o->getUserPointer());
      consider(r, o->getWorldTransform());
    } else if (o->getUserIndex() == kBodyObject) {
      const auto* body = static_cast<const BodyRec*>(o->getUserPointer());
      // The broadphase knows a body by one box around all its parts, so each part is tested at its
      // own place under the body's pose.
      for (const ColliderRec* part : body->parts) consider(part, o->getWorldTransform() * part->child_local);
    }
  }
  if (best == nullptr) return std::nullopt;
  RaycastHit hit;
  // t is a fraction of the segment, not a length: from 0 to 10 along x with t = 0.25, the point is
  // at 2.5 and so is the distance.
  hit.point = from + (to - from) * best_hit.t;
  hit.normal = from_bt(best_hit.normal.normalized());
  hit.distance = distance(from, to) * best_hit.t;
  hit.collider = best->c;
  return hit;
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float max_distance, LayerMask mask,
                                                QueryTriggers triggers) {
  const Vec3 d = direction.normalized();
  // The negated comparison also refuses NaN, along with zero and negative distances.
  if (d == Vec3{} || !(max_distance > 0)) return std::nullopt;
  return line_cast(origin, origin + d * max_distance, mask, triggers);
}

std::vector<Collider*> PhysicsWorld::overlap_sphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers) {
  std::vector<Collider*> out;
  if (!(radius >= 0)) return out;
  impl_->sync_for_query();
  // A radius of zero still works as a point test, with a ball just large enough for Bullet.
  btSphereShape shape(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setUserIndex(kQueryObject);
  probe.setUserIndex2(-1);  // every pair bit: a query meets everything
  probe.setWorldTransform(bt_pose(center, Quat{}));
  OverlapCallback cb(*impl_, &probe, mask, triggers);
  impl_->world.contactTest(&probe, cb);
  // One collider can be found once per contact point. Sorting by joining order puts its copies
  // side by side, as std::unique needs, and makes the result's order repeatable.
  std::sort(cb.found.begin(), cb.found.end(), [](const ColliderRec* a, const ColliderRec* b) { return a->seq < b->seq; });
  cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
  out.reserve(cb.found.size());
  for (ColliderRec* r : cb.found) out.push_back(r->c);
  return out;
}

bool PhysicsWorld::check_sphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers) {
  return !overlap_sphere(center, radius, mask, triggers).empty();
}

std::uint8_t PhysicsWorld::move_character(CharacterController& cc, Vec3 motion) {
  auto* r = static_cast<ColliderRec*>(cc.slot_);
  if (r == nullptr) {
    rt().log().warning("CharacterController.Move called on inactive controller");
    return kCollidedNone;
  }
  // This sync may build a new controller's solo object, or drop this very record if its component
  // is no longer active. A dropped record stays in memory for now but has no solo object, hence
  // the test that follows.
  impl_->sync_for_query();
  if (!r->solo) return kCollidedNone;
  btCollisionObject& self = *r->solo;
  const auto* shape = static_cast<const btConvexShape*>(r->shape.get());
  Transform& t = cc.transform();
  const Vec3 start = from_bt(self.getWorldTransform().getOrigin());
  // The capsule's origin is the collider's centre, not the object's. The work below is done on the
  // centre, and this offset is taken off again when the transform is written.
  const Vec3 offset = start - t.position();
  Vec3 pos = start;
  // The broadphase box has to follow the pose, or the next contact test would look for neighbours
  // at the old place.
  auto place = [&](Vec3 p) {
    self.setWorldTransform(bt_pose(p, Quat{}));
    impl_->world.updateSingleAabb(&self);
  };

  // Out of anything it was left inside (spawned in the ground, a body rolled into it).
  for (int i = 0; i < 4; ++i) {
    PenetrationCallback pen(&self);
    impl_->world.contactTest(&self, pen);
    if (pen.depth >= -kTouch) break;
    // Only the deepest contact is resolved in each round, so a corner may take several. A depth of
    // -0.05 pushes out by 0.0501, just clear of touching.
    pos += from_bt(pen.push) * (-pen.depth + kTouch);
    place(pos);
  }

  std::uint8_t flags = kCollidedNone;
  const float skin = std::max(cc.skin_width, 1e-3f);
  // A surface counts as ground by the upward part of its normal: a limit of 45 degrees gives
  // 0.707, so a floor with n.y = 1 passes and a wall with n.y = 0 does not.
  const float ground_cos = std::cos(clamp(cc.slope_limit, 0.0f, 90.0f) * kDeg2Rad);
  Vec3 remaining = motion;
  // Each round moves up to one obstacle and bends the rest of the motion along it. Whatever is
  // left after five rounds is given up.
  for (int i = 0; i < 5; ++i) {
    const float dist = remaining.length();
    if (dist < 1e-6f) break;
    const Vec3 dir = remaining / dist;
    // Looks a skin's width further than the motion, so that a stop leaves that gap. With motion 1,
    // skin 0.02 and a wall met after 0.5, the character travels 0.48 and 0.52 remains to slide.
    const float reach = dist + skin;
    const btTransform from = bt_pose(pos, Quat{});
    const btTransform to = bt_pose(pos + dir * reach, Quat{});
    SweepCallback sweep(&self, from.getOrigin(), to.getOrigin());
    impl_->world.convexSweepTest(shape, from, to, sweep, 0);
    // Nothing in the way: the hit fields are unwritten, and (dist + skin) - skin may round
    // below dist, so the miss must not go through the distance test.
    if (!sweep.hasHit()) {
      pos += remaining;
      break;
    }
    const float hit_at = sweep.m_closestHitFraction * reach;
    if (hit_at - skin >= dist) {
      pos += remaining;
      break;
    }
    // Already nearer than the skin: it stays where it is and is not pulled back.
    const float travel = std::max(0.0f, hit_at - skin);
    pos += dir * travel;
    const Vec3 n = from_bt(sweep.m_hitNormalWorld).normalized();
    remaining = dir * (dist - travel);
    if (n.y >= ground_cos) {
      flags |= kCollidedBelow;
      // Ground holds the character: no sliding down what it stands on.
      remaining.y = std::max(remaining.y, 0.0f);
    } else if (n.y <= -ground_cos) {
      flags |= kCollidedAbove;
    } else {
      flags |= kCollidedSides;
    }
    // Takes out the part that presses into the surface and keeps the rest. With 0.52 along x and
    // 0.3 along z left against a wall of normal -x, `into` is -0.52 and only the 0.3 along z goes
    // on.
    const float into = dot(remaining, n);
    if (into < 0) remaining -= n * into;
  }
  place(pos);
  t.set_position(pos - offset);
  return flags;
}

}  // namespace platform
