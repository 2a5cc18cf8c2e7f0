// The menu scene's garage and shop: the showroom where the preview stands, the garage and shop
// panels with their stat bars, the trophy balance, and the older car list.
#include "driving/GameVehicleSceneManager.h"
#include "garage/iconimage.h"
#include "garage/savecar.h"
#include "platform/physics/collider.h"
#include "platform/ui/pack/progress_bar.h"
#include "scenes/game_data.h"
#include "scenes/menu_scene.h"
#include "scenes/scene_util.h"

using namespace platform;

namespace scenes {

namespace {

// Bar ranges a little past the fastest and strongest car, so that upgrades still show.
constexpr float kTopSpeedRange = 400;
constexpr float kTorqueRange = 5000;
constexpr float kPowerRange = (kTorqueRange / 50 + kTopSpeedRange / 10) * 8;

struct Bars {
  ProgressBar* power;
  ProgressBar* torque;
  ProgressBar* top_speed;
};

Bars stat_bars(Runtime& rt, SceneObject& panel) {
  auto bar = [&](const char* name, float range) -> ProgressBar& {
    ProgressBar& b = object(rt, name, &panel).add<ProgressBar>();
    b.max_value = range;
    return b;
  };
  return {&bar("Power", kPowerRange), &bar("Torque", kTorqueRange), &bar("TopSpeed", kTopSpeedRange)};
}

}  // namespace

void add_menu_garage(MenuScene& menu) {
  Runtime& rt = *menu.rt;

  // Registers each new preview as the active vehicle at the end of its first frame.
  object(rt, "VehicleSceneManager").add<GameVehicleSceneManager>();

  SceneObject& showroom = object(rt, "Showroom");
  SceneObject& spot = object(rt, "CarSpawnPosition", &showroom);
  object(rt, "Floor", &showroom).add<BoxCollider>(Vec3{30, 0.2f, 30}, Vec3{0, -0.1f, 0});
  SceneObject& reflection = object(rt, "Reflection", &showroom);

  Text& trophies = label(rt, "Trophies", *menu.canvas);

  SceneObject& garage_panel = object(rt, "Garage", menu.canvas);
  Button& garage_prev = button(rt, "Previous", garage_panel);
  Button& garage_next = button(rt, "Next", garage_panel);
  Button& open_shop = button(rt, "Shop", garage_panel);
  const Bars garage_bars = stat_bars(rt, garage_panel);
  Toggle& garage_specs = object(rt, "Specs", &garage_panel).add<Toggle>();
  garage_specs.set_is_on_without_notify(true);

  SceneObject& shop = object(rt, "Shop", menu.canvas, false);
  Button& shop_prev = button(rt, "Previous", shop);
  Button& shop_next = button(rt, "Next", shop);
  Button& close_shop = button(rt, "Close", shop);
  const Bars shop_bars = stat_bars(rt, shop);
  Button& shop_specs = button(rt, "Specs", shop);
  // The three ways to unlock start hidden: the shop shows the one of the car on show, and
  // none when every car is unlocked.
  Button& buy = button(rt, "Buy", shop);
  buy.object().set_active(false);
  Text& price = label(rt, "Price", buy.object());
  SceneObject& found = object(rt, "FoundOnMap", &shop, false);
  label(rt, "Hint", found, "found on a map");
  // The watch-ads rewarded-video button goes on this object with the rewarded videos.
  SceneObject& watch_ads = object(rt, "WatchAds", &shop, false);
  Text& ads_count = label(rt, "Count", watch_ads);
  SceneObject& all_unlocked = object(rt, "AllCarsUnlocked", &shop, false);
  label(rt, "Message", all_unlocked, "All cars unlocked");
  SceneObject& confirm = object(rt, "Confirm", &shop, false);
  label(rt, "Question", confirm, "Buy this car?");
  Button& yes = button(rt, "Yes", confirm);
  Button& no = button(rt, "No", confirm);
  SceneObject& too_few = object(rt, "NotEnough", &shop, false);
  label(rt, "Message", too_few, "Not enough trophies");
  Button& ok = button(rt, "Ok", too_few);

  auto& g = showroom.add<iconimage>();
  g.gameData = game_data(rt);
  g.carSpawnposition = spot;
  g.reflection = reflection;
  g.hp = garage_bars.power;
  g.accel = garage_bars.torque;
  g.speed = garage_bars.top_speed;
  g.hp2 = shop_bars.power;
  g.accel2 = shop_bars.torque;
  g.speed2 = shop_bars.top_speed;
  g.pret = price;
  g.misiunitext = trophies;
  g.purchasetrophee = buy.object();
  g.findcaronmap = found;
  g.unlokwithads = watch_ads;
  g.allCarsUnlocked = all_unlocked;
  g.numarreclame = ads_count;
  g.shoppanel = shop;
  g.allmenuUI = {*menu.main_menu, garage_panel};

  UI_BIND(garage_prev.on_click, g, iconimage, PrevieusGarage);
  UI_BIND(garage_next.on_click, g, iconimage, NextGarage);
  UI_BIND(open_shop.on_click, shop, SceneObject, set_active, true);
  UI_BIND(open_shop.on_click, g, iconimage, DezactivateAllUI);
  UI_BIND(open_shop.on_click, g, iconimage, OpenShop);
  // The garage's bars show or hide with their switch; the shop's refresh on request.
  UI_BIND(garage_specs.on_value_changed, g, iconimage, SetSpecsModeCustomize);
  UI_BIND(shop_specs.on_click, g, iconimage, UpdateCarSpecSop);
  UI_BIND(shop_prev.on_click, g, iconimage, PrevieousShop);
  UI_BIND(shop_next.on_click, g, iconimage, NextShop);
  // Back to the garage and its car to drive.
  UI_BIND(close_shop.on_click, g, iconimage, ActivateAllUI);
  UI_BIND(close_shop.on_click, shop, SceneObject, set_active, false);
  UI_BIND(close_shop.on_click, g, iconimage, OpenGarage);
  UI_BIND(buy.on_click, g, iconimage, CumparaBtn);
  UI_BIND(g.on_canbepurchased, confirm, SceneObject, set_active, true);
  UI_BIND(yes.on_click, g, iconimage, AcceptCumparare);
  // Whatever the answer, the question is over: a refused purchase leaves no Yes that does nothing.
  UI_BIND(yes.on_click, confirm, SceneObject, set_active, false);
  UI_BIND(no.on_click, confirm, SceneObject, set_active, false);
  UI_BIND(g.on_purchaseaccepted, confirm, SceneObject, set_active, false);
  UI_BIND(g.on_noEnoughtTrophees, confirm, SceneObject, set_active, false);
  UI_BIND(g.on_noEnoughtTrophees, too_few, SceneObject, set_active, true);
  UI_BIND(ok.on_click, too_few, SceneObject, set_active, false);

  // The older car list, read by the older rewarded videos and the cloud reset.
  SceneObject& carholder = object(rt, "carholder");
  for (auto [nume, adsnumber] : {std::pair{"Tico", 1}, std::pair{"e36", 5}, std::pair{"Trophycar", 5}}) {
    auto& entry = object(rt, nume, &carholder).add<savecar>();
    entry.nume = nume;
    entry.adsnumber = adsnumber;
  }
}

}  // namespace scenes
