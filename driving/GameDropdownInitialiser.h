#pragma once
// Shows the current value on a map's options dropdown when it is created: the stored
// "drivemode" (behaviour), the vehicle settings' mobile controller type as it is, 0..3
// (mobile controllers), the quality level (graphics), 0 (main controller).
#include "platform/vehicle/drive_options.h"

class GameDropdownInitialiser : public platform::DropdownInitialiser {
 public:
  std::string class_name() const override { return "GameDropdownInitialiser"; }

 protected:
  void on_created() override;
};
