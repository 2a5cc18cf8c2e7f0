#pragma once
// Spins its object about its own z axis by `speed` times the fixed step each frame, so the
// turn per frame is the same at any frame rate.
#include "platform/core/component.h"

class rotate : public platform::Component {
 public:
  float speed = 0;

  std::string class_name() const override { return "rotate"; }

 protected:
  void on_update() override;
};
