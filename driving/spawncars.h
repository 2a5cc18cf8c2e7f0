#pragma once
// The older spawner: clones the car at the older car index "index" at the start position and
// gives it to the chase camera.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"

namespace platform {
class ChaseCamera;
}

class spawncars : public platform::Component {
 public:
  std::vector<platform::TemplateRef> masina;        // indexed by "index"
  platform::Ref<platform::SceneObject> startpos;    // where the car is cloned
  platform::Ref<platform::SceneObject> masinadetrimis;  // the clone
  platform::Ref<platform::ChaseCamera> camera;
  platform::Ref<spawncars> sp;

 protected:
  void on_wake() override;
};
