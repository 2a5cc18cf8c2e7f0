/*
 * Does all its work once, at wake: checks the stored index, clones the car unrotated and points
 * the camera at it.
 */
#include "driving/spawncars.h"

#include <fmt/format.h>

#include "common/names.h"
#include "platform/core/runtime.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/chase_camera.h"

using namespace platform;

void spawncars::on_wake() {
  const int index = rt().prefs().get_int(pref::index, 0);
  // The order matters: both range tests must pass before the element is read, and an empty entry
  // counts as no car.
  if (index < 0 || static_cast<std::size_t>(index) >= masina.size() || !masina[static_cast<std::size_t>(index)]) {
    rt().log().error(fmt::format("spawncars: no car at index {} (there are {})", index, masina.size()));
    return;
  }
  SceneObject* start = startpos.get();
  if (start == nullptr) return;
  SceneObject& clone =
      rt().instantiate(masina[static_cast<std::size_t>(index)], start->transform().position(), Quat::identity());
  masinadetrimis = clone;
  if (ChaseCamera* cam = camera.get()) cam->set_target(clone.get<CarController>());
}
