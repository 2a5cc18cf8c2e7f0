/*
 * Drives the car menu scene in a headless-style test runtime: each test seeds stored preferences,
 * opens scene 1, taps buttons by their scene path and checks what comes out. The results are read
 * from four places: preferences, the active flags of the panels, the preview car held by
 * iconimage, and the shared game data asset. Preferences have to be written before the menu opens
 * when a test wants them to shape the opening state. The catalogue order matters throughout,
 * because later tests name cars by their index: 5 is Trophycar, 6 Adscar and 7 Hiddencar.
 */
#include <gtest/gtest.h>

#include <string>

#include "driving/GameVehicleSceneManager.h"
#include "garage/GameData.h"
#include "garage/iconimage.h"
#include "garage/savecar.h"
#include "platform/core/runtime.h"
#include "platform/ui/controls.h"
#include "platform/ui/pack/progress_bar.h"
#include "platform/vehicle/car_controller.h"
#include "scenes/catalog.h"
#include "scenes/game_data.h"

namespace {

using namespace platform;

// GoogleTest builds a new fixture for each test, so every test gets its own Runtime and no
// preference or scene carries over from another. The constructor body runs after rt is built, even
// though rt is declared last.
class MenuGarage : public ::testing::Test {
 protected:
  MenuGarage() {
    scenes::register_all(rt);
    rt.prefs().set_int("primul", 1);  // past the first-start bonus: balances are the tests' own
  }
  // The step after opening gives the scene's components one frame to run before a test looks at
  // them.
  void open_menu() {
    rt.open_scene_now(1);
    rt.step(0.02);
  }
  SceneObject& at(const char* path) {
    SceneObject* o = rt.find_path(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  // ASSERT_TRUE returns from this helper and not from the test that called it. A refused tap is
  // therefore recorded as a failure while the calling test carries on.
  void tap(const char* path) { ASSERT_TRUE(at(path).get<Button>()->tap()) << path; }
  Runtime rt;
};

TEST_F(MenuGarage, CatalogueHoldsTheEightCarsInOrder) {
  struct Row {
    const char* name;
    int price, unlock, level;
    bool ads, map;
  };
  // The columns follow Row: name, price, unlock threshold, start level, then the ads and map
  // flags. The position of a row is the car's index in vehiculs, so inserting a car in the middle
  // shifts the indices other tests rely on.
  const Row rows[] = {{"Tico", 0, 1, 1, false, false},      {"e36", 0, 5, 2, false, false},
                      {"Daciapr", 0, 5, 1, false, false},   {"Politie", 0, 5, 1, false, false},
                      {"autobuz", 0, 5, 1, false, false},   {"Trophycar", 20, 5, 3, false, false},
                      {"Adscar", 0, 3, 1, true, false},     {"Hiddencar", 0, 1, 1, false, true}};
  const auto data = scenes::game_data(rt);
  ASSERT_EQ(data->vehiculs.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Vehicul& v = data->vehiculs[i];
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(v.CarSaveName, rows[i].name);
    ASSERT_NE(v.masina, nullptr);
    EXPECT_EQ(v.masina->name, v.CarSaveName);  // the car model name, shared with the maps
    EXPECT_EQ(v.price, rows[i].price);
    EXPECT_EQ(v.UnlockPrice, rows[i].unlock);
    EXPECT_EQ(v.StartLevelPrice, rows[i].level);
    EXPECT_EQ(v.unlockwithads, rows[i].ads);
    EXPECT_EQ(v.findonmap, rows[i].map);
    // What a purchase (5) or a find (1) writes must own the car.
    if (!v.unlockwithads && !v.findonmap) {
      EXPECT_LE(v.UnlockPrice, 5);
    }
    if (v.findonmap) {
      EXPECT_LE(v.UnlockPrice, 1);
    }
  }
  EXPECT_EQ(scenes::game_data(rt), data);  // one asset for the run
}

TEST_F(MenuGarage, FirstLaunchOwnsTheStartersAndShowsCarZeroInert) {
  open_menu();
  const auto data = scenes::game_data(rt);
  iconimage* g = iconimage::Instance(rt).get();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->gameData, data);
  // Cars 0 to 4 are the ones with price 0 and neither the ads nor the map flag. No ownership was
  // stored by this test, so the menu itself must grant them.
  EXPECT_EQ(g->unlockedcars, (std::vector<int>{0, 1, 2, 3, 4}));
  // The default of -1 tells a stored 0 apart from a missing key.
  EXPECT_EQ(rt.prefs().get_int("SpawnIndex", -1), 0);
  SceneObject* car = g->lastcar.get();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->name(), "Tico(Clone)");
  EXPECT_EQ(car->tag(), "Masina");
  auto* controller = car->get<CarController>();
  ASSERT_NE(controller, nullptr);
  // The preview is a complete vehicle with a controller, so it must have no fuel, no running
  // engine and no control, yet still be registered as the active player vehicle.
  EXPECT_EQ(controller->fuel_input, 0.0f);
  EXPECT_FALSE(controller->engine_running);
  EXPECT_FALSE(controller->can_control);
  auto* manager = rt.find_first<GameVehicleSceneManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->active_player_vehicle.get(), controller);
  EXPECT_EQ(at("Canvas/Garage/TopSpeed").get<ProgressBar>()->shown_value(), 160.0f);
  EXPECT_EQ(at("Canvas/Garage/Torque").get<ProgressBar>()->shown_value(), 1500.0f);
  // Power is worked out from the other two bars: torque / 50 plus a tenth of the top speed, times
  // 8. Here that is (30 + 16) * 8 = 368.
  EXPECT_EQ(at("Canvas/Garage/Power").get<ProgressBar>()->shown_value(), (1500.0f / 50 + 16) * 8);

  // Fifty steps of physics give the car time to slide or fall if the floor does not hold it.
  rt.run_seconds(1, 0.02);
  EXPECT_NEAR(car->transform().position().x, 0, 1e-3);  // it stands on the showroom floor
  EXPECT_NEAR(car->transform().position().z, 0, 1e-3);
  EXPECT_GT(car->transform().position().y, -0.5f);
}

TEST_F(MenuGarage, ControlsStepTheGarageAndTheShop) {
  // Three trophies are fewer than the 20 Trophycar costs, which makes Buy open NotEnough instead
  // of Confirm further down.
  rt.prefs().set_int("misiuni", 3);
  open_menu();
  tap("Canvas/Garage/Next");
  rt.step(0.02);
  EXPECT_EQ(rt.prefs().get_int("SpawnIndex"), 1);
  EXPECT_EQ(at("Canvas/Garage/TopSpeed").get<ProgressBar>()->shown_value(), 220.0f);
  tap("Canvas/Garage/Previous");
  // No step comes between the tap and this read, so the new index has to be stored within the tap
  // itself.
  EXPECT_EQ(rt.prefs().get_int("garageindex", -1), 0);

  tap("Canvas/Garage/Shop");
  EXPECT_TRUE(at("Canvas/Shop").active_in_hierarchy());
  EXPECT_FALSE(at("Canvas/Garage").active_in_hierarchy());
  EXPECT_FALSE(at("Canvas/MainMenu").active_in_hierarchy());
  EXPECT_TRUE(at("Canvas/Trophies").active_in_hierarchy());
  // The shop opens on the first locked car, index 5, whose price is 20. The two Next taps below
  // then reach Adscar, with its threshold of 3 shown as the number of ads, and Hiddencar.
  EXPECT_EQ(at("Canvas/Shop/Buy/Price").get<Text>()->text, "20");
  tap("Canvas/Shop/Buy");
  EXPECT_TRUE(at("Canvas/Shop/NotEnough").active_in_hierarchy());
  EXPECT_FALSE(at("Canvas/Shop/Confirm").active_in_hierarchy());
  tap("Canvas/Shop/NotEnough/Ok");
  tap("Canvas/Shop/Next");
  EXPECT_TRUE(at("Canvas/Shop/WatchAds").active_in_hierarchy());
  EXPECT_EQ(at("Canvas/Shop/WatchAds/Count").get<Text>()->text, "click to watch 3 ads and unlock");
  tap("Canvas/Shop/Next");
  EXPECT_TRUE(at("Canvas/Shop/FoundOnMap").active_in_hierarchy());
  EXPECT_EQ(at("Canvas/Shop/FoundOnMap/Hint").get<Text>()->text, "found on a map");
  EXPECT_EQ(iconimage::Instance(rt)->lastcar->name(), "Hiddencar(Clone)");

  tap("Canvas/Shop/Close");
  EXPECT_FALSE(at("Canvas/Shop").active_in_hierarchy());
  EXPECT_TRUE(at("Canvas/Garage").active_in_hierarchy());
  // The shop borrows the same preview slot as the garage, so closing it must bring back the
  // selected garage car. Browsing locked cars must not leave SpawnIndex pointing at one of them.
  EXPECT_EQ(iconimage::Instance(rt)->lastcar->name(), "Tico(Clone)");
  EXPECT_EQ(rt.prefs().get_int("SpawnIndex"), 0);
}

// The bars read the preview once its tuning record is loaded, so they show its upgrades.
TEST_F(MenuGarage, StatBarsShowTheStoredUpgradesOfTheCarOnShow) {
  // Upgrade keys start with the name of the spawned object, including its "(Clone)" suffix, and
  // not with the plain catalogue name.
  rt.prefs().set_float("e36(Clone)_MaximumSpeed", 300);
  rt.prefs().set_float("e36(Clone)_MaximumTorque", 4000);
  open_menu();
  tap("Canvas/Garage/Next");
  rt.step(0.02);
  EXPECT_EQ(at("Canvas/Garage/TopSpeed").get<ProgressBar>()->shown_value(), 300.0f);
  EXPECT_EQ(at("Canvas/Garage/Torque").get<ProgressBar>()->shown_value(), 4000.0f);
  // The same formula with the upgraded values: (80 + 30) * 8 = 880, where 30 is a tenth of the
  // stored speed of 300.
  EXPECT_EQ(at("Canvas/Garage/Power").get<ProgressBar>()->shown_value(), (4000.0f / 50 + 30) * 8);
  tap("Canvas/Garage/Previous");
  rt.step(0.02);
  // Tico has no stored upgrades, so its own 160 must return and nothing of the e36's record may
  // stay on the bars.
  EXPECT_EQ(at("Canvas/Garage/TopSpeed").get<ProgressBar>()->shown_value(), 160.0f);
}

TEST_F(MenuGarage, ConfirmBuysOnceAndTheMarkOutlivesTheVisit) {
  rt.prefs().set_int("misiuni", 45);
  open_menu();
  tap("Canvas/Garage/Shop");
  tap("Canvas/Shop/Buy");
  ASSERT_TRUE(at("Canvas/Shop/Confirm").active_in_hierarchy());
  tap("Canvas/Shop/Confirm/Yes");
  EXPECT_FALSE(at("Canvas/Shop/Confirm").active_in_hierarchy());
  // 45 trophies less the price of 20. The purchase also writes 5, which meets Trophycar's
  // threshold, and selects the car by storing its index.
  EXPECT_EQ(rt.prefs().get_int("misiuni"), 25);
  EXPECT_EQ(rt.prefs().get_int("Trophycar"), 5);
  EXPECT_EQ(rt.prefs().get_int("SpawnIndex"), 5);
  EXPECT_TRUE(scenes::game_data(rt)->vehiculs[5].unloked);

  // The next visit: a cloud load took the car away, but the asset keeps its mark.
  rt.prefs().set_int("Trophycar", 0);
  rt.load_scene(1);
  rt.step(0.02);
  rt.step(0.02);
  ASSERT_NE(iconimage::Instance(rt).get(), nullptr);
  // Car 5 is locked again although its unloked mark is still true: ownership is judged from the
  // stored preference, not from the mark on the asset.
  EXPECT_EQ(iconimage::Instance(rt)->lockedcars, (std::vector<int>{5, 6, 7}));
  EXPECT_TRUE(scenes::game_data(rt)->vehiculs[5].unloked);
  EXPECT_EQ(rt.prefs().get_int("SpawnIndex"), 0);  // no longer owned: the first owned car
}

// Whatever the confirm refuses, the question closes: no Yes is left up that does nothing.
TEST_F(MenuGarage, EveryRefusalAtTheConfirmClosesIt) {
  // Each case passes the check made by Buy and then changes one preference before Yes is tapped.
  // This shows that the confirm checks again instead of relying on what was true when the question
  // opened.
  const struct {
    const char* name;
    const char* key;  // changed while the question is up
    int value;
    const char* line;
  } cases[] = {{"owned meanwhile", "Trophycar", 5, "AcceptCumparare: Trophycar is not a car for sale on show"},
               {"trophies spent meanwhile", "misiuni", 3, "numerge"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one Runtime, so both preferences are reset and the menu is reopened on each
    // pass.
    rt.prefs().set_int("misiuni", 45);
    rt.prefs().set_int("Trophycar", 0);
    open_menu();
    tap("Canvas/Garage/Shop");
    tap("Canvas/Shop/Buy");
    ASSERT_TRUE(at("Canvas/Shop/Confirm").active_in_hierarchy());
    rt.prefs().set_int(c.key, c.value);
    // Clearing here ensures that the expected line was logged by the Yes tap and not by an earlier
    // step.
    rt.log().clear();
    tap("Canvas/Shop/Confirm/Yes");
    EXPECT_FALSE(at("Canvas/Shop/Confirm").active_in_hierarchy());
    EXPECT_TRUE(rt.log().has(c.line));
    // Wrapping one side in std::string compares the text rather than two pointers. The second case
    // expects 3 because the case itself wrote that amount.
    EXPECT_EQ(rt.prefs().get_int("misiuni"), c.key == std::string("misiuni") ? 3 : 45) << "nothing is charged";
    EXPECT_TRUE(at("Canvas/Shop").active_in_hierarchy()) << "the shop stays open";
  }
}

TEST_F(MenuGarage, AShopWithEveryCarUnlockedOffersNoWayToUnlock) {
  // The value 5 meets all three thresholds, which are 5, 3 and 1, so no car is left locked.
  for (const char* key : {"Trophycar", "Adscar", "Hiddencar"}) rt.prefs().set_int(key, 5);
  open_menu();
  tap("Canvas/Garage/Shop");
  EXPECT_TRUE(at("Canvas/Shop/AllCarsUnlocked").active_in_hierarchy());
  for (const char* offer : {"Canvas/Shop/Buy", "Canvas/Shop/FoundOnMap", "Canvas/Shop/WatchAds"})
    EXPECT_FALSE(at(offer).active_in_hierarchy()) << offer;
}

// These entries carry their thresholds in adsnumber, separate from the catalogue. Trophycar's
// stored 5 meets its threshold of 5, which sets unlok when the menu opens.
TEST_F(MenuGarage, OlderCarListJudgesByItsOwnThresholds) {
  rt.prefs().set_int("Trophycar", 5);
  open_menu();
  SceneObject& holder = at("carholder");
  ASSERT_EQ(holder.child_count(), 3u);
  const char* names[] = {"Tico", "e36", "Trophycar"};
  const int thresholds[] = {1, 5, 5};
  for (std::size_t i = 0; i < 3; ++i) {
    savecar* entry = holder.child(i)->get<savecar>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->nume, names[i]);
    EXPECT_EQ(entry->adsnumber, thresholds[i]);
  }
  EXPECT_TRUE(holder.child(2)->get<savecar>()->unlok);
}

TEST_F(MenuGarage, ControlsNameTheirHandlers) {
  open_menu();
  // The vectors are compared element by element, so this fixes the order of the handlers as well
  // as their names. Adding, removing or reordering a binding fails the test.
  const std::pair<const char*, std::vector<std::string>> bound[] = {
      {"Canvas/Garage/Previous", {"iconimage.PrevieusGarage"}},
      {"Canvas/Garage/Next", {"iconimage.NextGarage"}},
      {"Canvas/Garage/Shop", {"SceneObject.set_active", "iconimage.DezactivateAllUI", "iconimage.OpenShop"}},
      {"Canvas/Shop/Previous", {"iconimage.PrevieousShop"}},
      {"Canvas/Shop/Next", {"iconimage.NextShop"}},
      {"Canvas/Shop/Close", {"iconimage.ActivateAllUI", "SceneObject.set_active", "iconimage.OpenGarage"}},
      {"Canvas/Shop/Buy", {"iconimage.CumparaBtn"}},
      {"Canvas/Shop/Confirm/Yes", {"iconimage.AcceptCumparare", "SceneObject.set_active"}},
      {"Canvas/Shop/Specs", {"iconimage.UpdateCarSpecSop"}},
  };
  for (const auto& [path, names] : bound) EXPECT_EQ(at(path).get<Button>()->bound_handlers(), names) << path;
}

}  // namespace
