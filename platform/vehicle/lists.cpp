/*
 * Resolves a demo list index to the car controller on the template's prototype.
 */
#include "platform/vehicle/lists.h"

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/vehicle/car_controller.h"

namespace platform {

const CarController* DemoVehicleList::prototype_car(int index) const {
  if (index < 0 || index >= static_cast<int>(vehicles.size())) return nullptr;
  const TemplateRef& tpl = vehicles[static_cast<std::size_t>(index)];
  // An entry inside the list can still be an empty reference, which has no prototype to look up.
  if (!tpl) return nullptr;
  return rt().prototype(tpl).get<CarController>();
}

}  // namespace platform
