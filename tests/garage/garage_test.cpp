/*
 * Drives the garage and the shop through the shared fixture and checks the preview, the stored
 * positions and the visible panels. The garage walks through the owned cars and the shop through
 * the locked ones. Both hold positions in lists of catalogue numbers, so "garageindex" and
 * "SpawnIndex" differ once the owned list has gaps. The shop leads to a purchase or a video
 * unlock, which changes the store and the lists at once and closes the shop later. Tables cover
 * the ordinary steps, single tests the timing, repeated confirmations and lists that shrink while
 * open.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "garage_fixture.h"

namespace garage_test {
namespace {

// ---- Garage --------------------------------------------------------------------------------

struct GarageCase {
  const char* name;
  std::vector<std::pair<const char*, int>> stored;
  std::vector<const char*> steps;  // "next", "prev", "open"
  const char* shown;
  // A position in the owned list, whereas spawn_index is the catalogue number of the car at that
  // position.
  int garageindex;
  int spawn_index;
  const char* error = nullptr;  // the one error line expected
};

void PrintTo(const GarageCase& c, std::ostream* os) { *os << c.name; }

class GarageSteps : public GarageFixture, public ::testing::WithParamInterface<GarageCase> {};

TEST_P(GarageSteps, ShowsTheOwnedCarAndRecordsIt) {
  const GarageCase& c = GetParam();
  for (const auto& [key, value] : c.stored) rt.prefs().set_int(key, value);
  open();
  for (const char* s : c.steps) {
    const std::string step = s;
    if (step == "next") garage().NextGarage();
    if (step == "prev") garage().PrevieusGarage();
    if (step == "open") garage().OpenGarage();
    // A frame after each step lets the replaced preview disappear before the count at the end.
    rt.step(0.02);
  }
  // Previews are copies of a template, which adds the suffix to the name.
  EXPECT_EQ(shown(), std::string(c.shown) + "(Clone)");
  EXPECT_EQ(pref("garageindex"), c.garageindex);
  EXPECT_EQ(pref("SpawnIndex"), c.spawn_index);
  EXPECT_EQ(garage().garageIdex, c.garageindex);
  EXPECT_EQ(errors(), c.error != nullptr ? 1u : 0u);
  if (c.error != nullptr) {
    EXPECT_TRUE(rt.log().has(LogLevel::Error, c.error));
  }
  EXPECT_EQ(rt.find_all_with_tag("Masina").size(), 1u);  // one preview at a time
}

// With an empty store the owned list is 0 to 4. A locked number such as 6 falls back to the first
// owned car quietly; 42, 8 and -1 do so with one error, 8 being the first number past the end.
// "SpawnIndex" wins over a differing "garageindex". With Hiddencar found the owned list is 0, 1,
// 2, 3, 4, 7, so the car opens at position 5 and one step back lands on autobuz, position 4.
// Trophycar, once bought, is the last in its list, so "next" stays there.
INSTANTIATE_TEST_SUITE_P(
    Table, GarageSteps,
    ::testing::Values(
        GarageCase{"FreshStoreOpensCarZero", {}, {}, "Tico", 0, 0},
        GarageCase{"StoredCarOpens", {{"SpawnIndex", 3}}, {}, "Politie", 3, 3},
        GarageCase{"LockedStoredCarOpensTheFirstOwned", {{"SpawnIndex", 6}}, {}, "Tico", 0, 0},
        GarageCase{"StoredNumberOutsideTheCatalogue", {{"SpawnIndex", 42}}, {}, "Tico", 0, 0,
                   "iconimage: \"SpawnIndex\" 42 is outside the catalogue (8 cars)"},
        GarageCase{"StoredNumberJustPastTheCatalogue", {{"SpawnIndex", 8}}, {}, "Tico", 0, 0,
                   "iconimage: \"SpawnIndex\" 8 is outside the catalogue (8 cars)"},
        GarageCase{"NegativeStoredNumber", {{"SpawnIndex", -1}}, {}, "Tico", 0, 0,
                   "iconimage: \"SpawnIndex\" -1 is outside the catalogue (8 cars)"},
        GarageCase{"StaleGarageIndexIsReplaced", {{"SpawnIndex", 2}, {"garageindex", 4}}, {}, "Daciapr", 2, 2},
        GarageCase{"NextTwice", {}, {"next", "next"}, "Daciapr", 2, 2},
        GarageCase{"NextThenPrev", {}, {"next", "next", "prev"}, "e36", 1, 1},
        GarageCase{"NextOnTheLastStays", {{"SpawnIndex", 4}}, {"next"}, "autobuz", 4, 4},
        GarageCase{"PrevOnTheFirstStays", {}, {"prev", "prev"}, "Tico", 0, 0},
        GarageCase{"BoughtCarIsOwned", {{"Trophycar", 5}, {"SpawnIndex", 5}}, {"next"}, "Trophycar", 5, 5},
        GarageCase{"FoundCarIsOwned", {{"Hiddencar", 1}, {"SpawnIndex", 7}}, {"prev"}, "autobuz", 4, 4},
        GarageCase{"OpenReturnsToTheStoredPosition", {}, {"next", "next", "prev", "open"}, "e36", 1, 1}),
    [](const ::testing::TestParamInfo<GarageCase>& info) { return std::string(info.param.name); });

TEST_F(GarageFixture, AnEndStepWritesThePositionAgain) {
  rt.prefs().set_int("SpawnIndex", 4);
  open();
  // Both keys are overwritten behind the garage's back. The step cannot go further than position
  // 4, yet it must write both again from the position it holds, not from the stored 77.
  rt.prefs().set_int("garageindex", 77);
  rt.prefs().set_int("SpawnIndex", 77);
  garage().NextGarage();
  EXPECT_EQ(pref("garageindex"), 4);
  EXPECT_EQ(pref("SpawnIndex"), 4);
}

// The first opening raises the starters' counters to their thresholds, 1 for Tico and 5 for the
// others, before the lists are built. That is why e36 is owned here although its counter was 1.
TEST_F(GarageFixture, OpeningWritesTheStartersAndLogsThePosition) {
  rt.prefs().set_int("e36", 1);  // lowered, say by a cloud load on an earlier visit
  rt.prefs().set_int("SpawnIndex", 2);
  open();
  EXPECT_EQ(pref("Tico"), 1);
  for (const char* key : {"e36", "Daciapr", "Politie", "autobuz"}) EXPECT_EQ(pref(key), 5) << key;
  EXPECT_EQ(garage().unlockedcars, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(garage().lockedcars, (std::vector<int>{5, 6, 7}));
  // The logged number is the position on which the garage opened, here 2 for Daciapr.
  EXPECT_TRUE(rt.log().has("2GARAGE"));
  ASSERT_NE(garage().lastcar.get(), nullptr);
  // The preview takes the place of the spawn object but is not its child, so moving that object
  // later would not carry the car along.
  EXPECT_EQ(garage().lastcar->transform().position(), (Vec3{1, 0, 2}));
  EXPECT_EQ(garage().lastcar->transform().rotation(), Quat::identity());
  EXPECT_EQ(garage().lastcar->parent(), nullptr);
}

// The switch is stored as text and applied when the garage opens, so the second half opens it
// again after changing the value.
TEST_F(GarageFixture, ReflectionFollowsTheSavedSwitch) {
  rt.prefs().set_string("ReflectionSwitch", "true");
  open();
  EXPECT_TRUE(visible("Reflection"));
  rt.prefs().set_string("ReflectionSwitch", "false");
  garage().OpenGarage();
  EXPECT_FALSE(visible("Reflection"));
}

TEST_F(GarageFixture, BalanceShowsTheTrophiesEveryFrame) {
  rt.prefs().set_int("misiuni", 12);
  open();
  EXPECT_EQ(rt.find_path("Canvas/Trophies")->get<Text>()->text, "12");
  // Nothing tells the garage about this change; the text must pick it up from the store in the
  // next frame.
  rt.prefs().set_int("misiuni", 15);  // earned elsewhere while the menu is open
  rt.step(0.02);
  EXPECT_EQ(rt.find_path("Canvas/Trophies")->get<Text>()->text, "15");
}

// The bars follow the preview only once the vehicle scene manager has registered it.
TEST_F(GarageFixture, StatBarsShowTheCarOnShowAfterItsRegistration) {
  open();
  ProgressBar* speed = garage().speed.get();
  ProgressBar* accel = garage().accel.get();
  ProgressBar* hp = garage().hp.get();
  EXPECT_EQ(speed->shown_value(), 100.0f);
  EXPECT_EQ(accel->shown_value(), 1000.0f);
  // The power bar is derived from the other two values: torque 1000 and speed 100 give (20 + 10) *
  // 8 = 240. For e36 it is (22 + 11) * 8 = 264.
  EXPECT_EQ(hp->shown_value(), (1000.0f / 50 + 100.0f / 10) * 8);

  garage().NextGarage();
  EXPECT_EQ(speed->shown_value(), 100.0f);  // the new preview is not registered yet
  rt.step(0.02);
  EXPECT_EQ(speed->shown_value(), 110.0f);
  EXPECT_EQ(accel->shown_value(), 1100.0f);
  EXPECT_EQ(hp->shown_value(), (1100.0f / 50 + 110.0f / 10) * 8);
  auto* manager = VehicleSceneManager::find(rt);
  // The bars depend on this link: the manager's active vehicle must be the controller of the
  // preview now on show.
  EXPECT_EQ(manager->active_player_vehicle.get(), garage().lastcar->get<CarController>());

  // An upgrade changes the car on show; the refresh reads it at once.
  garage().lastcar->get<CarController>()->top_speed = 300;
  // No frame runs between the change and the check, so the refresh must read the car itself rather
  // than wait for the next update.
  garage().UpdateCarSpecCustomize();
  EXPECT_EQ(speed->shown_value(), 300.0f);
  EXPECT_EQ(garage().speed2->shown_value(), 0.0f);  // the shop's bars are apart
}

TEST_F(GarageFixture, SpecsModeShowsAndHidesTheGarageBars) {
  open();
  garage().SetSpecsModeCustomize(false);
  EXPECT_FALSE(visible("Canvas/Garage/Power"));
  EXPECT_FALSE(visible("Canvas/Garage/TopSpeed"));
  garage().SetSpecsModeCustomize(true);
  EXPECT_TRUE(visible("Canvas/Garage/Torque"));
}

TEST_F(GarageFixture, ASecondCopyDestroysItselfAndChangesNothing) {
  open();
  iconimage* first = &garage();
  garage().NextGarage();
  rt.step(0.02);
  SceneObject& copy = rt.create_object("Showroom2");
  // The copy notices the existing instance while it is being added and destroys its own object at
  // once, with no frame in between. The reference is kept but must not be used after that.
  auto& second = copy.add<iconimage>();
  EXPECT_TRUE(copy.destroyed());
  EXPECT_EQ(iconimage::Instance(rt).get(), first);
  // Position 1 comes from the step taken before. A copy that opened its own garage would have
  // added a second preview, which the next check would count.
  EXPECT_EQ(pref("garageindex"), 1);
  EXPECT_EQ(rt.find_all_with_tag("Masina").size(), 1u);
  (void)second;
}

// The instance belongs to the runtime: a second game in the same process opens its own garage
// instead of taking the first one's for a live copy.
TEST_F(GarageFixture, EachRuntimeKeepsItsOwnGarage) {
  open();
  Runtime other;
  // The same builder serves the second runtime, so from here on the fixture's panel pointers name
  // that runtime's objects, and this test reads none of them.
  other.register_scene(1, "Menu", [this](Runtime& r) { build(r); });
  other.open_scene_now(1);
  other.step(0.02);
  ASSERT_NE(iconimage::Instance(other).get(), nullptr);
  EXPECT_NE(iconimage::Instance(other).get(), iconimage::Instance(rt).get());
  EXPECT_FALSE(iconimage::Instance(other)->object().destroyed());
  EXPECT_EQ(other.find_all_with_tag("Masina").size(), 1u);
  EXPECT_EQ(&iconimage::Instance(rt)->rt(), &rt);
}

// ---- Lists that shrink under the positions -------------------------------------------------

// A cloud load rebuilds the lists under an open garage or shop. The positions are brought into
// the shortened lists at the next step, which then shows the car it names.
struct ShrinkCase {
  const char* name;
  // Chooses the starting point and also which position and which handlers the case uses.
  bool in_shop;  // the shop is open at Hiddencar (position 2); else the garage at autobuz (4)
  std::vector<std::pair<const char*, int>> counters;  // written before LoadData
  const char* step;                                    // "next", "prev" or "open"
  const char* shown;                                   // "" for none
  int position;                                        // shopindex or garageIdex after the step
  int spawn_index;                                     // "SpawnIndex" after the step
  const char* visible;                                 // a shop object that must show, or null
};

void PrintTo(const ShrinkCase& c, std::ostream* os) { *os << c.name; }

class ShrunkLists : public GarageFixture, public ::testing::WithParamInterface<ShrinkCase> {};

// LoadData changes the lists but leaves the positions as they were, so the next step meets a
// position that may lie past the end. No frame runs after the step: the preview and the numbers
// must be right as soon as the call returns.
TEST_P(ShrunkLists, BringThePositionIntoTheListAndShowItsCar) {
  const ShrinkCase& c = GetParam();
  rt.prefs().set_int("SpawnIndex", 4);
  open();
  if (c.in_shop) {
    open_shop();
    garage().NextShop();
    garage().NextShop();
    ASSERT_EQ(garage().shopindex, 2);
    ASSERT_EQ(shown(), "Hiddencar(Clone)");
    // The shop had hidden the menu. Showing it again makes the later check meaningful, since
    // reopening must hide it anew even when no locked car is left.
    main_menu->set_active(true);
  }
  for (const auto& [key, value] : c.counters) rt.prefs().set_int(key, value);
  garage().LoadData();
  // Clearing the log limits the error count at the end to the step under test.
  rt.log().clear();

  const std::string step = c.step;
  if (c.in_shop) {
    if (step == "next") garage().NextShop();
    if (step == "prev") garage().PrevieousShop();
    if (step == "open") garage().OpenShop();
  } else {
    if (step == "next") garage().NextGarage();
    if (step == "prev") garage().PrevieusGarage();
    if (step == "open") garage().OpenGarage();
  }
  EXPECT_EQ(shown(), c.shown);
  EXPECT_EQ(c.in_shop ? garage().shopindex : garage().garageIdex, c.position);
  EXPECT_EQ(pref("SpawnIndex"), c.spawn_index);
  if (c.visible != nullptr) {
    EXPECT_TRUE(visible(c.visible)) << c.visible;
  }
  if (c.in_shop && step == "open") {
    EXPECT_FALSE(visible("Canvas/MainMenu")) << "the shop still hides the menu";
  }
  EXPECT_EQ(errors(), 0u);
}

// Counter 5 reaches the thresholds 3 and 1 of these two cars, so the locked list shrinks from 5,
// 6, 7 to 5 alone.
const std::vector<std::pair<const char*, int>> kOneLockedLeft = {{"Adscar", 5}, {"Hiddencar", 5}};
const std::vector<std::pair<const char*, int>> kNoneLocked = {{"Trophycar", 5}, {"Adscar", 5}, {"Hiddencar", 5}};
// Zeros take these starters away again. They hold because the starters' counters are written when
// the scene opens, and neither LoadData nor OpenGarage repeats that. Tico and e36 stay owned.
const std::vector<std::pair<const char*, int>> kTwoOwnedLeft = {{"Daciapr", 0}, {"Politie", 0}, {"autobuz", 0}};
const std::vector<std::pair<const char*, int>> kNoneOwned = {
    {"Tico", 0}, {"e36", 0}, {"Daciapr", 0}, {"Politie", 0}, {"autobuz", 0}};

// The position is limited first and then moved. In the shop, position 2 in a list of one becomes
// 0, where "next" and "prev" both stay. In the garage, 4 in a list of two becomes 1: "next" stays
// on e36 and "prev" goes on to Tico at 0. With an empty list a step changes nothing, so the old
// car and position remain. Reopening differs: the shop keeps its car and says that all are
// unlocked, while the garage shows none and leaves "SpawnIndex" at 4.
INSTANTIATE_TEST_SUITE_P(
    Table, ShrunkLists,
    ::testing::Values(
        ShrinkCase{"ShopNextAtTheNewEnd", true, kOneLockedLeft, "next", "Trophycar(Clone)", 0, 4, "Canvas/Shop/Buy"},
        ShrinkCase{"ShopPreviousAtTheNewEnd", true, kOneLockedLeft, "prev", "Trophycar(Clone)", 0, 4,
                   "Canvas/Shop/Buy"},
        ShrinkCase{"ShopReopens", true, kOneLockedLeft, "open", "Trophycar(Clone)", 0, 4, "Canvas/Shop/Buy/Price"},
        ShrinkCase{"ShopStepWithEveryCarUnlocked", true, kNoneLocked, "next", "Hiddencar(Clone)", 2, 4, nullptr},
        ShrinkCase{"ShopReopensWithEveryCarUnlocked", true, kNoneLocked, "open", "Hiddencar(Clone)", 2, 4,
                   "Canvas/Shop/AllCarsUnlocked"},
        ShrinkCase{"GarageNextAtTheNewEnd", false, kTwoOwnedLeft, "next", "e36(Clone)", 1, 1, nullptr},
        ShrinkCase{"GaragePreviousFromTheNewEnd", false, kTwoOwnedLeft, "prev", "Tico(Clone)", 0, 0, nullptr},
        ShrinkCase{"GarageReopens", false, kTwoOwnedLeft, "open", "e36(Clone)", 1, 1, nullptr},
        ShrinkCase{"GarageWithNoOwnedCarShowsNothing", false, kNoneOwned, "open", "", 0, 4, nullptr},
        ShrinkCase{"GarageStepWithNoOwnedCar", false, kNoneOwned, "next", "autobuz(Clone)", 4, 4, nullptr}),
    [](const ::testing::TestParamInfo<ShrinkCase>& info) { return std::string(info.param.name); });

// Absurd stored positions open the garage on the nearest end of the owned list.
TEST_F(GarageFixture, AStoredPositionOutsideTheListOpensAtItsEnd) {
  const std::pair<int, const char*> cases[] = {{INT_MAX, "autobuz(Clone)"}, {-7, "Tico(Clone)"}, {INT_MIN, "Tico(Clone)"}};
  open();
  for (const auto& [stored, car] : cases) {
    SCOPED_TRACE(stored);
    // OpenGarage takes its position from this key and limits it to 0 to 4, so INT_MAX gives
    // autobuz and the negative numbers give Tico.
    rt.prefs().set_int("garageindex", stored);
    garage().OpenGarage();
    EXPECT_EQ(shown(), car);
  }
  // Unlike a "SpawnIndex" outside the catalogue, a bad list position is corrected without an error
  // line.
  EXPECT_EQ(errors(), 0u);
}

// ---- Shop --------------------------------------------------------------------------------

struct ShopCase {
  const char* name;
  std::vector<std::pair<const char*, int>> stored;
  std::vector<const char*> steps;  // "next", "prev", "reopen"
  const char* shown;
  // A position in the locked list, which starts as 5, 6, 7, so position 1 is catalogue car 6.
  int shopindex;
  const char* offer;  // the one acquisition object shown
  // Null for an offer that has no text to check.
  const char* label_path;
  const char* label;
};

void PrintTo(const ShopCase& c, std::ostream* os) { *os << c.name; }

class ShopSteps : public GarageFixture, public ::testing::WithParamInterface<ShopCase> {};

TEST_P(ShopSteps, ShowsTheLockedCarWithItsOneWayToUnlock) {
  const ShopCase& c = GetParam();
  for (const auto& [key, value] : c.stored) rt.prefs().set_int(key, value);
  open();
  open_shop();
  for (const char* s : c.steps) {
    const std::string step = s;
    if (step == "next") garage().NextShop();
    if (step == "prev") garage().PrevieousShop();
    // Leaves the shop and comes back: the menu panels return, the shop is hidden and the garage
    // shows its own car for a frame. The shop position must survive all this, since the garage
    // keeps a separate one.
    if (step == "reopen") {
      garage().ActivateAllUI();
      shop->set_active(false);
      garage().OpenGarage();
      rt.step(0.02);
      open_shop();
    }
    rt.step(0.02);
  }
  EXPECT_EQ(shown(), std::string(c.shown) + "(Clone)");
  EXPECT_EQ(garage().shopindex, c.shopindex);
  // Goes through the three offers and requires the named one to show and the other two to be
  // hidden, so an offer left over from the car before is caught.
  for (const char* offer : {"Buy", "FoundOnMap", "WatchAds"})
    EXPECT_EQ(visible((std::string("Canvas/Shop/") + offer).c_str()), std::string(offer) == c.offer) << offer;
  if (c.label_path != nullptr) {
    EXPECT_EQ(rt.find_path(c.label_path)->get<Text>()->text, c.label);
  }
  EXPECT_FALSE(visible("Canvas/MainMenu"));
  EXPECT_FALSE(visible("Canvas/Garage"));
  EXPECT_EQ(errors(), 0u);
}

// The video text counts what is left: threshold 3 with counter 1 gives 2. Once Trophycar is owned
// the locked list is 6, 7, which puts Adscar at position 0. Steps past either end keep the car and
// its offer.
INSTANTIATE_TEST_SUITE_P(
    Table, ShopSteps,
    ::testing::Values(
        ShopCase{"OpensAtTheFirstLockedCar", {}, {}, "Trophycar", 0, "Buy", "Canvas/Shop/Buy/Price", "20"},
        ShopCase{"AdsCarCountsTheVideos", {}, {"next"}, "Adscar", 1, "WatchAds", "Canvas/Shop/WatchAds/Count",
                 "click to watch 3 ads and unlock"},
        ShopCase{"AdsCarAfterOneVideo", {{"Adscar", 1}}, {"next"}, "Adscar", 1, "WatchAds",
                 "Canvas/Shop/WatchAds/Count", "click to watch 2 ads and unlock"},
        ShopCase{"HiddenCarOnlyHints", {}, {"next", "next"}, "Hiddencar", 2, "FoundOnMap", nullptr, ""},
        ShopCase{"NextOnTheLastStays", {}, {"next", "next", "next"}, "Hiddencar", 2, "FoundOnMap", nullptr, ""},
        ShopCase{"PrevOnTheFirstStays", {}, {"prev"}, "Trophycar", 0, "Buy", "Canvas/Shop/Buy/Price", "20"},
        ShopCase{"NextThenPrev", {}, {"next", "next", "prev"}, "Adscar", 1, "WatchAds", "Canvas/Shop/WatchAds/Count",
                 "click to watch 3 ads and unlock"},
        ShopCase{"ReopensWhereItWas", {}, {"next", "reopen"}, "Adscar", 1, "WatchAds", "Canvas/Shop/WatchAds/Count",
                 "click to watch 3 ads and unlock"},
        ShopCase{"OwnedTrophyCarIsNotSold", {{"Trophycar", 5}}, {}, "Adscar", 0, "WatchAds",
                 "Canvas/Shop/WatchAds/Count", "click to watch 3 ads and unlock"}),
    [](const ::testing::TestParamInfo<ShopCase>& info) { return std::string(info.param.name); });

// Looking at cars in the shop must not change which car is driven or where the garage reopens;
// only an unlock may write "SpawnIndex" from here.
TEST_F(GarageFixture, ShopStepsLeaveTheGarageRecordAlone) {
  rt.prefs().set_int("SpawnIndex", 3);
  open();
  open_shop();
  garage().NextShop();
  EXPECT_EQ(pref("SpawnIndex"), 3);
  EXPECT_EQ(pref("garageindex"), 3);
}

TEST_F(GarageFixture, ACarWithBothWaysOffersTheVideos) {
  // The catalogue is replaced before opening. The second car allows videos, is hidden on the map
  // and has a price, and the third is hidden and has a price. The order of choice is therefore
  // videos, then map, then trophies.
  data = test_catalogue({{"Tico", 0, 1, false, false}, {"Both", 9, 2, true, true}, {"Map", 9, 1, false, true}});
  open();
  open_shop();
  EXPECT_TRUE(visible("Canvas/Shop/WatchAds"));
  EXPECT_FALSE(visible("Canvas/Shop/FoundOnMap"));
  EXPECT_FALSE(visible("Canvas/Shop/Buy"));
  garage().NextShop();
  EXPECT_TRUE(visible("Canvas/Shop/FoundOnMap"));
  EXPECT_FALSE(visible("Canvas/Shop/Buy"));
  EXPECT_FALSE(visible("Canvas/Shop/WatchAds"));
}

TEST_F(GarageFixture, ShopStatBarsFollowTheShopCar) {
  open();
  open_shop();
  rt.step(0.02);
  // Trophycar is number 5, so its speed is 100 + 50. The garage bar still shows Tico's 100,
  // because only the shop's bars follow the shop car. Adscar, number 6, then gives torque 1600.
  EXPECT_EQ(garage().speed2->shown_value(), 150.0f);
  EXPECT_EQ(garage().speed->shown_value(), 100.0f);
  garage().NextShop();
  rt.step(0.02);
  EXPECT_EQ(garage().accel2->shown_value(), 1600.0f);
}

TEST_F(GarageFixture, EmptyShopSaysSoAndKeepsThePreview) {
  for (const char* key : {"Trophycar", "Adscar", "Hiddencar"}) rt.prefs().set_int(key, 5);
  // Adscar is owned here and so opens in the garage. With no locked car to replace it, this
  // preview must stay on show in the shop.
  rt.prefs().set_int("SpawnIndex", 6);
  open();
  open_shop();
  EXPECT_TRUE(rt.log().has("All_Cars_Unlocked"));
  EXPECT_TRUE(visible("Canvas/Shop/AllCarsUnlocked"));
  for (const char* bar : {"Power", "Torque", "TopSpeed"})
    EXPECT_FALSE(visible((std::string("Canvas/Shop/") + bar).c_str())) << bar;
  EXPECT_EQ(shown(), "Adscar(Clone)");
  EXPECT_FALSE(visible("Canvas/MainMenu"));
  // With an empty list there is no car at any position, so stepping and buying must return without
  // touching the preview or raising an event.
  garage().NextShop();
  garage().PrevieousShop();
  garage().CumparaBtn();
  EXPECT_EQ(shown(), "Adscar(Clone)");
  EXPECT_EQ(can_buy + too_few, 0);
  EXPECT_EQ(errors(), 0u) << "an empty shop is no fault";
}

// ---- Buying for trophies ------------------------------------------------------------------

struct PurchaseCase {
  const char* name;
  int trophies;
  bool bought;
  int trophies_after;
};

void PrintTo(const PurchaseCase& c, std::ostream* os) { *os << c.name; }

class Purchase : public GarageFixture, public ::testing::WithParamInterface<PurchaseCase> {};

// Buying takes two calls. CumparaBtn only compares the trophies with the price and raises one of
// two events; AcceptCumparare takes the trophies, writes the counter, rebuilds the lists and makes
// the car the one to drive. A refused purchase must leave the store as it was.
TEST_P(Purchase, TakesThePriceAndMakesTheCarTheCarToDrive) {
  const PurchaseCase& c = GetParam();
  rt.prefs().set_int("misiuni", c.trophies);
  rt.prefs().set_int("SpawnIndex", 2);
  open();
  open_shop();
  rt.step(0.02);
  garage().CumparaBtn();
  EXPECT_EQ(can_buy, c.bought ? 1 : 0);
  EXPECT_EQ(too_few, c.bought ? 0 : 1);
  EXPECT_TRUE(rt.log().has(c.bought ? "mergecumparat" : "numerge"));
  if (c.bought) garage().AcceptCumparare();
  EXPECT_EQ(pref("misiuni"), c.trophies_after);
  // The purchase writes 5, the car's threshold. If it is refused, the key is still absent, not 0.
  EXPECT_EQ(pref("Trophycar"), c.bought ? 5 : -999);
  EXPECT_EQ(pref("SpawnIndex"), c.bought ? 5 : 2);
  EXPECT_EQ(pref("garageindex"), 2);  // the garage position is left as it was
  EXPECT_EQ(accepted, c.bought ? 1 : 0);
  EXPECT_EQ(garage().lockedcars, c.bought ? (std::vector<int>{6, 7}) : (std::vector<int>{5, 6, 7}));
  // The list has already moved on after a purchase, but the bought car stays on show until the
  // shop is opened again.
  EXPECT_EQ(shown(), "Trophycar(Clone)");
  EXPECT_EQ(errors(), 0u);
}

// The price is 20 and having exactly that is enough: 25 leaves 5, 20 leaves 0 and 19 is refused
// with nothing taken.
INSTANTIATE_TEST_SUITE_P(Table, Purchase,
                         ::testing::Values(PurchaseCase{"Enough", 25, true, 5}, PurchaseCase{"Exactly", 20, true, 0},
                                           PurchaseCase{"TooFew", 19, false, 19}, PurchaseCase{"None", 0, false, 0}),
                         [](const ::testing::TestParamInfo<PurchaseCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(GarageFixture, PurchaseClosesTheShopAfterFourTenths) {
  rt.prefs().set_int("misiuni", 20);
  open();
  open_shop();
  garage().NextShop();
  garage().PrevieousShop();
  rt.step(0.02);
  // Confirming without CumparaBtn works as well, because the confirmation makes its own checks.
  garage().AcceptCumparare();
  EXPECT_EQ(garage().shopindex, 0);
  // The car is bought at once but the panels change later. After 0.38 s the shop still shows, and
  // after 0.42 s it has closed. Both times keep a frame's distance from 0.4 s, so rounding in the
  // summed frames cannot decide the result.
  rt.run_seconds(0.38, 0.02);
  EXPECT_TRUE(visible("Canvas/Shop"));
  EXPECT_FALSE(visible("Canvas/Garage"));
  rt.run_seconds(0.04, 0.02);
  EXPECT_FALSE(visible("Canvas/Shop"));
  EXPECT_TRUE(visible("Canvas/Garage"));
  EXPECT_TRUE(visible("Canvas/MainMenu"));
  EXPECT_EQ(shown(), "Trophycar(Clone)");  // the bought car stays on show
  open_shop();
  EXPECT_EQ(shown(), "Adscar(Clone)");  // the next opening starts at the first locked car
}

// The confirm tests again: a second confirm, or trophies spent meanwhile, charges nothing.
TEST_F(GarageFixture, ASecondConfirmChargesNothing) {
  // After Gold is bought, Silver costs less than the 30 trophies left and stands at the same
  // position 0. A test of position and price alone would sell it unseen, so the confirmation must
  // also compare the car on show.
  data = test_catalogue({{"Tico", 0, 1, false, false},
                         {"Gold", 20, 5, false, false},
                         {"Silver", 10, 5, false, false}});
  rt.prefs().set_int("misiuni", 50);
  open();
  open_shop();
  garage().CumparaBtn();
  garage().AcceptCumparare();
  garage().AcceptCumparare();  // the list has moved on: Silver is at position 0, Gold on show
  EXPECT_EQ(pref("misiuni"), 30);
  EXPECT_EQ(pref("Gold"), 5);
  EXPECT_EQ(pref("Silver"), -999);
  // Still Gold's catalogue number, so the refused confirmation did not change the car to drive
  // either.
  EXPECT_EQ(pref("SpawnIndex"), 1);
  EXPECT_EQ(accepted, 1);
  EXPECT_TRUE(rt.log().has(LogLevel::Error, "AcceptCumparare: Silver is not a car for sale on show"));
}

TEST_F(GarageFixture, AConfirmAfterTheTrophiesWereSpentChargesNothing) {
  rt.prefs().set_int("misiuni", 20);
  open();
  open_shop();
  garage().CumparaBtn();
  ASSERT_EQ(can_buy, 1);
  // CumparaBtn reserves nothing. The balance can fall before the confirmation, which must
  // therefore compare it with the price again.
  rt.prefs().set_int("misiuni", 5);  // spent meanwhile
  garage().AcceptCumparare();
  EXPECT_EQ(pref("misiuni"), 5);
  EXPECT_EQ(pref("Trophycar"), -999);
  EXPECT_EQ(pref("SpawnIndex"), 0);
  // The first call raised the other event, so this one comes from the confirmation, which reports
  // the shortage just as the button does.
  EXPECT_EQ(too_few, 1);
  EXPECT_EQ(accepted, 0);
  EXPECT_EQ(rt.log().count("numerge"), 1u);
}

TEST_F(GarageFixture, AConfirmWithNoShopCarOnShowChargesNothing) {
  // With 50 trophies either refusal below must come from the state of the shop, not from the
  // balance.
  rt.prefs().set_int("misiuni", 50);
  open();
  garage().AcceptCumparare();  // the garage car is on show, not the shop's
  open_shop();
  garage().NextShop();
  garage().AcceptCumparare();  // the ads car is not sold for trophies
  EXPECT_EQ(pref("misiuni"), 50);
  EXPECT_EQ(pref("Trophycar"), -999);
  // Neither event is raised, since these refusals are not about too few trophies.
  EXPECT_EQ(accepted + too_few, 0);
}

TEST_F(GarageFixture, VideosFinishTheUnlockOfTheShopCar) {
  rt.prefs().set_int("SpawnIndex", 1);
  open();
  open_shop();
  garage().NextShop();
  // Stands for the third watched video: UnlockCarWithAds does not count videos itself here, it
  // completes the unlock once the counter has reached the threshold of 3.
  rt.prefs().set_int("Adscar", 3);
  garage().UnlockCarWithAds();
  EXPECT_EQ(pref("SpawnIndex"), 6);
  EXPECT_EQ(garage().lockedcars, (std::vector<int>{5, 7}));
  // The position returns to 0, because the list lost an entry and the old position now names
  // Hiddencar.
  EXPECT_EQ(garage().shopindex, 0);
  // The event belongs to purchases for trophies, so listeners hear nothing about a video unlock.
  EXPECT_EQ(accepted, 0);
  // The shop closes after the same delay as for a purchase, and the unlocked car stays on show.
  rt.run_seconds(0.42, 0.02);
  EXPECT_FALSE(visible("Canvas/Shop"));
  EXPECT_EQ(shown(), "Adscar(Clone)");
}

// The lists follow the counters at each load, but the mark on the record is set and never taken
// back by LoadData. After the counter falls to 0, Hiddencar is in the locked list and still
// marked, so the mark cannot serve as a test of ownership.
TEST_F(GarageFixture, OwnedCarsStayMarkedForTheRun) {
  rt.prefs().set_int("Hiddencar", 1);
  open();
  EXPECT_TRUE(data->vehiculs[7].unloked);
  EXPECT_FALSE(data->vehiculs[5].unloked);
  rt.prefs().set_int("Hiddencar", 0);  // a cloud load lowers it
  garage().LoadData();
  EXPECT_EQ(garage().lockedcars, (std::vector<int>{5, 6, 7}));
  EXPECT_TRUE(data->vehiculs[7].unloked);
}

}  // namespace
}  // namespace garage_test
