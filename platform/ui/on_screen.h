#pragma once
// A component that shows the player something the widgets do not tell (a selector's chosen
// entry, the car a preview shows) says it in a few words, for the scene tree.
#include <string>

namespace platform {

class OnScreen {
 public:
  virtual ~OnScreen() = default;
  // Empty when nothing is on show.
  virtual std::string on_screen() const = 0;
};

}  // namespace platform
