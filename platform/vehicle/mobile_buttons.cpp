/*
 * Turns presses into drive input values and picks which touch controls are shown. A DriveButton
 * keeps its press state and ramp level; MobileDriveButtons combines its buttons, and VehicleInputs
 * reads the results while the set is enabled. Each set also watches the scene manager's active
 * player and lays its controls out again when another car takes over.
 */
#include "platform/vehicle/mobile_buttons.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/ui/widget.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/drive_inputs.h"
#include "platform/vehicle/scene_manager.h"
#include "platform/vehicle/settings.h"

namespace platform {

namespace {

// An unset button counts as 0, so a scene may leave controls out.
float input_of(const Ref<DriveButton>& b) { return b ? b->input() : 0.0f; }

void show(const Ref<SceneObject>& o, bool on) {
  if (o) o->set_active(on);
}

void show(const Ref<DriveButton>& b, bool on) {
  if (b) b->object().set_active(on);
}

}  // namespace

// ---- DriveButton -------------------------------------------------------------------------------

float DriveButton::input() const {
  if (!is_active_and_enabled()) return 0.0f;
  if (gradual) return level_;
  return pressed_ ? 1.0f : 0.0f;
}

void DriveButton::on_wake() {
  if (auto* area = object().get<PointerArea>()) {
    area->on_pointer_down.add(*this, [this](PointerData) { press(); });
    area->on_pointer_up.add(*this, [this](PointerData) { release(); });
  }
}

void DriveButton::on_disable() {
  // Without this reset, a button hidden while held could come back still pressed.
  pressed_ = false;
  level_ = 0;
}

void DriveButton::on_update() {
  if (!gradual) return;
  // With a ramp of 2 s and a frame of 0.1 s the level moves by 0.05; a ramp of 0 or less goes the
  // whole way in one frame.
  const float step = ramp_seconds > 0 ? rt().delta_time() / ramp_seconds : 1.0f;
  level_ = pressed_ ? std::min(level_ + step, 1.0f) : std::max(level_ - step, 0.0f);
}

// ---- MobileDriveButtons --------------------------------------------------------------------------

float MobileDriveButtons::throttle() const { return input_of(gas_pedal) + input_of(gradual_gas_pedal); }
float MobileDriveButtons::brake() const { return input_of(brake_pedal); }
// Right alone gives 1, left alone -1, and both held cancel to 0.
float MobileDriveButtons::steer() const { return input_of(right_button) - input_of(left_button); }
float MobileDriveButtons::handbrake() const { return input_of(handbrake_button); }

CarController* MobileDriveButtons::current_player() const {
  VehicleSceneManager* m = VehicleSceneManager::find(rt());
  return m != nullptr ? m->active_player_vehicle.get() : nullptr;
}

void MobileDriveButtons::on_enable() { rt().service<VehicleInputs>().attach(*this); }

void MobileDriveButtons::on_disable() { rt().service<VehicleInputs>().detach(*this); }

void MobileDriveButtons::on_start() {
  // Recorded even with mobile controls off, so on_update reacts only to a later change of car.
  last_player_ = current_player();
  if (last_player_ && rt().service<VehicleSettings>().mobile_controls) enable_buttons();
}

void MobileDriveButtons::on_update() {
  CarController* now = current_player();
  if (now == last_player_.get()) return;
  last_player_ = now;
  // Without a player car the layout stays as it was until the next car arrives.
  if (now != nullptr && rt().service<VehicleSettings>().mobile_controls) enable_buttons();
}

void MobileDriveButtons::enable_buttons() {
  ++enable_count_;
  // Runs before the controller type is read, so a type set in this hook already shapes the layout
  // below.
  before_enable_buttons();
  // The package's layout of everything but the gas pedals.
  const MobileController type = rt().service<VehicleSettings>().mobile_controller();
  show(brake_pedal, true);
  show(handbrake_button, true);
  show(left_button, type == MobileController::TouchScreen);
  show(right_button, type == MobileController::TouchScreen);
  show(steering_wheel, type == MobileController::SteeringWheel);
  show(joystick, type == MobileController::Joystick);
}

}  // namespace platform
