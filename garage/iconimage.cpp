#include "garage/iconimage.h"

#include <fmt/format.h>

#include "common/names.h"
#include "common/show.h"
#include "garage/GameData.h"
#include "platform/core/runtime.h"
#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/scene_manager.h"

using namespace platform;

platform::Ref<iconimage>& iconimage::Instance(Runtime& rt) { return rt.singletons().slot<iconimage>(); }

namespace {

constexpr double kShopCloseDelay = 0.4;
constexpr int kBoughtCounter = 5;

// Owned from the first launch on: written every time the garage opens.
constexpr std::pair<const char*, int> kStarterCars[] = {
    {"Tico", 1}, {"e36", 5}, {"Daciapr", 5}, {"Politie", 5}, {"autobuz", 5}};

void set_text(const Ref<Label>& label, std::string text) {
  if (Label* l = label.get()) l->text = std::move(text);
}

void show_on_bar(const Ref<ProgressBar>& bar, float value) {
  if (ProgressBar* b = bar.get()) {
    b->value = value;
    b->refresh();
  }
}

void set_bar_shown(const Ref<ProgressBar>& bar, bool on) {
  if (ProgressBar* b = bar.get()) b->object().set_active(on);
}

}  // namespace

// ---- Creation and every frame ----------------------------------------------------------

void iconimage::on_wake() {
  Ref<iconimage>& instance = Instance(rt());
  if (instance && instance.get() != this) {
    rt().destroy(object());
    return;
  }
  instance = this;
  PreferenceStore& prefs = rt().prefs();
  for (const auto& [key, value] : kStarterCars) prefs.set_int(key, value);
  LoadData();
  const int spawn = prefs.get_int(pref::SpawnIndex, 0);
  // A number outside the catalogue is a bad stored value, not a car gone: say so, then the
  // garage opens on the first owned car as it does for a car no longer owned.
  if (gameData && record(spawn) == nullptr)
    rt().log().error(fmt::format("iconimage: \"SpawnIndex\" {} is outside the catalogue ({} cars)", spawn,
                                 gameData->vehiculs.size()));
  const int p = FindGarageIndex(spawn);
  prefs.set_int("garageindex", p);
  rt().log().info(fmt::format("{}GARAGE", p));
  OpenGarage();
  show_reflection();
}

void iconimage::on_start() {
  if (Instance(rt()).get() == this) show_balance();
}

void iconimage::on_update() {
  if (Instance(rt()).get() == this) show_balance();
}

void iconimage::show_balance() { set_text(misiunitext, fmt::format("{}", rt().prefs().get_int(pref::misiuni, 0))); }

void iconimage::show_reflection() {
  if (SceneObject* r = reflection.get()) r->set_active(rt().prefs().get_string(pref::ReflectionSwitch, "") == "true");
}

// ---- Lists ---------------------------------------------------------------------------------

void iconimage::LoadData() {
  lockedcars.clear();
  unlockedcars.clear();
  if (!gameData) {
    rt().log().error("iconimage: no car catalogue");
    return;
  }
  const PreferenceStore& prefs = rt().prefs();
  for (std::size_t i = 0; i < gameData->vehiculs.size(); ++i) {
    Vehicul& v = gameData->vehiculs[i];
    if (!v.owned(prefs)) {
      lockedcars.push_back(static_cast<int>(i));
    } else {
      v.unloked = true;
      unlockedcars.push_back(static_cast<int>(i));
    }
  }
}

int iconimage::FindGarageIndex(int realindex) const {
  for (std::size_t i = 0; i < unlockedcars.size(); ++i)
    if (unlockedcars[i] == realindex) return static_cast<int>(i);
  return 0;
}

int iconimage::clamp_position(int pos, const std::vector<int>& list) {
  return list.empty() ? 0 : clamp(pos, 0, static_cast<int>(list.size()) - 1);
}

int iconimage::shop_car() {
  shopindex = clamp_position(shopindex, lockedcars);
  return lockedcars.empty() ? -1 : lockedcars[static_cast<std::size_t>(shopindex)];
}

const Vehicul* iconimage::record(int n) const { return gameData ? gameData->at(n) : nullptr; }

// ---- The car on show -------------------------------------------------------------------------

std::string iconimage::on_screen() const {
  const Vehicul* v = lastcar ? record(shown_) : nullptr;
  return v != nullptr && v->masina ? "shows " + v->masina->name : std::string();
}

void iconimage::hide_car() {
  if (SceneObject* old = lastcar.get()) rt().destroy(*old);
  lastcar.reset();
  shown_ = -1;
}

bool iconimage::show_car(int n) {
  const Vehicul* v = record(n);
  if (v == nullptr || !v->masina) {
    rt().log().error(fmt::format("iconimage: catalogue number {} has no car model to show", n));
    return false;
  }
  hide_car();
  const Vec3 at = carSpawnposition ? carSpawnposition->transform().position() : Vec3{};
  lastcar = rt().instantiate(v->masina, at, Quat::identity());
  shown_ = n;
  return true;
}

void iconimage::refresh_bars(bool shop) {
  VehicleSceneManager* manager = VehicleSceneManager::find(rt());
  CarController* car = manager != nullptr ? manager->active_player_vehicle.get() : nullptr;
  if (car == nullptr) return;
  show_on_bar(shop ? speed2 : speed, car->top_speed);
  show_on_bar(shop ? accel2 : accel, car->engine_torque);
  show_on_bar(shop ? hp2 : hp, (car->engine_torque / 50.0f + car->top_speed / 10.0f) * 8.0f);
}

void iconimage::refresh_bars_when_registered(bool shop) {
  if (bars_routine_) stop_routine(bars_routine_);
  bars_routine_ = start_routine(RefreshAfterRegistration(shop));
}

Routine iconimage::RefreshAfterRegistration(bool shop) {
  // The preview's spawned event was queued first, so its registration is over by now.
  co_await end_of_frame();
  bars_routine_ = {};
  SceneObject* car = lastcar.get();
  VehicleSceneManager* manager = VehicleSceneManager::find(rt());
  if (car == nullptr || manager == nullptr) co_return;
  if (manager->active_player_vehicle.get() == car->get<CarController>()) refresh_bars(shop);
}

void iconimage::UpdateCarSpecCustomize() { refresh_bars(false); }

void iconimage::UpdateCarSpecSop() { refresh_bars(true); }

void iconimage::SetSpecsModeCustomize(bool mode) {
  set_bar_shown(hp, mode);
  set_bar_shown(accel, mode);
  set_bar_shown(speed, mode);
}

void iconimage::DezactivateAllUI() {
  for (const auto& o : allmenuUI) show(o, false);
}

void iconimage::ActivateAllUI() {
  for (const auto& o : allmenuUI) show(o, true);
}

// ---- Garage ----------------------------------------------------------------------------------

void iconimage::OpenGarage() {
  garageIdex = clamp_position(rt().prefs().get_int("garageindex", 0), unlockedcars);
  if (unlockedcars.empty()) {
    // No owned car (a cloud load can lower every counter): nothing on show, and the car to
    // drive stays as recorded.
    hide_car();
    show_reflection();
    return;
  }
  const int n = unlockedcars[static_cast<std::size_t>(garageIdex)];
  const bool shown = show_car(n);
  rt().prefs().set_int(pref::SpawnIndex, n);
  show_reflection();
  if (shown) refresh_bars_when_registered(false);
}

void iconimage::NextGarage() { step_garage(+1); }

void iconimage::PrevieusGarage() { step_garage(-1); }

void iconimage::step_garage(int delta) {
  if (unlockedcars.empty()) return;  // nothing to step through, nothing to record
  const int at = clamp_position(garageIdex, unlockedcars);
  // A position past a shortened list names a car other than the one on show.
  bool moved = at != garageIdex;
  garageIdex = at;
  const int next = garageIdex + delta;
  // At either end the position stays, and the car on show is recorded again.
  if (next >= 0 && static_cast<std::size_t>(next) < unlockedcars.size()) {
    garageIdex = next;
    moved = true;
  }
  const bool shown = moved && show_car(unlockedcars[static_cast<std::size_t>(garageIdex)]);
  rt().prefs().set_int("garageindex", garageIdex);
  rt().prefs().set_int(pref::SpawnIndex, unlockedcars[static_cast<std::size_t>(garageIdex)]);
  if (shown)
    refresh_bars_when_registered(false);
  else
    refresh_bars(false);
}

// ---- Shop ------------------------------------------------------------------------------------

void iconimage::OpenShop() {
  if (lockedcars.empty()) {
    rt().log().info("All_Cars_Unlocked");
    set_bar_shown(hp2, false);
    set_bar_shown(accel2, false);
    set_bar_shown(speed2, false);
    show(allCarsUnlocked, true);
  } else {
    if (show_car(shop_car())) refresh_bars_when_registered(true);
    SetAcizitonButton();
  }
  DezactivateAllUI();
}

void iconimage::NextShop() { step_shop(+1); }

void iconimage::PrevieousShop() { step_shop(-1); }

void iconimage::step_shop(int delta) {
  // An empty shop is the normal state once every car is unlocked: nothing to step through.
  if (lockedcars.empty()) return;
  const int before = shopindex;
  shop_car();
  // A position past a shortened list names a car other than the one on show.
  bool moved = shopindex != before;
  const int next = shopindex + delta;
  if (next >= 0 && static_cast<std::size_t>(next) < lockedcars.size()) {
    shopindex = next;
    moved = true;
  }
  if (!moved) return;  // at either end nothing happens
  if (show_car(lockedcars[static_cast<std::size_t>(shopindex)])) refresh_bars_when_registered(true);
  SetAcizitonButton();
}

void iconimage::DezactivateAll_acizitionButtons() {
  show(purchasetrophee, false);
  show(findcaronmap, false);
  show(unlokwithads, false);
}

void iconimage::SetAcizitonButton() {
  const Vehicul* v = record(shop_car());
  if (v == nullptr) return;
  // In this order, so that a car with both flags offers the videos.
  if (v->findonmap) {
    DezactivateAll_acizitionButtons();
    show(findcaronmap, true);
  }
  if (v->unlockwithads) {
    DezactivateAll_acizitionButtons();
    show(unlokwithads, true);
    set_text(numarreclame,
             fmt::format("click to watch {} ads and unlock", sub_saturated(v->UnlockPrice, v->unlock_counter(rt().prefs()))));
  }
  if (!v->findonmap && !v->unlockwithads) {
    DezactivateAll_acizitionButtons();
    show(purchasetrophee, true);
    set_text(pret, fmt::format("{}", v->price));
  }
}

void iconimage::CumparaBtn() {
  const Vehicul* v = record(shop_car());
  if (v == nullptr) return;  // every car is unlocked: nothing to buy
  if (rt().prefs().get_int(pref::misiuni, 0) < v->price) {
    rt().log().info("numerge");
    on_noEnoughtTrophees.invoke();
  } else {
    rt().log().info("mergecumparat");
    on_canbepurchased.invoke();
  }
}

void iconimage::AcceptCumparare() {
  // Everything is tested again here: a second confirm, or a balance or list that changed
  // since the buy button, must not charge for a car the player did not choose.
  // A refusal only logs: the scene's Yes closes the confirm panel whatever the answer.
  const int n = shop_car();
  const Vehicul* v = record(n);
  if (v == nullptr) {
    rt().log().error("AcceptCumparare: there is no car for sale");
    return;
  }
  PreferenceStore& prefs = rt().prefs();
  const bool on_show = n == shown_ && lastcar;
  if (!on_show || v->findonmap || v->unlockwithads || v->owned(prefs)) {
    rt().log().error(fmt::format("AcceptCumparare: {} is not a car for sale on show", v->CarSaveName));
    return;
  }
  const int trophies = prefs.get_int(pref::misiuni, 0);
  if (trophies < v->price) {
    rt().log().info("numerge");
    on_noEnoughtTrophees.invoke();
    return;
  }
  prefs.set_int(pref::misiuni, sub_saturated(trophies, v->price));
  prefs.set_int(v->CarSaveName, kBoughtCounter);
  prefs.set_int(pref::SpawnIndex, n);
  LoadData();
  start_routine(DezactivateShop());
  on_purchaseaccepted.invoke();
  shopindex = 0;
}

void iconimage::UnlockCarWithAds() {
  const int n = shop_car();
  if (n < 0) {
    rt().log().error("UnlockCarWithAds: there is no locked car");
    return;
  }
  rt().prefs().set_int(pref::SpawnIndex, n);
  LoadData();
  shopindex = 0;
  start_routine(DezactivateShop());
}

Routine iconimage::DezactivateShop() {
  co_await wait_seconds(kShopCloseDelay);
  ActivateAllUI();
  show(shoppanel, false);
}
