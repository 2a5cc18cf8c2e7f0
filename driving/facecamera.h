#pragma once
// A billboard: turns its object about the vertical toward the main camera, each turn aimed
// where the camera is one second after the frame that asked for it.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class SceneObject;
}

class facecamera : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> target;  // the main camera's object, found at start

  std::string class_name() const override { return "facecamera"; }

 protected:
  void on_start() override;
  void on_update() override;

 private:
  platform::Routine turn_later();
};
