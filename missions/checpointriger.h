#pragma once
// One checkpoint's trigger, a direct child of the mission container.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class Collider;
class SceneObject;
}  // namespace platform

class checpointsystem;

class checpointriger : public platform::Component {
 public:
  platform::Ref<checpointsystem> check;  // found on the parent when the checkpoint starts
  bool isshowpanel = false;
  bool isEndcheckpoint = false;
  platform::Ref<platform::SceneObject> panel;
  // Child 0 carries the reward label.
  platform::Ref<platform::SceneObject> winpanel;
  platform::Ref<platform::SceneObject> UI;
  bool disableUi = false;
  int reward = 0;
  bool areremorca = false;
  bool urmeazaremorca = false;
  bool disablewaypoint = false;
  platform::Ref<platform::SceneObject> waypointui;

  std::string class_name() const override { return "checpointriger"; }

  void on_trigger_enter(platform::Collider& other) override;

 protected:
  void on_start() override;
};
