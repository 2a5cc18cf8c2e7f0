#pragma once
// The game's car controller: reads the stored steering speed when created, stays inert in
// the menu scene, hands itself to the driving-scene manager whenever it is enabled on a map,
// and saves its position on maps 1 and 3 when disabled.
#include "platform/vehicle/car_controller.h"

class GameCarController : public platform::CarController {
 public:
  std::string class_name() const override { return "GameCarController"; }

 protected:
  void before_package_setup() override;
  void before_package_enable() override;
  void after_package_disable() override;
};
