#include "driving/setmaxspeed.h"

#include "platform/vehicle/car_controller.h"

using namespace platform;

void setmaxspeed::on_enable() { start_routine(raise_top_speed()); }

Routine setmaxspeed::raise_top_speed() {
  co_await wait_seconds(kDelaySeconds);
  // Replaces whatever the template and the upgrades gave the car.
  if (CarController* car = script.get()) car->top_speed = kTopSpeed;
}
