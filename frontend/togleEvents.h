#pragma once
// Turns its toggle's change into one of two events.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/ui/bind.h"

class togleEvents : public platform::Component, public platform::HandlerSource {
 public:
  platform::Event<> on_truevalue;
  platform::Event<> on_falsevalue;

  void OnVAlueChanged();

  std::vector<std::string> bound_handlers() const override;
  std::string class_name() const override { return "togleEvents"; }
};
