/*
 * Tracks the cars that enter the scene and makes one of them the player's. Waking subscribes to
 * the car_spawned event; a spawned car joins the list and, if the option is on, goes through
 * registration, where the register_player forms all end. Registration sets the active car, then
 * control and engine as the form asks, then the camera target, and last calls the game's hook.
 */
#include "platform/vehicle/scene_manager.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/vehicle_events.h"

namespace platform {

VehicleSceneManager* VehicleSceneManager::find(Runtime& rt) { return rt.find_first_kept<VehicleSceneManager>(); }

std::vector<CarController*> VehicleSceneManager::all_vehicles() const {
  std::vector<CarController*> out;
  // Entries of cars that are gone stay in the list until the next spawn, so they are skipped here.
  for (const auto& v : vehicles_)
    if (CarController* c = v.get()) out.push_back(c);
  return out;
}

void VehicleSceneManager::on_wake() {
  // Taken now (unless an active one holds it), so that the first look-up of a scene's start
  // finds the manager without a search.
  rt().offer_kept(*this);
  before_package_setup();
  package_setup();
}

void VehicleSceneManager::package_setup() {
  spawned_listener_ =
      rt().service<VehicleEvents>().car_spawned.add(*this, [this](CarController& car) { on_car_spawned(car); });
  if (!active_player_camera) active_player_camera = ChaseCamera::find(rt());
}

void VehicleSceneManager::on_destroy() {
  // The event belongs to a runtime service, not to this manager, so the listener has to be taken
  // off; 0 means none was added.
  if (spawned_listener_ != 0) rt().service<VehicleEvents>().car_spawned.remove(spawned_listener_);
  spawned_listener_ = 0;
}

void VehicleSceneManager::on_application_quit() { after_package_quit(); }

void VehicleSceneManager::on_car_spawned(CarController& car) {
  std::erase_if(vehicles_, [](const Ref<CarController>& r) { return !r; });
  // A car that is already listed is not added twice, but it still reaches the registration below.
  if (std::none_of(vehicles_.begin(), vehicles_.end(), [&](const Ref<CarController>& r) { return r.get() == &car; }))
    vehicles_.emplace_back(&car);
  // With the option on this runs for each spawned car, so the latest one becomes the active
  // player.
  if (register_first_vehicle_as_player) register_player(&car);
}

void VehicleSceneManager::register_player(CarController* car) { registration(car, 1, false, false); }

void VehicleSceneManager::register_player(CarController* car, bool can_control) {
  registration(car, 2, can_control, false);
}

void VehicleSceneManager::register_player(CarController* car, bool can_control, bool engine_running) {
  registration(car, 3, can_control, engine_running);
}

// The form says which flags count: form 1 ignores both, form 2 uses only can_control, form 3 uses
// both.
void VehicleSceneManager::registration(CarController* car, int form, bool can_control, bool engine_running) {
  if (car == nullptr || !car->alive()) {
    rt().log().error("VehicleSceneManager: no vehicle to register");
    return;
  }
  active_player_vehicle = car;
  if (form >= 2) car->can_control = can_control;
  if (form == 3) {
    if (engine_running)
      car->start_engine();
    else
      car->stop_engine();
  }
  // Searches again, since there may have been no camera to find at set-up.
  if (!active_player_camera) active_player_camera = ChaseCamera::find(rt());
  if (ChaseCamera* cam = active_player_camera.get()) cam->set_target(car);
  after_registration(*car);
}

}  // namespace platform
