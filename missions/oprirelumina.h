#pragma once
// The marker on a mission trailer; hooking the trailer hides it.
#include <string>

#include "platform/core/component.h"

class oprirelumina : public platform::Component {
 public:
  void Disablecircle();

  std::string class_name() const override { return "oprirelumina"; }
};
