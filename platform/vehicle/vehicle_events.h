#pragma once
// Run-wide vehicle events. The car controller raises car_spawned at the end of the frame in
// which the car was enabled; the vehicle scene manager listens to it.
#include "platform/core/event.h"
#include "platform/core/service.h"

namespace platform {

class CarController;

class VehicleEvents final : public Service {
 public:
  explicit VehicleEvents(Runtime& rt) : Service(rt) {}
  Event<CarController&> car_spawned;
};

}  // namespace platform
