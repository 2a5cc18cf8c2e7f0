#pragma once
// One sound source on an object, as recorded state.
#include "platform/core/component.h"
#include "platform/math/mathf.h"

namespace platform {

class AudioSource : public Component {
 public:
  float volume() const { return volume_; }
  // Clamped to 0..1.
  void set_volume(float v) { volume_ = clamp01(v); }

  std::string class_name() const override { return "AudioSource"; }

 private:
  float volume_ = 1.0f;
};

}  // namespace platform
