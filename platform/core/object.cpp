/*
 * The local pose is what a transform stores for good; the world pose is a copy worked out from the
 * parent chain when read. Setters turn a world value into a local one, write it and call moved(),
 * which marks the subtree stale until the next read. Scene objects and components keep their own
 * flags and links here, then hand the consequences to the runtime, so an object must have joined
 * it first.
 */
#include "platform/core/object.h"

#include <algorithm>

#include "platform/core/runtime.h"

namespace platform {

// ---- Transform ------------------------------------------------------------------------------

void Transform::moved() {
  // The version goes up once per stale spell: three moves with no read between them add 1, not 3.
  // Reading the version refreshes the pose, so the next move counts again.
  if (stale_) return;
  stale_ = true;
  ++pose_version_;
  for (Transform* c : children_) c->moved();
}

void Transform::recompute() const {
  if (parent_ == nullptr) {
    world_position_ = local_position_;
    world_rotation_ = local_rotation_;
    world_scale_ = local_scale_;
  } else {
    // With the parent at x 10, unrotated and scaled by 2, a local x of 1 gives a world x of 12.
    const Transform& p = *parent_;
    // This climbs to the nearest ancestor that is still fresh. It also leaves no stale ancestor
    // above a fresh transform, which moved() relies on when it stops early.
    p.refresh();
    // The parent's transform_point, then its rotation and scale composed with ours.
    world_position_ = p.world_position_ + p.world_rotation_ * scale(p.world_scale_, local_position_);
    world_rotation_ = (p.world_rotation_ * local_rotation_).normalized();
    world_scale_ = scale(p.world_scale_, local_scale_);
  }
  stale_ = false;
}

void Transform::set_position(Vec3 world) {
  local_position_ = parent_ ? parent_->inverse_transform_point(world) : world;
  moved();
}

void Transform::set_rotation(Quat world) {
  // World rotation is parent times local, so the parent's inverse goes on the left.
  local_rotation_ = parent_ ? (parent_->rotation().inverse() * world).normalized() : world.normalized();
  moved();
}

Vec3 Transform::transform_point(Vec3 local) const {
  return position() + rotation() * scale(lossy_scale(), local);
}

Vec3 Transform::inverse_transform_point(Vec3 world) const {
  const Vec3 s = lossy_scale();
  const Vec3 v = rotation().inverse() * (world - position());
  // An axis scaled to zero cannot be undone; it gives 0 instead of a division by zero.
  return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

void Transform::translate(Vec3 v, Space space) {
  set_position(position() + (space == Space::Self ? rotation() * v : v));
}

void Transform::rotate(Vec3 euler_deg, Space space) {
  const Quat r = Quat::euler(euler_deg);
  // A factor on the right turns about the object's own axes, so the local rotation alone can take
  // it; on the left it turns about the world's axes.
  if (space == Space::Self) {
    local_rotation_ = (local_rotation_ * r).normalized();
    moved();
  } else {
    set_rotation(r * rotation());
  }
}

void Transform::rotate(Vec3 axis, float deg, Space space) {
  const Quat r = Quat::angle_axis(deg, axis);
  if (space == Space::Self) {
    local_rotation_ = (local_rotation_ * r).normalized();
    moved();
  } else {
    set_rotation(r * rotation());
  }
}

void Transform::rotate_around(Vec3 point, Vec3 axis, float deg) {
  const Quat r = Quat::angle_axis(deg, axis);
  set_position(point + r * (position() - point));
  set_rotation(r * rotation());
}

void Transform::look_at(Vec3 point, Vec3 up) {
  const Vec3 dir = point - position();
  // Closer than about a millionth of a unit there is no usable direction, so the rotation stays.
  if (dir.sqr_length() < 1e-12f) return;
  set_rotation(Quat::look_rotation(dir, up));
}

void Transform::set_parent(Transform* parent, bool keep_world) {
  if (parent == parent_ || parent == this) return;
  if (parent != nullptr && parent->is_child_of(*this)) return;  // would make a cycle
  // Read before relinking: afterwards the pose would be worked out from the new parent.
  const Vec3 wp = position();
  const Quat wr = rotation();
  Transform* old = parent_;
  if (old != nullptr) {
    auto& sib = old->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent != nullptr) parent->children_.push_back(this);
  moved();
  // Only position and rotation are restored. The local scale is untouched, so the world scale may
  // change with the parent.
  if (keep_world) {
    set_position(wp);
    set_rotation(wr);
  }
  // Told last, when links and pose are settled; the old parent is null if this was a root.
  owner_->runtime().reparented(*owner_, old);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return t;
}

Transform* Transform::find(std::string_view name) const {
  for (Transform* c : children_)
    if (!c->owner_->destroyed() && c->owner_->name() == name) return c;
  return nullptr;
}

int Transform::sibling_index() const {
  // A root gives 0 whatever other roots exist.
  if (parent_ == nullptr) return 0;
  const auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

bool Transform::is_child_of(const Transform& other) const {
  // The walk starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t != nullptr; t = t->parent_)
    if (t == &other) return true;
  return false;
}

// ---- SceneObject ----------------------------------------------------------------------------

SceneObject::SceneObject(Runtime& rt, std::string_view name) : transform_(*this), name_(name) { join(rt); }

SceneObject::SceneObject(Runtime& rt, std::string&& name) : transform_(*this), name_(std::move(name)) { join(rt); }

SceneObject::~SceneObject() = default;

const std::string& SceneObject::tag() const { return runtime().tag_text(tag_); }

void SceneObject::set_tag(std::string_view t) {
  Runtime& rt = runtime();
  rt.set_tag(*this, rt.intern_tag(t));
}

void SceneObject::set_active(bool on) {
  if (active_self_ == on) return;
  active_self_ = on;
  runtime().refresh_activity(*this);
}

ComponentClass& SceneObject::component_class(std::size_t id, ComponentClass* (*make)(ChunkArena&)) {
  Runtime& rt = runtime();
  auto& classes = rt.classes_.list;
  // The id is the index, so a high id leaves empty entries below it until those classes are first
  // used.
  if (id >= classes.size()) classes.resize(id + 1);
  if (!classes[id]) classes[id] = make(rt.arena_);
  return *classes[id];
}

void SceneObject::attach(ComponentPtr c) {
  ComponentClass& cls = *c.get_deleter().cls;
  ++cls.members;
  if (cls.sample == nullptr) cls.sample = c.get();
  c->object_ = this;
  Runtime& rt = runtime();
  c->join(rt);
  // Taken before the move empties the pointer. The component is in the list before the runtime
  // hears of it, so get() already finds it during that call.
  Component& ref = *c;
  components_.push_back(std::move(c));
  rt.component_attached(ref);
}

SceneObject* SceneObject::child(std::size_t i) const {
  Transform* t = transform_.child(i);
  return t ? t->owner_ : nullptr;
}

SceneObject* SceneObject::find_child(std::string_view name) const {
  Transform* t = transform_.find(name);
  return t ? t->owner_ : nullptr;
}

SceneObject* SceneObject::parent() const { return transform_.parent_ ? transform_.parent_->owner_ : nullptr; }

std::string SceneObject::path() const {
  std::string p = name_;
  // Built from the leaf upwards: "Button" becomes "Panel/Button", then "Canvas/Panel/Button".
  for (const Transform* t = transform_.parent_; t != nullptr; t = t->parent_) p = t->owner_->name_ + "/" + p;
  return p;
}

Scene* SceneObject::scene() const {
  const Transform* t = &transform_;
  while (t->parent_ != nullptr) t = t->parent_;
  // Only the root's scene pointer is read, so a subtree moved under another root answers with that
  // root's scene.
  return t->owner_->scene_;
}

// ---- Component ------------------------------------------------------------------------------

Transform& Component::transform() const { return object_->transform(); }

void Component::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  rt().component_enabled_changed(*this);
}

bool Component::is_active_and_enabled() const {
  return live_ && !destroyed_ && object_->active_in_hierarchy();
}

RoutineHandle Component::start_routine(Routine r) { return rt().start_routine(*this, std::move(r)); }

void Component::stop_routine(RoutineHandle h) { rt().stop_routine(h); }

void Component::stop_all_routines() { rt().stop_routines_of(*this); }

}  // namespace platform
