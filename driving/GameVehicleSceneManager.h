#pragma once
// The game's vehicle scene manager: marks the menu scene, loads the car tuning record and
// refreshes the tuning panel on every registration, and clears the ad load counter on quit.
#include "platform/vehicle/scene_manager.h"

class GameVehicleSceneManager : public platform::VehicleSceneManager {
 public:
  bool isfirstscene = false;  // true in the menu scene

  std::string class_name() const override { return "GameVehicleSceneManager"; }

 protected:
  void before_package_setup() override;
  void after_registration(platform::CarController& car) override;
  void after_package_quit() override;
};
