// The game's scene changes on their own: the store and the cloud in memory, so that the frames
// hold only the runtime's and the scenes' work (building, waking, tearing down, freeing) and
// not the store's writes. Each iteration is one change there and back; the counters are the
// medians over the iterations of each change's frame and of the new scene's first frame.
//
//   BM_SceneChangeMenuMap   menu -> map 1 -> menu, the map played until the car has arrived
//   BM_LaunchSceneChanges   a new game each iteration, as a launch plays it: the intro's first
//                           frame, intro -> menu, the play button's loading screen -> map 1,
//                           the menu button -> menu; each scene's first time in its runtime
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <memory>
#include <vector>

#include "common/names.h"
#include "platform/cloud/cloud.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/controls.h"
#include "scenes/catalog.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kDt = 1.0 / 60;

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::unique_ptr<platform::Runtime> boot() {
  platform::RuntimeConfig config;
  config.seed = 7;
  config.date = platform::LocalDate{2026, 6, 1};
  auto rt = std::make_unique<platform::Runtime>(std::move(config));
  rt->install(std::make_unique<platform::Cloud>(*rt));
  rt->service<platform::PhysicsWorld>();
  rt->prefs().set_int(pref::SpawnIndex, 0);
  rt->prefs().set_int(pref::misiuni, 3);
  rt->prefs().set_int("primul", 1);  // past the first-start bonus
  scenes::register_all(*rt);
  rt->open_scene_now(scene_build::kIntro);
  return rt;
}

double timed_step(platform::Runtime& rt) {
  const auto t0 = Clock::now();
  rt.step(kDt);
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

void BM_SceneChangeMenuMap(benchmark::State& state) {
  auto rt = boot();
  rt->run_seconds(3, kDt);  // the intro opens the menu
  std::vector<double> to_map, map_first, to_menu, menu_first;
  for (auto _ : state) {
    rt->load_scene(scene_build::of_map(1));
    to_map.push_back(timed_step(*rt));
    map_first.push_back(timed_step(*rt));
    rt->run_seconds(1.5, kDt);  // the car streams in
    rt->load_scene(scene_build::kMenu);
    to_menu.push_back(timed_step(*rt));
    menu_first.push_back(timed_step(*rt));
    rt->run_seconds(0.5, kDt);
  }
  state.counters["to_map_us"] = median(to_map);
  state.counters["map_first_us"] = median(map_first);
  state.counters["to_menu_us"] = median(to_menu);
  state.counters["menu_first_us"] = median(menu_first);
}
BENCHMARK(BM_SceneChangeMenuMap)->Iterations(40)->Unit(benchmark::kMillisecond);

void tap(platform::Runtime& rt, std::string_view path) {
  platform::SceneObject* o = rt.find_path(path);
  platform::Button* b = o != nullptr ? o->get<platform::Button>() : nullptr;
  if (b == nullptr || !b->tap()) {
    std::fprintf(stderr, "scene_bench: cannot tap %.*s\n", static_cast<int>(path.size()), path.data());
    std::abort();
  }
}

// Steps until the active scene is `build`; the change's frame, timed, then the next one.
void step_into(platform::Runtime& rt, int build, std::vector<double>& change, std::vector<double>& first) {
  for (int i = 0; i < 600 && rt.active_scene().build_index() != build; ++i) {
    const double us = timed_step(rt);
    if (rt.active_scene().build_index() == build) change.push_back(us);
  }
  if (rt.active_scene().build_index() != build) {
    std::fprintf(stderr, "scene_bench: scene %d never opened\n", build);
    std::abort();
  }
  first.push_back(timed_step(rt));
}

void BM_LaunchSceneChanges(benchmark::State& state) {
  std::vector<double> boot_first, to_menu, menu_first, to_map, map_first, back, back_first;
  for (auto _ : state) {
    state.PauseTiming();
    auto rt = boot();
    state.ResumeTiming();
    boot_first.push_back(timed_step(*rt));
    step_into(*rt, scene_build::kMenu, to_menu, menu_first);
    rt->run_seconds(0.5, kDt);
    tap(*rt, "Canvas/MainMenu/Maps/Choose1");
    tap(*rt, "Canvas/MainMenu/Play");
    step_into(*rt, scene_build::of_map(1), to_map, map_first);
    rt->run_seconds(1.5, kDt);
    tap(*rt, "Canvas/MenuButton");
    step_into(*rt, scene_build::kMenu, back, back_first);
    state.PauseTiming();
    rt.reset();
    state.ResumeTiming();
  }
  state.counters["boot_first_us"] = median(boot_first);
  state.counters["to_menu_us"] = median(to_menu);
  state.counters["menu_first_us"] = median(menu_first);
  state.counters["to_map_us"] = median(to_map);
  state.counters["map_first_us"] = median(map_first);
  state.counters["back_to_menu_us"] = median(back);
  state.counters["back_first_us"] = median(back_first);
}
BENCHMARK(BM_LaunchSceneChanges)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
