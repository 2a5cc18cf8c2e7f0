/*
 * Provides the scene, the cars and the helpers shared by the garage and shop tests. The
 * constructor makes the catalogue and registers the scene builder, but nothing is built until
 * open() runs, so a test can first fill the store or replace the catalogue. Building links one
 * iconimage to its panels, bars and texts and connects its three events to counters. Tests then
 * call the iconimage directly and read back the preview, the store, the log and the counters.
 */
#pragma once
// A small menu scene (build 1) around one iconimage, with a catalogue of test cars that
// follows the game's: five starters, a trophy car, an ads car and a hidden car.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "garage/GameData.h"
#include "garage/iconimage.h"
#include "platform/core/runtime.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/controls.h"
#include "platform/ui/pack/progress_bar.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/scene_manager.h"

namespace garage_test {

using namespace platform;

// Top speed 100 + 10 n and torque 1000 + 100 n tell the cars apart on the stat bars.
inline TemplateRef test_car(const std::string& name, int n) {
  // The builder runs for each car made from the template. The tag lets tests count the previews
  // alive, and the kinematic body keeps forces and gravity from moving the car away from its spot.
  return make_template(name, [n](SceneObject& root) {
    root.set_tag("Masina");
    root.add<Rigidbody>().is_kinematic = true;
    auto& car = root.add<CarController>();
    car.top_speed = 100.0f + 10.0f * static_cast<float>(n);
    car.engine_torque = 1000.0f + 100.0f * static_cast<float>(n);
  });
}

struct CarSpec {
  const char* name;
  int price;
  // The counter value from which the car is owned, not a price in trophies.
  int unlock_price;
  bool ads;
  bool map;
};

inline std::shared_ptr<GameData> test_catalogue(const std::vector<CarSpec>& specs) {
  auto data = std::make_shared<GameData>();
  int n = 0;
  for (const CarSpec& s : specs) {
    Vehicul v;
    v.CarSaveName = s.name;
    // The running number is the car's catalogue position, so position 5 has top speed 150 and
    // torque 1500. Reordering the list changes the bar values that tests expect.
    v.masina = test_car(s.name, n++);
    v.price = s.price;
    v.UnlockPrice = s.unlock_price;
    v.unlockwithads = s.ads;
    v.findonmap = s.map;
    data->vehiculs.push_back(std::move(v));
  }
  return data;
}

// Positions matter, since tests use them as numbers: the starters are 0 to 4, Trophycar 5, Adscar
// 6 and Hiddencar 7. Trophycar is the one with a price, and its 5 is a threshold, while 20 is what
// it costs.
inline std::vector<CarSpec> game_like_cars() {
  return {{"Tico", 0, 1, false, false},      {"e36", 0, 5, false, false},      {"Daciapr", 0, 5, false, false},
          {"Politie", 0, 5, false, false},   {"autobuz", 0, 5, false, false},  {"Trophycar", 20, 5, false, false},
          {"Adscar", 0, 3, true, false},     {"Hiddencar", 0, 1, false, true}};
}

class GarageFixture : public ::testing::Test {
 protected:
  GarageFixture() {
    data = test_catalogue(game_like_cars());
    // The builder reads the catalogue through this fixture when the scene opens, so replacing data
    // works before open() and not after it.
    rt.register_scene(1, "Menu", [this](Runtime& r) { build(r); });
  }

  // Opens the scene (the garage opens with it) and runs its first frame.
  void open() {
    rt.open_scene_now(1);
    rt.step(0.02);
  }

  // May be run for a second runtime as well. The three panel pointers then name the objects built
  // last, while the event counters add up over both.
  void build(Runtime& r) {
    r.create_object("VehicleSceneManager").add<VehicleSceneManager>();
    SceneObject& canvas = r.create_object("Canvas");
    main_menu = &r.create_object("MainMenu", &canvas);
    garage_panel = &r.create_object("Garage", &canvas);
    shop = &r.create_object("Shop", &canvas);
    // The shop starts hidden, so whatever lies under it stays invisible until open_shop, whatever
    // its own state.
    shop->set_active(false);
    SceneObject& spot = r.create_object("Spot");
    spot.transform().set_position({1, 0, 2});
    SceneObject& showroom = r.create_object("Showroom");
    auto& g = showroom.add<iconimage>();
    g.gameData = data;
    g.carSpawnposition = spot;
    g.reflection = r.create_object("Reflection");
    g.hp = r.create_object("Power", garage_panel).add<ProgressBar>();
    g.accel = r.create_object("Torque", garage_panel).add<ProgressBar>();
    g.speed = r.create_object("TopSpeed", garage_panel).add<ProgressBar>();
    // The shop has its own three bars under the same object names; they are told apart by their
    // parent in the path.
    g.hp2 = r.create_object("Power", shop).add<ProgressBar>();
    g.accel2 = r.create_object("Torque", shop).add<ProgressBar>();
    g.speed2 = r.create_object("TopSpeed", shop).add<ProgressBar>();
    // As in the menu: the ways to unlock start hidden.
    SceneObject& buy = r.create_object("Buy", shop);
    buy.set_active(false);
    g.purchasetrophee = buy;
    // The price is a child of the offer and so appears and disappears with it.
    g.pret = r.create_object("Price", &buy).add<Text>();
    g.findcaronmap = r.create_object("FoundOnMap", shop);
    g.findcaronmap->set_active(false);
    SceneObject& ads = r.create_object("WatchAds", shop);
    ads.set_active(false);
    g.unlokwithads = ads;
    g.numarreclame = r.create_object("Count", &ads).add<Text>();
    SceneObject& all = r.create_object("AllCarsUnlocked", shop);
    all.set_active(false);
    g.allCarsUnlocked = all;
    g.shoppanel = *shop;
    g.misiunitext = r.create_object("Trophies", &canvas).add<Text>();
    // These are the panels that the open shop hides and ActivateAllUI brings back. The shop panel
    // is not among them and is switched separately.
    g.allmenuUI = {*main_menu, *garage_panel};
    g.on_canbepurchased.add([this] { ++can_buy; });
    g.on_noEnoughtTrophees.add([this] { ++too_few; });
    g.on_purchaseaccepted.add([this] { ++accepted; });
  }

  // Usable only after the scene has opened, since before that there is no instance to refer to.
  iconimage& garage() { return *iconimage::Instance(rt); }
  // The name of the preview on show, or "" when none.
  std::string shown() {
    SceneObject* car = garage().lastcar.get();
    return car == nullptr ? std::string() : car->name();
  }
  // Shows the shop panel and opens the shop, as the menu's shop button does.
  void open_shop() {
    shop->set_active(true);
    garage().OpenShop();
  }
  // True only if the object and all its parents are active. A path that finds nothing counts as
  // not visible.
  bool visible(const char* path) {
    SceneObject* o = rt.find_path(path);
    return o != nullptr && o->active_in_hierarchy();
  }
  // Returns -999 for a key that was never written, which keeps it apart from a stored 0.
  int pref(const char* key) { return rt.prefs().get_int(key, -999); }
  std::size_t errors() const {
    std::size_t n = 0;
    for (const LogLine& l : rt.log().lines()) n += l.level == LogLevel::Error ? 1 : 0;
    return n;
  }

  Runtime rt;
  std::shared_ptr<GameData> data;
  // Null until build has run, so tests may use these pointers only after open().
  SceneObject* main_menu = nullptr;
  SceneObject* garage_panel = nullptr;
  SceneObject* shop = nullptr;
  int can_buy = 0;
  int too_few = 0;
  int accepted = 0;
};

}  // namespace garage_test
