#pragma once
// UI elements that are not controls: the canvas they sit on and areas that take pointer input.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/math/vec.h"
#include "platform/ui/bind.h"

namespace platform {

class Camera;

// A screen-space canvas drawn through a camera.
class Canvas : public Component {
 public:
  Ref<Camera> camera;
};

// A pointer on a UI element: where it is in pixels and how far it moved since the last event.
struct PointerData {
  Vec2 position;
  Vec2 delta;
};

// Pointer down, up and drag on the element that carries it. Input reaches only an element that
// is active and enabled, as a finger only touches what is shown.
class PointerArea : public Component, public HandlerSource {
 public:
  Event<PointerData> on_pointer_down;
  Event<PointerData> on_pointer_up;
  Event<PointerData> on_drag;

  // False when the element takes no input (pointer_up also when no pointer is down on it).
  bool pointer_down(Vec2 position);
  bool pointer_up(Vec2 position);
  // Moves a pressed pointer by `delta`; false when no pointer is down on the element.
  bool drag(Vec2 delta);
  bool pressed() const { return pressed_; }

  std::vector<std::string> bound_handlers() const override;
  std::vector<std::string> bound_calls() const override;

 protected:
  void on_disable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
  Vec2 position_;
};

}  // namespace platform
