#pragma once
// The colour-picker widget. Its handles sit at the current colour's hue, saturation and value.
// Setting the colour from code moves them there and raises the change event with the colour,
// every time, as the package does (the paint binders rely on the event even when the colour
// is the one already shown). A player's drag raises one event per move.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/math/color.h"

namespace platform {

struct Hsv {
  float h = 0;  // 0..1 around the wheel
  float s = 0;
  float v = 0;
};

Hsv to_hsv(Color c);
Color from_hsv(Hsv hsv, float alpha = 1.0f);

class ColorPicker : public Component {
 public:
  Event<Color> on_color_changed;

  Color color() const { return color_; }
  void set_color(Color c);
  // Where the handles are.
  Hsv handles() const { return handles_; }
  // The player drags the handles to (h, s, v); the alpha stays.
  void drag_to(Hsv hsv);

  std::string class_name() const override { return "ColorPicker"; }

 private:
  Color color_ = Color::white();
  Hsv handles_{0, 0, 1};
};

}  // namespace platform
