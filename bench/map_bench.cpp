// Map 1 as the game plays it: the game booted on a store on disk, the menu's play button, the
// streamed car, mission M1 taken at its start trigger. Each benchmark iteration is one frame,
// timed on its own, so the median and the worst frame are reported beside the mean.
//
//   BM_MapSteadyDriving   the car driving (throttle held, a little lock to stay on the map)
//   BM_MapBusiestFrame    the same with mission M1 running
//   BM_ScriptedSession    a whole session per iteration, from the launch through the menu,
//                         the map and the car's arrival, the mission's start and checkpoints,
//                         back to the menu; the worst frame, and the worst of each kind,
//                         by the wall clock and by the thread's own running time
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <time.h>

#include "app/game.h"
#include "bench_dir.h"
#include "app/runner.h"
#include "app/script.h"
#include "platform/core/runtime.h"

namespace {

using Clock = std::chrono::steady_clock;

// The time this thread spent running, in µs: unlike the wall clock it leaves out the time the
// machine gave to other work, which on a shared machine is most of a frame's spikes.
double thread_cpu_us() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
}

// Up to the mission's start: the menu opens, map 1 loads, the car arrives and drives into M1's
// start trigger, where the offer's start button takes the mission.
constexpr const char* kToMap = R"(
pref SpawnIndex int 0
pref misiuni int 3
pref primul int 1
wait 3
expect scene 1
tap Canvas/MainMenu/Maps/Choose1
tap Canvas/MainMenu/Play
wait 2
expect scene 2
wait 1
expect log carloaded
)";

constexpr const char* kMissionStart = R"(
place SpawnPoint/Tico(Clone) 0 0.45 40
frames 3
expect active Canvas/Missions/M1/Offer
tap Canvas/Missions/M1/Offer/Start
frames 2
expect active World/Missions/M1/Checkpoints/c0
)";

constexpr const char* kDrive = R"(
hold Vertical 1
hold Horizontal 0.3
wait 5
)";

// The rest of the session: both checkpoints and the end, a drive, then back to the menu.
constexpr const char* kSessionEnd = R"(
place SpawnPoint/Tico(Clone) 0 0.45 120
frames 3
place SpawnPoint/Tico(Clone) 60 0.45 260
frames 3
expect pref completedmissions == 1
tap Canvas/Missions/M1/Win/Ok
hold Vertical 1
wait 3
hold Vertical 0
tap Canvas/MenuButton
wait 2
expect scene 1
wait 1
)";

std::vector<cargame::ScriptLine> parse(const char* text) {
  std::istringstream in(text);
  std::vector<cargame::ScriptLine> lines;
  std::string error;
  if (!cargame::parse_script(in, lines, error)) {
    std::fprintf(stderr, "map_bench: %s\n", error.c_str());
    std::abort();
  }
  return lines;
}

// A data folder of its own for each game.
std::string next_dir_name() {
  static int n = 0;
  return "map-" + std::to_string(n++);
}

// What a timed frame was: the kinds the session reports apart.
enum Kind { kPlain, kArrival, kMissionStartFrame, kSceneChange, kKinds };
constexpr const char* kKindNames[kKinds] = {"other_us", "arrival_us", "mission_start_us", "scene_change_us"};

struct FrameTimes {
  std::vector<double> us;
  std::vector<double> cpu_us;  // the thread's own time in the same frames
  std::vector<std::string> where;  // the script line each frame ran in, and its kind
  double worst[kKinds] = {};
  double worst_cpu = 0;
};

// The game with a script runner whose `wait` and `frames` lines time every frame; the work of
// the other lines that act on the game (a tap, a held axis) counts towards the next frame, as
// input handled in that frame would.
class TimedGame {
 public:
  TimedGame() : game_(options(dir_), null_), runner_(game_.rt(), null_) {
    runner_.set_handler("wait", [this](cargame::ScriptRunner& r, const cargame::ScriptLine& l) {
      const double seconds = *cargame::parse_number(l.args[0]);
      const auto now_us = [&] { return std::llround(r.rt().unscaled_time() * 1e6); };
      const long long end = now_us() + std::llround(seconds * 1e6);
      while (!r.has_quit()) {
        const long long half_frame = (std::llround(r.frame_dt() * 1e6) + 1) / 2;
        if (end - now_us() < half_frame) break;
        frame();
      }
      return std::string{};
    });
    runner_.set_handler("frames", [this](cargame::ScriptRunner& r, const cargame::ScriptLine& l) {
      const int n = *cargame::parse_int(l.args[0]);
      for (int i = 0; i < n && !r.has_quit(); ++i) frame();
      return std::string{};
    });
  }

  platform::Runtime& rt() { return game_.rt(); }

  void run(const char* script) {
    for (const cargame::ScriptLine& line : parse(script)) {
      const bool input = line.verb != "expect" && line.verb != "wait" && line.verb != "frames";
      line_ = line.source;
      const double c0 = thread_cpu_us();
      const auto t0 = Clock::now();
      const std::string problem = runner_.run(line);
      if (input) {
        carried_ += Clock::now() - t0;
        carried_cpu_us_ += thread_cpu_us() - c0;
      }
      if (line.verb == "tap" && line.args[0] == "Canvas/Missions/M1/Offer/Start") next_kind_ = kMissionStartFrame;
      if (!problem.empty()) {
        std::fprintf(stderr, "map_bench: %s\n", cargame::line_message(line, problem).c_str());
        std::abort();
      }
    }
  }

  // One frame at the script's rate, timed with the input carried into it.
  void frame() {
    platform::Runtime& r = rt();
    const int scene = r.active_scene().build_index();
    const std::size_t log_lines = r.log().lines().size();
    // The thread's clock is a system call (about 0.6 us here): read outside the wall clock's
    // window, so that the frame's wall time holds none of it.
    const double c0 = thread_cpu_us();
    const auto t0 = Clock::now();
    runner_.step_frame();
    const auto t1 = Clock::now();
    const double cpu_us = thread_cpu_us() - c0 + carried_cpu_us_;
    const double us = std::chrono::duration<double, std::micro>(t1 - t0 + carried_).count();
    carried_ = {};
    carried_cpu_us_ = 0;
    Kind kind = next_kind_;
    next_kind_ = kPlain;
    if (r.active_scene().build_index() != scene) kind = kSceneChange;
    const auto& lines = r.log().lines();
    for (std::size_t i = log_lines; i < lines.size(); ++i)
      if (lines[i].text == "carloaded") kind = kArrival;
    if (times_ != nullptr) {
      times_->us.push_back(us);
      times_->cpu_us.push_back(cpu_us);
      times_->worst_cpu = std::max(times_->worst_cpu, cpu_us);
      times_->where.push_back(line_ + " [" + kKindNames[kind] + "]");
      times_->worst[kind] = std::max(times_->worst[kind], us);
    }
  }

  void record(FrameTimes* t) { times_ = t; }

 private:
  static cargame::GameOptions options(const BenchDir& dir) {
    cargame::GameOptions o;
    o.data_dir = dir.path();
    o.seed = 7;
    o.date = platform::LocalDate{2026, 6, 1};
    return o;
  }

  BenchDir dir_{next_dir_name()};
  std::ostringstream null_;
  cargame::Game game_;
  cargame::ScriptRunner runner_;
  FrameTimes* times_ = nullptr;
  Clock::duration carried_{};
  double carried_cpu_us_ = 0;
  Kind next_kind_ = kPlain;
  std::string line_;
};

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// With CARGAME_BENCH_FRAMES set, each session prints its ten worst frames to stderr.
void print_worst(const FrameTimes& t) {
  std::vector<std::size_t> order(t.us.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const std::size_t n = std::min<std::size_t>(10, order.size());
  std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n), order.end(),
                    [&](std::size_t a, std::size_t b) { return t.us[a] > t.us[b]; });
  for (std::size_t i = 0; i < n; ++i)
    std::fprintf(stderr, "frame %4zu %9.1f us (cpu %7.1f)  %s\n", order[i], t.us[order[i]], t.cpu_us[order[i]],
                 t.where[order[i]].c_str());
  std::fprintf(stderr, "\n");
}

constexpr int kFrames = 3600;  // a minute at 60 fps: the car circles on map 1's ground

void timed_frames(benchmark::State& state, TimedGame& game) {
  std::vector<double> us;
  us.reserve(kFrames);
  for (auto _ : state) {
    const auto t0 = Clock::now();
    game.rt().step(1.0 / 60);
    const double d = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(d);
    us.push_back(d * 1e6);
  }
  state.counters["median_us"] = median(us);
  state.counters["worst_us"] = us.empty() ? 0 : *std::max_element(us.begin(), us.end());
}

void BM_MapSteadyDriving(benchmark::State& state) {
  TimedGame game;
  game.run(kToMap);
  game.run(kDrive);
  timed_frames(state, game);
}

void BM_MapBusiestFrame(benchmark::State& state) {
  TimedGame game;
  game.run(kToMap);
  game.run(kMissionStart);
  game.run(kDrive);
  timed_frames(state, game);
}

void BM_ScriptedSession(benchmark::State& state) {
  std::vector<double> worst;
  std::vector<double> worst_cpu;
  std::vector<double> kinds[kKinds];
  for (auto _ : state) {
    state.PauseTiming();
    FrameTimes t;
    {
      TimedGame game;
      game.record(&t);
      state.ResumeTiming();
      game.run(kToMap);
      game.run(kMissionStart);
      game.run(kDrive);
      game.run(kSessionEnd);
      state.PauseTiming();
    }
    state.ResumeTiming();
    worst.push_back(*std::max_element(t.us.begin(), t.us.end()));
    worst_cpu.push_back(t.worst_cpu);
    if (std::getenv("CARGAME_BENCH_FRAMES") != nullptr) print_worst(t);
    for (int k = 0; k < kKinds; ++k) kinds[k].push_back(t.worst[k]);
    state.counters["frames"] = static_cast<double>(t.us.size());
  }
  // The worst frame of each session, and of each kind in it: medians over the sessions (one
  // session's worst on a shared machine is mostly noise), and the worst of all.
  state.counters["worst_median_us"] = median(worst);
  state.counters["worst_us"] = *std::max_element(worst.begin(), worst.end());
  state.counters["worst_cpu_median_us"] = median(worst_cpu);
  state.counters["worst_cpu_us"] = *std::max_element(worst_cpu.begin(), worst_cpu.end());
  for (int k = 0; k < kKinds; ++k) state.counters[kKindNames[k]] = median(kinds[k]);
}

BENCHMARK(BM_MapSteadyDriving)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapBusiestFrame)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScriptedSession)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace
