#pragma once
// Orbits a camera about the vertical through a target while the pointer is held on this UI
// element, by the "Mouse X" axis.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/widget.h"

namespace platform {
class SceneObject;
}

class dragcamera : public platform::Component {
 public:
  bool isdraging = false;
  float draggsepped = 50;
  platform::Ref<platform::SceneObject> camera;
  platform::Ref<platform::SceneObject> target;

  // The pointer events of the element it sits on.
  void OnPointerDown(platform::PointerData data);
  void OnPointerUp(platform::PointerData data);

  std::string class_name() const override { return "dragcamera"; }

 protected:
  void on_wake() override;
  void on_update() override;
};
