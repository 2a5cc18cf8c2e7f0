#include <gtest/gtest.h>

#include "platform/ads/ad_components.h"
#include "platform/core/runtime.h"

namespace platform {
namespace {

constexpr double kDt = 0.02;

// A banner whose rule the test switches.
class RuledBanner : public BannerComponent {
 public:
  bool allowed = true;

 protected:
  bool banner_allowed() override { return allowed; }
};

class AdComponentsTest : public ::testing::Test {
 protected:
  AdComponentsTest() : ads(rt.service<AdService>()) {
    rt.register_scene(0, "Intro", [](Runtime& r) { r.create_object("AdInitializer").add<AdInitializer>(); });
    rt.register_scene(1, "Menu", [](Runtime& r) { r.create_object("Second").add<AdInitializer>(); });
    rt.register_scene(2, "Map", [](Runtime& r) { r.create_object("Ground"); });
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.step(kDt);
  }
  Runtime rt;
  AdService& ads;
};

TEST_F(AdComponentsTest, TheInitialiserStartsTheServiceOnceAndStaysForTheRun) {
  rt.open_scene_now(0);
  AdInitializer* first = AdInitializer::instance(rt).get();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->is_initialized);
  frames(1);  // starts
  EXPECT_FALSE(first->is_initialized);
  frames(1);  // the service answers
  EXPECT_TRUE(first->is_initialized);
  EXPECT_TRUE(ads.is_initialized());
  rt.load_scene(1);
  frames(1);
  EXPECT_EQ(AdInitializer::instance(rt).get(), first);
  SceneObject* second = rt.find_path("Second");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->get<AdInitializer>(), nullptr);  // the copy removed its component
}

TEST_F(AdComponentsTest, BannerLoadsTwoSecondsAfterItStartsAndFollowsItsObject) {
  ads.initialize();
  rt.open_scene_now(2);
  auto& banner = rt.create_object("Banner").add<RuledBanner>();
  frames(1);
  frames(static_cast<int>(BannerComponent::kLoadDelay / kDt) - 1);
  EXPECT_FALSE(banner.view());
  frames(1);
  ASSERT_TRUE(banner.view());
  EXPECT_EQ(banner.view()->position(), 34);
  frames(1);
  EXPECT_TRUE(banner.view()->is_visible());
  EXPECT_TRUE(rt.log().has("Banner view loaded"));

  // Kept across loads, with its view.
  rt.load_scene(1);
  frames(1);
  EXPECT_NE(rt.find_path("Banner"), nullptr);
  ASSERT_TRUE(banner.view());

  // Loading again replaces the view.
  BannerRef old = banner.view();
  banner.load();
  EXPECT_FALSE(old);
  EXPECT_EQ(ads.banners().size(), 1u);
  frames(1);

  // The rule stops load, show and hide, and the hide on disable; enabling shows the view anyway.
  banner.allowed = false;
  BannerRef kept = banner.view();
  banner.load();
  EXPECT_EQ(banner.view(), kept);
  banner.hide();
  EXPECT_TRUE(kept->is_visible());
  banner.object().set_active(false);
  EXPECT_TRUE(kept->is_visible());
  banner.allowed = true;
  banner.object().set_active(false);
  banner.object().set_active(true);
  banner.hide();
  EXPECT_FALSE(kept->is_visible());
  banner.allowed = false;
  banner.show();
  EXPECT_FALSE(kept->is_visible());
  banner.object().set_active(false);
  banner.object().set_active(true);
  EXPECT_TRUE(kept->is_visible());
}

TEST_F(AdComponentsTest, ABannerNotKeptTakesItsViewWithIt) {
  ads.initialize();
  rt.open_scene_now(2);
  // Set up before it wakes, as a scene does.
  SceneObject& obj = rt.create_object("Banner");
  obj.set_active(false);
  auto& banner = obj.add<BannerComponent>();
  banner.keep_across_loads = false;
  banner.load_on_its_own = false;
  obj.set_active(true);
  frames(int(BannerComponent::kLoadDelay / kDt) + 2);
  EXPECT_FALSE(banner.view());
  banner.load();
  BannerRef v = banner.view();
  rt.load_scene(1);
  frames(1);
  EXPECT_FALSE(v);
  EXPECT_TRUE(ads.banners().empty());
}

TEST_F(AdComponentsTest, RewardedVideoButtonRaisesItsRewardOnlyWhenEarned) {
  ads.initialize();
  rt.open_scene_now(2);
  auto& button = rt.create_object("Watch").add<RewardedVideoButton>();
  int rewards = 0;
  button.on_reward.add([&] { ++rewards; });
  button.tap();  // nothing loaded yet: it only says so
  EXPECT_TRUE(rt.log().has("The rewarded video is not ready yet"));
  EXPECT_FALSE(button.listening());
  frames(2);  // starts, asks for a video, which arrives
  ASSERT_TRUE(ads.rewarded_video().is_loaded());
  button.tap();
  EXPECT_TRUE(ads.rewarded_video().is_open());
  ads.close_open_ad(true);
  frames(1);
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(button.listening());
  frames(1);  // the next video, asked for on close
  ASSERT_TRUE(ads.rewarded_video().is_loaded());
  button.tap();
  ads.close_open_ad(false);
  frames(2);
  EXPECT_EQ(rewards, 1);

  // A video that fails to open leaves the button deaf to the next one, which another control
  // starts.
  frames(1);
  ads.fail_next_open("no screen");
  button.tap();
  frames(2);
  EXPECT_FALSE(button.listening());
  ads.rewarded_video().show();
  ads.close_open_ad(true);
  frames(2);
  EXPECT_EQ(rewards, 1);

  // Destroyed while its video is open: the reward reaches nobody.
  ads.rewarded_video().load();
  frames(1);
  button.tap();
  ASSERT_TRUE(ads.rewarded_video().is_open());
  rt.destroy(button.object());
  frames(1);
  ads.close_open_ad(true);
  frames(1);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(ads.rewarded_video().earned.empty());
}

}  // namespace
}  // namespace platform
