#pragma once
// A light as recorded state; it shines while enabled on an active object.
#include "platform/core/component.h"
#include "platform/math/color.h"

namespace platform {

class Light : public Component {
 public:
  float intensity = 1.0f;
  Color color = Color::white();

  bool is_lit() const { return is_active_and_enabled(); }
  std::string class_name() const override { return "Light"; }
};

}  // namespace platform
