#include "garage/upgrade_logic.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <string_view>

#include "common/names.h"
#include "common/show.h"
#include "garage/GameData.h"
#include "garage/iconimage.h"
#include "platform/core/runtime.h"
#include "platform/math/mathf.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/customization.h"
#include "platform/vehicle/scene_manager.h"

using namespace platform;

struct upgrade_logic::Track {
  int* level;
  int* price;
  std::string_view suffix;
  Ref<Label>* price_label;
  Ref<Label>* level_label;
  Ref<SceneObject>* panel;
  float CarController::*value;
  float step;
};

namespace {

constexpr int kTorque = 0, kSpeed = 1, kBrake = 2;
// "(Clone)", which the preview's object name carries after the car model name.
constexpr std::size_t kCloneSuffix = 7;

// A stored level below the first is nonsense: it reads as the first, so no price falls
// below the base (a negative one would pay the player for a purchase).
int stored_level(const PreferenceStore& prefs, const std::string& key) {
  return std::max(1, prefs.get_int(key, 1));
}

int level_price(int base, int level) {
  const long long p = static_cast<long long>(base) * level;
  return p > INT_MAX ? INT_MAX : (p < 0 ? 0 : static_cast<int>(p));
}

void set_text(const Ref<Label>& label, std::string text) {
  if (Label* l = label.get()) l->text = std::move(text);
}

}  // namespace

upgrade_logic::Track upgrade_logic::track(int i) {
  switch (i) {
    case kTorque:
      return {&level_torq, &priec_torq, "torqlevel", &torqueprice, &torquelevel, &accelpanel,
              &CarController::engine_torque, 55};
    case kSpeed:
      return {&level_speed, &price_speed, "speedlevel", &speedprice, &speedlevel, &speedPanel,
              &CarController::top_speed, 10};
    default:
      return {&level_break, &price_break, "breaklevel", &breakprice, &breaklevel, &breakpanel,
              &CarController::brake_torque, 225};
  }
}

// ---- The car on show ---------------------------------------------------------------------------

CarController* upgrade_logic::car_to_upgrade() {
  if (!masina)
    if (VehicleSceneManager* manager = VehicleSceneManager::find(rt())) masina = manager->active_player_vehicle;
  return masina.get();
}

std::string upgrade_logic::model_name() const {
  const iconimage* garage = iconimage::Instance(rt()).get();
  const SceneObject* preview = garage != nullptr ? garage->lastcar.get() : nullptr;
  if (preview == nullptr || preview->name().size() <= kCloneSuffix) return {};
  return preview->name().substr(0, preview->name().size() - kCloneSuffix);
}

const Vehicul* upgrade_logic::car_on_show() {
  if (car_to_upgrade() == nullptr) {
    rt().log().error("upgrade_logic: no car to upgrade");
    return nullptr;
  }
  const std::string model = model_name();
  if (model.empty()) {
    rt().log().error("upgrade_logic: no car on show");
    return nullptr;
  }
  const Vehicul* v = record_of(model);
  if (v == nullptr) rt().log().error(fmt::format("upgrade_logic: {} is not in the car catalogue", model));
  return v;
}

const Vehicul* upgrade_logic::record_of(const std::string& model) const {
  // By the car on show, not by the garage's position: after a purchase in the shop the
  // position still names the car shown before.
  if (data)
    for (const Vehicul& v : data->vehiculs)
      if (v.masina && v.masina->name == model) return &v;
  return nullptr;
}

// ---- Levels and prices -------------------------------------------------------------------------

void upgrade_logic::GetLevelUpgrades() {
  const std::string model = model_name();
  for (int i : {kBrake, kTorque, kSpeed}) {
    const Track t = track(i);
    *t.level = stored_level(rt().prefs(), model + std::string(t.suffix));
  }
}

void upgrade_logic::GetUpgradePrice() {
  const std::string model = model_name();
  const Vehicul* v = record_of(model);
  const int base = v != nullptr ? v->StartLevelPrice : 0;
  for (int i : {kTorque, kSpeed, kBrake}) {
    const Track t = track(i);
    *t.price = level_price(base, stored_level(rt().prefs(), model + std::string(t.suffix)));
  }
}

// ---- The page ----------------------------------------------------------------------------------

void upgrade_logic::OpenCarUpgrades() {
  if (car_on_show() == nullptr) return;
  CarController* car = masina.get();
  const std::string& name = car->object().name();
  rt().log().info(name.size() > kCloneSuffix ? name.substr(0, name.size() - kCloneSuffix) : std::string());
  GetLevelUpgrades();
  GetUpgradePrice();

  // Saved and loaded back: the load's clamps cut a value raised past its limit.
  Customization& customization = rt().service<Customization>();
  customization.save(car, true);
  customization.load(car, true);

  for (int i : {kTorque, kSpeed, kBrake}) set_text(*track(i).price_label, fmt::format("{}", *track(i).price));
  for (int i : {kTorque, kSpeed, kBrake}) {
    const Track t = track(i);
    const bool open = *t.level < kLastLevel;
    set_text(*t.level_label, open ? fmt::format("{}", *t.level) : std::string("Mx"));
    if (Label* price = t.price_label->get()) price->object().set_active(open);
    if (Label* level = t.level_label->get())
      if (Image* image = level->object().get_in_parent<Image>()) image->color = open ? Color::white() : maxcolor;
  }

  if (iconimage* garage = iconimage::Instance(rt()).get()) garage->UpdateCarSpecCustomize();
}

void upgrade_logic::TorqueUPbutton() { buy(kTorque); }
void upgrade_logic::SpeedUPbutton() { buy(kSpeed); }
void upgrade_logic::BreakUpbutton() { buy(kBrake); }
void upgrade_logic::TorqueAccepted() { accept(kTorque); }
void upgrade_logic::SpeedAccepted() { accept(kSpeed); }
void upgrade_logic::BreakAccepted() { accept(kBrake); }

void upgrade_logic::buy(int i) {
  const Track t = track(i);
  if (*t.level >= kLastLevel) return;
  if (rt().prefs().get_int(pref::misiuni, 0) < *t.price) {
    on_noenoughttrophee.invoke();
    return;
  }
  show(*t.panel, true);
}

void upgrade_logic::accept(int i) {
  const Track t = track(i);
  // Everything is read again: a second confirm, a balance lowered since the buy (a cloud load)
  // or another car on show must not charge below zero, pass the last level or upgrade the
  // wrong car.
  if (car_on_show() == nullptr) {
    show(*t.panel, false);
    return;
  }
  GetLevelUpgrades();
  GetUpgradePrice();
  PreferenceStore& prefs = rt().prefs();
  const int trophies = prefs.get_int(pref::misiuni, 0);
  if (*t.level >= kLastLevel || trophies < *t.price) {
    if (*t.level < kLastLevel) on_noenoughttrophee.invoke();
    show(*t.panel, false);
    return;
  }
  *t.level = add_saturated(*t.level, 1);
  prefs.set_int(model_name() + std::string(t.suffix), *t.level);
  prefs.set_int(pref::misiuni, sub_saturated(trophies, *t.price));
  masina.get()->*t.value += t.step;
  OpenCarUpgrades();
}
