#pragma once
// The menu camera's orbit around the car preview: a drag across the screen turns it.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vec.h"

namespace platform {
class Camera;
class SceneObject;
}  // namespace platform

class rotatecameramenu : public platform::Component {
 public:
  platform::Ref<platform::Camera> cam;         // the camera that orbits
  platform::Ref<platform::SceneObject> target;  // the point orbited (the car preview)
  float distanceToTarget = 10;                  // metres
  platform::Vec3 previousPosition;              // the pointer's last viewport position

  std::string class_name() const override { return "rotatecameramenu"; }

 protected:
  void on_update() override;
};
