#pragma once
// The game's trailer: hooking it hides the mission trailer's marker and tells the driving-scene
// manager, which advances the mission once; the "detach" flag releases it.
#include <string>

#include "platform/core/ref.h"
#include "platform/vehicle/trailer.h"

namespace platform {
class SceneObject;
}

class oprirelumina;

class GameTrailer : public platform::Trailer {
 public:
  platform::Ref<::oprirelumina> oprirelumina;  // the marker on a mission trailer
  bool remorcamisiune = false;                 // a mission trailer: hooking it hides the marker
  platform::Ref<platform::SceneObject> gamemeneger;  // tagged "meneger", found when enabled

  std::string class_name() const override { return "GameTrailer"; }

 protected:
  void after_package_enable() override;
  void before_attach(platform::CarController& car) override;
  void on_attaching(platform::CarController& car) override;
  void before_release() override;
  void after_package_update() override;
};
