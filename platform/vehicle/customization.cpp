/*
 * Applies tuning choices to a car by writing the fields of its CarController, its wheels, lamps
 * and exhausts. Each operation passes through check() first, so a missing or dead car is logged
 * and nothing changes. Power, travel, target position and wheel radius take effect when the car's
 * next fixed step reads them; no call is needed to apply them. Tuning mode additionally switches
 * player control, the camera and the dashboard, and remembers the car in `tuning_car_`. Saving,
 * loading and resetting are handed to `record_`, which must be set beforehand.
 */
#include "platform/vehicle/customization.h"

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/math/mathf.h"
#include "platform/render/light.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/exhaust.h"
#include "platform/vehicle/lamp.h"
#include "platform/vehicle/lists.h"
#include "platform/vehicle/scene_manager.h"

namespace platform {

namespace {

// Every wheel but the two front ones.
template <class F>
void each_non_front(CarController& car, F f) {
  f(car.rear_left_wheel);
  f(car.rear_right_wheel);
  for (Wheel& w : car.extra_rear_wheels) f(w);
}

// Zero and negative travel become the minimum, so a wheel set through here always keeps some
// travel; positive values pass unchanged, even those below the minimum.
float distance_or_min(float v) { return v <= 0 ? Customization::kMinSuspensionDistance : v; }
// Strength runs opposite to the target position: 0.3 becomes 0.7. A stronger setting extends the
// suspension and raises the car; with 0.2 m of travel, strength 0.3 lifts the axle 0.06 m above
// the bare radius and strength 1 the full 0.2 m.
float target_from(float strength) { return 1.0f - clamp01(strength); }

}  // namespace

// Gate for the operations below. A null pointer and a car that is no longer alive are treated
// alike: one logged error and false, on which the caller must return without touching the car.
bool Customization::check(const CarController* car) {
  if (car != nullptr && car->alive()) return true;
  rt().log().error(kNoVehicle);
  return false;
}

// ---- Wheels and suspension -----------------------------------------------------------------

void Customization::set_front_camber(CarController* car, float degrees) {
  if (!check(car)) return;
  car->front_left_wheel.camber = car->front_right_wheel.camber = degrees;
}

void Customization::set_rear_camber(CarController* car, float degrees) {
  if (!check(car)) return;
  each_non_front(*car, [&](Wheel& w) { w.camber = degrees; });
}

// Travel feeds both the ride height and the reach of the ground ray, so a longer front travel can
// raise the whole car, not just its nose.
void Customization::set_front_suspension_distance(CarController* car, float metres) {
  if (!check(car)) return;
  car->front_left_wheel.suspension_distance = car->front_right_wheel.suspension_distance = distance_or_min(metres);
}

void Customization::set_rear_suspension_distance(CarController* car, float metres) {
  if (!check(car)) return;
  // On extra wheels the travel lengthens the car's ground ray but leaves its ride height alone,
  // which is the mean of the four named wheels.
  each_non_front(*car, [&](Wheel& w) { w.suspension_distance = distance_or_min(metres); });
}

void Customization::set_front_spring_force(CarController* car, float spring) {
  if (!check(car)) return;
  car->front_left_wheel.spring = car->front_right_wheel.spring = spring;
}

void Customization::set_rear_spring_force(CarController* car, float spring) {
  if (!check(car)) return;
  car->rear_left_wheel.spring = car->rear_right_wheel.spring = spring;
}

void Customization::set_front_damper(CarController* car, float damper) {
  if (!check(car)) return;
  car->front_left_wheel.damper = car->front_right_wheel.damper = damper;
}

void Customization::set_rear_damper(CarController* car, float damper) {
  if (!check(car)) return;
  car->rear_left_wheel.damper = car->rear_right_wheel.damper = damper;
}

// The car rides at the mean of its four named wheels, so this moves the body by half the change at
// the front. With 0.2 m of travel all round, going from strength 0.5 to 1 lifts the front wheels'
// share by 0.1 m and the car by 0.05 m.
void Customization::set_front_suspension_target(CarController* car, float strength) {
  if (!check(car)) return;
  car->front_left_wheel.target_position = car->front_right_wheel.target_position = target_from(strength);
}

void Customization::set_rear_suspension_target(CarController* car, float strength) {
  if (!check(car)) return;
  car->rear_left_wheel.target_position = car->rear_right_wheel.target_position = target_from(strength);
}

// Covers the four named wheels, so with equal travel and radius they all ask for the same height.
// Extra rear wheels are left as they are.
void Customization::set_all_suspension_targets(CarController* car, float strength) {
  if (!check(car)) return;
  const float t = target_from(strength);
  car->front_left_wheel.target_position = car->front_right_wheel.target_position = t;
  car->rear_left_wheel.target_position = car->rear_right_wheel.target_position = t;
}

// Fits one entry of the wheel list to the whole car, extra wheels included. The new radius changes
// the ride height, and through drive_radius() also the acceleration and braking: a larger wheel
// gives less of both for the same torque.
void Customization::change_wheels(CarController* car, int index) {
  if (!check(car)) return;
  const auto& list = rt().service<ChangeableWheelList>().wheels;
  // An index outside the list is ignored without a log entry, and the car keeps its wheels.
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  const ChangeableWheel& entry = list[static_cast<std::size_t>(index)];
  for (Wheel* w : car->wheels()) {
    w->radius = entry.radius;
    SceneObject* old = w->model.get();
    // The radius is already set by now, so a wheel with no visual, or an entry with no model,
    // still changes size for the motion model.
    if (old == nullptr || !entry.model) continue;
    Transform* parent = old->transform().parent();
    // The replacement is created under the old model's parent, so a model without one is left in
    // place.
    if (parent == nullptr) continue;
    // The local pose is read while the old model still exists, and puts the new one on the same
    // mount whatever the car's position in the world.
    const Vec3 pos = old->transform().local_position();
    const Quat rot = old->transform().local_rotation();
    SceneObject& fresh = rt().instantiate(entry.model, *parent);
    fresh.transform().set_local_position(pos);
    fresh.transform().set_local_rotation(rot);
    rt().destroy(*old);
    // Without this the handle would still refer to the destroyed model, and the next wheel change
    // would have no visual to replace.
    w->model = &fresh;
  }
}

// ---- Gearbox and drivetrain ----------------------------------------------------------------

void Customization::set_gear_shift_threshold(CarController* car, float v) {
  // Both thresholds are stored as given, unlike the power values below, which are clamped.
  if (check(car)) car->gear_shift_threshold = v;
}

void Customization::set_clutch_threshold(CarController* car, float v) {
  if (check(car)) car->clutch_threshold = v;
}

void Customization::set_drivetrain_mode(CarController* car, DrivetrainMode mode) {
  if (check(car)) car->drivetrain_mode = mode;
}

// ---- Power ---------------------------------------------------------------------------------

void Customization::set_top_speed(CarController* car, float kmh) {
  // A value out of range is pulled to the nearest limit rather than refused. drive() converts this
  // km/h figure to m/s on each step, so a lower limit also slows a car that is already faster.
  if (check(car)) car->top_speed = clamp(kmh, kMinTopSpeed, kMaxTopSpeed);
}

void Customization::set_engine_torque(CarController* car, float nm) {
  if (check(car)) car->engine_torque = clamp(nm, kMinEngineTorque, kMaxEngineTorque);
}

void Customization::set_brake_torque(CarController* car, float nm) {
  if (check(car)) car->brake_torque = clamp(nm, kMinBrakeTorque, kMaxBrakeTorque);
}

// ---- Driving aids and extras ---------------------------------------------------------------

void Customization::set_counter_steering(CarController* car, bool on) {
  if (check(car)) car->counter_steering = on;
}
void Customization::set_steering_limiter(CarController* car, bool on) {
  if (check(car)) car->steering_limiter = on;
}
void Customization::set_steering_helper(CarController* car, bool on) {
  if (check(car)) car->steering_helper = on;
}
// Choosing a strength also switches the helper on, even when the strength is 0. To turn it off,
// call set_steering_helper() afterwards, not before. One value serves both the linear and the
// angular part.
void Customization::set_steering_helper_strength(CarController* car, float v) {
  if (!check(car)) return;
  car->steering_helper = true;
  car->steering_helper_linear_strength = car->steering_helper_angular_strength = v;
}
void Customization::set_abs(CarController* car, bool on) {
  if (check(car)) car->abs = on;
}
void Customization::set_esp(CarController* car, bool on) {
  if (check(car)) car->esp = on;
}
void Customization::set_tcs(CarController* car, bool on) {
  if (check(car)) car->tcs = on;
}
void Customization::set_nos(CarController* car, bool on) {
  if (check(car)) car->nos = on;
}
void Customization::set_turbo(CarController* car, bool on) {
  if (check(car)) car->turbo = on;
}
void Customization::set_exhaust_flame(CarController* car, bool on) {
  if (check(car)) car->exhaust_flame = on;
}
void Customization::set_rev_limiter(CarController* car, bool on) {
  if (check(car)) car->rev_limiter = on;
}

// ---- Colours and previews ------------------------------------------------------------------

void Customization::set_smoke_color(CarController* car, Color c) {
  if (!check(car)) return;
  for (Wheel* w : car->wheels()) w->smoke_color = c;
}

void Customization::set_headlights_color(CarController* car, Color c) {
  if (!check(car)) return;
  // Picking a colour turns the low beams on as well.
  car->low_beam_headlights_on = true;
  for (Lamp* l : car->lamps())
    if (l->kind == LampKind::Headlight) {
      l->light_color = c;
      // The lamp keeps the colour itself, so a lamp object without a Light component still records
      // the choice.
      if (Light* light = l->object().get<Light>()) light->color = c;
    }
}

void Customization::set_smoke_preview(CarController* car, bool on) {
  if (check(car)) car->smoke_preview = on;
}

void Customization::set_exhaust_flame_preview(CarController* car, bool on) {
  if (!check(car)) return;
  for (Exhaust* e : car->object().get_all_in_children<Exhaust>()) e->flame_preview = on;
}

// ---- Tuning mode ---------------------------------------------------------------------------

void Customization::set_tuning_mode(CarController* car, bool on) {
  if (!check(car)) return;
  ChaseCamera* cam = nullptr;
  Dashboard* dash = nullptr;
  if (VehicleSceneManager* m = VehicleSceneManager::find(rt())) {
    cam = m->active_player_camera.get();
    dash = m->active_player_dashboard.get();
  }
  // The scene manager's active camera and dashboard take precedence; a search of the runtime fills
  // in only what the manager did not provide.
  if (cam == nullptr) cam = ChaseCamera::find(rt());
  if (dash == nullptr) dash = rt().find_first<Dashboard>();
  if (on) {
    // Unless the car is externally controlled, its next fixed step now replaces the inputs with
    // the parked set, so the full handbrake holds it while it is being tuned.
    car->can_control = false;
    if (cam != nullptr) cam->set_mode(CameraMode::TPS);
    if (dash != nullptr) dash->set_view(DashboardView::Customization);
    tuning_car_ = car;
  } else {
    // Previews may have been switched on during tuning, so leaving ends both before the player
    // drives again.
    set_smoke_preview(car, false);
    set_exhaust_flame_preview(car, false);
    // Control comes back on regardless of its state before tuning began.
    car->can_control = true;
    if (cam != nullptr) cam->set_mode(CameraMode::TPS);
    if (dash != nullptr) dash->set_view(DashboardView::Full);
    // Only the remembered car clears the memory; leaving for another car must not forget the one
    // still being tuned.
    if (tuning_car_ == car) tuning_car_.reset();
  }
}

// ---- The car tuning record -----------------------------------------------------------------

void Customization::save(CarController* car, bool is_menu_scene) {
  if (!check(car)) return;
  // With no record set, the call logs an error and returns; loading follows the same rule.
  if (!record_) {
    rt().log().error(kNoRecord);
    return;
  }
  record_->save(*car, is_menu_scene);
}

void Customization::load(CarController* car, bool is_menu_scene) {
  if (!check(car)) return;
  if (!record_) {
    rt().log().error(kNoRecord);
    return;
  }
  record_->load(*car, is_menu_scene);
}

// Needs a live car, a template to reset from and a record, tested in that order. Only the first
// one missing is logged, so with neither template nor record the log names the template alone.
void Customization::reset(CarController* car, const CarController* from) {
  if (!check(car)) return;
  if (from == nullptr) {
    rt().log().error(kNoTemplate);
    return;
  }
  if (!record_) {
    rt().log().error(kNoRecord);
    return;
  }
  record_->reset(*car, *from);
}

}  // namespace platform
