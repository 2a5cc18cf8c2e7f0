#pragma once
// Shows the child at the older car index "index" when it is created; the other children keep
// the state the scene gave them.
#include "platform/core/component.h"

class CARSCRIPT : public platform::Component {
 public:
  std::string class_name() const override { return "CARSCRIPT"; }

 protected:
  void on_wake() override;
};
