#pragma once
// Orbits a camera around a target by the input axes: "Horizontal" about the vertical,
// "Vertical" about the camera's own right axis.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class SceneObject;
}

class rotatecamera : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> cameraTransform;
  platform::Ref<platform::SceneObject> targetTransform;
  float rotateSpeed = 100;  // degrees per second at axis 1

  std::string class_name() const override { return "rotatecamera"; }

 protected:
  void on_update() override;

 private:
  void RotateCamera(float rotateX, float rotateY);
  bool told_missing_ = false;
};
