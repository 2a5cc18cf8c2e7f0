#pragma once
// The older car picker's scene part: of its children (one car each), shows the one at the
// older car index "index".
#include "platform/core/component.h"

class spawncar : public platform::Component {
 protected:
  void on_wake() override;
};
