#pragma once
// The game's exhaust: the package's exhaust with its smoke, which the tuning panel's smoke
// option plays or stops.
#include <string>

#include "platform/core/ref.h"
#include "platform/vehicle/exhaust.h"

namespace platform {
class ParticleSystem;
}

class GameExhaust : public platform::Exhaust {
 public:
  platform::Ref<platform::ParticleSystem> exaustobj;  // the exhaust's smoke

  // True plays the smoke, false stops it.
  void Use_Smoke(bool use);

  std::string class_name() const override { return "GameExhaust"; }

 protected:
  void before_package_start() override;
};
