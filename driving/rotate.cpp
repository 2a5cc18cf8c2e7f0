/*
 * Adds a small turn every frame: speed 50 with a fixed step of 0.02 s gives 1 degree.
 */
#include "driving/rotate.h"

#include "platform/core/object.h"
#include "platform/core/runtime.h"

void rotate::on_update() {
  transform().rotate(platform::Vec3::forward(), speed * rt().fixed_delta_time(), platform::Space::Self);
}
