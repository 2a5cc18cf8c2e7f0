// The ads of every scene: the service's initialiser in the intro; in the menu the full-screen
// manager, the banner (kept for the whole run, so one banner serves every scene) and the two
// rewarded-video buttons; on each map a full-screen manager of its own.
#include "ads/GameBanner.h"
#include "ads/YD_admeneger.h"
#include "ads/rwd_events.h"
#include "platform/ads/ad_components.h"
#include "scenes/ads_scenes.h"
#include "scenes/game_data.h"
#include "scenes/map_scene.h"
#include "scenes/menu_scene.h"
#include "scenes/scene_util.h"

using namespace platform;

namespace scenes {

namespace {
// Map loads between two full-screen ads.
constexpr int kAdsNumber = 2;
}  // namespace

void add_intro_ads(Runtime& rt) { object(rt, "AdInitializer").add<AdInitializer>(); }

void add_menu_ads(MenuScene& menu) {
  Runtime& rt = *menu.rt;
  // A root of its own: the banner keeps its object across loads, and the whole tree with it.
  auto& banner = object(rt, "Banner").add<GameBanner>();
  auto& manager = object(rt, "YD_admeneger").add<YD_admeneger>();
  manager.adsnumber = kAdsNumber;
  manager.baner = banner;

  auto& rewards = object(rt, "Rewards").add<rwd_events>();
  rewards.data = game_data(rt);
  // The shop's ads panel is the watch-ads button itself, shown for a car unlocked by videos.
  SceneObject* shop = menu.canvas->find_child("Shop");
  if (SceneObject* watch = shop != nullptr ? shop->find_child("WatchAds") : nullptr) {
    auto& button = watch->add<RewardedVideoButton>();
    UI_BIND(button.on_reward, rewards, rwd_events, OnRewardedUnlockCar);
  }
  auto& free = object(rt, "FreeTrophies", menu.main_menu).add<RewardedVideoButton>();
  label(rt, "Label", free.object(), "free trophies");
  UI_BIND(free.on_reward, rewards, rwd_events, OnRewardedTrophee);
}

void add_map_ads(MapScene& map) {
  object(*map.rt, "YD_admeneger").add<YD_admeneger>().adsnumber = kAdsNumber;
}

}  // namespace scenes
