// The full-screen rule of both managers, the 2 s wait of the one that finds the service not
// ready, and what an open ad does to time, sound and the scene's handlers.
#include <climits>

#include "ads/YD_admeneger.h"
#include "ads/adsmeneger.h"
#include "ads/interstitialad.h"
#include "ads/rewardedads.h"
#include "tests/ads/ad_fixture.h"

namespace ads_test {
namespace {

enum class Manager { YD, Code };
// Ready: the service is up and an ad is loaded when the scene opens. Later: the service is
// started with the scene. Failed: that start fails.
enum class Service { Ready, Later, Failed };

struct RuleCase {
  const char* name;
  Manager manager;
  Service service;
  int st1, dezads, ads, adsnumber;
  bool shown;
  int ads_after, st1_after;
  bool dezads_logged = false;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// The code-driven manager with its wrapper and video controller, as a scene sets it up.
void code_manager(Runtime& r, int adsnumber) {
  SceneObject& o = r.create_object("AdsMeneger");
  auto& m = o.add<adsmeneger>();
  m.adsnumber = adsnumber;
  m.interstital = o.add<interstitialad>();
  m.rewarded = o.add<rewardedads>();
}

class FullScreenRule : public AdFixture, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(FullScreenRule, ShowsOnlyWhenTheCountersAllowIt) {
  const RuleCase& c = GetParam();
  if (c.service == Service::Ready) {
    boot_with_ad_loaded();
  } else {
    ads.set_init_succeeds(c.service == Service::Later);
  }
  rt.prefs().set_int("st1", c.st1);
  rt.prefs().set_int("dezads", c.dezads);
  rt.prefs().set_int("ads", c.ads);
  build_one = [&c](Runtime& r) {
    if (c.manager == Manager::YD) {
      if (c.service != Service::Ready) r.create_object("AdInitializer").add<AdInitializer>();
      r.create_object("YD_admeneger").add<YD_admeneger>().adsnumber = c.adsnumber;
    } else {
      code_manager(r, c.adsnumber);
    }
  };
  rt.open_scene_now(1);
  seconds(YD_admeneger::kInitWait + 0.5);
  EXPECT_EQ(ads.interstitial().is_open(), c.shown);
  EXPECT_EQ(pref("ads"), c.ads_after);
  EXPECT_EQ(pref("st1"), c.st1_after);
  EXPECT_EQ(logged("adsdezactivated"), c.dezads_logged);
}

INSTANTIATE_TEST_SUITE_P(
    Counters, FullScreenRule,
    ::testing::Values(
        // name, manager, service, st1, dezads, ads, adsnumber -> shown, ads, st1 [, "adsdezactivated"]
        RuleCase{"YdLaunchSkip", Manager::YD, Service::Ready, 1, 0, 5, 2, false, 5, 0},
        RuleCase{"YdThresholdReached", Manager::YD, Service::Ready, 0, 0, 2, 2, true, 0, 0},
        RuleCase{"YdBelowThreshold", Manager::YD, Service::Ready, 0, 0, 1, 2, false, 1, 0},
        RuleCase{"YdNoAds", Manager::YD, Service::Ready, 0, 1, 9, 2, false, 9, 0, true},
        RuleCase{"YdThresholdZero", Manager::YD, Service::Ready, 0, 0, 0, 0, true, 0, 0},
        RuleCase{"YdCounterAtIntMax", Manager::YD, Service::Ready, 0, 0, INT_MAX, 2, true, 0, 0},
        RuleCase{"YdNegativeCounter", Manager::YD, Service::Ready, 0, 0, INT_MIN, 2, false, INT_MIN, 0},
        // Not ready at the start: "st1" is cleared at once, so the check 2 s later skips nothing;
        // the attempt finds no ad loaded yet and still resets the counter.
        RuleCase{"YdLaterNoLaunchSkip", Manager::YD, Service::Later, 1, 0, 5, 2, false, 0, 0},
        RuleCase{"YdLaterNoAds", Manager::YD, Service::Later, 0, -1, 5, 2, false, 5, 0, true},
        RuleCase{"YdFailedInit", Manager::YD, Service::Failed, 1, 0, 5, 2, false, 0, 0},
        RuleCase{"CodeLaunchSkip", Manager::Code, Service::Ready, 1, 0, 5, 2, false, 5, 0},
        RuleCase{"CodeThresholdReached", Manager::Code, Service::Ready, 0, 0, 2, 2, true, 0, 0},
        RuleCase{"CodeOnlyOneSkipsTheLaunch", Manager::Code, Service::Ready, 5, 0, 2, 2, true, 0, 0},
        RuleCase{"CodeNoAds", Manager::Code, Service::Ready, 0, 3, 2, 2, false, 2, 0, true},
        RuleCase{"CodeLaterKeepsTheLaunchSkip", Manager::Code, Service::Later, 1, 0, 5, 2, false, 5, 0},
        RuleCase{"CodeLaterNothingLoadedYet", Manager::Code, Service::Later, 0, 0, 5, 2, false, 0, 0},
        RuleCase{"CodeFailedInitChangesNothing", Manager::Code, Service::Failed, 1, 0, 5, 2, false, 5, 1}),
    [](const auto& info) { return std::string(info.param.name); });

class FullScreen : public AdFixture {};

TEST_F(FullScreen, YdWaitsTwoSecondsWhenTheServiceIsNotReady) {
  rt.prefs().set_int("st1", 1);
  rt.prefs().set_int("ads", 3);
  build_one = [](Runtime& r) {
    r.create_object("AdInitializer").add<AdInitializer>();
    r.create_object("YD_admeneger").add<YD_admeneger>().adsnumber = 2;
  };
  rt.open_scene_now(1);
  frames(1);
  EXPECT_EQ(pref("st1"), 0);
  seconds(YD_admeneger::kInitWait - kDt);
  EXPECT_FALSE(logged("initialize interstitial"));
  EXPECT_EQ(pref("ads"), 3);
  frames(1);
  EXPECT_TRUE(logged("initialize interstitial"));
  EXPECT_TRUE(rt.log().has(LogLevel::Warning, "Interstitial"));
  EXPECT_EQ(pref("ads"), 0);
  // The load asked for then arrives; the attempt is used up, so nothing opens.
  frames(2);
  EXPECT_TRUE(ads.interstitial().is_loaded());
  EXPECT_FALSE(ads.interstitial().is_open());
}

TEST_F(FullScreen, ASceneLeftBeforeTheWaitEndsRunsNoRule) {
  rt.prefs().set_int("ads", 3);
  build_one = [](Runtime& r) {
    r.create_object("AdInitializer").add<AdInitializer>();
    r.create_object("YD_admeneger").add<YD_admeneger>().adsnumber = 2;
  };
  rt.open_scene_now(1);
  seconds(1);
  rt.load_scene(2);
  seconds(3);
  EXPECT_FALSE(logged("initialize interstitial"));
  EXPECT_EQ(pref("ads"), 3);
  EXPECT_EQ(pref("st1"), 0);
}

TEST_F(FullScreen, ASecondYdInTheSceneRemovesItsOwnComponentOnly) {
  boot_with_ad_loaded();
  rt.prefs().set_int("ads", 2);
  build_one = [](Runtime& r) {
    r.create_object("First").add<YD_admeneger>().adsnumber = 2;
    r.create_object("Second").add<YD_admeneger>().adsnumber = 2;
  };
  rt.open_scene_now(1);
  frames(2);
  EXPECT_EQ(rt.log().count("initialize interstitial"), 1u);
  ASSERT_NE(rt.find_path("Second"), nullptr);
  EXPECT_EQ(rt.find_path("Second")->get<YD_admeneger>(), nullptr);
  EXPECT_EQ(YD_admeneger::instance(rt).get(), rt.find_path("First")->get<YD_admeneger>());
  // The next scene's copy takes over.
  build_two = [](Runtime& r) { r.create_object("Next").add<YD_admeneger>(); };
  rt.load_scene(2);
  frames(1);
  EXPECT_EQ(YD_admeneger::instance(rt).get(), rt.find_path("Next")->get<YD_admeneger>());
}

TEST_F(FullScreen, GameTimeStopsAndSoundIsMutedWhileTheAdIsOpen) {
  boot_with_ad_loaded();
  AudioListener& listener = rt.service<AudioListener>();
  listener.set_volume(0.3f);  // the player's stored volume
  rt.prefs().set_int("ads", 2);
  build_one = [](Runtime& r) { r.create_object("YD_admeneger").add<YD_admeneger>().adsnumber = 2; };
  rt.open_scene_now(1);
  frames(2);
  ASSERT_TRUE(ads.interstitial().is_open());
  EXPECT_TRUE(rt.log().has(LogLevel::Warning, "Interstitial_loaded"));
  EXPECT_EQ(rt.time_scale(), 0.0f);
  EXPECT_EQ(listener.volume(), 0.0f);
  const double t = rt.time();
  seconds(1);
  EXPECT_EQ(rt.time(), t);
  ads.close_open_ad(false);
  frames(2);
  EXPECT_EQ(rt.time_scale(), 1.0f);
  EXPECT_EQ(listener.volume(), 1.0f);
  EXPECT_TRUE(logged("OnInterstitialAdClosedEvent"));
  // The close asked for the next ad.
  EXPECT_TRUE(ads.interstitial().is_loaded());

  // A failed open gives time and sound back too, and asks for another ad.
  rt.set_time_scale(0.5f);
  listener.set_volume(0.3f);
  ads.fail_next_open("no screen");
  rt.prefs().set_int("ads", 2);
  build_two = [](Runtime& r) { r.create_object("YD_admeneger").add<YD_admeneger>().adsnumber = 2; };
  rt.load_scene(2);
  frames(3);  // the scene changes, its manager starts, the failure is reported
  EXPECT_FALSE(ads.interstitial().is_open());
  EXPECT_EQ(rt.time_scale(), 1.0f);
  EXPECT_EQ(listener.volume(), 1.0f);
  EXPECT_TRUE(logged("OnInterstitialAdOpenFailedEvent: no screen"));
  frames(1);
  EXPECT_TRUE(ads.interstitial().is_loaded());
}

TEST_F(FullScreen, AClosedAdNeverReachesADestroyedManager) {
  boot_with_ad_loaded();
  rt.prefs().set_int("ads", 2);
  build_one = [](Runtime& r) {
    r.create_object("YD_admeneger").add<YD_admeneger>().adsnumber = 2;
    code_manager(r, 99);
  };
  rt.open_scene_now(1);
  frames(2);
  ASSERT_TRUE(ads.interstitial().is_open());
  const std::size_t init_listeners = ads.init_finished.size();
  rt.destroy(*rt.find_path("YD_admeneger"));
  rt.destroy(*rt.find_path("AdsMeneger"));
  frames(1);
  EXPECT_TRUE(ads.interstitial().closed.empty());
  EXPECT_TRUE(ads.rewarded_video().earned.empty());
  EXPECT_EQ(ads.init_finished.size(), init_listeners - 1);
  ads.close_open_ad(false);
  frames(2);
  EXPECT_FALSE(logged("OnInterstitialAdClosedEvent"));
  EXPECT_EQ(rt.time_scale(), 1.0f);
}

TEST_F(FullScreen, CodeManagerStartsTheServiceAndLogsItsWay) {
  rt.prefs().set_int("ads", 0);
  build_one = [](Runtime& r) { code_manager(r, 0); };
  rt.open_scene_now(1);
  frames(1);
  EXPECT_TRUE(ads.build_config().privacy_dialog);
  EXPECT_TRUE(ads.interstitial().retry_after_failed_load());
  EXPECT_FALSE(logged("ads iniialized"));
  frames(1);
  EXPECT_TRUE(logged("Ads initialization succeeded"));
  EXPECT_FALSE(logged("CallInterstitial"));
  // The next scene's manager finds the service up.
  build_two = [](Runtime& r) { code_manager(r, 0); };
  rt.load_scene(2);
  frames(2);
  EXPECT_TRUE(logged("ads iniialized"));
  EXPECT_TRUE(logged("CallInterstitial"));
  EXPECT_TRUE(logged("Show Interstitial"));
  EXPECT_EQ(errors(), 0u);
}

}  // namespace
}  // namespace ads_test
