/*
 * Switches the player between two states, driving and on foot, by showing and hiding scene objects
 * and by handing control to the car or taking it away. GetCar supplies the car that the other
 * methods work on; without one they skip the car's own steps but still switch the HUD. Entercar
 * and Exitcar wrap car_controls_on and car_controls_off and add the walker and the isincar flag,
 * which on_update reads to decide on the enter button.
 */
#include "driving/emptyui.h"

#include "common/names.h"
#include "common/show.h"
#include "driving/DriverScript.h"
#include "platform/core/runtime.h"
#include "platform/math/quat.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/settings.h"

using namespace platform;

platform::Ref<emptyui>& emptyui::instance(Runtime& rt) { return rt.singletons().slot<emptyui>(); }

namespace {

constexpr float kEnterDistance = 4.0f;       // metres
const Vec3 kExitOffset{-2.0f, 2.0f, 0.0f};   // world axes, whatever the car's heading

CarController* controller_of(SceneObject* car) { return car != nullptr ? car->get<CarController>() : nullptr; }

}  // namespace

// ---- Creation and start ----------------------------------------------------------------------

void emptyui::on_wake() {
  Ref<emptyui>& first = instance(rt());
  // An empty slot, or one that already holds this HUD, is taken over; only a different live HUD
  // makes this object go.
  if (first && first.get() != this) {
    rt().destroy(object());
    return;
  }
  first = this;
}

void emptyui::on_start() {
  PreferenceStore& prefs = rt().prefs();
  // The walker has to be chosen before the end of this method hides tppcontroler, because SetTpp
  // and SetFpp decide which object that is. With nothing stored the value is 0 and the
  // first-person walker is used.
  if (prefs.get_int(pref::HorizontalSelector_Character, 0) == 1)
    SetTpp();
  else
    SetFpp();

  // Only the exact text "true" selects the manual gearbox; any other value falls through to the
  // automatic one.
  if (prefs.get_string(pref::ManualSwitch, "") == "true") {
    show(automatic, true);
    show(manual, false);
    show(geargoun, true);
    show(gearup, true);
    Disableautogear();
  } else {
    Enableautogear();
    show(automatic, false);
    show(manual, true);
  }

  // The player starts in the car.
  show(tppcontroler, false);
}

// ---- Walker and gearbox choices --------------------------------------------------------------

void emptyui::SetTpp() {
  // The third-person walker has separate objects for the two roles: one is measured and placed,
  // the other shown and hidden. SetFpp uses a single object for both.
  player = TPP_Player;
  tppcontroler = TPP_Controler;
  show(tppbtn, false);
  show(fppbtn, true);
  rt().prefs().set_int("TPP", 1);
}

void emptyui::SetFpp() {
  player = FPP_character;
  tppcontroler = FPP_character;
  show(tppbtn, true);
  show(fppbtn, false);
  rt().prefs().set_int("TPP", 0);
}

void emptyui::Disableautogear() {
  show(gearup, true);
  show(geargoun, true);
  rt().prefs().set_int("gear", 1);
  if (setings != nullptr) setings->automatic_gear = false;
}

void emptyui::Enableautogear() {
  rt().prefs().set_int("gear", 0);
  // Without a settings object the stored choice and the gear buttons still change.
  if (setings != nullptr) setings->automatic_gear = true;
  gear_buttons_off();
}

void emptyui::gear_buttons_off() {
  show(gearup, false);
  show(geargoun, false);
}

// ---- Every frame -----------------------------------------------------------------------------

void emptyui::on_update() {
  // While the car or the body is missing, dist keeps its last value; the initial 10 lies beyond
  // the enter distance of 4, so nothing is offered before a first measurement.
  SceneObject* body = player.get();
  if (SceneObject* c = car.get(); c != nullptr && body != nullptr)
    dist = distance(c->transform().position(), body->transform().position());
  // The test on the body being active covers the scene's start, when isincar is still false. At
  // exactly 4 metres the button is off.
  show(enterbutton, dist < kEnterDistance && !isincar && body != nullptr && body->active_in_hierarchy());
}

// ---- The car ---------------------------------------------------------------------------------

void emptyui::GetCar(SceneObject& masina) {
  car = masina;
  rt().log().info("spawned");
}

void emptyui::Entercar() {
  if (CarController* c = controller_of(car.get())) c->start_engine();
  car_controls_on();
  isincar = true;
  show(tppcontroler, false);
}

void emptyui::car_controls_on() {
  SceneObject* c = car.get();
  // The driver is switched on only while its preference is 0, which is also the default; Exitcar
  // switches it off whatever the preference says.
  if (c != nullptr)
    if (DriverScript* driver = c->get_in_children<DriverScript>(); driver != nullptr && rt().prefs().get_int(pref::driver, 0) == 0)
      driver->Set_state_driver(true);
  CarController* controller = controller_of(c);
  if (controller != nullptr) controller->can_control = true;
  show(teleportbutton, false);
  if (Dashboard* d = cardashboard.get()) d->set_enabled(true);
  show(mobilecardrag, true);
  if (controller != nullptr) controller->set_enabled(true);
  show(exitcarbutton, true);
  show(vehiclecontrols, true);
  show(vitezometru, true);
  show(carcamera, true);
  show(enterbutton, false);
}

void emptyui::Exitcar() {
  rt().log().info("exit");
  car_controls_off();
  isincar = false;
  SceneObject* c = car.get();
  SceneObject* body = player.get();
  if (c != nullptr && body != nullptr) {
    Transform& t = body->transform();
    // World axes: a car at (10, 1, 5) puts the walker at (8, 3, 5). The body is placed before
    // tppcontroler is shown below, so the walker does not appear at its old spot first.
    t.set_position(c->transform().position() + kExitOffset);
    // Replaces the full car rotation that car_controls_off has just given the body with the
    // heading alone, so a car tilted on a slope does not leave the walker leaning.
    t.set_rotation(Quat::euler(0, c->transform().euler_angles().y, 0));
  }
  if (c != nullptr)
    if (Rigidbody* rb = c->get<Rigidbody>()) rb->set_velocity({});
  show(tppcontroler, true);
  if (c != nullptr)
    if (DriverScript* driver = c->get_in_children<DriverScript>()) driver->Set_state_driver(false);
}

void emptyui::car_controls_off() {
  rt().log().info("disablecar");
  if (Dashboard* d = cardashboard.get()) d->set_enabled(false);
  show(vehiclecontrols, false);
  show(mobilecardrag, false);
  show(exitcarbutton, false);
  show(carcamera, false);
  SceneObject* c = car.get();
  if (CarController* controller = controller_of(c)) {
    // The controller component itself stays enabled; only its engine and its control flag are
    // turned off.
    controller->stop_engine();
    controller->can_control = false;
  }
  if (SceneObject* body = player.get(); body != nullptr && c != nullptr)
    body->transform().set_rotation(c->transform().rotation());
  show(vitezometru, false);
  show(teleportbutton, true);
}

// Only the position changes. The distance is then about 0, so the next update can offer the enter
// button if the player is on foot.
void emptyui::Teleportbacktovehicle() {
  SceneObject* c = car.get();
  SceneObject* body = player.get();
  if (c != nullptr && body != nullptr) body->transform().set_position(c->transform().position());
}
