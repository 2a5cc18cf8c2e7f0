/*
 * Reads the three sliders afresh on each call, so no colour is cached here.
 */
#include "platform/vehicle/slider_color_picker.h"

#include "platform/ui/controls.h"

namespace platform {

Color SliderColorPicker::color() const {
  auto v = [](const Ref<Slider>& s) { return s ? s->value() : 0.0f; };
  return {v(red_slider), v(green_slider), v(blue_slider), 1.0f};
}

}  // namespace platform
