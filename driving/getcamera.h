#pragma once
// Gives its canvas the main camera when it wakes (the radio's screen, drawn by that camera).
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class Canvas;
}

class getcamera : public platform::Component {
 public:
  platform::Ref<platform::Canvas> radiocanvas;

  std::string class_name() const override { return "getcamera"; }

 protected:
  void on_wake() override;
};
