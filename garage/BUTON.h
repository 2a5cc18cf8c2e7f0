#pragma once
// An older car-choice button: its click stores the button's own child number as the older car
// index "index".
#include "platform/core/component.h"

class BUTON : public platform::Component {
 public:
  void click();

  std::string class_name() const override { return "BUTON"; }
};
