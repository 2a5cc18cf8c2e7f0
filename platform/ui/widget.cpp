/*
 * Follows one pointer on an element through down, drag and up, raising an event for each accepted
 * step. A down must come first, as drag and up are refused until pressed_ is set. Disabling the
 * element clears it without an up event.
 */
#include "platform/ui/widget.h"

#include <utility>

namespace platform {

bool PointerArea::pointer_down(Vec2 position) {
  if (!is_active_and_enabled()) return false;
  pressed_ = true;
  position_ = position;
  on_pointer_down.invoke({position, {}});
  return true;
}

bool PointerArea::pointer_up(Vec2 position) {
  if (!is_active_and_enabled() || !pressed_) return false;
  // Taken before position_ is overwritten: down at x 10, a drag of 5, then up at 18 gives a delta
  // of 3.
  const Vec2 delta = position - position_;
  pressed_ = false;
  position_ = position;
  on_pointer_up.invoke({position, delta});
  return true;
}

bool PointerArea::drag(Vec2 delta) {
  if (!is_active_and_enabled() || !pressed_) return false;
  position_ = position_ + delta;
  on_drag.invoke({position_, delta});
  return true;
}

std::vector<std::string> PointerArea::bound_handlers() const {
  std::vector<std::string> out = on_pointer_down.names();
  for (auto& n : on_pointer_up.names()) out.push_back(std::move(n));
  for (auto& n : on_drag.names()) out.push_back(std::move(n));
  return out;
}

std::vector<std::string> PointerArea::bound_calls() const {
  std::vector<std::string> out = on_pointer_down.calls();
  for (auto& n : on_pointer_up.calls()) out.push_back(std::move(n));
  for (auto& n : on_drag.calls()) out.push_back(std::move(n));
  return out;
}

}  // namespace platform
