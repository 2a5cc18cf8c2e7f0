// The persistent ad manager, the empty holder and the empty ad component.
#include "ads/AD_eventshandle.h"
#include "ads/Ads_manager.h"
#include "ads/rewardedmeneger.h"
#include "tests/ads/ad_fixture.h"

namespace ads_test {
namespace {

// Opens scene 1 with one manager and runs two frames, long enough for the service to answer its
// start, then reads the outcome from the service, the log and the stored counters. Scene 2 holds a
// second copy and matters only to a test that loads it. Failure settings, consent and flags go in
// before the scene opens, because the manager acts on them as it starts.
class Persistent : public AdFixture {
 protected:
  Ads_manager& manager() { return *Ads_manager::Instance(rt); }
  void open_two_scenes_of(bool privacy_dialog) {
    build_one = [privacy_dialog](Runtime& r) {
      // Set once add has returned, yet both false and true reach the build config in the tests, so
      // the manager has to read it later than its creation.
      r.create_object("Ads_manager").add<Ads_manager>().PrivacyDialog = privacy_dialog;
    };
    build_two = [](Runtime& r) {
      SceneObject& copy = r.create_object("Ads_manager");
      copy.add<Ads_manager>();
      r.create_object("Copy", &copy);
    };
    rt.open_scene_now(1);
    frames(2);
  }
};

TEST_F(Persistent, StartsTheServiceWithFixedConsentAndKeepsOneManagerForTheRun) {
  // Both values are the opposite of those expected below, so the checks pass only if the manager
  // overwrites them.
  ads.set_user_consent(false);
  ads.set_do_not_sell(true);
  open_two_scenes_of(false);
  EXPECT_FALSE(ads.user_under_age_of_consent());
  EXPECT_TRUE(ads.user_consent());
  EXPECT_FALSE(ads.do_not_sell());
  EXPECT_FALSE(ads.build_config().privacy_dialog);
  EXPECT_TRUE(logged("Ads init finished: True"));
  EXPECT_TRUE(logged("Ads initialization succeeded"));
  EXPECT_TRUE(ads.interstitial().retry_after_failed_load());
  EXPECT_TRUE(ads.rewarded_video().retry_after_failed_load());
  Ads_manager* first = &manager();
  rt.load_scene(2);
  frames(2);
  EXPECT_EQ(&manager(), first);
  EXPECT_EQ(rt.find_path("Copy"), nullptr);  // the copy took its whole object
  EXPECT_EQ(rt.log().count("Ads initialization succeeded"), 1u);
}

TEST_F(Persistent, IgnoresTheNoAdsFlagAndPaysNothing) {
  rt.prefs().set_int("dezads", 1);
  rt.prefs().set_int("misiuni", 4);
  open_two_scenes_of(true);
  EXPECT_TRUE(ads.build_config().privacy_dialog);
  frames(1);
  ASSERT_TRUE(manager().bannerAdView);
  EXPECT_EQ(manager().bannerAdView->position(), 34);
  EXPECT_TRUE(manager().bannerAdView->is_visible());
  manager().showInterstitial();
  EXPECT_TRUE(ads.interstitial().is_open());
  ads.close_open_ad(false);
  frames(2);
  manager().showRewarded();
  ads.close_open_ad(true);
  frames(1);
  EXPECT_TRUE(logged("OnRewardAdEarnedEvent"));
  // The earned video leaves the 4 stored above as it was: this manager only logs the reward.
  EXPECT_EQ(pref("misiuni"), 4);
}

TEST_F(Persistent, ShowAndHideWithNothingThere) {
  ads.set_init_succeeds(false);
  open_two_scenes_of(false);
  EXPECT_TRUE(logged("Ads init finished: False, The ad service could not be initialized"));
  EXPECT_TRUE(logged("Ads initialization failed"));
  EXPECT_FALSE(manager().bannerAdView);
  // Nothing loaded: nothing shown and nothing asked for.
  manager().showInterstitial();
  frames(2);
  EXPECT_FALSE(ads.interstitial().is_open());
  // A load request to the failed service would have logged this line within the two frames.
  EXPECT_FALSE(logged("OnInterstitialAdLoadFailedEvent: The ad service is not initialized"));
  ads.set_init_succeeds(true);
  manager().showBanner();
  frames(1);
  manager().hideBanner();
  manager().hideBanner();
  EXPECT_FALSE(manager().bannerAdView);
  // The view is gone from the service too, not just hidden, and the second hide had nothing to act
  // on.
  EXPECT_TRUE(ads.banners().empty());
}

TEST_F(Persistent, TheHolderKeepsItsFirstCopyAndTheEmptyComponentDoesNothing) {
  build_one = [](Runtime& r) {
    r.create_object("Holder").add<rewardedmeneger>();
    r.create_object("Empty").add<AD_eventshandle>();
  };
  build_two = [](Runtime& r) { r.create_object("Later").add<rewardedmeneger>(); };
  rt.open_scene_now(1);
  frames(2);
  rewardedmeneger* first = rewardedmeneger::Instance(rt).get();
  ASSERT_NE(first, nullptr);
  rt.load_scene(2);
  frames(1);
  EXPECT_EQ(rewardedmeneger::Instance(rt).get(), first);
  ASSERT_NE(rt.find_path("Later"), nullptr);
  // Only the duplicate's component goes; its object stays, unlike a second Ads_manager.
  EXPECT_EQ(rt.find_path("Later")->get<rewardedmeneger>(), nullptr);
  EXPECT_NE(rt.find_path("Holder"), nullptr);
  EXPECT_TRUE(rt.log().lines().empty());
}

}  // namespace
}  // namespace ads_test
