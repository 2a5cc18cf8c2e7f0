#pragma once
// Small helpers for scene builders: objects, placed objects, buttons and text labels.
#include <string>
#include <string_view>

#include "platform/core/runtime.h"
#include "platform/ui/controls.h"
#include "platform/ui/widget.h"

namespace scenes {

// A child object (or a root when parent is null), optionally inactive.
inline platform::SceneObject& object(platform::Runtime& rt, std::string_view name, platform::SceneObject* parent = nullptr,
                                     bool active = true) {
  platform::SceneObject& o = rt.create_object(name, parent);
  if (!active) o.set_active(false);
  return o;
}

// A child (or root) at a world position, turned `yaw` degrees about the vertical.
inline platform::SceneObject& placed(platform::Runtime& rt, std::string_view name, platform::Vec3 at,
                                     platform::SceneObject* parent = nullptr, float yaw = 0) {
  platform::SceneObject& o = object(rt, name, parent);
  o.transform().set_position(at);
  o.transform().set_euler_angles({0, yaw, 0});
  return o;
}

inline platform::Button& button(platform::Runtime& rt, std::string_view name, platform::SceneObject& parent) {
  return object(rt, name, &parent).add<platform::Button>();
}

inline platform::Text& label(platform::Runtime& rt, std::string_view name, platform::SceneObject& parent,
                             std::string text = {}) {
  platform::Text& t = object(rt, name, &parent).add<platform::Text>();
  t.text = std::move(text);
  return t;
}

}  // namespace scenes
