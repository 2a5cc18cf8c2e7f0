#pragma once
// The minimap: follows a target on the ground plane, keeping its own height.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {

class SceneObject;
class Transform;

class Minimap : public Component {
 public:
  bool rotate_with_target = true;  // the map turns with the target's heading

  // The followed transform; null when none is set or its object is gone.
  Transform* target() const;
  void set_target(Transform* t);

  std::string class_name() const override { return "Minimap"; }

 protected:
  void on_late_update() override;

 private:
  Ref<SceneObject> target_;
};

}  // namespace platform
