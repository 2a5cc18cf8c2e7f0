// One frame of the runtime beside bare loops over as many objects: one through virtual calls
// that stay indirect, one the compiler inlines, the inlined one over objects of a component's
// size; and an empty runtime's frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/runtime.h"

namespace {

class Spinner : public platform::Component {
 public:
  float angle = 0;

 protected:
  void on_update() override { angle += rt().delta_time() * 90.0f; }
};

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
  platform::Runtime rt;
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) rt.create_object("o").add<Spinner>();
  rt.step(1.0 / 60);  // starts
  for (auto _ : state) rt.step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(1000)->Arg(10000)->Arg(100000);

// What a frame costs with nothing to run: the part of the frame above that no component adds.
void BM_EmptyFrame(benchmark::State& state) {
  platform::Runtime rt;
  rt.step(1.0 / 60);
  for (auto _ : state) rt.step(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame);

struct Updatable {
  virtual ~Updatable() = default;
  virtual void update(float dt) = 0;
};
struct BareSpinner final : Updatable {
  float angle = 0;
  void update(float dt) override { angle += dt * 90.0f; }
};
// A second override, so that the compiler cannot prove every Updatable a BareSpinner and
// the loop's calls stay indirect.
struct BareWobbler final : Updatable {
  float phase = 0;
  void update(float dt) override { phase -= dt; }
};

// Baseline: the same number of heap objects updated through a virtual call.
void BM_BareVirtualLoop(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  const bool wobblers = state.range(0) < 0;  // never, but the compiler cannot know
  std::vector<std::unique_ptr<Updatable>> objs;
  for (int i = 0; i < n; ++i) {
    if (wobblers)
      objs.push_back(std::make_unique<BareWobbler>());
    else
      objs.push_back(std::make_unique<BareSpinner>());
  }
  float dt = 1.0f / 60;
  for (auto _ : state) {
    for (auto& o : objs) o->update(dt);
    benchmark::DoNotOptimize(dt);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BareVirtualLoop)->Arg(1000)->Arg(10000)->Arg(100000);

// Baseline: the loop the compiler inlines, with the concrete class known.
void BM_InlinedLoop(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<BareSpinner>> objs;
  for (int i = 0; i < n; ++i) objs.push_back(std::make_unique<BareSpinner>());
  float dt = 1.0f / 60;
  for (auto _ : state) {
    for (auto& o : objs) o->update(dt);
    benchmark::DoNotOptimize(dt);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InlinedLoop)->Arg(1000)->Arg(10000)->Arg(100000);

// The inlined loop again, over objects as large as a Spinner component and laid out one after
// another as its class's pool lays them: what the frame costs over this is the frame's own,
// and what this costs over the loop above is the component's size.
struct SizedSpinner final : Updatable {
  float angle = 0;
  unsigned char rest[sizeof(platform::ConstructedComponent<Spinner>) - sizeof(BareSpinner)] = {};
  void update(float dt) override { angle += dt * 90.0f; }
};
static_assert(sizeof(SizedSpinner) == sizeof(platform::ConstructedComponent<Spinner>));

void BM_InlinedLoopComponentSized(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<SizedSpinner> room(n);
  std::vector<SizedSpinner*> objs;
  for (SizedSpinner& o : room) objs.push_back(&o);
  float dt = 1.0f / 60;
  for (auto _ : state) {
    for (SizedSpinner* o : objs) o->update(dt);
    benchmark::DoNotOptimize(dt);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InlinedLoopComponentSized)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
