/*
 * Polls the active player car each frame for its speed and switches the customisation menu along
 * with the view.
 */
#include "platform/vehicle/dashboard.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/scene_manager.h"

namespace platform {

void Dashboard::set_view(DashboardView v) {
  view = v;
  if (SceneObject* menu = customization_menu.get()) menu->set_active(v == DashboardView::Customization);
}

void Dashboard::on_update() {
  const VehicleSceneManager* m = VehicleSceneManager::find(rt());
  const CarController* car = m != nullptr ? m->active_player_vehicle.get() : nullptr;
  // The fraction is cut off, not rounded: a speed of -12.7 shows as 12.
  shown_speed_ = car != nullptr ? static_cast<int>(std::fabs(car->speed())) : 0;
}

}  // namespace platform
