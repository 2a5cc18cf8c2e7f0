// One physics step of a loaded world (200 bodies resting on the ground, 50 trigger volumes
// with bodies inside) beside a step of an empty world, and the two queries the game uses
// most, in the loaded world.
#include <benchmark/benchmark.h>

#include "platform/core/runtime.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

using namespace platform;

class StayCounter : public Component {
 public:
  int stays = 0;
  void on_trigger_stay(Collider&) override { ++stays; }
};

// 200 boxes and balls on a 20 x 10 grid, 3 m apart; a trigger over every fourth one.
void build_loaded(Runtime& rt) {
  auto& ground = rt.create_object("ground");
  ground.add<BoxCollider>(Vec3{200, 1, 200});
  int triggers = 0;
  for (int i = 0; i < 200; ++i) {
    const float x = static_cast<float>(i % 20) * 3.0f - 30.0f;
    const float z = static_cast<float>(i / 20) * 3.0f - 15.0f;
    auto& body = rt.create_object("body");
    body.transform().set_position({x, 1.0f, z});
    if (i % 2 == 0)
      body.add<BoxCollider>(Vec3{1, 1, 1});
    else
      body.add<SphereCollider>(0.5f);
    body.add<Rigidbody>();
    if (i % 4 == 0 && triggers < 50) {
      auto& zone = rt.create_object("zone");
      zone.transform().set_position({x, 1.0f, z});
      zone.add<BoxCollider>(Vec3{2, 2, 2}).is_trigger = true;
      zone.add<StayCounter>();
      ++triggers;
    }
  }
  // Let the pile settle, so the steps measured are the steady state of a scene; the stays
  // counted so far are not the measured steps'.
  for (int i = 0; i < 100; ++i) rt.service<PhysicsWorld>().fixed_step(0.02);
  for (StayCounter* c : rt.find_all<StayCounter>()) c->stays = 0;
}

void BM_PhysicsStep_Empty(benchmark::State& state) {
  Runtime rt;
  PhysicsWorld& world = rt.service<PhysicsWorld>();
  for (auto _ : state) world.fixed_step(0.02);
}
BENCHMARK(BM_PhysicsStep_Empty);

void BM_PhysicsStep_200Bodies50Triggers(benchmark::State& state) {
  Runtime rt;
  build_loaded(rt);
  PhysicsWorld& world = rt.service<PhysicsWorld>();
  for (auto _ : state) world.fixed_step(0.02);
  long long stays = 0;
  for (StayCounter* c : rt.find_all<StayCounter>()) stays += c->stays;
  // Every volume holds a body in every step, or the figure measures less than it says.
  if (stays != 50 * static_cast<long long>(state.iterations())) state.SkipWithError("a trigger volume lost its body");
  state.counters["stays_per_step"] = static_cast<double>(stays) / static_cast<double>(state.iterations());
  state.counters["bodies"] = static_cast<double>(world.body_count());
}
BENCHMARK(BM_PhysicsStep_200Bodies50Triggers);

void BM_LineCast_Loaded(benchmark::State& state) {
  Runtime rt;
  build_loaded(rt);
  PhysicsWorld& world = rt.service<PhysicsWorld>();
  for (auto _ : state) benchmark::DoNotOptimize(world.line_cast({-31, 1, 0}, {31, 1, 0}));
}
BENCHMARK(BM_LineCast_Loaded);

void BM_CheckSphere_Loaded(benchmark::State& state) {
  Runtime rt;
  build_loaded(rt);
  PhysicsWorld& world = rt.service<PhysicsWorld>();
  for (auto _ : state) benchmark::DoNotOptimize(world.check_sphere({1.5f, 0.3f, 0}, 0.4f));
}
BENCHMARK(BM_CheckSphere_Loaded);

}  // namespace
