#pragma once
// A holder whose object lasts the whole run; later copies remove their own component.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

class rewardedmeneger : public platform::Component {
 public:
  static platform::Ref<rewardedmeneger> Instance;

  platform::Ref<platform::SceneObject> cars;
  bool isunlokcarbutton = false;

 protected:
  void on_wake() override;
};
