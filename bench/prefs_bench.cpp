// Preference reads beside a plain hash-map look-up, and the end-of-frame flush of 100 changed
// keys to a real file beside a flush with nothing changed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/prefs/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 1000;
constexpr int kChangedPerFrame = 100;

std::vector<std::string> make_keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; ++i) keys.push_back(fmt::format("Car{}(Clone)_Upgrade", i));
  return keys;
}

class BenchDir {
 public:
  explicit BenchDir(const char* name)
      : path_(fs::temp_directory_path() / fmt::format("cargame-prefs-bench-{}-{}", ::getpid(), name)) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path file() const { return path_ / "prefs.db"; }

 private:
  fs::path path_;
};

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

// One frame's worth: 100 keys set, then the flush's one transaction (WAL, synchronous=NORMAL).
void BM_FlushHundredChangedKeys(benchmark::State& state) {
  BenchDir dir("flush");
  platform::Log log;
  const auto keys = make_keys();
  auto store = filled_store(dir, keys, log);
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < kChangedPerFrame; ++i) store->set_int(keys[static_cast<std::size_t>(i)], frame + i);
    if (!store->flush()) state.SkipWithError("flush failed");
  }
  state.SetItemsProcessed(state.iterations() * kChangedPerFrame);
}
BENCHMARK(BM_FlushHundredChangedKeys);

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
