#pragma once
// A holder whose object lasts the whole run; later copies remove their own component.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace platform {
class Runtime;
}

class rewardedmeneger : public platform::Component {
 public:
  static platform::Ref<rewardedmeneger>& Instance(platform::Runtime& rt);

  platform::Ref<platform::SceneObject> cars;
  bool isunlokcarbutton = false;

 protected:
  void on_wake() override;
};
