#pragma once
// The player's driving inputs, read once per fixed step by every car under player control:
// the "Vertical" axis (above 0 throttle, below 0 brake), the "Horizontal" axis (steer), and
// the touch buttons of the enabled mobile drive buttons (both gas pedals summed into the
// throttle). Each sum is clamped to its range.
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/service.h"
#include "platform/vehicle/car_controller.h"

namespace platform {

class MobileDriveButtons;

class VehicleInputs final : public Service {
 public:
  explicit VehicleInputs(Runtime& rt) : Service(rt) {}

  DriveInputs read() const;

  // The mobile drive buttons join while they are enabled.
  void attach(MobileDriveButtons& b);
  void detach(MobileDriveButtons& b);

 private:
  std::vector<Ref<MobileDriveButtons>> buttons_;
};

}  // namespace platform
