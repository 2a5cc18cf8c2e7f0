#pragma once
// Cargo that may fall out a few times: the mission is lost when the falls counted in "cazut"
// reach numaarpermissacada.
#include <string>

#include "platform/core/component.h"

class checkinsideremorca : public platform::Component {
 public:
  int numaarpermissacada = 0;  // the fall at which the mission is lost; 0 or below never loses

  std::string class_name() const override { return "checkinsideremorca"; }
  void on_trigger_exit(platform::Collider& other) override;

 protected:
  void on_enable() override;
  void on_start() override;
  void on_update() override;
};
