#pragma once
// The traffic slider of a map's options: how many traffic vehicles drive, kept in "cardensity"
// and applied when the map starts and again 4 s later.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform {
class SceneObject;
class Slider;
}  // namespace platform

class trafcdensity : public platform::Component {
 public:
  static constexpr double kReapplySeconds = 4.0;

  platform::Ref<platform::Slider> cardensity;  // its range and whole-number setting are the scene's
  platform::Ref<platform::SceneObject> trafic;  // the traffic system's root

  // The slider's change handler; also the delayed re-apply.
  void CarDEnsityslider();

  std::string class_name() const override { return "trafcdensity"; }

 protected:
  void on_start() override;

 private:
  platform::Routine reapply();
  void set_density(int vehicles);
};
