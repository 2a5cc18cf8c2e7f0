#pragma once
// A trigger that remembers whether something other than the walker is inside it.
#include "platform/core/component.h"

class checkground : public platform::Component {
 public:
  bool isoground = true;

  std::string class_name() const override { return "checkground"; }

  void on_trigger_enter(platform::Collider& other) override;
  void on_trigger_exit(platform::Collider& other) override;
};
