#pragma once
// Spins its object about its own z axis at 300 degrees a second, backwards (a wheel, a fan).
#include "platform/core/component.h"

class ROATAE : public platform::Component {
 public:
  std::string class_name() const override { return "ROATAE"; }

 protected:
  void on_update() override;
};
