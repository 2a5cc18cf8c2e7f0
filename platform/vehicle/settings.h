#pragma once
// The vehicle settings: a run-wide asset (a service of the runtime), so its in-memory values
// outlive scene loads. Nothing here is stored in the preference store.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/service.h"

namespace platform {

enum class MobileController { TouchScreen = 0, Gyro = 1, SteeringWheel = 2, Joystick = 3 };

// "TouchScreen", "Gyro", "SteeringWheel", "Joystick".
std::string_view to_string(MobileController c);

// A driving behaviour for every car: how fast steering follows the driver and how hard the
// tyres hold the car against sliding sideways.
struct BehaviourPreset {
  std::string name;
  float steering_rate = 1.0f;  // multiplies each car's steering sensitivity
  float lateral_grip = 40.0f;  // m/s² of sideways speed the tyres take away; large = no slide
};

class VehicleSettings final : public Service {
 public:
  explicit VehicleSettings(Runtime& rt);

  bool automatic_gear = true;   // the automatic gearbox
  bool mobile_controls = true;  // the touch buttons are used at all
  bool light_projector = false; // headlights cast a projected light

  MobileController mobile_controller() const { return mobile_controller_; }
  // Logs "Mobile controller changed to <name>"; false (and an error line) outside 0..3.
  bool set_mobile_controller(int type);

  // Index 0 "Standard", 1 "Sport", 2 "Drift", 3 "Simple" unless a scene replaces the list.
  std::vector<BehaviourPreset> behaviour_presets;
  int behaviour_index() const { return behaviour_index_; }
  const BehaviourPreset& behaviour() const;
  // Logs "Behaviour changed to <name>"; false (and an error line) for an index outside the list.
  bool select_behaviour(int index);

 private:
  MobileController mobile_controller_ = MobileController::TouchScreen;
  int behaviour_index_ = 0;
};

}  // namespace platform
