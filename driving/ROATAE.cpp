/*
 * Scales the turn by the frame's time so that the speed doesn't follow the frame rate: a 0.02 s
 * frame turns it by -6 degrees.
 */
#include "driving/ROATAE.h"

#include "platform/core/object.h"
#include "platform/core/runtime.h"

namespace {
constexpr float kDegreesPerSecond = -300;
}

void ROATAE::on_update() {
  transform().rotate(platform::Vec3::forward(), kDegreesPerSecond * rt().delta_time(), platform::Space::Self);
}
