#include "driving/RotatebodySystem.h"

#include <cmath>

#include <fmt/format.h>

#include "common/names.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"

void RotatebodySystem::on_update() {
  const float stering = rt().prefs().get_float(pref::stering, 0.0f);
  const float yaw = 10 * stering;
  // A stored value that gives no angle leaves the heading as it is.
  if (!std::isfinite(yaw)) {
    if (!told_bad_value_) rt().log().error(fmt::format("RotatebodySystem: \"stering\" {} gives no heading", stering));
    told_bad_value_ = true;
    return;
  }
  transform().set_euler_angles({0, yaw, 0});
}
