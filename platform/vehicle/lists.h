#pragma once
// Run-wide data assets of the package (services of the runtime, filled by the scene builders):
// the demo-vehicle list of template cars, the package vehicle list for spawning, and the
// changeable-wheel list.
#include <vector>

#include "platform/core/service.h"
#include "platform/core/template.h"

namespace platform {

class CarController;

// Template cars; their values are read from the templates' prototypes, never woken.
class DemoVehicleList final : public Service {
 public:
  explicit DemoVehicleList(Runtime& rt) : Service(rt) {}
  std::vector<TemplateRef> vehicles;
  // The car controller of entry `index`'s prototype; null outside the list or without one.
  const CarController* prototype_car(int index) const;
};

class PackageVehicleList final : public Service {
 public:
  explicit PackageVehicleList(Runtime& rt) : Service(rt) {}
  std::vector<TemplateRef> vehicles;
};

struct ChangeableWheel {
  TemplateRef model;    // the wheel's visual
  float radius = 0.35f; // metres; a car that takes the wheel takes its radius
};

class ChangeableWheelList final : public Service {
 public:
  explicit ChangeableWheelList(Runtime& rt) : Service(rt) {}
  std::vector<ChangeableWheel> wheels;
};

}  // namespace platform
