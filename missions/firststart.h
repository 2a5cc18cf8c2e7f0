#pragma once
// The first-start bonus: 6 trophies, once for the life of the store.
#include <string>

#include "platform/core/component.h"

class firststart : public platform::Component {
 public:
  std::string class_name() const override { return "firststart"; }

 protected:
  void on_start() override;
};
