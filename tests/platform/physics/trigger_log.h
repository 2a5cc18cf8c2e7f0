#pragma once
// Counts the trigger callbacks the colliders of its object set off.
#include "platform/core/component.h"
#include "platform/physics/collider.h"

namespace platform::testing {

class TriggerLog : public Component {
 public:
  int enters = 0, stays = 0, exits = 0;

 protected:
  void on_trigger_enter(Collider&) override { ++enters; }
  void on_trigger_stay(Collider&) override { ++stays; }
  void on_trigger_exit(Collider&) override { ++exits; }
};

}  // namespace platform::testing
