#pragma once
// The checkpoint marker on the main camera object: an icon pinned to the screen edges over
// the current checkpoint, with its distance in metres.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vec.h"

namespace platform {
class Camera;
class Image;
class Label;
class SceneObject;
}  // namespace platform

class WAIPOINT : public platform::Component {
 public:
  platform::Ref<platform::Image> img;
  platform::Ref<platform::SceneObject> target;  // the checkpoint pointed at
  platform::Ref<platform::Label> meter;
  platform::Vec3 offset{};
  platform::Ref<platform::SceneObject> misiue;  // the running mission's container

  void GetActivemision(platform::SceneObject* mis);

  std::string class_name() const override { return "WAIPOINT"; }

 protected:
  void on_update() override;

 private:
  platform::Ref<platform::Camera> camera_;  // the main camera as last found
};
