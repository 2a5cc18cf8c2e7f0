#pragma once
// A bale of a trailer's cargo: falling out of the load volume loses the mission at once.
#include <string>

#include "platform/core/component.h"

class balotscript : public platform::Component {
 public:
  std::string class_name() const override { return "balotscript"; }
  void on_trigger_exit(platform::Collider& other) override;
};
