#pragma once
// A cinematic virtual camera. Its body can be a tracked dolly, whose path position (in path
// units, 0 at the start) places it along its track.
#include <memory>

#include "platform/core/component.h"

namespace platform {

class TrackedDolly {
 public:
  float path_position = 0;
};

class VirtualCamera : public Component {
 public:
  // The dolly part, or null when the camera has none.
  TrackedDolly* tracked_dolly() const { return dolly_.get(); }
  // Editor set-up: gives the camera a dolly body (the one it has, if any).
  TrackedDolly& add_tracked_dolly() {
    if (!dolly_) dolly_ = std::make_unique<TrackedDolly>();
    return *dolly_;
  }

  std::string class_name() const override { return "VirtualCamera"; }

 private:
  std::unique_ptr<TrackedDolly> dolly_;
};

}  // namespace platform
