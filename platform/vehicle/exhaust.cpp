/*
 * Shows or hides the flame object each frame from the preview flag and the state of the car above
 * it, which is looked up once at start.
 */
#include "platform/vehicle/exhaust.h"

#include "platform/core/object.h"
#include "platform/render/renderer.h"
#include "platform/vehicle/car_controller.h"

namespace platform {

bool Exhaust::flame_shown() const {
  if (flame_preview) return true;
  const CarController* c = car_.get();
  // Full throttle counts from 0.99, so 0.98 shows no flame.
  return c != nullptr && c->exhaust_flame && c->engine_running && c->throttle_input() >= 0.99f;
}

Renderer* Exhaust::flame_renderer() const {
  const SceneObject* f = flame.get();
  return f != nullptr ? f->get<Renderer>() : nullptr;
}

void Exhaust::on_start() {
  before_package_start();
  car_ = object().get_in_parent<CarController>();
}

void Exhaust::on_update() {
  if (SceneObject* f = flame.get()) {
    const bool on = flame_shown();
    if (f->active_self() != on) f->set_active(on);
  }
}

}  // namespace platform
