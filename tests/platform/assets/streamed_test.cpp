/*
 * Checks when and how asset loads are answered: on a later frame, ahead of that frame's updates,
 * with an asset or an error, and not at all once released. Each load gives a handle, and stepping
 * the runtime completes it. Completion listeners write the frame number into the same trace as the
 * marker component, so an expected trace shows both the frame and the order within it. Setup
 * registers one template and one material and uses up frame 1, which is why the first step in a
 * test is frame 2.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/assets/streamed.h"
#include "platform/core/runtime.h"

namespace platform {
namespace {

using Trace = std::vector<std::string>;
constexpr double kDt = 1.0 / 60;

struct Material {
  std::string name;
};

// The switch has no default, so a compiler that warns about unhandled enum values can point out a
// status added later.
const char* name_of(LoadStatus s) {
  switch (s) {
    case LoadStatus::Pending: return "pending";
    case LoadStatus::Succeeded: return "succeeded";
    case LoadStatus::Failed: return "failed";
  }
  return "?";
}

// Writes "frame N update" so that deliveries can be placed within a frame.
class FrameMarker : public Component {
 public:
  // Has to be set before the first frame, because on_update uses it unchecked.
  Trace* trace = nullptr;

 protected:
  void on_update() override { trace->push_back(fmt::format("frame {} update", rt().frame_count())); }
};

class Streamed : public ::testing::Test {
 protected:
  // Declared before the loader, which is a reference taken from it during construction.
  Runtime rt;
  Trace trace;
  AssetLoader& loader = rt.service<AssetLoader>();
  TemplateRef car = make_template("Tico", [](SceneObject&) {});
  std::shared_ptr<Material> sky = std::make_shared<Material>(Material{"Night"});

  void SetUp() override {
    loader.add_template("cars/tico", car);
    loader.add("skys/night", sky);
    rt.create_object("Marker").add<FrameMarker>().trace = &trace;
    // Lets the marker run once and then drops its "frame 1 update", so tests begin with an empty
    // trace.
    rt.step(kDt);
    trace.clear();
  }
  template <class T>
  void note_completion(LoadHandle<T>& h, std::string label) {
    // The label is captured by value because the listener runs long after this call has returned.
    // On success the error is empty, so the line ends in a space: "frame 2 car succeeded ".
    h.on_completed([this, label](const LoadHandle<T>& done) {
      trace.push_back(fmt::format("frame {} {} {} {}", rt.frame_count(), label, name_of(done.status()),
                                  done.error()));
    });
  }
};

TEST_F(Streamed, SucceedsOnALaterFrameBeforeItsUpdates) {
  TemplateLoad h = loader.load(TemplateAsset{"cars/tico"});
  note_completion(h, "car");
  EXPECT_FALSE(h.is_done());
  EXPECT_EQ(h.result(), nullptr);
  EXPECT_TRUE(trace.empty());  // never inside the call
  rt.step(kDt);
  EXPECT_EQ(trace, (Trace{"frame 2 car succeeded ", "frame 2 update"}));
  EXPECT_TRUE(h.is_done());
  EXPECT_EQ(h.result(), car);
  EXPECT_EQ(rt.instantiate(h.result()).name(), "Tico(Clone)");
  rt.step(kDt);  // delivered once
  EXPECT_EQ(trace.size(), 3u);
}

TEST_F(Streamed, LatencyInFramesPerAddress) {
  // Asked for after frame 1 with a latency of 3, the sky is due on frame 4. The car has the
  // default of 1 and arrives on frame 2, although it was requested second.
  loader.set_latency("skys/night", 3);
  auto sky_load = loader.load(AssetRef<Material>{"skys/night"});
  auto car_load = loader.load(TemplateAsset{"cars/tico"});
  note_completion(sky_load, "sky");
  note_completion(car_load, "car");
  rt.run_frames(3, kDt);
  EXPECT_EQ(trace, (Trace{"frame 2 car succeeded ", "frame 2 update", "frame 3 update", "frame 4 sky succeeded ",
                          "frame 4 update"}));
  EXPECT_EQ(sky_load.result()->name, "Night");
}

// A load asked for inside a frame is still delivered on a later one.
class Requester : public Component {
 public:
  // This and the trace must be set before the component's first frame, since on_start and the
  // listener use them unchecked.
  AssetLoader* loader = nullptr;
  TemplateLoad handle;
  Trace* trace = nullptr;

 protected:
  void on_start() override {
    handle = loader->load(TemplateAsset{"cars/tico"});
    // Passing the component ties the listener to its life: once it is destroyed, the delivery is
    // skipped.
    handle.on_completed(*this, [this](const TemplateLoad&) {
      trace->push_back(fmt::format("frame {} delivered", rt().frame_count()));
    });
  }
};

TEST_F(Streamed, RequestedDuringAFrameArrivesOnTheNext) {
  auto& r = rt.create_object("Spawner").add<Requester>();
  r.loader = &loader;
  r.trace = &trace;
  // The component starts within frame 2 and asks for its load there, so the earliest delivery is
  // frame 3.
  rt.step(kDt);
  rt.step(kDt);
  EXPECT_EQ(trace, (Trace{"frame 2 update", "frame 3 delivered", "frame 3 update"}));
}

// With force set, the error is injected into the loader beforehand; otherwise the loader must find
// the problem itself and produce exactly this text.
struct FailureCase {
  const char* name;
  std::string address;
  bool force;
  std::string error;
};

// GoogleTest finds this by argument type and prints the short name in place of the raw contents.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class StreamedFailure : public Streamed, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StreamedFailure, FailsOnALaterFrameWithAnError) {
  const auto& c = GetParam();
  if (c.force) loader.set_failure(c.address, c.error);
  TemplateLoad h = loader.load(TemplateAsset{c.address});
  note_completion(h, "car");
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(h.error(), "");
  rt.step(kDt);
  EXPECT_EQ(trace, (Trace{"frame 2 car failed " + c.error, "frame 2 update"}));
  EXPECT_EQ(h.status(), LoadStatus::Failed);
  EXPECT_EQ(h.result(), nullptr);
  // A failed load holds no asset, so there is nothing to release.
  EXPECT_EQ(loader.held_count(), 0u);
}

// The last argument names each test after its case. GoogleTest allows only letters, digits and
// underscores there, so case names have no spaces.
INSTANTIATE_TEST_SUITE_P(
    Loads, StreamedFailure,
    ::testing::Values(FailureCase{"Forced", "cars/tico", true, "connection lost"},
                      FailureCase{"UnknownAddress", "cars/none", false, "no asset at address \"cars/none\""},
                      FailureCase{"OtherType", "skys/night", false,
                                  "the asset at address \"skys/night\" is of another type"},
                      FailureCase{"NoReference", "", false, "no asset reference is set"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Streamed, ForcedFailureCanBeCleared) {
  // No text is given, so the error falls back to "load failed".
  loader.set_failure("cars/tico");
  auto failed = loader.load(TemplateAsset{"cars/tico"});
  loader.clear_failure("cars/tico");  // the load in flight keeps its outcome
  auto ok = loader.load(TemplateAsset{"cars/tico"});
  rt.step(kDt);
  EXPECT_EQ(failed.status(), LoadStatus::Failed);
  EXPECT_EQ(failed.error(), "load failed");
  EXPECT_EQ(ok.status(), LoadStatus::Succeeded);
}

TEST_F(Streamed, ReleasedBeforeCompletionDeliversNothing) {
  // The load is due on frame 3 and released after frame 2. The three frames that follow run past
  // the due time to show that nothing arrives late.
  loader.set_latency("cars/tico", 2);
  TemplateLoad h = loader.load(TemplateAsset{"cars/tico"});
  note_completion(h, "car");
  rt.step(kDt);
  h.release();
  EXPECT_EQ(loader.pending_count(), 0u);
  rt.run_frames(3, kDt);
  EXPECT_EQ(trace, (Trace{"frame 2 update", "frame 3 update", "frame 4 update", "frame 5 update"}));
  EXPECT_FALSE(h.is_done());
  EXPECT_FALSE(h.valid());
  EXPECT_EQ(h.result(), nullptr);
  EXPECT_EQ(loader.held_count(), 0u);
}

TEST_F(Streamed, ReleaseOfADeliveredLoadLetsGoOfTheAsset) {
  TemplateLoad a = loader.load(TemplateAsset{"cars/tico"});
  TemplateLoad b = loader.load(TemplateAsset{"cars/tico"});
  rt.step(kDt);
  // Holds are counted per load, not per asset: two loads of one address make 2.
  EXPECT_EQ(loader.held_count("cars/tico"), 2u);
  TemplateLoad copy = a;
  a.release();
  // Releasing twice counts once; otherwise the hold that belongs to b would be lost and the count
  // would be 0.
  a.release();
  EXPECT_EQ(copy.result(), nullptr);  // every copy of the handle sees the release
  EXPECT_EQ(loader.held_count("cars/tico"), 1u);
  EXPECT_EQ(b.result(), car);
}

TEST_F(Streamed, ListenerAddedAfterCompletionRunsOnTheNextFrame) {
  TemplateLoad h = loader.load(TemplateAsset{"cars/tico"});
  rt.step(kDt);
  // Even on a finished load the listener is not called inside on_completed, so callers can rely on
  // it running later.
  note_completion(h, "late");
  EXPECT_TRUE(trace.size() == 1u);  // only frame 2's update
  rt.step(kDt);
  EXPECT_EQ(trace, (Trace{"frame 2 update", "frame 3 late succeeded ", "frame 3 update"}));
}

TEST_F(Streamed, ListenerOfADestroyedComponentIsSkipped) {
  auto& r = rt.create_object("Spawner").add<Requester>();
  r.loader = &loader;
  r.trace = &trace;
  rt.step(kDt);  // starts: the load is requested
  // Destroyed after the request but before the delivery, which would have come on frame 3.
  rt.destroy(r.object());
  rt.step(kDt);
  EXPECT_EQ(trace, (Trace{"frame 2 update", "frame 3 update"}));
}

TEST_F(Streamed, ListenerHoldingItsOwnHandleIsLetGoAfterDelivery) {
  auto h = std::make_shared<TemplateLoad>(loader.load(TemplateAsset{"cars/tico"}));
  std::weak_ptr<TemplateLoad> watch = h;
  // This makes a cycle: the load keeps the listener and the listener keeps the handle. Dropping
  // listeners after delivery breaks it, and the weak pointer shows that.
  h->on_completed([h](const TemplateLoad&) {});  // the listener keeps the handle alive
  h.reset();
  EXPECT_FALSE(watch.expired());
  rt.step(kDt);
  EXPECT_TRUE(watch.expired());
}

TEST_F(Streamed, ListenerReleasingAnotherLoadDueTheSameFrameSilencesIt) {
  TemplateLoad first = loader.load(TemplateAsset{"cars/tico"});
  TemplateLoad second = loader.load(TemplateAsset{"cars/tico"});
  // Both loads are due on frame 2. The first is delivered first, so its release must still stop
  // the second within the same frame.
  first.on_completed([&](const TemplateLoad&) { second.release(); });
  note_completion(second, "second");
  rt.step(kDt);
  EXPECT_EQ(trace, (Trace{"frame 2 update"}));
  // Only the first load still holds the asset.
  EXPECT_EQ(loader.held_count(), 1u);
}

}  // namespace
}  // namespace platform
