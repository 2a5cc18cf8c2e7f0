#pragma once
// Scene objects: a named, tagged node of the scene tree with a transform and components.
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_class.h"
#include "platform/core/ref.h"
#include "platform/core/small_vector.h"
#include "platform/math/quat.h"
#include "platform/math/vec.h"

namespace platform {

class Runtime;
class Scene;
class SceneObject;

enum class Space { Self, World };

using ChildList = SmallVector<Transform*, 4>;
using ComponentList = SmallVector<ComponentPtr, 4>;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  SceneObject& object() const { return *owner_; }

  Vec3 local_position() const { return local_position_; }
  Quat local_rotation() const { return local_rotation_; }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_position(Vec3 p) {
    local_position_ = p;
    moved();
  }
  void set_local_rotation(Quat q) {
    local_rotation_ = q.normalized();
    moved();
  }
  void set_local_scale(Vec3 s) {
    local_scale_ = s;
    moved();
  }
  Vec3 local_euler_angles() const { return local_rotation_.euler_angles(); }
  void set_local_euler_angles(Vec3 deg) {
    local_rotation_ = Quat::euler(deg);
    moved();
  }

  // The world pose is kept from the last time it was asked for until this transform, an
  // ancestor or the parenting changes; it is computed from the parent's in the same steps
  // each time, so a kept pose is the very floats a fresh one would be.
  Vec3 position() const {
    refresh();
    return world_position_;
  }
  Quat rotation() const {
    refresh();
    return world_rotation_;
  }
  Vec3 lossy_scale() const {
    refresh();
    return world_scale_;
  }
  // Changes whenever the world pose may have changed since it was last read (never while it
  // stays as it was), so a reader can tell that its copy of the pose is still the pose.
  std::uint64_t pose_version() const {
    refresh();
    return pose_version_;
  }
  void set_position(Vec3 world);
  void set_rotation(Quat world);
  void set_position_and_rotation(Vec3 p, Quat q) {
    set_position(p);
    set_rotation(q);
  }
  Vec3 euler_angles() const { return rotation().euler_angles(); }
  void set_euler_angles(Vec3 deg) { set_rotation(Quat::euler(deg)); }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  Vec3 transform_point(Vec3 local) const;
  Vec3 inverse_transform_point(Vec3 world) const;
  Vec3 transform_direction(Vec3 local) const { return rotation() * local; }
  Vec3 inverse_transform_direction(Vec3 world) const { return rotation().inverse() * world; }

  void translate(Vec3 v, Space space = Space::Self);
  void rotate(Vec3 euler_deg, Space space = Space::Self);
  void rotate(Vec3 axis, float deg, Space space = Space::Self);
  void rotate_around(Vec3 point, Vec3 axis, float deg);
  void look_at(Vec3 point, Vec3 up = Vec3::up());
  void look_at(const Transform& target, Vec3 up = Vec3::up()) { look_at(target.position(), up); }

  Transform* parent() const { return parent_; }
  // Keeps the world pose by default, as the engine does.
  void set_parent(Transform* parent, bool keep_world = true);
  Transform* root();
  std::size_t child_count() const { return children_.size(); }
  Transform* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const ChildList& children() const { return children_; }
  // Direct child by name (destroyed children are absent).
  Transform* find(std::string_view name) const;
  int sibling_index() const;
  bool is_child_of(const Transform& other) const;

 private:
  friend class Runtime;
  friend class SceneObject;
  // The local pose or the parent changed: this world pose and those below are to be redone.
  void moved();
  void refresh() const {
    if (stale_) recompute();
  }
  void recompute() const;

  // The children first: a walk of the tree reads them and nothing else of the transform.
  ChildList children_;
  SceneObject* owner_;
  Transform* parent_ = nullptr;
  Vec3 local_position_{};
  Quat local_rotation_{};
  Vec3 local_scale_{1, 1, 1};
  // A stale transform has only stale descendants, so moved() stops where it meets one.
  mutable bool stale_ = true;
  mutable Vec3 world_position_{};
  mutable Quat world_rotation_{};
  mutable Vec3 world_scale_{1, 1, 1};
  std::uint64_t pose_version_ = 0;
};

class SceneObject : public Handled {
 public:
  SceneObject(Runtime& rt, std::string_view name);
  SceneObject(Runtime& rt, std::string&& name);
  ~SceneObject() override;

  // Through the handle table, which is the runtime itself (defined in runtime.h).
  inline Runtime& runtime() const;
  // The scene of its root.
  Scene* scene() const;
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  // The text is kept once in the runtime's tag table; the object holds its number there.
  const std::string& tag() const;
  void set_tag(std::string_view t);
  bool compare_tag(std::string_view t) const { return tag() == t; }
  int layer() const { return layer_; }
  void set_layer(int l) { layer_ = l; }

  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void set_active(bool on);
  bool destroyed() const { return destroyed_; }

  // Adds a component; on an active object it wakes and enables inside this call. It lives in
  // its class's pool of this runtime.
  template <class T, class... A>
  T& add(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    using Made = ConstructedComponent<T>;
    ComponentClass& cls = component_class(component_class_id<T>(), &make_component_class<T>);
    Made* made = ::new (cls.pool.allocate()) Made(std::forward<A>(args)...);
    attach(ComponentPtr(made, ComponentDelete{&cls}));
    return *made;
  }
  // First component of the type on this object, enabled or not.
  template <class T>
  T* get() const {
    for (const auto& c : components_)
      if (!c->destroyed_ && c.get_deleter().cls->template converts_to<T>(*c)) return cast_to<T>(c.get());
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_all() const {
    std::vector<T*> out;
    append_all<T>(out);
    return out;
  }
  // This object and its descendants, depth first; active objects only unless asked.
  template <class T>
  T* get_in_children(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (T* t = get<T>()) return t;
    for (Transform* ch : transform_.children_)
      if (T* t = ch->owner_->template get_in_children<T>(include_inactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_all_in_children(bool include_inactive = false) const {
    std::vector<T*> out;
    collect_in_children<T>(out, include_inactive);
    return out;
  }
  // This object and its ancestors, nearest first.
  template <class T>
  T* get_in_parent() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent_)
      if (T* c = t->owner_->template get<T>()) return c;
    return nullptr;
  }
  const ComponentList& components() const { return components_; }

  SceneObject* child(std::size_t i) const;
  std::size_t child_count() const { return transform_.child_count(); }
  SceneObject* find_child(std::string_view name) const;
  SceneObject* parent() const;
  // Names from the scene root joined with '/'.
  std::string path() const;

 private:
  friend class Runtime;
  friend class Transform;
  void attach(ComponentPtr c);
  ComponentClass& component_class(std::size_t id, ComponentClass* (*make)(ChunkArena&));
  template <class T>
  void collect_in_children(std::vector<T*>& out, bool include_inactive) const {
    if (destroyed_ || (!include_inactive && !active_in_hierarchy_)) return;
    append_all<T>(out);
    for (Transform* ch : transform_.children_) ch->owner_->template collect_in_children<T>(out, include_inactive);
  }
  template <class T>
  void append_all(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (!c->destroyed_ && c.get_deleter().cls->template converts_to<T>(*c)) out.push_back(cast_to<T>(c.get()));
  }
  // Once its class is known to convert: a component type is reached by a static cast (no
  // virtual bases here), an interface beside Component only by a dynamic one.
  template <class T>
  static T* cast_to(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(c);
    else
      return dynamic_cast<T*>(c);
  }

  // Laid out for the walks that build, wake, search and tear down a scene: what they read and
  // write of every object (its flags, the head of its component list) comes first, the list's
  // own room next, then the transform, whose children lead, and the name last. 320 bytes here,
  // five whole lines: each object of the pool starts a line.
  Scene* scene_ = nullptr;
  std::uint32_t tag_ = 0;  // in the runtime's tag table; 0 is "Untagged"
  int layer_ = 0;
  std::uint32_t store_index_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;  // set once the object is part of a live scene
  bool destroyed_ = false;
  bool built_ = false;                // false while a builder is still filling it in
  ComponentList components_;
  Transform transform_;
  std::string name_;
};

// What a subtree walk does after visiting an object: go into its children, step over them,
// or stop the whole walk.
enum class Walk { Into, Over, Stop };

// Visits `root` and its descendants, parent first, children in child order; false when a
// visit stopped the walk. A visit must not change the tree: collect first, then act.
template <class Visit>
bool walk_subtree(SceneObject& root, Visit&& visit) {
  // The pending objects stay in place here until there are more than a scene's usual width
  // (a walk per object built or destroyed: no allocation for most).
  constexpr std::size_t kLocal = 256;
  SceneObject* local[kLocal];
  std::vector<SceneObject*> more;  // the pending ones past kLocal
  std::size_t n = 0;
  const auto push = [&](SceneObject* o) {
    if (n < kLocal)
      local[n] = o;
    else
      more.push_back(o);
    ++n;
  };
  push(&root);
  while (n > 0) {
    --n;
    SceneObject* o;
    if (n < kLocal) {
      o = local[n];
    } else {
      o = more.back();
      more.pop_back();
    }
    const Walk next = visit(*o);
    if (next == Walk::Stop) return false;
    if (next == Walk::Over) continue;
    const auto& ch = o->transform().children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) push(&(*it)->object());
  }
  return true;
}

}  // namespace platform
