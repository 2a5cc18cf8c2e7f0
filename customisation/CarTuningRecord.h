#pragma once
// The car tuning record: one car's tuning values in the preference store, under the car's
// object name followed by a fixed suffix per value. The garage preview and the map car of one
// model share a name, so a value saved in the menu scene reaches the map.
#include "platform/vehicle/customization.h"

namespace platform {
class Runtime;
}

class CarTuningRecord final : public platform::TuningRecord {
 public:
  // The record applies every value through the interface's setters, and so their clamps.
  explicit CarTuningRecord(platform::Customization& customization) : customization_(&customization) {}

  // The menu-scene flag changes nothing in either operation.
  void save(platform::CarController& car, bool is_menu_scene) override;
  void load(platform::CarController& car, bool is_menu_scene) override;
  void reset(platform::CarController& car, const platform::CarController& from) override;

 private:
  // Every value of `from` through the setters, in the order load applies them.
  void apply_values_of(platform::CarController& car, const platform::CarController& from);

  platform::Customization* customization_;
};

// Puts the record in place behind the runtime's customisation interface.
void install_tuning_record(platform::Runtime& rt);
