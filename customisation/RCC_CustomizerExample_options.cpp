// The tuning panel's player options. Most are stored for the next scene; the on/off ones as
// ints that hold 1 when the option is off. Player car here is the driving-scene manager's.
#include <cmath>

#include <fmt/format.h>

#include "common/names.h"
#include "customisation/FCP_ExampleScript.h"
#include "customisation/GameExhaust.h"
#include "customisation/RCC_CustomizerExample.h"
#include "customisation/spoilers.h"
#include "driving/DriverScript.h"
#include "driving/uihandle.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/ui/controls.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/customization.h"
#include "platform/vehicle/lists.h"

using namespace platform;

namespace {

int off_as_one(bool on) { return on ? 0 : 1; }

ChaseCamera* chase_camera(const Ref<uihandle>& manager) {
  const uihandle* m = manager.get();
  return m != nullptr ? m->RCC_Camera.get() : nullptr;
}

}  // namespace

// ---- Camera ------------------------------------------------------------------------------------

void RCC_CustomizerExample::SetCam_dist(Slider& slider) {
  if (ChaseCamera* camera = chase_camera(Gmeneger)) camera->tps_distance = slider.value();
  rt().prefs().set_float("Cam_dist", slider.value());
}

void RCC_CustomizerExample::SetCam_height(Slider& slider) {
  if (ChaseCamera* camera = chase_camera(Gmeneger)) camera->tps_height = slider.value();
  rt().prefs().set_float("Cam_height", slider.value());
}

void RCC_CustomizerExample::SetCam_autofocus(Toggle& toggle) {
  if (ChaseCamera* camera = chase_camera(Gmeneger)) camera->tps_auto_focus = toggle.is_on();
  rt().prefs().set_int("cam_autofocus", off_as_one(toggle.is_on()));
}

void RCC_CustomizerExample::SetCamfov(Slider& slider) {
  rt().prefs().set_float("ICAMfov", slider.value());
  if (ChaseCamera* camera = chase_camera(Gmeneger)) camera->hood_field_of_view = slider.value();
}

// A stored 0 counts as unset, so a distance or height of exactly 0 cannot be kept. A damaged
// value (NaN, infinite) counts as unset too: the camera would be lost with it.
void RCC_CustomizerExample::Setup_cam_start() {
  const PreferenceStore& prefs = rt().prefs();
  ChaseCamera* camera = chase_camera(Gmeneger);
  if (camera == nullptr) return;
  if (prefs.get_int("cam_autofocus", 0) == 1) camera->tps_auto_focus = false;
  if (const float d = prefs.get_float("Cam_dist", 0); d != 0 && std::isfinite(d)) camera->tps_distance = d;
  if (const float h = prefs.get_float("Cam_height", 0); h != 0 && std::isfinite(h)) camera->tps_height = h;
}

// ---- Driving and walking -----------------------------------------------------------------------

void RCC_CustomizerExample::SetSteerSpeed(Slider& slider) {
  SceneObject* car = player_car();
  CarController* controller = car != nullptr ? car->get<CarController>() : nullptr;
  if (controller == nullptr) return;
  controller->steering_sensitivity = slider.value();
  rt().prefs().set_float(pref::steerSpeed, slider.value());
}

void RCC_CustomizerExample::Character_Sensitivity(Slider& slider) {
  rt().prefs().set_float(pref::tppsesnsiv, slider.value());
}

// The driver is shown at every later entry to the car only while the stored option is on.
void RCC_CustomizerExample::Have_Driver(Toggle& toggle) {
  rt().prefs().set_int(pref::driver, off_as_one(toggle.is_on()));
  if (SceneObject* car = player_car())
    if (DriverScript* driver = car->get_in_children<DriverScript>()) driver->Set_state_driver(toggle.is_on());
}

// ---- Exhaust -----------------------------------------------------------------------------------

void RCC_CustomizerExample::Have_smoke(Toggle& toggle) {
  rt().prefs().set_int("havesmokes", off_as_one(toggle.is_on()));
  if (SceneObject* car = player_car())
    for (GameExhaust* exhaust : car->get_all_in_children<GameExhaust>())
      if (exhaust->is_active_and_enabled()) exhaust->Use_Smoke(toggle.is_on());
}

void RCC_CustomizerExample::Have_Flames(Toggle& toggle) {
  rt().prefs().set_int("haveflames", off_as_one(toggle.is_on()));
  if (SceneObject* car = player_car())
    if (CarController* controller = car->get<CarController>()) controller->exhaust_flame = toggle.is_on();
}

// An index outside the flame list changes nothing, stored choice included.
void RCC_CustomizerExample::SetFlame(Slider& slider) {
  SceneObject* car = player_car();
  if (car == nullptr) return;  // the key needs the car's name
  const int i = trunc_to_int(slider.value());
  const std::string key = "flamemat" + car->name();
  if (!apply_flame(*car, i)) return;
  rt().prefs().set_int(key, i);
}

// ---- Spoilers and wheels (for this drive only) -------------------------------------------------

void RCC_CustomizerExample::Change_spoilersbyslider(Slider& slider) {
  if (spoilers* set = spoilerscript.get()) {
    if (slider.value() >= 0)
      set->EnableSpoiler_bySlider(trunc_to_int(slider.value()));
    else
      set->Disable_all();
    return;
  }
  // No set held yet: this move only finds it.
  if (CarController* vehicle = player_vehicle())
    if (SceneObject* holder = vehicle->object().find_child("spoilare")) spoilerscript = holder->get<spoilers>();
}

void RCC_CustomizerExample::ChangeWheelsBySlider(Slider& slider) {
  const int i = trunc_to_int(slider.value());
  const std::size_t count = rt().service<ChangeableWheelList>().wheels.size();
  if (i < 0 || static_cast<std::size_t>(i) >= count) {
    rt().log().error(fmt::format("RCC_CustomizerExample: no wheel {} (there are {})", i, count));
    return;
  }
  rt().service<Customization>().change_wheels(player_vehicle(), i);
}

// ---- View distance, radio, paint finish --------------------------------------------------------

// Not stored: a map takes its far clip from the settings' saved view distance.
void RCC_CustomizerExample::RenderDistance(Slider& slider) {
  if (const uihandle* manager = Gmeneger.get())
    if (Camera* camera = manager->cam.get()) camera->far_clip_plane = slider.value();
}

void RCC_CustomizerExample::SaveLinks(InputField& input) { rt().prefs().set_string(pref::yturl, input.text()); }

void RCC_CustomizerExample::SetMetalic() {
  const std::string car = painted_car();
  const Slider* s = metalic.get();
  if (car.empty() || s == nullptr) return;
  rt().prefs().set_float(car + std::string(pref::suffix::ColorMetalic), s->value());
  if (FCP_ExampleScript* binder = scriptculori.get()) binder->Changemetalic(s->value());
}

void RCC_CustomizerExample::SetMat() {
  const std::string car = painted_car();
  const Slider* s = mat.get();
  if (car.empty() || s == nullptr) return;
  rt().prefs().set_float(car + std::string(pref::suffix::ColorReflections), s->value());
  if (FCP_ExampleScript* binder = scriptculori.get()) binder->SetMat(s->value());
}
