#pragma once
// The in-map tuning service's exit trigger: whatever passes through re-arms the entry.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class SceneObject;
}

class exitvericu : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> vericutrigerobject;  // the entry trigger's object

  std::string class_name() const override { return "exitvericu"; }

  void on_trigger_enter(platform::Collider& other) override;
};
