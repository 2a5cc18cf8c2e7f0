// Rewarded videos: the code-driven controller's payment, the reward handlers of the buttons and
// the shop's unlock by videos.
#include <climits>

#include <fmt/format.h>

#include "ads/rewardedads.h"
#include "ads/rwd_events.h"
#include "garage/GameData.h"
#include "garage/iconimage.h"
#include "garage/savecar.h"
#include "tests/ads/ad_fixture.h"
#include "tests/garage/garage_fixture.h"

namespace ads_test {
namespace {

// The older car list's entry at "index" 0, and the controller, in scene 1.
struct EntryCase {
  const char* name;
  bool owned;       // the entry's counter already at its threshold
  bool ads_car;     // unlokwithads
  bool masina;      // the video was started by the car's button
  int counter_after;
  int trophies_after;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class Rewarded : public AdFixture {
 protected:
  void SetUp() override {
    ads.initialize();
    frames(1);
  }
  // The controller with a one-entry older car list (threshold 2); videos initialised.
  rewardedads& controller(bool ads_car) {
    build_one = [ads_car](Runtime& r) {
      SceneObject& cars = r.create_object("cars");
      auto& e = r.create_object("Adscar", &cars).add<savecar>();
      e.nume = "Adscar";
      e.adsnumber = 2;
      e.unlokwithads = ads_car;
      SceneObject& o = r.create_object("Videos");
      o.add<rewardedads>().cars = cars;
    };
    rt.open_scene_now(1);
    frames(1);
    rewardedads& c = *rt.find_path("Videos")->get<rewardedads>();
    c.InitializeRewardedAds();
    frames(1);
    return c;
  }
  savecar& entry() { return *rt.find_path("cars/Adscar")->get<savecar>(); }
  // Plays the loaded video to its end (earned) or closes it early, then lets the next one load.
  void watch(bool earn) {
    ASSERT_TRUE(ads.open_ad() != nullptr);
    ads.close_open_ad(earn);
    frames(2);
  }
};

class RewardedEntry : public Rewarded, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(RewardedEntry, PaysAStepOfALockedAdsCarOrThreeTrophies) {
  const EntryCase& c = GetParam();
  rt.prefs().set_int("Adscar", c.owned ? 2 : 0);
  rt.prefs().set_int("misiuni", 10);
  rewardedads& r = controller(c.ads_car);
  r.ShowRewardedAds(c.masina);
  EXPECT_TRUE(logged("show"));
  watch(true);
  EXPECT_EQ(pref("Adscar"), c.counter_after);
  EXPECT_EQ(pref("misiuni"), c.trophies_after);
  EXPECT_TRUE(logged("OnRewardAdEarnedEvent"));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, RewardedEntry,
    ::testing::Values(EntryCase{"LockedAdsCarFromItsButton", false, true, true, 1, 10},
                      EntryCase{"LockedAdsCarFromAnotherButton", false, true, false, 0, 13},
                      EntryCase{"OwnedAdsCar", true, true, true, 2, 13},
                      EntryCase{"NotAnAdsCar", false, false, true, 0, 13}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rewarded, TheLastStepOwnsTheEntryAtOnceAndTheButtonFlagStays) {
  rt.prefs().set_int("Adscar", 1);
  rewardedads& r = controller(true);
  ASSERT_FALSE(entry().unlok);
  r.ShowRewardedAds(true);
  watch(true);
  EXPECT_EQ(pref("Adscar"), 2);
  EXPECT_TRUE(entry().unlok);

  // A video that a button starts later is still paid as the car's button set it up...
  rt.prefs().set_int("Adscar", 0);
  entry().unlok = false;
  ads.rewarded_video().show();
  watch(true);
  EXPECT_EQ(pref("Adscar"), 1);
  EXPECT_TRUE(r.isunlokcarbutton);
  // ... until a call with false; and a video closed early pays nothing.
  r.ShowRewardedAds(false);
  watch(false);
  EXPECT_EQ(pref("Adscar"), 1);
  EXPECT_EQ(pref("misiuni", 0), 0);
  EXPECT_FALSE(r.isunlokcarbutton);
}

TEST_F(Rewarded, NothingLoadedShowsNothingAndAMissingEntryPaysTrophies) {
  rewardedads& r = controller(true);
  ads.rewarded_video().show();
  ads.close_open_ad(false);
  r.ShowRewardedAds(true);  // the video after it has not arrived yet
  EXPECT_EQ(ads.open_ad(), nullptr);
  EXPECT_TRUE(r.isunlokcarbutton);
  frames(2);
  rt.prefs().set_int("index", 7);
  rt.prefs().set_int("misiuni", INT_MAX);
  r.ShowRewardedAds(true);
  watch(true);
  EXPECT_EQ(errors(), 1u);
  EXPECT_EQ(pref("misiuni"), INT_MAX);
}

TEST_F(Rewarded, OneVideoPaysBothTheButtonsHandlerAndTheController) {
  rt.prefs().set_int("misiuni", 0);
  controller(false);
  SceneObject& o = rt.create_object("Free");
  auto& events = o.add<rwd_events>();
  auto& button = o.add<RewardedVideoButton>();
  button.on_reward.add([&events] { events.OnRewardedTrophee(); });
  frames(1);
  button.tap();
  watch(true);
  EXPECT_EQ(pref("misiuni"), 6);
}

// The shop's watch-ads car, in the garage's own small menu scene.
class ShopVideos : public garage_test::GarageFixture {
 protected:
  rwd_events& events() {
    if (!events_) {
      SceneObject& o = rt.create_object("Rewards");
      rt.keep_across_loads(o);  // the same handlers whichever scene is open
      auto& e = o.add<rwd_events>();
      e.data = data;
      events_ = &e;
    }
    return *events_;
  }
  void show_ads_car() {
    open();
    open_shop();
    garage().NextShop();  // Trophycar, then Adscar
    ASSERT_EQ(shown(), "Adscar(Clone)");
  }
  std::string label() { return garage().numarreclame->text; }
  rwd_events* events_ = nullptr;
};

TEST_F(ShopVideos, EachVideoStepsTheCarOnShowAndTheLastUnlocksIt) {
  show_ads_car();
  events().OnRewardedUnlockCar();
  EXPECT_EQ(pref("Adscar"), 1);
  EXPECT_EQ(label(), "click to watch 2 ads and unlock");
  EXPECT_TRUE(visible("Canvas/Shop"));
  events().OnRewardedUnlockCar();
  events().OnRewardedUnlockCar();
  EXPECT_EQ(pref("Adscar"), 3);
  EXPECT_EQ(label(), "click to watch 0 ads and unlock");
  EXPECT_EQ(pref("SpawnIndex"), 6);
  EXPECT_EQ(garage().shopindex, 0);
  rt.run_seconds(0.5, 0.02);
  EXPECT_FALSE(visible("Canvas/Shop"));
  EXPECT_EQ(errors(), 0u);
}

TEST_F(ShopVideos, ACounterAtTheLimitStaysThere) {
  rt.prefs().set_int("Adscar", INT_MIN);
  show_ads_car();
  events().OnRewardedUnlockCar();
  EXPECT_EQ(pref("Adscar"), INT_MIN + 1);
  EXPECT_EQ(label(), fmt::format("click to watch {} ads and unlock", INT_MAX));
  EXPECT_EQ(pref("SpawnIndex"), 0);
}

TEST_F(ShopVideos, WithoutAShopOrALockedCarNothingIsPaid) {
  // No shop in the scene.
  events().OnRewardedUnlockCar();
  EXPECT_EQ(errors(), 1u);
  // Every car owned: the locked list is empty.
  for (const Vehicul& v : data->vehiculs) rt.prefs().set_int(v.CarSaveName, v.UnlockPrice);
  open();
  events().OnRewardedUnlockCar();
  EXPECT_EQ(errors(), 2u);
  EXPECT_EQ(pref("Adscar"), 3);
  EXPECT_EQ(rt.prefs().get_int("misiuni", 0), 0);
}

}  // namespace
}  // namespace ads_test
