// What the scenes carry of the ads: the initialiser in the intro, a full-screen manager with a
// threshold of 2 in the menu and on every map, the banner and the rewarded-video buttons in the
// menu only, and none of the components that are built for test scenes alone.
#include <gtest/gtest.h>

#include "ads/Ads_manager.h"
#include "ads/GameBanner.h"
#include "ads/YD_admeneger.h"
#include "ads/adsmeneger.h"
#include "ads/rewardedads.h"
#include "common/names.h"
#include "platform/ads/ad_components.h"
#include "platform/core/runtime.h"
#include "scenes/catalog.h"

namespace ads_test {
namespace {

using namespace platform;

template <class T>
std::size_t count_in_scene(const Runtime& rt) {
  std::size_t n = 0;
  for (const SceneObject* root : rt.active_scene().roots()) n += root->get_all_in_children<T>(true).size();
  return n;
}

class AdsScenes : public ::testing::Test {
 protected:
  AdsScenes() { scenes::register_all(rt); }
  void open(int build) {
    rt.open_scene_now(build);
    rt.step(0.02);
  }
  // Nothing of the code-driven set-up or the persistent manager is placed.
  void expect_no_test_only_components() {
    EXPECT_EQ(count_in_scene<adsmeneger>(rt), 0u);
    EXPECT_EQ(count_in_scene<rewardedads>(rt), 0u);
    EXPECT_EQ(count_in_scene<Ads_manager>(rt), 0u);
  }
  Runtime rt;
};

TEST_F(AdsScenes, TheIntroStartsTheService) {
  open(scene_build::kIntro);
  EXPECT_EQ(count_in_scene<AdInitializer>(rt), 0u);  // kept across loads from its wake on
  ASSERT_TRUE(AdInitializer::instance(rt));
  rt.step(0.02);
  EXPECT_TRUE(AdInitializer::instance(rt)->is_initialized);
  expect_no_test_only_components();
}

TEST_F(AdsScenes, TheMenuHasTheManagerTheBannerAndTheTwoVideoButtons) {
  open(scene_build::kMenu);
  YD_admeneger* m = YD_admeneger::instance(rt).get();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->adsnumber, 2);
  auto* banner = dynamic_cast<GameBanner*>(m->baner.get());
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->size, BannerSize::Standard);
  EXPECT_EQ(banner->position_code(), 34);
  EXPECT_TRUE(banner->keep_across_loads);
  EXPECT_TRUE(banner->load_on_its_own);
  EXPECT_TRUE(banner->placement_id.empty());
  EXPECT_EQ(banner->object().scene(), &rt.persistent_scene());

  // As the scene tree shows them.
  auto bound = [&](const char* path) {
    SceneObject* o = rt.find_path(path);
    auto* b = o != nullptr ? o->get<RewardedVideoButton>() : nullptr;
    return b != nullptr ? b->bound_calls() : std::vector<std::string>{"(no button)"};
  };
  EXPECT_EQ(bound("Canvas/Shop/WatchAds"), (std::vector<std::string>{"rwd_events.OnRewardedUnlockCar"}));
  EXPECT_EQ(bound("Canvas/MainMenu/FreeTrophies"), (std::vector<std::string>{"rwd_events.OnRewardedTrophee"}));
  expect_no_test_only_components();
}

TEST_F(AdsScenes, EveryMapHasAManagerOfItsOwnAndNoBanner) {
  for (int map = 1; map <= scene_build::kMapCount; ++map) {
    SCOPED_TRACE(map);
    open(scene_build::of_map(map));
    ASSERT_TRUE(YD_admeneger::instance(rt));
    EXPECT_EQ(YD_admeneger::instance(rt)->adsnumber, 2);
    EXPECT_EQ(YD_admeneger::instance(rt)->object().scene(), &rt.active_scene());
    EXPECT_EQ(count_in_scene<BannerComponent>(rt), 0u);
    EXPECT_EQ(count_in_scene<RewardedVideoButton>(rt), 0u);
    expect_no_test_only_components();
  }
}

}  // namespace
}  // namespace ads_test
