#pragma once
// The listener's master volume: one value for the whole run, 0..1 (the ad service mutes it).
#include "platform/core/service.h"
#include "platform/math/mathf.h"

namespace platform {

class AudioListener : public Service {
 public:
  explicit AudioListener(Runtime& rt) : Service(rt) {}

  float volume() const { return volume_; }
  // Clamped to 0..1.
  void set_volume(float v) { volume_ = clamp01(v); }

 private:
  float volume_ = 1.0f;
};

}  // namespace platform
