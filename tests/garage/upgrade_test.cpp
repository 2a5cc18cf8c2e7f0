// The upgrades page in the game's menu scene, driven through its controls.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "garage/iconimage.h"
#include "garage/upgrade_logic.h"
#include "platform/core/runtime.h"
#include "platform/ui/controls.h"
#include "platform/ui/pack/progress_bar.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/scene_manager.h"
#include "scenes/catalog.h"

namespace {

using namespace platform;

// One menu visit; a table's rows each get their own.
struct Menu {
  Menu() {
    scenes::register_all(rt);
    rt.prefs().set_int("primul", 1);  // past the first-start bonus: balances are the tests' own
  }
  void open() {
    rt.open_scene_now(1);
    rt.step(0.02);
  }
  SceneObject& at(const std::string& path) {
    SceneObject* o = rt.find_path(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  void tap(const std::string& path) { ASSERT_TRUE(at(path).get<Button>()->tap()) << path; }
  bool visible(const std::string& path) { return at(path).active_in_hierarchy(); }
  std::string text(const std::string& path) { return at(path).get<Text>()->text; }
  Color tint(const std::string& row) { return at("Canvas/Upgrades/" + row).get<Image>()->color; }
  CarController& car() { return *iconimage::Instance(rt)->lastcar->get<CarController>(); }
  upgrade_logic& page() { return *rt.find_first<upgrade_logic>(); }
  int pref(const std::string& key) { return rt.prefs().get_int(key, -999); }
  // Buys the trophy car (base price 3) in the shop with a balance of 20 + `extra`.
  void buy_trophy_car(int extra) {
    rt.prefs().set_int("misiuni", 20 + extra);
    tap("Canvas/Garage/Shop");
    tap("Canvas/Shop/Buy");
    tap("Canvas/Shop/Confirm/Yes");
    rt.run_seconds(0.5, 0.02);
  }

  Runtime rt;
};

const Color kMax{1.0f, 0.84f, 0.0f, 1.0f};

struct TrackPaths {
  const char* row;      // under Canvas/Upgrades
  const char* confirm;  // the track's confirm panel
  const char* level_suffix;
  const char* record_suffix;
  float CarController::*value;
  float step;
};

const TrackPaths kTracks[] = {
    {"Torque", "TorqueConfirm", "torqlevel", "_MaximumTorque", &CarController::engine_torque, 55},
    {"TopSpeed", "TopSpeedConfirm", "speedlevel", "_MaximumSpeed", &CarController::top_speed, 10},
    {"Brake", "BrakeConfirm", "breaklevel", "_MaximumBrake", &CarController::brake_torque, 225},
};

// The price of the next level is the base price of the car on show times its level; the car is
// found by the preview, also when the garage's position still names the car shown before.
TEST(Upgrades, PriceIsTheBaseOfTheCarOnShowTimesItsLevel) {
  enum Car { kTico, kE36, kBoughtTrophyCar };
  const struct {
    Car car;
    const char* model;
    bool stored;
    int level;
    const char* level_text;
    const char* price;  // "" when hidden
  } rows[] = {
      {kTico, "Tico", false, 0, "1", "1"},
      {kTico, "Tico", true, 4, "4", "4"},
      {kE36, "e36", false, 0, "1", "2"},
      {kE36, "e36", true, 3, "3", "6"},
      {kE36, "e36", true, 5, "5", "10"},
      {kE36, "e36", true, 6, "Mx", ""},
      {kE36, "e36", true, INT_MAX, "Mx", ""},
      {kE36, "e36", true, 0, "1", "2"},  // below the first level: read as the first
      {kE36, "e36", true, INT_MIN, "1", "2"},
      {kBoughtTrophyCar, "Trophycar", false, 0, "1", "3"},
      {kBoughtTrophyCar, "Trophycar", true, 2, "2", "6"},
  };
  for (const auto& r : rows) {
    for (const TrackPaths& t : kTracks) {
      SCOPED_TRACE(std::string(r.model) + " " + t.row + " level " + std::to_string(r.level));
      Menu m;
      if (r.stored) m.rt.prefs().set_int(std::string(r.model) + t.level_suffix, r.level);
      m.open();
      if (r.car == kE36) {
        m.tap("Canvas/Garage/Next");
        m.rt.step(0.02);
      }
      if (r.car == kBoughtTrophyCar) {
        m.buy_trophy_car(0);
        ASSERT_EQ(m.rt.prefs().get_int("garageindex"), 0);  // still Tico's position
      }
      ASSERT_EQ(iconimage::Instance(m.rt)->lastcar->name(), std::string(r.model) + "(Clone)");
      m.tap("Canvas/Garage/Upgrades");
      const std::string row = std::string("Canvas/Upgrades/") + t.row;
      EXPECT_EQ(m.text(row + "/Level"), r.level_text);
      EXPECT_EQ(m.visible(row + "/Price"), r.price[0] != '\0');
      if (r.price[0] != '\0') {
        EXPECT_EQ(m.text(row + "/Price"), r.price);
      }
      EXPECT_EQ(m.tint(t.row), r.price[0] != '\0' ? Color::white() : kMax);
    }
  }
}

// A level bought with enough trophies, with exactly enough, and refused with one too few.
TEST(Upgrades, PurchaseRaisesTheLevelTheValueAndTheRecordOfTheCarOnShowOnly) {
  const struct {
    const char* name;
    int balance;  // e36's first level costs 2
    bool bought;
    int balance_after;
  } cases[] = {{"enough", 7, true, 5},
               {"exactly the price", 2, true, 0},
               {"the most a store holds", INT_MAX, true, INT_MAX - 2},
               {"one too few", 1, false, 1},
               {"a negative balance", INT_MIN, false, INT_MIN}};
  for (const auto& c : cases) {
    for (const TrackPaths& t : kTracks) {
      SCOPED_TRACE(std::string(c.name) + " " + t.row);
      Menu m;
      m.rt.prefs().set_int("misiuni", c.balance);
      m.open();
      m.tap("Canvas/Garage/Next");
      m.rt.step(0.02);
      m.tap("Canvas/Garage/Upgrades");
      const float before = m.car().*t.value;
      const std::string row = std::string("Canvas/Upgrades/") + t.row;
      const std::string confirm = std::string("Canvas/Upgrades/") + t.confirm;
      m.tap(row + "/Buy");
      EXPECT_EQ(m.visible(confirm), c.bought);
      EXPECT_EQ(m.visible("Canvas/Upgrades/NotEnough"), !c.bought);
      if (c.bought) m.tap(confirm + "/Yes");
      EXPECT_FALSE(m.visible(confirm));
      EXPECT_EQ(m.pref("misiuni"), c.balance_after);
      const float after = c.bought ? before + t.step : before;
      EXPECT_EQ(m.car().*t.value, after);
      EXPECT_EQ(m.rt.prefs().get_float(std::string("e36(Clone)") + t.record_suffix, -1), after);
      EXPECT_EQ(m.pref(std::string("e36") + t.level_suffix), c.bought ? 2 : -999);
      EXPECT_EQ(m.text(row + "/Level"), c.bought ? "2" : "1");
      EXPECT_EQ(m.text(row + "/Price"), c.bought ? "4" : "2");
      // Nothing of the other cars changes.
      EXPECT_EQ(m.pref(std::string("Tico") + t.level_suffix), -999);
      EXPECT_FALSE(m.rt.prefs().has_key(std::string("Tico(Clone)") + t.record_suffix));
    }
  }
  // The garage's bars show the raised top speed at once.
  Menu m;
  m.rt.prefs().set_int("misiuni", 1);
  m.open();
  m.tap("Canvas/Garage/Upgrades");
  m.tap("Canvas/Upgrades/TopSpeed/Buy");
  m.tap("Canvas/Upgrades/TopSpeedConfirm/Yes");
  EXPECT_EQ(m.at("Canvas/Garage/TopSpeed").get<ProgressBar>()->shown_value(), 170.0f);
}

// The fifth purchase maxes the track; its buy button then does nothing. Another car whose
// track is below the last shows its level and price again, in white.
TEST(Upgrades, TheLastLevelShowsMxAndIgnoresItsBuyButton) {
  Menu m;
  m.rt.prefs().set_int("e36speedlevel", 5);
  m.rt.prefs().set_int("misiuni", 12);
  m.open();
  m.tap("Canvas/Garage/Next");
  m.rt.step(0.02);
  m.tap("Canvas/Garage/Upgrades");
  EXPECT_EQ(m.text("Canvas/Upgrades/TopSpeed/Price"), "10");
  m.tap("Canvas/Upgrades/TopSpeed/Buy");
  m.tap("Canvas/Upgrades/TopSpeedConfirm/Yes");
  EXPECT_EQ(m.pref("e36speedlevel"), 6);
  EXPECT_EQ(m.pref("misiuni"), 2);
  EXPECT_EQ(m.text("Canvas/Upgrades/TopSpeed/Level"), "Mx");
  EXPECT_FALSE(m.visible("Canvas/Upgrades/TopSpeed/Price"));
  EXPECT_EQ(m.tint("TopSpeed"), kMax);
  EXPECT_EQ(m.tint("Torque"), Color::white());

  m.tap("Canvas/Upgrades/TopSpeed/Buy");
  EXPECT_FALSE(m.visible("Canvas/Upgrades/TopSpeedConfirm"));
  EXPECT_FALSE(m.visible("Canvas/Upgrades/NotEnough"));
  EXPECT_EQ(m.pref("misiuni"), 2);

  m.tap("Canvas/Garage/Previous");
  m.rt.step(0.02);
  m.tap("Canvas/Garage/Upgrades");
  EXPECT_EQ(m.text("Canvas/Upgrades/TopSpeed/Level"), "1");
  EXPECT_TRUE(m.visible("Canvas/Upgrades/TopSpeed/Price"));
  EXPECT_EQ(m.text("Canvas/Upgrades/TopSpeed/Price"), "1");
  EXPECT_EQ(m.tint("TopSpeed"), Color::white());
}

// A confirm tests the level and the balance again: a second confirm (a double tap) or a balance
// lowered since the buy button charges nothing below zero and passes no last level.
TEST(Upgrades, TheConfirmTestsTheLevelAndTheBalanceAgain) {
  const struct {
    const char* name;
    int level;           // e36 top speed, before the buy
    int balance;         // at the buy
    int balance_at_yes;  // -1: unchanged
    int confirms;
    int bought;
    int stored_level;  // -999: no key
    int balance_after;
    bool not_enough;
  } cases[] = {
      {"a second confirm past the last level", 5, 100, -1, 2, 1, 6, 90, false},
      {"a second confirm the balance no longer covers", 1, 3, -1, 2, 1, 2, 1, true},
      {"a balance lowered between the buy and the confirm", 1, 2, 1, 1, 0, -999, 1, true},
      {"a balance lowered below zero meanwhile", 3, 6, INT_MIN, 1, 0, 3, INT_MIN, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Menu m;
    if (c.level != 1) m.rt.prefs().set_int("e36speedlevel", c.level);
    m.rt.prefs().set_int("misiuni", c.balance);
    m.open();
    m.tap("Canvas/Garage/Next");
    m.rt.step(0.02);
    m.tap("Canvas/Garage/Upgrades");
    const float before = m.car().top_speed;
    m.tap("Canvas/Upgrades/TopSpeed/Buy");
    ASSERT_TRUE(m.visible("Canvas/Upgrades/TopSpeedConfirm"));
    if (c.balance_at_yes != -1) m.rt.prefs().set_int("misiuni", c.balance_at_yes);
    for (int i = 0; i < c.confirms; ++i) m.page().SpeedAccepted();
    EXPECT_EQ(m.pref("e36speedlevel"), c.stored_level);
    EXPECT_EQ(m.pref("misiuni"), c.balance_after);
    EXPECT_EQ(m.car().top_speed, before + 10.0f * static_cast<float>(c.bought));
    EXPECT_EQ(m.visible("Canvas/Upgrades/NotEnough"), c.not_enough);
    EXPECT_FALSE(m.visible("Canvas/Upgrades/TopSpeedConfirm"));
  }
}

// Opening the page stores the car's values as its tuning record; a step past the record's
// limit is paid for and raises the level, and the load cuts the value back to the limit.
TEST(Upgrades, OpeningStoresTheRecordAndItsLoadKeepsTheLimit) {
  Menu m;
  m.rt.prefs().set_float("Tico(Clone)_MaximumSpeed", 700);
  m.rt.prefs().set_int("misiuni", 1);
  m.open();
  EXPECT_FALSE(m.rt.prefs().has_key("Tico(Clone)_MaximumTorque"));
  m.tap("Canvas/Garage/Upgrades");
  EXPECT_TRUE(m.rt.log().has("Tico"));
  EXPECT_EQ(m.rt.prefs().get_float("Tico(Clone)_MaximumTorque", -1), 1500.0f);
  EXPECT_EQ(m.rt.prefs().get_float("Tico(Clone)_MaximumBrake", -1), 2000.0f);
  m.tap("Canvas/Upgrades/TopSpeed/Buy");
  m.tap("Canvas/Upgrades/TopSpeedConfirm/Yes");
  EXPECT_EQ(m.pref("misiuni"), 0);
  EXPECT_EQ(m.pref("Ticospeedlevel"), 2);
  EXPECT_EQ(m.car().top_speed, 700.0f);
  // The record keeps the raised value until the next save; whoever loads it gets the limit.
  m.tap("Canvas/Garage/Upgrades");
  EXPECT_EQ(m.rt.prefs().get_float("Tico(Clone)_MaximumSpeed", -1), 700.0f);
}

// Without a registered car on show the page and its confirms do nothing but say so: right
// after the garage steps (the new preview registers at the end of the frame), or when the
// manager has no active vehicle.
TEST(Upgrades, WithoutAnActiveVehicleThePageDoesNothing) {
  for (bool same_frame_as_step : {true, false}) {
    SCOPED_TRACE(same_frame_as_step ? "the frame of a garage step" : "no active vehicle");
    Menu m;
    m.rt.prefs().set_int("misiuni", 50);
    m.open();
    if (same_frame_as_step)
      m.tap("Canvas/Garage/Next");
    else
      m.rt.find_first<VehicleSceneManager>()->active_player_vehicle.reset();
    m.rt.log().clear();
    m.tap("Canvas/Garage/Upgrades");
    EXPECT_TRUE(m.rt.log().has(LogLevel::Error, "upgrade_logic: no car to upgrade"));
    EXPECT_EQ(m.text("Canvas/Upgrades/TopSpeed/Level"), "");
    EXPECT_FALSE(m.rt.prefs().has_key("Tico(Clone)_MaximumSpeed"));
    EXPECT_FALSE(m.rt.prefs().has_key("e36(Clone)_MaximumSpeed"));
    m.page().SpeedAccepted();
    EXPECT_EQ(m.pref("misiuni"), 50);
    EXPECT_FALSE(m.rt.prefs().has_key("Ticospeedlevel"));
    EXPECT_FALSE(m.rt.prefs().has_key("e36speedlevel"));
  }
}

}  // namespace
