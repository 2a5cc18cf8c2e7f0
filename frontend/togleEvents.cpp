/*
 * Reads the Toggle on its own object when told of a change and invokes the matching event; without
 * a Toggle, neither runs.
 */
#include "frontend/togleEvents.h"

#include "platform/core/object.h"
#include "platform/ui/controls.h"

using namespace platform;

void togleEvents::OnVAlueChanged() {
  const Toggle* t = object().get<Toggle>();
  if (t == nullptr) return;
  (t->is_on() ? on_truevalue : on_falsevalue).invoke();
}

std::vector<std::string> togleEvents::bound_handlers() const {
  std::vector<std::string> out = on_truevalue.names();
  for (auto& n : on_falsevalue.names()) out.push_back(n);
  return out;
}
