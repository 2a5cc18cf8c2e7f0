/*
 * Pays out rewarded videos, in trophies or as one counted video towards the shop's car. The unlock
 * path goes from the shop's position to a catalogue index and on to the car's saved counter; a
 * broken link logs an error and returns before anything is stored.
 */
#include "ads/rwd_events.h"

#include <fmt/format.h>

#include "ads/ad_rules.h"
#include "common/names.h"
#include "garage/GameData.h"
#include "garage/iconimage.h"
#include "platform/core/runtime.h"
#include "platform/math/mathf.h"

using namespace platform;

namespace {
constexpr int kTrophies = 3;
}

void rwd_events::OnRewardedTrophee() { add_to_pref(rt().prefs(), pref::misiuni, kTrophies); }

void rwd_events::OnRewardedUnlockCar() {
  // Every link is checked: a video paid to no car, or to the wrong one, is worse than none.
  iconimage* shop = iconimage::Instance(rt()).get();
  if (shop == nullptr) {
    rt().log().error("OnRewardedUnlockCar: no shop in this scene");
    return;
  }
  const auto& locked = shop->lockedcars;
  if (shop->shopindex < 0 || static_cast<std::size_t>(shop->shopindex) >= locked.size()) {
    rt().log().error(fmt::format("OnRewardedUnlockCar: position {} is outside the locked cars ({} cars)",
                                 shop->shopindex, locked.size()));
    return;
  }
  // shopindex is a position within lockedcars; the value found there is the catalogue index.
  const int k = locked[static_cast<std::size_t>(shop->shopindex)];
  const Vehicul* v = data ? data->at(k) : nullptr;
  if (v == nullptr) {
    rt().log().error(fmt::format("OnRewardedUnlockCar: car {} is not in the catalogue", k));
    return;
  }
  // With a price of 5 and 2 stored, this stores 3 and the label asks for 2 more.
  const int counter = add_to_pref(rt().prefs(), v->CarSaveName, 1);
  if (Label* label = shop->numarreclame.get())
    label->text = fmt::format("click to watch {} ads and unlock", sub_saturated(v->UnlockPrice, counter));
  if (counter >= v->UnlockPrice) shop->UnlockCarWithAds();
}
