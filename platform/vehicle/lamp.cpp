/*
 * Names the lamp kinds and works out from the car above whether a lamp shines, looking that car up
 * on each call.
 */
#include "platform/vehicle/lamp.h"

#include "platform/core/object.h"
#include "platform/vehicle/car_controller.h"

namespace platform {

std::string_view to_string(LampKind k) {
  switch (k) {
    case LampKind::Headlight: return "Headlight";
    case LampKind::Brake: return "Brake";
    case LampKind::Reverse: return "Reverse";
    case LampKind::Indicator: return "Indicator";
    case LampKind::Interior: return "Interior";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "Headlight";
}

bool Lamp::lit() const {
  const CarController* car = object().get_in_parent<CarController>();
  if (car == nullptr) return false;
  switch (kind) {
    case LampKind::Headlight: return car->low_beam_headlights_on;
    case LampKind::Brake: return car->brake_input() > 0;
    default: return false;
  }
}

}  // namespace platform
