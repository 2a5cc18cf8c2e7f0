#pragma once
// Scales the background sprite on its object to cover the screen, once, when it starts.
#include "platform/core/component.h"

class strechui : public platform::Component {
 public:
  bool aspectratio = false;  // keep the sprite's proportions

  std::string class_name() const override { return "strechui"; }

 protected:
  void on_start() override;
};
