#pragma once
// The driver model inside a car: two parts shown or hidden by the stored driver option, and an
// animator that follows the player car's steering every frame.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace platform {
class Animator;
class CarController;
}  // namespace platform

class DriverScript : public platform::Component {
 public:
  platform::Ref<platform::Animator> driveanminator;
  platform::Ref<platform::CarController> car;  // on the object tagged "Masina", found at start
  platform::Ref<platform::SceneObject> a;
  platform::Ref<platform::SceneObject> b;

  // Shows both parts when `ok`, hides both otherwise.
  void Set_state_driver(bool ok);

  std::string class_name() const override { return "DriverScript"; }

 protected:
  void on_start() override;
  void on_update() override;
};
