/*
 * Keeps the first component to wake as the shared instance, with its object across scene loads;
 * later ones destroy themselves.
 */
#include "ads/rewardedmeneger.h"

#include "platform/core/runtime.h"

platform::Ref<rewardedmeneger>& rewardedmeneger::Instance(platform::Runtime& rt) {
  return rt.singletons().slot<rewardedmeneger>();
}

void rewardedmeneger::on_wake() {
  platform::Ref<rewardedmeneger>& first = Instance(rt());
  if (first && first.get() != this) {
    rt().destroy(*this);
    return;
  }
  first = this;
  rt().keep_across_loads(object());
}
