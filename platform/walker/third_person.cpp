/*
 * Turns touch drags into walking and turning. The look zone adds to the walker's pending look,
 * which one frame uses up, while the stick writes move_input, which stays in force until it is
 * written again. The walker's update applies the turn first, so the step follows the new heading.
 */
#include "platform/walker/third_person.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/physics/character_controller.h"
#include "platform/ui/widget.h"

namespace platform {

void ThirdPersonWalker::on_update() {
  SceneObject* b = body.get();
  const Vec2 look = look_;
  // Cleared even when there is no body, so drags made meanwhile don't pile up into one sudden turn
  // later.
  look_ = {};
  if (b == nullptr) return;
  Transform& t = b->transform();
  if (look.x != 0) t.rotate(Vec3::up(), look.x * turn_degrees_per_unit, Space::World);

  const float dt = rt().delta_time();
  const Vec3 forward = t.forward(), right = t.right();
  // Flattened and normalised so that a tilted body still walks level and at full speed.
  const Vec3 flat_forward = Vec3{forward.x, 0, forward.z}.normalized();
  const Vec3 flat_right = Vec3{right.x, 0, right.z}.normalized();
  Vec3 walk = (flat_right * move_input.x + flat_forward * move_input.y) * move_speed * dt;
  if (auto* cc = b->get<CharacterController>(); cc != nullptr && cc->is_active_and_enabled()) {
    fall_speed_ += gravity * dt;
    cc->move(Vec3{0, fall_speed_ * dt, 0});
    // Without this reset the fall speed would keep growing on the ground, and stepping off a ledge
    // would start at that speed.
    if (cc->is_grounded() && fall_speed_ < 0) fall_speed_ = 0;
    if (walk != Vec3{}) cc->move(walk);
  } else {
    t.set_position(t.position() + walk);
  }
}

void TouchLookZone::drag(Vec2 offset) {
  ThirdPersonWalker* w = walker.get();
  if (w == nullptr) {
    w = rt().find_first<ThirdPersonWalker>();
    walker = w;
  }
  if (w != nullptr) w->add_look_input(offset * sensitivity_multiplier);
}

ThirdPersonWalker* TouchMoveStick::target() {
  if (!walker) walker = rt().find_first<ThirdPersonWalker>();
  return walker.get();
}

void TouchMoveStick::press() {
  offset_ = {};
  if (ThirdPersonWalker* w = target()) w->move_input = {};
}

void TouchMoveStick::drag(Vec2 offset) {
  // The sum is not clamped, so a finger that went past the radius must come back inside it before
  // the walker slows.
  offset_ = offset_ + offset;
  ThirdPersonWalker* w = target();
  if (w == nullptr) return;
  const float r = radius > 0 ? radius : 1.0f;
  // With radius 100, a drag of (300, 400) becomes (3, 4), length 5, and is cut to (0.6, 0.8): same
  // direction, full speed.
  Vec2 in = offset_ / r;
  if (const float l = in.length(); l > 1.0f) in = in / l;
  // A drag that is not a number walks nowhere.
  w->move_input = std::isfinite(in.x) && std::isfinite(in.y) ? in : Vec2{};
}

void TouchMoveStick::release() {
  offset_ = {};
  // Uses the walker already found rather than target(), so disabling the stick does not start a
  // scene search.
  if (ThirdPersonWalker* w = walker.get()) w->move_input = {};
}

void TouchMoveStick::on_wake() {
  if (auto* area = object().get<PointerArea>()) {
    area->on_pointer_down.add(*this, [this](PointerData) { press(); });
    area->on_drag.add(*this, [this](PointerData d) { drag(d.delta); });
    area->on_pointer_up.add(*this, [this](PointerData) { release(); });
  }
}

void TouchLookZone::on_wake() {
  if (auto* area = object().get<PointerArea>())
    area->on_drag.add(*this, [this](PointerData d) { drag(d.delta); });
}

void TouchLookZone::on_start() {
  handle_ready_ = true;
  after_start_setup();
}

void TouchLookZone::on_enable() { after_enable(); }

}  // namespace platform
