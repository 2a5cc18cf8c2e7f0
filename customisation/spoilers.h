#pragma once
// The spoiler set on a car's "spoilare" child: at most one spoiler shows, as the tuning panel's
// spoiler slider picks it. Nothing is stored, so a new car starts with none.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class SceneObject;
}

class spoilers : public platform::Component {
 public:
  std::vector<platform::Ref<platform::SceneObject>> spoilare;  // the car's spoilers

  // Shows spoiler `value` only; an index outside the list changes nothing (with an error line).
  void EnableSpoiler_bySlider(int value);
  void Disable_all();

  std::string class_name() const override { return "spoilers"; }

 protected:
  void on_start() override { Disable_all(); }
};
