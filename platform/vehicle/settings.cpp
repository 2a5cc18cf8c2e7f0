/*
 * Holds the run's vehicle choices: the touch controller type and the driving behaviour in use.
 * Both setters check their number first, log an error and keep the old choice when it is out of
 * range, and otherwise store it and log the new name.
 */
#include "platform/vehicle/settings.h"

#include <fmt/format.h>

#include "platform/core/runtime.h"

namespace platform {

std::string_view to_string(MobileController c) {
  switch (c) {
    case MobileController::TouchScreen: return "TouchScreen";
    case MobileController::Gyro: return "Gyro";
    case MobileController::SteeringWheel: return "SteeringWheel";
    case MobileController::Joystick: return "Joystick";
  }
  return "TouchScreen";
}

VehicleSettings::VehicleSettings(Runtime& rt)
    : Service(rt),
      behaviour_presets{
          {"Standard", 1.0f, 40.0f},
          {"Sport", 1.4f, 60.0f},
          {"Drift", 1.2f, 8.0f},
          {"Simple", 0.8f, 1000.0f},
      } {}

bool VehicleSettings::set_mobile_controller(int type) {
  if (type < 0 || type > 3) {
    rt().log().error(fmt::format("Mobile controller type {} does not exist", type));
    return false;
  }
  // The cast always gives a named enumerator, because the check above admits just 0 to 3.
  mobile_controller_ = static_cast<MobileController>(type);
  rt().log().info(fmt::format("Mobile controller changed to {}", to_string(mobile_controller_)));
  return true;
}

const BehaviourPreset& VehicleSettings::behaviour() const {
  static const BehaviourPreset fallback{"Standard", 1.0f, 40.0f};
  // The preset list is public and can shrink after a choice was made: with index 3 chosen and a
  // list cut to two entries, the fallback is returned instead of reading past the end.
  if (behaviour_index_ < 0 || behaviour_index_ >= static_cast<int>(behaviour_presets.size())) return fallback;
  return behaviour_presets[static_cast<std::size_t>(behaviour_index_)];
}

bool VehicleSettings::select_behaviour(int index) {
  if (index < 0 || index >= static_cast<int>(behaviour_presets.size())) {
    rt().log().error(fmt::format("Behaviour preset {} does not exist", index));
    return false;
  }
  behaviour_index_ = index;
  rt().log().info(fmt::format("Behaviour changed to {}", behaviour_presets[static_cast<std::size_t>(index)].name));
  return true;
}

}  // namespace platform
