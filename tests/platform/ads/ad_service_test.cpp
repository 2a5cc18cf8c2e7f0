/*
 * Drives the ad service by hand-stepped frames and checks what a game sees of it: events, time
 * scale, volume and the scene objects under "Ads". Initialising and loading are answered on a
 * later frame, so a test makes the request, steps and then looks. The fixture owns the runtime and
 * borrows the service and the listener from it, while event handlers append to a trace whose whole
 * order is compared at the end. An ad must be loaded before it is shown, and close_open_ad plays
 * the part of the user closing it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/runtime.h"

namespace platform {
namespace {

using Trace = std::vector<std::string>;

// Writes every event of one full-screen object as "name" or "name: error".
void record(FullScreenAd& ad, Trace& t) {
  ad.loaded.add([&t](FullScreenAd&) { t.push_back("loaded"); });
  ad.load_failed.add([&t](FullScreenAd&, const AdError& e) { t.push_back("load failed: " + e.text()); });
  ad.opened.add([&t](FullScreenAd&) { t.push_back("opened"); });
  ad.open_failed.add([&t](FullScreenAd&, const AdError& e) { t.push_back("open failed: " + e.text()); });
  ad.closed.add([&t](FullScreenAd&) { t.push_back("closed"); });
  ad.earned.add([&t](FullScreenAd&) { t.push_back("earned"); });
}

class AdServiceTest : public ::testing::Test {
 protected:
  AdServiceTest() : ads(rt.service<AdService>()), volume(rt.service<AudioListener>()) {}
  void frame() { rt.step(1.0 / 60); }
  void ready() {
    ads.initialize();
    frame();
    ASSERT_TRUE(ads.is_initialized());
  }
  // A missing object and an inactive one both count as off screen, and an inactive parent hides
  // its children too.
  bool on_screen(const char* path) {
    SceneObject* o = rt.find_path(path);
    return o != nullptr && o->active_in_hierarchy();
  }

  // Must stay above the two references: members are built in declaration order, and both are taken
  // from this runtime.
  Runtime rt;
  AdService& ads;
  AudioListener& volume;
  Trace t;
};

TEST_F(AdServiceTest, InitialisationAnswersOnALaterFrameAndAgainWhenAskedAgain) {
  std::vector<std::pair<bool, std::string>> answers;
  ads.init_finished.add([&](bool ok, const AdError& e) { answers.emplace_back(ok, e.text()); });
  ads.set_build_config({true});
  ads.set_init_succeeds(false);
  ads.initialize();
  ads.initialize();  // the answer on its way serves both
  EXPECT_TRUE(answers.empty());
  frame();
  EXPECT_FALSE(ads.is_initialized());
  // A failed initialisation is not final; the next request is tried afresh.
  ads.set_init_succeeds(true);
  ads.initialize();
  frame();
  EXPECT_TRUE(ads.is_initialized());
  ads.initialize();
  frame();
  // Four calls give three answers: the first two share the failure, the third succeeds, and the
  // fourth is answered again although the service is already up.
  const std::vector<std::pair<bool, std::string>> want = {
      {false, "The ad service could not be initialized"}, {true, ""}, {true, ""}};
  EXPECT_EQ(answers, want);
  EXPECT_EQ(ads.privacy_dialogs_shown(), 2);
}

TEST_F(AdServiceTest, FullScreenAdPausesAndMutesWhileOpen) {
  ready();
  record(ads.interstitial(), t);
  ads.interstitial().set_retry_after_failed_load(true);
  ads.interstitial().load();
  // The first request is still on its way, so this one adds nothing: the trace ends up with a
  // single "loaded".
  ads.interstitial().load();
  EXPECT_FALSE(ads.interstitial().is_loaded());
  frame();
  ASSERT_TRUE(ads.interstitial().is_loaded());
  ads.interstitial().load();  // kept: no second request
  frame();
  // An unusual volume, so that the check after closing can tell a reset to 1.0 from a return to
  // the earlier value.
  volume.set_volume(0.3f);
  ads.interstitial().show();
  EXPECT_EQ(rt.time_scale(), 0.0f);
  EXPECT_EQ(volume.volume(), 0.0f);
  // Showing uses the loaded ad up; another show would need a new load.
  EXPECT_FALSE(ads.interstitial().is_loaded());
  EXPECT_EQ(ads.open_ad(), &ads.interstitial());
  // Frames go on running at time scale 0, but the game clock stands still.
  const double before = rt.time();
  frame();
  frame();
  EXPECT_EQ(rt.time(), before);
  EXPECT_TRUE(on_screen("Ads/FullScreenAd"));
  EXPECT_FALSE(ads.close_open_ad(true));  // not a video
  // Succeeds only because the refused call before it left the ad open. Time and sound are back at
  // once, before the next frame.
  EXPECT_TRUE(ads.close_open_ad(false));
  EXPECT_EQ(rt.time_scale(), 1.0f);
  EXPECT_EQ(volume.volume(), 1.0f);  // not the 0.3 from before
  frame();
  EXPECT_FALSE(on_screen("Ads/FullScreenAd"));
  EXPECT_FALSE(ads.close_open_ad(false));
  EXPECT_EQ(t, (Trace{"loaded", "opened", "closed"}));
}

TEST_F(AdServiceTest, FailedOpensAndLoads) {
  // Before the service is ready, a load fails; with the retry option it is asked again later.
  record(ads.interstitial(), t);
  ads.interstitial().set_retry_after_failed_load(true);
  ads.interstitial().load();
  frame();
  ads.initialize();
  // Filling goes off before the retry is due, so the retry meets a second, different failure: "No
  // fill" in the trace.
  ads.set_fill(false);
  for (int i = 0; i < AdService::kRetryFrames; ++i) frame();
  ads.set_fill(true);
  // Waits out the retry delay once more, with two frames to spare for the request and its answer.
  for (int i = 0; i < AdService::kRetryFrames + 2; ++i) frame();
  EXPECT_TRUE(ads.interstitial().is_loaded());

  // Without a loaded ad the open fails and time is left alone; a failed open of a loaded ad
  // gives time and sound back.
  ads.rewarded_video().show();
  rt.set_time_scale(0.5f);
  volume.set_volume(0.2f);
  ads.fail_next_open("video player crashed");
  ads.interstitial().show();
  EXPECT_EQ(rt.time_scale(), 1.0f);
  EXPECT_EQ(volume.volume(), 1.0f);
  EXPECT_EQ(ads.open_ad(), nullptr);
  frame();
  EXPECT_EQ(t, (Trace{"load failed: The ad service is not initialized", "load failed: No fill", "loaded",
                      "open failed: video player crashed"}));
}

TEST_F(AdServiceTest, VideoEarnsBeforeItClosesAndOnlyOneAdIsOpenAtATime) {
  ready();
  record(ads.rewarded_video(), t);
  ads.rewarded_video().load();
  ads.interstitial().load();
  frame();
  ads.rewarded_video().show();
  ads.interstitial().show();  // refused: the video is open
  EXPECT_FALSE(ads.interstitial().is_open());
  // A refused show does not use up the loaded ad.
  EXPECT_TRUE(ads.interstitial().is_loaded());
  frame();
  EXPECT_TRUE(on_screen("Ads/RewardedVideo"));
  EXPECT_TRUE(ads.close_open_ad(true));
  frame();
  // The first showing used the video up, so the second round starts with another load.
  ads.rewarded_video().load();
  frame();
  ads.rewarded_video().show();
  ads.close_open_ad(false);  // closed early: nothing earned
  frame();
  EXPECT_EQ(t, (Trace{"loaded", "opened", "earned", "closed", "loaded", "opened", "closed"}));
}

TEST_F(AdServiceTest, BannerViewsLiveUntilDestroyed) {
  ready();
  BannerRef a = ads.create_banner(BannerSize::Standard, banner_position::kBottom + banner_position::kCentre);
  // A position is one number, the sum of two constants; the bare 34 in other tests is this same
  // place.
  EXPECT_EQ(a->position(), 34);
  int loads = 0;
  a->loaded.add([&](BannerView&) { ++loads; });
  a->load();
  frame();
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(on_screen("Ads/Banner"));
  a->hide();
  frame();
  EXPECT_FALSE(on_screen("Ads/Banner"));
  // Hiding keeps the loaded banner: it returns without another load, and the count stays at 1.
  a->show();
  frame();
  EXPECT_TRUE(on_screen("Ads/Banner"));

  // One destroyed while its load is on the way hears nothing and leaves the screen.
  BannerRef b = ads.create_banner(BannerSize::Large, 9);
  b->loaded.add([&](BannerView&) { ++loads; });
  b->load();
  b->destroy();
  EXPECT_FALSE(b);
  a->destroy();
  frame();
  frame();
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(ads.banners().empty());
  EXPECT_EQ(rt.find_path("Ads/Banner"), nullptr);
}

TEST_F(AdServiceTest, ABannerWithoutFillFailsAndTapsOpenAndClose) {
  ready();
  Trace bt;
  BannerRef v = ads.create_banner(BannerSize::Standard, 34);
  v->load_failed.add([&](BannerView&, const AdError& e) { bt.push_back("failed: " + e.text()); });
  v->opened.add([&](BannerView&) { bt.push_back("opened"); });
  v->open_failed.add([&](BannerView&, const AdError& e) { bt.push_back("open failed: " + e.text()); });
  v->closed.add([&](BannerView&) { bt.push_back("closed"); });
  ads.set_fill(false);
  v->load();
  frame();
  v->tap();
  frame();
  ads.set_fill(true);
  v->load();
  frame();
  // Nothing here closes what the tap opens, so "closed" follows by itself within the two frames.
  v->tap();
  frame();
  frame();
  EXPECT_EQ(bt, (Trace{"failed: No fill", "open failed: The banner is not on screen", "opened", "closed"}));
}

TEST_F(AdServiceTest, OpenAdAndBannersOutliveSceneLoads) {
  rt.register_scene(1, "A", [](Runtime& r) { r.create_object("a"); });
  rt.register_scene(2, "B", [](Runtime& r) { r.create_object("b"); });
  rt.open_scene_now(1);
  ready();
  ads.interstitial().load();
  // The returned reference is dropped at once; the service itself keeps the banner alive until it
  // is destroyed.
  ads.create_banner(BannerSize::Standard, 34)->load();
  frame();
  ads.interstitial().show();
  frame();
  // The open ad has stopped game time, yet the scene still changes on the next frame.
  rt.load_scene(2);
  frame();
  EXPECT_EQ(rt.active_scene().build_index(), 2);
  EXPECT_TRUE(on_screen("Ads/FullScreenAd"));
  EXPECT_TRUE(on_screen("Ads/Banner"));
  EXPECT_EQ(ads.banners().size(), 1u);
}

}  // namespace
}  // namespace platform
