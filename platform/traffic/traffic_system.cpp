/*
 * Keeps a row of vehicles under the component's transform and moves them along its local z axis,
 * wrapping at the loop length. vehicles_ and distance_ run in parallel, so an insertion or removal
 * must touch both at the same index. set_density() alone changes their length; on_update() skips a
 * vehicle that is gone, whose slot stays until the next set_density().
 */
#include "platform/traffic/traffic_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/runtime.h"

namespace platform {

// 40 vehicles at 10 m give 400 m. The floors of 1 and 0.1 keep the length above zero, as fmod by
// zero yields NaN.
float TrafficSystem::loop_length() const { return std::max(1, max_vehicles) * std::max(spacing, 0.1f); }

void TrafficSystem::set_density(int n) {
  density_ = std::clamp(n, 0, std::max(max_vehicles, 0));
  // Drop the gone ones, then grow or shrink to the density.
  for (std::size_t i = vehicles_.size(); i-- > 0;) {
    // Going from the back, an erase shifts only entries already visited.
    if (vehicles_[i]) continue;
    vehicles_.erase(vehicles_.begin() + static_cast<std::ptrdiff_t>(i));
    distance_.erase(distance_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  while (static_cast<int>(vehicles_.size()) > density_) {
    rt().destroy(*vehicles_.back());
    vehicles_.pop_back();
    distance_.pop_back();
  }
  while (static_cast<int>(vehicles_.size()) < density_) {
    SceneObject& car = vehicle_template ? rt().instantiate(vehicle_template, transform())
                                        : rt().create_object("TrafficCar", &object());
    const float d = static_cast<float>(vehicles_.size()) * spacing;
    car.transform().set_local_position({0, 0, d});
    car.transform().set_local_rotation(Quat{});
    vehicles_.emplace_back(&car);
    distance_.push_back(d);
  }
}

std::vector<SceneObject*> TrafficSystem::vehicles() const {
  std::vector<SceneObject*> out;
  for (const auto& v : vehicles_)
    if (SceneObject* o = v.get()) out.push_back(o);
  return out;
}

void TrafficSystem::on_update() {
  const float len = loop_length();
  const float step = speed * rt().delta_time();
  for (std::size_t i = 0; i < vehicles_.size(); ++i) {
    SceneObject* car = vehicles_[i].get();
    if (car == nullptr) continue;
    // On a 400 m loop, a 10 m step from 395 m lands at 5 m.
    distance_[i] = std::fmod(distance_[i] + step, len);
    car->transform().set_local_position({0, 0, distance_[i]});
  }
}

}  // namespace platform
