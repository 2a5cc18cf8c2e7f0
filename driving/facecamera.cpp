/*
 * Each frame starts a routine of its own that waits, turns the object once and ends, so about 60
 * of them are pending at 60 frames per second.
 */
#include "driving/facecamera.h"

#include "common/names.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"

using namespace platform;

namespace {
constexpr double kDelay = 1.0;
}

void facecamera::on_start() {
  target = rt().find_with_tag(tag::MainCamera);
  if (!target) rt().log().error("facecamera: no main camera to face");
}

void facecamera::on_update() { start_routine(turn_later()); }

Routine facecamera::turn_later() {
  co_await wait_seconds(kDelay);
  const SceneObject* cam = target.get();
  if (cam == nullptr) co_return;
  const Vec3 at = cam->transform().position();
  // Taking the object's own height for the aim point keeps it upright.
  transform().look_at({at.x, transform().position().y, at.z});
}
