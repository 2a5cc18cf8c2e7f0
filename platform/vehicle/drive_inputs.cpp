/*
 * Merges the input axes with the touch buttons into one DriveInputs per read. Button sets join
 * through attach and leave through detach; read sums those that are alive and enabled, then
 * clamps.
 */
#include "platform/vehicle/drive_inputs.h"

#include <algorithm>

#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/vehicle/mobile_buttons.h"

namespace platform {

DriveInputs VehicleInputs::read() const {
  float vertical = 0;
  float horizontal = 0;
  if (const Input* in = rt().find_service<Input>()) {
    vertical = in->axis("Vertical");
    horizontal = in->axis("Horizontal");
  }
  DriveInputs d;
  // One axis feeds both pedals: -0.4 gives throttle 0 and brake 0.4.
  d.throttle = std::max(vertical, 0.0f);
  d.brake = std::max(-vertical, 0.0f);
  d.steer = horizontal;
  for (const auto& b : buttons_) {
    const MobileDriveButtons* m = b.get();
    if (m == nullptr || !m->is_active_and_enabled()) continue;
    d.throttle += m->throttle();
    d.brake += m->brake();
    d.steer += m->steer();
    d.handbrake += m->handbrake();
  }
  // Clamping waits until every source is added, so a steer axis of 1 and a held left button cancel
  // to 0.
  d.throttle = clamp01(d.throttle);
  d.brake = clamp01(d.brake);
  d.steer = clamp(d.steer, -1.0f, 1.0f);
  d.handbrake = clamp01(d.handbrake);
  return d;
}

void VehicleInputs::attach(MobileDriveButtons& b) {
  for (const auto& r : buttons_)
    if (r.get() == &b) return;
  buttons_.emplace_back(&b);
}

void VehicleInputs::detach(MobileDriveButtons& b) {
  // Also drops entries whose buttons no longer exist.
  std::erase_if(buttons_, [&](const Ref<MobileDriveButtons>& r) { return !r || r.get() == &b; });
}

}  // namespace platform
