#pragma once
// A lamp of a car: a child object with a kind and the colour of its light. Headlights shine
// while the car's low beams are on and brake lamps while it brakes; the other kinds are
// carried for the scene and stay dark. A Light on the lamp's object takes the colour that the
// customisation interface gives the lamp.
#include <string_view>

#include "platform/core/component.h"
#include "platform/math/color.h"

namespace platform {

enum class LampKind { Headlight, Brake, Reverse, Indicator, Interior };

std::string_view to_string(LampKind k);

class Lamp : public Component {
 public:
  LampKind kind = LampKind::Headlight;
  Color light_color = Color::white();

  // Whether it shines now, from the car it belongs to (off without one).
  bool lit() const;

  std::string class_name() const override { return "Lamp"; }
};

}  // namespace platform
