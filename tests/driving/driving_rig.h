#pragma once
// The map scenes as the game builds them, a small stand-in for the menu scene (build 1), and
// a car tuning record that writes down every load, for the driving tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/names.h"
#include "driving/GameCarController.h"
#include "driving/GameVehicleSceneManager.h"
#include "driving/spawner.h"
#include "driving/uihandle.h"
#include "platform/assets/streamed.h"
#include "platform/core/runtime.h"
#include "platform/core/text.h"
#include "platform/input/input.h"
#include "platform/ui/controls.h"
#include "platform/render/environment.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/customization.h"
#include "scenes/cars.h"
#include "scenes/map_scene.h"

namespace driving_test {

using namespace platform;

inline constexpr double kFrame = 0.02;

// Writes "load <car object name> menu=<True|False>" into the shared event list.
class RecordingTuningRecord final : public TuningRecord {
 public:
  explicit RecordingTuningRecord(std::vector<std::string>& events) : events_(&events) {}
  void save(CarController&, bool) override {}
  void load(CarController& car, bool is_menu_scene) override {
    events_->push_back(fmt::format("load {} menu={}", car.object().name(), to_text(is_menu_scene)));
    ++loads;
  }
  void reset(CarController&, const CarController&) override {}
  int loads = 0;

 private:
  std::vector<std::string>* events_;
};

// Build 1 for these tests: a "meneger" with its manager, as a menu might have, and the
// vehicle scene manager; a preview spot where a test puts a car.
inline void build_test_menu(Runtime& rt) {
  SceneObject& meneger = rt.create_object("meneger");
  meneger.set_tag("meneger");
  meneger.add<uihandle>();
  rt.create_object("VehicleSceneManager").add<GameVehicleSceneManager>();
  rt.create_object("PreviewSpot");
}

class Driving : public ::testing::Test {
 protected:
  Driving() {
    scenes::register_maps(rt);
    rt.register_scene(1, "Menu", build_test_menu);
    auto record = std::make_unique<RecordingTuningRecord>(events);
    tuning = record.get();
    rt.service<Customization>().set_tuning_record(std::move(record));
  }

  // Opens map `map` (1..5); its first frame has not run yet.
  void open_map(int map) { rt.open_scene_now(scene_build::of_map(map)); }
  // Opens the map and runs frames until the streamed car is there.
  void open_map_with_car(int map) {
    open_map(map);
    frames(3);
    ASSERT_NE(car(), nullptr) << "the car did not arrive";
  }
  void frames(int n) { rt.run_frames(n, kFrame); }
  void seconds(double s) { rt.run_seconds(s, kFrame); }

  uihandle& manager() { return *rt.find_with_tag("meneger")->get<uihandle>(); }
  GameVehicleSceneManager& vehicles() { return *rt.find_first<GameVehicleSceneManager>(); }
  spawner& cars() { return *rt.find_first<spawner>(); }
  AssetLoader& loader() { return rt.service<AssetLoader>(); }
  SceneObject* car() { return manager().masinapr.get(); }
  CarController* controller() { return car() != nullptr ? car()->get<CarController>() : nullptr; }
  // Clicks the button at `path`, as a player would; false when there is none to click.
  bool tap(std::string_view path) {
    SceneObject* o = rt.find_path(path);
    Button* b = o != nullptr ? o->get<Button>() : nullptr;
    return b != nullptr && b->tap();
  }

  Runtime rt;
  std::vector<std::string> events;
  RecordingTuningRecord* tuning = nullptr;
};

}  // namespace driving_test
