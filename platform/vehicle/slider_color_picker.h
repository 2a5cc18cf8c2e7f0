#pragma once
// A colour picker made of three sliders (red, green, blue, each 0..1); opaque.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"

namespace platform {

class Slider;

class SliderColorPicker : public Component {
 public:
  Ref<Slider> red_slider;
  Ref<Slider> green_slider;
  Ref<Slider> blue_slider;

  // The sliders' colour now; a missing slider counts as 0.
  Color color() const;

  std::string class_name() const override { return "SliderColorPicker"; }
};

}  // namespace platform
