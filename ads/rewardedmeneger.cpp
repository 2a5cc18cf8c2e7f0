#include "ads/rewardedmeneger.h"

#include "platform/core/runtime.h"

platform::Ref<rewardedmeneger> rewardedmeneger::Instance;

void rewardedmeneger::on_wake() {
  if (Instance && Instance.get() != this) {
    rt().destroy(*this);
    return;
  }
  Instance = this;
  rt().keep_across_loads(object());
}
