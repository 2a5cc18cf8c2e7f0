// One frame of a driving scene with 20 cars under way, beside the same scene with every
// engine off. Frames are 0.02 s, so each holds exactly one physics step.
#include <benchmark/benchmark.h>

#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/scene_manager.h"

namespace {

using namespace platform;

constexpr double kDt = 0.02;
constexpr int kCars = 20;

void build_scene(Runtime& rt, bool engines_on) {
  SceneObject& ground = rt.create_object("Ground");
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 4; ++k) {
      SceneObject& t = rt.create_object("Tile", &ground);
      t.transform().set_position({(i - 2) * 100.0f + 50.0f, -0.5f, (k - 2) * 100.0f + 50.0f});
      t.add<BoxCollider>(Vec3{100, 1, 100});
    }
  rt.create_object("Manager").add<VehicleSceneManager>();
  rt.create_object("Camera").add<ChaseCamera>();
  rt.create_object("Dashboard").add<Dashboard>();
  for (int i = 0; i < kCars; ++i) {
    SceneObject& o = rt.create_object("Car");
    o.transform().set_position({(i % 5 - 2) * 20.0f, 0.45f, (i / 5 - 2) * 20.0f});
    auto& rb = o.add<Rigidbody>();
    rb.mass = 1500;
    o.add<BoxCollider>(Vec3{1.8f, 1.0f, 4.2f}, Vec3{0, 0.8f, 0});
    auto& car = o.add<CarController>();
    car.engine_running = engines_on;
  }
  // Every car takes the player's inputs: full throttle, half lock, so each drives in a circle.
  rt.service<Input>().set_axis("Vertical", 1);
  rt.service<Input>().set_axis("Horizontal", 0.5f);
}

void frame(benchmark::State& state, bool engines_on) {
  Runtime rt;
  build_scene(rt, engines_on);
  rt.run_frames(100, kDt);  // up to speed
  for (auto _ : state) rt.step(kDt);
  state.SetItemsProcessed(state.iterations() * kCars);
}

void BM_FrameTwentyCarsDriving(benchmark::State& state) { frame(state, true); }
void BM_FrameTwentyCarsEnginesOff(benchmark::State& state) { frame(state, false); }

BENCHMARK(BM_FrameTwentyCarsDriving);
BENCHMARK(BM_FrameTwentyCarsEnginesOff);

}  // namespace
