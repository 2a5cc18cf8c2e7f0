// Preference reads beside a plain hash-map look-up, the end-of-frame flush of 100 changed keys
// to a real file (one timed run, and a distribution over 2,000 frames) beside a flush with
// nothing changed, and a scene change's hand-off of the checkpoint to the store's thread beside
// the same checkpoint run in the frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "bench_dir.h"
#include "platform/prefs/sqlite_store.h"

namespace {


constexpr int kKeys = 1000;
constexpr int kChangedPerFrame = 100;

std::vector<std::string> make_keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; ++i) keys.push_back(fmt::format("Car{}(Clone)_Upgrade", i));
  return keys;
}

// A store on disk holding every key, already flushed.
std::unique_ptr<platform::SqlitePreferenceStore> filled_store(const BenchDir& dir, const std::vector<std::string>& keys,
                                                              platform::Log& log) {
  auto store = platform::SqlitePreferenceStore::open(dir.file(), log);
  for (std::size_t i = 0; i < keys.size(); ++i) store->set_int(keys[i], static_cast<int>(i));
  store->flush();
  return store;
}

void BM_PrefsGetInt(benchmark::State& state) {
  BenchDir dir("read");
  platform::Log log;
  const auto keys = make_keys();
  auto store = filled_store(dir, keys, log);
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->get_int(keys[k]));
    k = (k + 1) % keys.size();
  }
}
BENCHMARK(BM_PrefsGetInt);

// Baseline: the same keys in a plain hash map.
void BM_UnorderedMapLookup(benchmark::State& state) {
  const auto keys = make_keys();
  std::unordered_map<std::string, int> map;
  for (int i = 0; i < kKeys; ++i) map.emplace(keys[static_cast<std::size_t>(i)], i);
  std::size_t k = 0;
  for (auto _ : state) {
    auto it = map.find(keys[k]);
    benchmark::DoNotOptimize(it == map.end() ? 0 : it->second);
    k = (k + 1) % keys.size();
  }
}
BENCHMARK(BM_UnorderedMapLookup);

// Frames of `per_frame` keys set (the i-th of frame f is keys[key_of(f, i)]), then each
// frame's flush: one transaction (WAL, synchronous=NORMAL).
template <class KeyOf>
void flush_frames(benchmark::State& state, const char* dir_name, int per_frame, KeyOf key_of) {
  BenchDir dir(dir_name);
  platform::Log log;
  const auto keys = make_keys();
  auto store = filled_store(dir, keys, log);
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < per_frame; ++i) store->set_int(keys[key_of(frame, i)], frame + i);
    if (!store->flush()) state.SkipWithError("flush failed");
  }
  state.SetItemsProcessed(state.iterations() * per_frame);
}

// One frame's worth: 100 keys set.
void BM_FlushHundredChangedKeys(benchmark::State& state) {
  flush_frames(state, "flush", kChangedPerFrame, [](int, int i) { return static_cast<std::size_t>(i); });
}
BENCHMARK(BM_FlushHundredChangedKeys);

// A mission start's frame: a few keys changed, so the flush is mostly its fixed cost (the
// transaction, the locks, a leaf page or two).
void BM_FlushFewChangedKeys(benchmark::State& state) {
  flush_frames(state, "few", 3, [](int f, int i) { return static_cast<std::size_t>((f * 37 + i * 311) % kKeys); });
}
BENCHMARK(BM_FlushFewChangedKeys);

// The flush as a distribution: 2,000 frames of 100 changed keys each, timed one by one, on a
// store that has already taken 3,000 such frames (its file and WAL grown, the heap settled).
// No scene changes: the WAL's automatic checkpoint is the only one, as in a session that
// stays on one map.
void BM_FlushDistribution(benchmark::State& state) {
  constexpr int kGrowFrames = 3000;
  constexpr int kTimedFrames = 2000;
  BenchDir dir("distribution");
  platform::Log log;
  const auto keys = make_keys();
  auto store = filled_store(dir, keys, log);
  int frame = 0;
  auto change = [&] {
    ++frame;
    for (int i = 0; i < kChangedPerFrame; ++i)
      store->set_int(keys[static_cast<std::size_t>((frame * 7 + i) % kKeys)], frame + i);
  };
  for (int i = 0; i < kGrowFrames; ++i) {
    change();
    store->flush();
  }
  std::vector<double> ms(kTimedFrames);
  for (auto _ : state) {
    for (double& t : ms) {
      change();
      const auto start = std::chrono::steady_clock::now();
      if (!store->flush()) state.SkipWithError("flush failed");
      t = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
  state.counters["max_ms"] = ms.back();
}
BENCHMARK(BM_FlushDistribution)->Iterations(1)->Unit(benchmark::kMillisecond);

// A scene change's hand-off of the checkpoint to the store's thread, as its frame pays it: the
// thread sleeps between checkpoints, so the hand-off wakes it. Beside it, the same checkpoint
// run in the frame, which the hand-off spares it. Each iteration follows a frame of a few
// changed keys; only the call is timed, and the checkpoint is waited for before the next one.
void BM_SceneChangeCheckpoint(benchmark::State& state) {
  const bool aside = state.range(0) == 1;
  BenchDir dir(aside ? "handoff" : "in-frame");
  platform::Log log;
  const auto keys = make_keys();
  auto store = filled_store(dir, keys, log);
  std::vector<double> us;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < 3; ++i)
      store->set_int(keys[static_cast<std::size_t>((frame * 37 + i * 311) % kKeys)], frame + i);
    if (!store->flush()) state.SkipWithError("flush failed");
    const auto start = std::chrono::steady_clock::now();
    if (aside)
      store->start_checkpoint();
    else
      store->checkpoint();
    const double d = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(d);
    us.push_back(d * 1e6);
    store->wait_for_checkpoint();
  }
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p90_us"] = us[us.size() * 9 / 10];
}
BENCHMARK(BM_SceneChangeCheckpoint)
    ->ArgName("aside")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Baseline: the end of a frame that changed nothing.
void BM_FlushNothingChanged(benchmark::State& state) {
  BenchDir dir("idle");
  platform::Log log;
  const auto keys = make_keys();
  auto store = filled_store(dir, keys, log);
  for (auto _ : state) benchmark::DoNotOptimize(store->flush());
}
BENCHMARK(BM_FlushNothingChanged);

}  // namespace
