#include "platform/physics/collider.h"

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {

Collider::~Collider() {
  // Only while registered: by then the object and the runtime are still there.
  if (slot_ != nullptr)
    if (auto* w = rt().find_service<PhysicsWorld>()) w->remove(*this);
}

Rigidbody* Collider::attached_rigidbody() const {
  Rigidbody* rb = object().get_in_parent<Rigidbody>();
  return rb != nullptr && rb->is_active_and_enabled() ? rb : nullptr;
}

void Collider::on_enable() { rt().service<PhysicsWorld>().add(*this); }

void Collider::on_disable() {
  if (slot_ != nullptr) rt().service<PhysicsWorld>().remove(*this);
}

}  // namespace platform
