#pragma once
// An exhaust of a car. Its flame object shows while the car's exhaust-flame flag is on and the
// engine runs at full throttle, and always while the flame preview is on.
// Start: before_package_start() (the game's first step), then the package's start-up, which
// finds the car above it.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {

class CarController;
class Renderer;
class SceneObject;

class Exhaust : public Component {
 public:
  Ref<SceneObject> flame;  // the flame's object (a child, not the exhaust's own object)
  bool flame_preview = false;

  // The flame's renderer, whose material the game sets; null without one.
  Renderer* flame_renderer() const;

  CarController* car() const { return car_.get(); }
  bool flame_shown() const;

  std::string class_name() const override { return "Exhaust"; }

 protected:
  virtual void before_package_start() {}

  void on_start() final;
  void on_update() final;

 private:
  Ref<CarController> car_;
};

}  // namespace platform
