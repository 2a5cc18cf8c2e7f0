#pragma once
// Map 1 as the game builds it, with the e36 streamed in: the tuning panel, its controls and the
// tuning service, for the panel's tests.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "customisation/RCC_CustomizerExample.h"
#include "driving/uihandle.h"
#include "platform/core/runtime.h"
#include "platform/ui/controls.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/chase_camera.h"
#include "scenes/catalog.h"

namespace tuning_test {

using namespace platform;

inline constexpr double kFrame = 0.02;
inline constexpr int kMap1 = 2;
inline const std::string kPanel = "Canvas/TuningPanel";
inline const std::string kCustomizer = "Canvas/TuningPanel/Customizer";
inline const std::string kCar = "e36(Clone)";

class TuningRig : public ::testing::Test {
 protected:
  TuningRig() {
    scenes::register_all(rt);
    prefs.set_int("harta", 1);
    prefs.set_int("SpawnIndex", 1);
  }

  // Opens map 1; `seconds` of game time then run (the car arrives in the first frames).
  void open_map(double seconds) {
    rt.open_scene_now(kMap1);
    run(seconds);
  }
  void run(double seconds) { rt.run_seconds(seconds, kFrame); }

  SceneObject& at(std::string_view path) {
    SceneObject* o = rt.find_path(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  template <class T>
  T& control(std::string_view path) {
    T* c = at(path).get<T>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  uihandle& manager() { return *rt.find_with_tag("meneger")->get<uihandle>(); }
  RCC_CustomizerExample& panel() { return control<RCC_CustomizerExample>(kPanel); }
  SceneObject* car_object() { return manager().masinapr.get(); }
  CarController& car() { return *car_object()->get<CarController>(); }
  ChaseCamera& camera() { return *manager().RCC_Camera.get(); }

  // Opens the tuning mode and the menus and pages above the control at `path`, as a player
  // finds it; the control itself.
  SceneObject& reveal(std::string_view path) {
    panel().SetCustomizationMode(true);
    SceneObject& o = at(path);
    for (SceneObject* p = &o; p != nullptr; p = p->parent()) p->set_active(true);
    return o;
  }

  // The car put at a point in the spawn point's frame, where the tuning service stands.
  void put_car(Vec3 local) {
    const Transform& spawn = at("SpawnPoint").transform();
    car_object()->transform().set_position(spawn.transform_point(local));
    car_object()->transform().set_rotation(spawn.rotation());
  }

  Runtime rt;
  PreferenceStore& prefs = rt.prefs();
};

}  // namespace tuning_test
