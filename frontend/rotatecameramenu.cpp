/*
 * Turns a pointer drag into an orbit: the press records the pointer's viewport position, and each
 * later frame of the drag rotates by the change since the previous one.
 */
#include "frontend/rotatecameramenu.h"

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

using namespace platform;

void rotatecameramenu::on_update() {
  const Input& in = rt().service<Input>();
  const Camera* camera = cam.get();
  const SceneObject* around = target.get();
  if (camera == nullptr || around == nullptr) {
    // Nothing to orbit: say so once a press, not every frame of a drag.
    if (in.mouse_button_down()) rt().log().error("rotatecameramenu: no camera or target to orbit");
    return;
  }
  const Vec2 mouse = in.mouse_position();
  const Vec3 p = camera->screen_to_viewport_point({mouse.x, mouse.y, 0});
  if (in.mouse_button_down()) {
    previousPosition = p;
    return;
  }
  if (!in.mouse_button()) return;
  Transform& t = cam->transform();
  // Moving onto the target, turning there and then backing off along the camera's own z axis keeps
  // the distance fixed at any angle.
  t.set_position(around->transform().position());
  // A viewport change of 0.25 turns the camera 45 degrees.
  t.rotate(Vec3::right(), (previousPosition.y - p.y) * 180, Space::Self);
  t.rotate(Vec3::up(), (previousPosition.x - p.x) * -180, Space::World);
  t.translate({0, 0, -distanceToTarget}, Space::Self);
  previousPosition = p;
}
