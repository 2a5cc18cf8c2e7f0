/*
 * Hooks a trailer to a car and tows it by placing its transform each frame rather than by a
 * physics joint. A trigger contact or the scene's joined car leads to attach(), which saves the
 * rigid body's kinematic state; package_release() gives it back. following_ records that towing
 * began, separately from the car reference, so the update can notice a car that has vanished and
 * clean up.
 */
#include "platform/vehicle/trailer.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car_controller.h"

namespace platform {

namespace {

SceneObject* hitch_of(const CarController& car) {
  const TrailerConnector* c = car.object().get_in_children<TrailerConnector>();
  return c != nullptr ? &c->object() : nullptr;
}

}  // namespace

bool Trailer::reattach_waiting() const { return rt().time_us() < reattach_until_us_; }

void Trailer::on_enable() {
  if (legs) legs->set_active(!hooked());
  after_package_enable();
}

void Trailer::on_start() {
  if (CarController* car = joined_car.get()) attach(*car);
}

void Trailer::attach(CarController& car) {
  before_attach(car);
  // Connectors may still overlap just after a release, so a new contact within the delay must not
  // hook the trailer again.
  if (reattach_waiting()) return;
  if (hitch_of(car) == nullptr) {
    rt().log().error(fmt::format("Trailer: '{}' has no hitch to attach to", car.object().name()));
    return;
  }
  on_attaching(car);
  package_attach(car);
}

void Trailer::package_attach(CarController& car) {
  // Releasing the old car first restores the body's own kinematic state and clears following_, so
  // the attach below counts as fresh and saves the right value.
  if (following_ && attached_car_.get() != &car) package_release();
  const bool fresh = !following_;
  attached_car_ = &car;
  following_ = true;
  hitch_ = hitch_of(car);
  reattach_until_us_ = rt().time_us() + static_cast<std::int64_t>(kReattachDelaySeconds * 1e6);
  // Attaching again to the same car skips the save; otherwise was_kinematic_ would record the true
  // set here and the body would stay kinematic after release.
  if (Rigidbody* rb = object().get<Rigidbody>(); rb != nullptr && fresh) {
    was_kinematic_ = rb->is_kinematic;
    rb->is_kinematic = true;
  }
  if (legs) legs->set_active(false);
  follow_hitch();
}

void Trailer::release() {
  before_release();
  if (attached_car_) package_release();
}

void Trailer::package_release() {
  Vec3 car_velocity{};
  // The car's velocity has to be read before the reference is cleared below.
  if (CarController* car = attached_car_.get())
    if (const Rigidbody* crb = car->object().get<Rigidbody>()) car_velocity = crb->velocity();
  attached_car_.reset();
  hitch_.reset();
  following_ = false;
  reattach_until_us_ = rt().time_us() + static_cast<std::int64_t>(kReattachDelaySeconds * 1e6);
  if (Rigidbody* rb = object().get<Rigidbody>()) {
    rb->is_kinematic = was_kinematic_;
    if (!was_kinematic_) rb->set_velocity(car_velocity);  // rolls on as it was pulled
  }
  if (legs) legs->set_active(true);
}

void Trailer::on_update() {
  if (following_) {
    if (!attached_car_ || !hitch_)
      package_release();  // the car or its hitch went away
    else
      follow_hitch();
  }
  after_package_update();
}

void Trailer::follow_hitch() {
  const SceneObject* hitch = hitch_.get();
  if (hitch == nullptr) return;
  Transform& t = transform();
  const Vec3 h = hitch->transform().position();
  // The attach point's place in the trailer's own space stays put; the trailer turns about it.
  const Vec3 local = attach_point ? t.inverse_transform_point(attach_point->transform().position()) : Vec3{};
  Vec3 dir = h - t.position();
  // Only the heading matters, so height is dropped. A hitch 3 m away along +x gives atan2(3, 0), a
  // yaw of 90 degrees; one almost directly above or below keeps the present yaw.
  dir.y = 0;
  float yaw = t.euler_angles().y;
  if (dir.length() > 1e-3f) yaw = std::atan2(dir.x, dir.z) * kRad2Deg;
  const Quat rot = Quat::euler(0, yaw, 0);
  // Solves position + rot * local = h. With local (0, 0, 2), yaw 0 and the hitch at z = 10, the
  // trailer goes to z = 8 and its attach point lands on the hitch.
  t.set_position_and_rotation(h - rot * local, rot);
}

void TrailerConnector::on_trigger_enter(Collider& other) {
  Trailer* trailer = object().get_in_parent<Trailer>();
  if (trailer == nullptr) return;  // the car's side leaves it to the trailer
  SceneObject& o = other.object();
  if (o.get<TrailerConnector>() == nullptr) return;
  CarController* car = o.get_in_parent<CarController>();
  if (car == nullptr) return;
  trailer->attach(*car);
}

}  // namespace platform
