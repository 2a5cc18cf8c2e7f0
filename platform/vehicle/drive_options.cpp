/*
 * Carries out the option controls' actions: time scale, scene loads, respawn, vehicle replacement
 * and settings. The vehicle actions work on the scene manager's active player vehicle, which spawn
 * destroys, replaces and registers again. The dropdown initialiser finds its dropdown on waking
 * and then hands over to the game's hook.
 */
#include "platform/vehicle/drive_options.h"

#include <fmt/format.h>

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/render/environment.h"
#include "platform/ui/controls.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/lists.h"
#include "platform/vehicle/scene_manager.h"
#include "platform/vehicle/settings.h"

namespace platform {

void DriveOptionsHandler::pause() { rt().set_time_scale(0); }

void DriveOptionsHandler::resume() { rt().set_time_scale(1); }

void DriveOptionsHandler::restart_scene() {
  // Ends a pause before the load, as the time scale is set on the runtime and not on the scene.
  rt().set_time_scale(1);
  rt().load_scene(rt().active_scene().build_index());
}

void DriveOptionsHandler::respawn() {
  VehicleSceneManager* m = VehicleSceneManager::find(rt());
  CarController* car = m != nullptr ? m->active_player_vehicle.get() : nullptr;
  if (car == nullptr || !respawn_point) return;
  car->transform().set_position(respawn_point->transform().position());
}

void DriveOptionsHandler::quit() {
  rt().set_time_scale(1);
  rt().load_scene(quit_build_index);
  after_quit();
}

void DriveOptionsHandler::spawn() {
  VehicleSceneManager* m = VehicleSceneManager::find(rt());
  CarController* old = m != nullptr ? m->active_player_vehicle.get() : nullptr;
  if (old == nullptr) {
    rt().log().warning("DriveOptionsHandler: no player vehicle to replace");
    return;
  }
  const auto& list = rt().service<PackageVehicleList>().vehicles;
  const int i = selected_vehicle_index;
  // Rejects an empty entry as well as an index outside the list; with three entries, index 3 fails
  // here.
  if (i < 0 || i >= static_cast<int>(list.size()) || !list[static_cast<std::size_t>(i)]) {
    rt().log().error(fmt::format("DriveOptionsHandler: vehicle {} is not in the vehicle list", i));
    return;
  }
  const TemplateRef& tpl = list[static_cast<std::size_t>(i)];
  // Check before the old car goes: the player must never be left without one.
  if (rt().prototype(tpl).get<CarController>() == nullptr) {
    rt().log().error(fmt::format("DriveOptionsHandler: vehicle {} of the vehicle list has no car controller", i));
    return;
  }
  // The pose is copied while the old car still exists, because the new car is created only after
  // the old one is destroyed.
  const Vec3 pos = old->transform().position();
  const Quat rot = old->transform().rotation();
  rt().destroy(old->object());
  SceneObject& clone = rt().instantiate(tpl, pos, rot);
  // The one-argument form leaves the clone's control flag and engine as they are. The manager
  // cannot be null here, since the old car came from it.
  if (CarController* car = clone.get<CarController>()) m->register_player(car);
}

bool DriveOptionsHandler::apply_behaviour(int index) { return rt().service<VehicleSettings>().select_behaviour(index); }

bool DriveOptionsHandler::set_mobile_controller(int type) {
  return rt().service<VehicleSettings>().set_mobile_controller(type);
}

void DriveOptionsHandler::set_quality(int index) { rt().service<QualitySettings>().set_level(index, true); }

Dropdown* DropdownInitialiser::dropdown() const { return dropdown_.get(); }

void DropdownInitialiser::on_wake() {
  // Found before on_created runs, so the game's set-up can already call dropdown().
  dropdown_ = object().get<Dropdown>();
  on_created();
}

}  // namespace platform
