/*
 * Shows or hides the driver's two parts from a stored option at start, then feeds the car's
 * steering to the animator every frame. The car is looked up only at start; without it or the
 * animator, the update does nothing.
 */
#include "driving/DriverScript.h"

#include <cmath>

#include "common/names.h"
#include "platform/core/runtime.h"
#include "platform/render/animator.h"
#include "platform/vehicle/car_controller.h"

using namespace platform;

namespace {
constexpr float kSteerScale = 40.0f;  // the animation's full turn, in degrees of steer angle
}

void DriverScript::on_start() {
  if (SceneObject* masina = rt().find_with_tag(tag::Masina)) car = masina->get<CarController>();
  // A missing key reads as 0, so the driver shows by default; other values hide it.
  Set_state_driver(rt().prefs().get_int(pref::driver, 0) == 0);
}

void DriverScript::on_update() {
  const CarController* c = car.get();
  Animator* anim = driveanminator.get();
  if (c == nullptr || anim == nullptr) return;
  // The sign gives the direction: an angle of 40 with input -0.5 gives -0.5.
  const float s = c->steer_angle * c->steer_input() / kSteerScale;
  anim->set_bool("idlee", s == 0);
  if (s > 0)
    anim->set_float("viraj", s);
  else
    anim->set_float("virajneg", std::fabs(s));
  anim->set_float("viraj", s);
}

void DriverScript::Set_state_driver(bool ok) {
  if (SceneObject* part = a.get()) part->set_active(ok);
  if (SceneObject* part = b.get()) part->set_active(ok);
}
