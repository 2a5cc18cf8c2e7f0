#pragma once
// A runtime with the game's scenes registered, and reads of what a scene holds by path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/ui/controls.h"
#include "scenes/catalog.h"

class SceneProbe {
 protected:
  using Names = std::vector<std::string>;

  SceneProbe() { scenes::register_all(rt); }

  // A missing object fails the test and reads as a stand-in, so the test goes on.
  platform::SceneObject& at(const std::string& path) {
    platform::SceneObject* o = rt.find_path(path);
    if (o == nullptr) ADD_FAILURE() << "missing " << path;
    return o != nullptr ? *o : rt.create_object("missing");
  }
  // The handlers bound to the button at `path`, in binding order.
  Names handlers(const std::string& path) {
    platform::Button* b = at(path).get<platform::Button>();
    return b != nullptr ? b->bound_handlers() : Names{};
  }

  platform::Runtime rt;
};
