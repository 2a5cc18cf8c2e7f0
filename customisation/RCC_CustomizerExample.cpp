// The tuning panel's set-up, its timed routines, the tuning mode, the menus and CheckUIs.
#include "customisation/RCC_CustomizerExample.h"

#include <cmath>

#include <fmt/format.h>

#include "common/names.h"
#include "customisation/DataBasejok.h"
#include "customisation/FCP_ExampleScript.h"
#include "customisation/GameExhaust.h"
#include "customisation/spoilers.h"
#include "customisation/storecolors.h"
#include "driving/uihandle.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/render/renderer.h"
#include "platform/ui/controls.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/customization.h"
#include "platform/vehicle/scene_manager.h"
#include "platform/vehicle/settings.h"

using namespace platform;

namespace {

constexpr double kCarArrivalWait = 4.0;  // the streamed car is there by then
constexpr double kPlateWait = 5.0;

// An empty reference is skipped, so callers need no null check for controls the scene leaves
// unset.
void show(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* obj = o.get()) obj->set_active(on);
}

void show_all(const std::vector<Ref<SceneObject>>& list, bool on) {
  for (const Ref<SceneObject>& o : list) show(o, on);
}

// Reads the object's own flag rather than its state in the hierarchy, so two calls restore the
// start state even under an inactive parent.
void flip(SceneObject& o) { o.set_active(!o.active_self()); }

// The general number format: the shortest text that reads back as the same float.
std::string number_text(float v) { return fmt::format("{}", v); }

}  // namespace

// ---- Helpers shared by the panel's sources -----------------------------------------------------

CarController* RCC_CustomizerExample::player_vehicle() const {
  // Asked afresh on each call and never kept here, because a control's handler may change which
  // car is active.
  VehicleSceneManager* m = VehicleSceneManager::find(rt());
  return m != nullptr ? m->active_player_vehicle.get() : nullptr;
}

// Goes through the driving-scene manager, a different source from player_vehicle, so either can be
// null while the other is not.
SceneObject* RCC_CustomizerExample::player_car() const {
  const uihandle* manager = Gmeneger.get();
  return manager != nullptr ? manager->masinapr.get() : nullptr;
}

// Returned as a copy, so preference keys built from it do not depend on the car staying alive.
// Empty means there is no binder or no bound car, and callers must then not build a key.
std::string RCC_CustomizerExample::painted_car() const {
  const FCP_ExampleScript* binder = scriptculori.get();
  const SceneObject* car = binder != nullptr ? binder->vehicle.get() : nullptr;
  return car != nullptr ? car->name() : std::string();
}

// True means that the index was valid, even if no active exhaust had a renderer to take the
// material. SetFlame stores the choice on that result.
bool RCC_CustomizerExample::apply_flame(SceneObject& car, int index) {
  const std::size_t count = data ? data->flames.size() : 0;
  // With three materials, 0 to 2 pass while -1 and 3 are logged and refused. Without data the
  // count is 0, so every index is refused.
  if (index < 0 || static_cast<std::size_t>(index) >= count) {
    rt().log().error(fmt::format("RCC_CustomizerExample: no flame material {} (there are {})", index, count));
    return false;
  }
  // The list is indexed only after the range check above, which also rules out a null data
  // pointer.
  const MaterialRef& material = data->flames[static_cast<std::size_t>(index)];
  for (GameExhaust* exhaust : car.get_all_in_children<GameExhaust>())
    if (exhaust->is_active_and_enabled())
      if (Renderer* flame = exhaust->flame_renderer()) flame->set_material(material);
  return true;
}

// ---- Set-up ------------------------------------------------------------------------------------

void RCC_CustomizerExample::on_wake() {
  // Taken now, so that the car's arrival finds the panel without a search.
  rt().offer_kept(*this);
  // Both look-ups come before the field of view is restored, since the camera is reached through
  // Gmeneger. If no object has the tag, both references stay empty and the code that uses them
  // does nothing.
  if (SceneObject* meneger = rt().find_with_tag(tag::meneger)) scriptculori = meneger->get<FCP_ExampleScript>();
  if (SceneObject* meneger = rt().find_with_tag(tag::meneger)) Gmeneger = meneger->get<uihandle>();
  const PreferenceStore& prefs = rt().prefs();
  // A damaged stored value leaves the scene's field of view; the slider at start then stores
  // one of its own range.
  if (const float fov = prefs.get_float("ICAMfov", 0); prefs.has_key("ICAMfov") && std::isfinite(fov))
    if (uihandle* manager = Gmeneger.get())
      if (ChaseCamera* camera = manager->RCC_Camera.get()) camera->hood_field_of_view = fov;
}

void RCC_CustomizerExample::on_start() {
  // If the player vehicle is not there yet, this returns at once and the controls keep the scene's
  // values until the tuning mode is opened.
  CheckUIs();
  const PreferenceStore& prefs = rt().prefs();
  if (prefs.has_key("ICAMfov"))
    if (Slider* fov = InteriorFOV.get()) fov->set_value(prefs.get_float("ICAMfov"));
  // Stored as 1 when off: only exactly 1 switches an option off.
  if (Toggle* t = smoke.get()) t->set_is_on(prefs.get_int("havesmokes", 0) != 1);
  // Setting these toggles can run their handlers before the car exists, so AferloadCar calls the
  // same handlers again once it has arrived.
  if (Toggle* t = flames.get()) t->set_is_on(prefs.get_int("haveflames", 0) != 1);
  // Each routine waits before it touches anything, so none of them needs a car at this point. They
  // do not depend on each other's results.
  start_routine(AferloadCar());
  start_routine(Getplate());
  start_routine(SetSliders());
}

Routine RCC_CustomizerExample::AferloadCar() {
  co_await wait_seconds(kCarArrivalWait);
  SceneObject* car = player_car();
  if (car == nullptr) co_return;  // the car has not arrived: nothing to set up
  // The flame key joins a prefix and this name, so each car name has its own stored flame choice.
  const std::string name = car->name();
  PreferenceStore& prefs = rt().prefs();

  // The steering speed is restored only for a car with a radio, as the look component says.
  if (SceneObject* tagged = rt().find_with_tag(tag::Masina))
    if (const storecolors* look = tagged->get<storecolors>(); look != nullptr && look->haveradio)
      if (prefs.has_key(pref::steerSpeed))
        if (Slider* s = steersensivity.get()) s->set_value(prefs.get_float(pref::steerSpeed));
  // The stored index passes through a float slider and is truncated back by SetFlame: 2 becomes
  // 2.0 and then 2 again. Without a stored key the slider is left alone, and the direct call
  // further down applies material 0.
  if (prefs.has_key("flamemat" + name))
    if (Slider* s = exaust.get()) s->set_value(static_cast<float>(prefs.get_int("flamemat" + name)));
  Setup_cam_start();
  // Handlers above may have replaced the car; the steps below act on the player car now.
  if (SceneObject* now = player_car()) apply_flame(*now, prefs.get_int("flamemat" + name, 0));

  // The spoiler set is looked up on a child of the active vehicle. A missing vehicle and a missing
  // child end the same way, with the button hidden.
  SceneObject* holder = nullptr;
  if (CarController* vehicle = player_vehicle()) holder = vehicle->object().find_child("spoilare");
  if (holder != nullptr) {
    spoilerscript = holder->get<spoilers>();
  } else {
    show(spoilersbtn, false);
    rt().log().info("NO SPOILERS IN USE");
  }
  // The flame option overrides the exhaust-flame flag that the tuning record gave the car.
  if (Toggle* t = smoke.get()) Have_smoke(*t);
  if (Toggle* t = flames.get()) Have_Flames(*t);
}

// Restores the paint finish of the car the body binder holds, which need not be the player car
// used by AferloadCar.
Routine RCC_CustomizerExample::SetSliders() {
  co_await wait_seconds(kCarArrivalWait);
  const std::string car = painted_car();
  if (car.empty()) co_return;  // no car bound to the body binder
  const PreferenceStore& prefs = rt().prefs();
  // Checked first because a car with nothing stored should keep the slider's scene value instead
  // of dropping to the store's default.
  if (prefs.has_key(car + std::string(pref::suffix::ColorMetalic)))
    if (Slider* s = metalic.get()) s->set_value(prefs.get_float(car + std::string(pref::suffix::ColorMetalic)));
  if (prefs.has_key(car + std::string(pref::suffix::ColorReflections)))
    if (Slider* s = mat.get()) s->set_value(prefs.get_float(car + std::string(pref::suffix::ColorReflections)));
}

Routine RCC_CustomizerExample::Getplate() {
  co_await wait_seconds(kPlateWait);
  // Emptied first, so running the routine again would not list a plate twice.
  carplate.clear();
  for (SceneObject* plate : rt().find_all_with_tag(tag::plate)) carplate.emplace_back(*plate);
}

// ---- Tuning mode -------------------------------------------------------------------------------

void RCC_CustomizerExample::SetCustomizationMode(bool state) {
  CarController* car = player_vehicle();
  if (car == nullptr) return;  // before the car arrives nothing changes, not even the speedometer
  rt().service<Customization>().set_tuning_mode(car, state);
  // Refreshed only on entry, after the mode has been switched; on leaving, the controls stay as
  // they are.
  if (state) CheckUIs();
  show(vitezometruUI, !state);
}

RCC_CustomizerExample* RCC_CustomizerExample::find(Runtime& rt) {
  // The instance count answers first, so a scene without a panel costs no search of the tree.
  return InstanceCount<RCC_CustomizerExample>::none() ? nullptr : rt.find_first_kept<RCC_CustomizerExample>();
}

// Copies values from the car to the controls in a fixed order: wheels, thresholds, switches, text
// fields, drivetrain. A control missing from the scene is skipped without stopping the rest.
void RCC_CustomizerExample::CheckUIs() {
  if (player_vehicle() == nullptr) return;
  // Each control shows the car's value as it is when that control's turn comes: the handler
  // of the control before may have changed the car.
  auto wheel = [&](const Ref<Slider>& s, Wheel CarController::*w, float Wheel::*value) {
    // The member pointers group from left to right: c->*w picks the wheel, then .*value picks the
    // number on it.
    if (Slider* slider = s.get())
      if (const CarController* c = player_vehicle()) slider->set_value(c->*w.*value);
  };
  // The left wheel stands for its whole axle; the right wheel's values are not read.
  wheel(frontCamber, &CarController::front_left_wheel, &Wheel::camber);
  wheel(rearCamber, &CarController::rear_left_wheel, &Wheel::camber);
  wheel(frontSuspensionDistances, &CarController::front_left_wheel, &Wheel::suspension_distance);
  wheel(rearSuspensionDistances, &CarController::rear_left_wheel, &Wheel::suspension_distance);
  wheel(frontSuspensionDampers, &CarController::front_left_wheel, &Wheel::damper);
  wheel(rearSuspensionDampers, &CarController::rear_left_wheel, &Wheel::damper);
  wheel(frontSuspensionSprings, &CarController::front_left_wheel, &Wheel::spring);
  wheel(rearSuspensionSprings, &CarController::rear_left_wheel, &Wheel::spring);
  auto value = [&](const Ref<Slider>& s, float CarController::*v) {
    if (Slider* slider = s.get())
      if (const CarController* c = player_vehicle()) slider->set_value(c->*v);
  };
  value(gearShiftingThreshold, &CarController::gear_shift_threshold);
  value(clutchThreshold, &CarController::clutch_threshold);

  auto check = [&](const Ref<Toggle>& t, bool CarController::*flag) {
    if (Toggle* toggle = t.get())
      if (const CarController* c = player_vehicle()) toggle->set_is_on(c->*flag);
  };
  check(TCS, &CarController::tcs);
  check(ABS, &CarController::abs);
  check(ESP, &CarController::esp);
  check(SH, &CarController::steering_helper);
  check(counterSteering, &CarController::counter_steering);
  check(NOS, &CarController::nos);
  check(turbo, &CarController::turbo);
  check(exhaustFlame, &CarController::exhaust_flame);
  check(revLimiter, &CarController::rev_limiter);
  // Automatic gear comes from the vehicle settings service, not from the car, so this toggle shows
  // the same value whichever car is active.
  if (Toggle* t = transmission.get()) t->set_is_on(rt().service<VehicleSettings>().automatic_gear);

  // Shows the value as plain text, so a top speed of 187.5 reads "187.5".
  auto text = [&](const Ref<InputField>& f, float CarController::*value) {
    if (InputField* field = f.get())
      if (const CarController* c = player_vehicle()) field->set_text(number_text(c->*value));
  };
  text(maxSpeed, &CarController::top_speed);
  text(maxBrake, &CarController::brake_torque);
  text(maxTorque, &CarController::engine_torque);
  // The enum's number is used as the list position, so the dropdown's entries must keep the order
  // of the drivetrain enum.
  if (Dropdown* d = drivetrainMode.get())
    if (const CarController* c = player_vehicle()) d->set_value(static_cast<int>(c->drivetrain_mode));
}

// ---- Menus and pages ---------------------------------------------------------------------------

void RCC_CustomizerExample::OpenMenu(SceneObject& activeMenu) {
  // The hierarchy state is tested, so a menu switched on under an inactive parent counts as closed
  // and takes the opening path.
  if (activeMenu.active_in_hierarchy()) {
    activeMenu.set_active(false);
    return;
  }
  for (const Ref<SceneObject>* menu : {&wheelsMenu, &configurationMenu, &steeringAssistancesMenu, &colorsMenu})
    show(*menu, false);
  // Must come after the loop: activeMenu can be one of the four menus just hidden, and would be
  // closed again if it were shown first.
  activeMenu.set_active(true);
}

void RCC_CustomizerExample::BackToNormal() {
  show(exaustbutton, true);
  show(Wheelbuton, true);  // the spoiler button keeps its state
  // Pages close before the category row returns, matching the rule that the row is shown while no
  // page is open.
  show_all(interfacestoclose, false);
  show_all(UIsubroata, true);
}

// Leaves the tuning mode and the speedometer alone; those change through SetCustomizationMode.
void RCC_CustomizerExample::CloseAllMenus() {
  BackToNormal();
  for (const Ref<SceneObject>* menu : {&wheelsMenu, &configurationMenu, &steeringAssistancesMenu, &colorsMenu})
    show(*menu, false);
}

void RCC_CustomizerExample::switch_page(SceneObject& page, SceneObject* other1, SceneObject* other2) {
  // Read once before anything is switched, so every step below works from the same answer. For an
  // open page it is true: the two buttons and the category row come on and the page goes off. For
  // a closed page each of these is reversed.
  const bool closing = page.active_in_hierarchy();
  if (other1 != nullptr) other1->set_active(closing);
  if (other2 != nullptr) other2->set_active(closing);
  page.set_active(!closing);
  show_all(UIsubroata, closing);
}

// The page's own button is not passed, so its state is left alone. The other two may be null,
// which switch_page accepts.
void RCC_CustomizerExample::SetChangeWhels(SceneObject& change) {
  switch_page(change, exaustbutton.get(), spoilersbtn.get());
}

void RCC_CustomizerExample::SetChangeSpoliers(SceneObject& change) {
  switch_page(change, exaustbutton.get(), Wheelbuton.get());
}

void RCC_CustomizerExample::SetChangeExaust(SceneObject& change) {
  switch_page(change, Wheelbuton.get(), spoilersbtn.get());
}

// These three only flip the object they are given. Nothing is stored, so the state is not carried
// to the next scene.
void RCC_CustomizerExample::ChangeWather(SceneObject& waterui) { flip(waterui); }
void RCC_CustomizerExample::ChangeWather2(SceneObject& waterui) { flip(waterui); }
void RCC_CustomizerExample::RadioState(SceneObject& radio) { flip(radio); }
