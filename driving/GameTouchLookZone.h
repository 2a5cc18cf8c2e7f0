#pragma once
// The third-person walker's touch-look zone with the game's stored sensitivity: when the zone
// starts and whenever it is enabled, a stored "tppsesnsiv" other than 0 replaces the editor's
// multiplier.
#include "platform/walker/third_person.h"

class GameTouchLookZone : public platform::TouchLookZone {
 public:
  std::string class_name() const override { return "GameTouchLookZone"; }

 protected:
  void after_start_setup() override { apply_stored_sensitivity(); }
  void after_enable() override { apply_stored_sensitivity(); }

 private:
  void apply_stored_sensitivity();
};
