#pragma once
// Holds its object's world heading at ten times the stored "stering"; nothing in the game
// writes that key, so the object stays level and facing north unless it is given a value.
#include "platform/core/component.h"

class RotatebodySystem : public platform::Component {
 public:
  std::string class_name() const override { return "RotatebodySystem"; }

 protected:
  void on_update() override;

 private:
  bool told_bad_value_ = false;
};
