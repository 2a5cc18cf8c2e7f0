#pragma once
// Small helpers for scene builders: objects with a component, UI objects, buttons.
#include <string>

#include "platform/core/runtime.h"
#include "platform/ui/controls.h"
#include "platform/ui/widget.h"

namespace scenes {

// A child object (or a root when parent is null), optionally inactive.
inline platform::SceneObject& object(platform::Runtime& rt, std::string name, platform::SceneObject* parent = nullptr,
                                     bool active = true) {
  platform::SceneObject& o = rt.create_object(std::move(name), parent);
  if (!active) o.set_active(false);
  return o;
}

inline platform::Button& button(platform::Runtime& rt, std::string name, platform::SceneObject& parent) {
  return object(rt, std::move(name), &parent).add<platform::Button>();
}

}  // namespace scenes
