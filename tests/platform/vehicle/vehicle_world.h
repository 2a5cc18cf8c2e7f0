#pragma once
// A flat world for vehicle tests: a ground box under y = 0 and cars built the way the scene
// builders build them (rigid body, body collider above the axles, car controller).
#include <string>

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car_controller.h"

namespace platform::testing_vehicle {

inline constexpr double kDt = 0.02;

// Tiles of 100 m: a ray against one huge box loses precision in Bullet.
inline SceneObject& make_ground(Runtime& rt, int tiles = 10) {
  SceneObject& g = rt.create_object("Ground");
  for (int i = 0; i < tiles; ++i)
    for (int k = 0; k < tiles; ++k) {
      SceneObject& t = rt.create_object("Tile", &g);
      t.transform().set_position({(i - tiles / 2) * 100.0f + 50.0f, -0.5f, (k - tiles / 2) * 100.0f + 50.0f});
      t.add<BoxCollider>(Vec3{100, 1, 100});
    }
  return g;
}

// Fills a car root: used directly and as a template builder.
template <class Controller = CarController>
Controller& build_car(SceneObject& o) {
  auto& rb = o.add<Rigidbody>();
  rb.mass = 1500;
  o.add<BoxCollider>(Vec3{1.8f, 1.0f, 4.2f}, Vec3{0, 0.8f, 0});
  return o.add<Controller>();
}

// The ride height of a car with default wheels: radius + travel × (1 − target).
inline constexpr float kRideHeight = 0.35f + 0.2f * 0.5f;

template <class Controller = CarController>
Controller& make_car(Runtime& rt, std::string name = "Car", Vec3 at = {0, kRideHeight, 0}) {
  SceneObject& o = rt.create_object(std::move(name));
  o.transform().set_position(at);
  return build_car<Controller>(o);
}

inline void set_axes(Runtime& rt, float vertical, float horizontal) {
  rt.service<Input>().set_axis("Vertical", vertical);
  rt.service<Input>().set_axis("Horizontal", horizontal);
}

}  // namespace platform::testing_vehicle
