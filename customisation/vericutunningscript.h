#pragma once
// The in-map tuning service's entry trigger: opens the tuning mode, then spends itself (hides
// its own object) until the exit trigger re-arms it. The panel's own close button closes the
// mode.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

class uihandle;

class vericutunningscript : public platform::Component {
 public:
  platform::Ref<uihandle> gamemeneger;  // the scene's driving-scene manager

  std::string class_name() const override { return "vericutunningscript"; }

  void on_trigger_enter(platform::Collider& other) override;
};
