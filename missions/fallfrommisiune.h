#pragma once
// A fall zone: whatever enters it loses the mission on `misiune`.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class SceneObject;
}

class fallfrommisiune : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> misiune;         // carries the mission's misiunescript
  platform::Ref<platform::SceneObject> startmistextui;  // hidden when the player falls

  std::string class_name() const override { return "fallfrommisiune"; }
  void on_trigger_enter(platform::Collider& other) override;
};
