/*
 * In late update, moves its own object to the target's x and z at an unchanged height, optionally
 * copying the target's yaw.
 */
#include "platform/minimap/minimap.h"

#include "platform/core/object.h"

namespace platform {

Transform* Minimap::target() const {
  SceneObject* o = target_.get();
  return o == nullptr ? nullptr : &o->transform();
}

void Minimap::set_target(Transform* t) { target_ = t == nullptr ? nullptr : &t->object(); }

void Minimap::on_late_update() {
  Transform* t = target();
  // Without a target the object stays where it is.
  if (t == nullptr) return;
  const Vec3 p = t->position();
  Transform& own = transform();
  own.set_position({p.x, own.position().y, p.z});
  if (rotate_with_target) own.set_euler_angles({0, t->euler_angles().y, 0});
}

}  // namespace platform
