#pragma once
// The ordered checkpoints of one mission, on its container. One checkpoint shows at a time;
// passing the last one ends the mission.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class SceneObject;
}

class checpointsystem : public platform::Component {
 public:
  std::vector<platform::Ref<platform::SceneObject>> checkpoints;
  // The mission's start object, carrying its misiunescript.
  platform::Ref<platform::SceneObject> misiunemama;
  // The marker's on-screen root.
  platform::Ref<platform::SceneObject> waipoint;
  int i = 0;  // the current checkpoint

  // Hides the current checkpoint and shows the next; past the last one the mission resets.
  void Activatepoint();

  std::string class_name() const override { return "checpointsystem"; }

 protected:
  void on_start() override;
};
