#pragma once
// Raises a car's top speed to 500 km/h, 2 s after each enable.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform {
class CarController;
}

class setmaxspeed : public platform::Component {
 public:
  static constexpr float kTopSpeed = 500.0f;
  static constexpr double kDelaySeconds = 2.0;

  platform::Ref<platform::CarController> script;  // the car whose top speed is raised

 protected:
  void on_enable() override;

 private:
  platform::Routine raise_top_speed();
};
