/*
 * Pointer events from the element's PointerArea only switch a flag; the per-frame update reads
 * that flag and does the turning, so the orbit goes on for as long as the press lasts.
 */
#include "driving/dragcamera.h"

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"

using namespace platform;

void dragcamera::on_wake() {
  if (auto* area = object().get<PointerArea>()) {
    area->on_pointer_down.add(*this, [this](PointerData d) { OnPointerDown(d); });
    area->on_pointer_up.add(*this, [this](PointerData d) { OnPointerUp(d); });
  } else {
    rt().log().error("dragcamera: " + object().name() + " takes no pointer");
  }
}

void dragcamera::OnPointerDown(PointerData) {
  isdraging = true;
  if (!camera || !target) rt().log().error("dragcamera: no camera or target to orbit");
}
void dragcamera::OnPointerUp(PointerData) { isdraging = false; }

void dragcamera::on_update() {
  if (!isdraging) return;
  SceneObject* cam = camera.get();
  const SceneObject* around = target.get();
  if (cam == nullptr || around == nullptr) return;
  // The fixed step, not the frame time: the same drag turns as far at any frame rate.
  const float deg = rt().service<Input>().axis("Mouse X") * draggsepped * rt().fixed_delta_time();
  // With an axis value of 2, draggsepped 50 and a fixed step of 0.02 s, deg is 2 * 50 * 0.02 = 2
  // degrees for this frame.
  cam->transform().rotate_around(around->transform().position(), Vec3::up(), deg);
}
