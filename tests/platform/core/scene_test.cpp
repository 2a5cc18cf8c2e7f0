#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "tests/platform/core/recorder.h"

namespace platform::testing {
namespace {

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    rt.register_scene(0, "Intro", [this](Runtime& r) { r.create_object("IntroRoot").add<Recorder>(trace); });
    rt.register_scene(1, "Menu", [this](Runtime& r) {
      auto& root = r.create_object("MenuRoot");
      root.set_tag("meneger");
      root.add<Recorder>(trace);
    });
  }
  Runtime rt;
  Trace trace;
};

TEST_F(SceneTest, LoadAtOnceTakesEffectAtTheEndOfTheFrame) {
  rt.open_scene_now(0);
  EXPECT_EQ(rt.active_scene().build_index(), 0);
  EXPECT_EQ(rt.active_scene().name(), "Intro");
  rt.load_scene(1);
  EXPECT_NE(rt.find_path("IntroRoot"), nullptr);  // still there until the frame ends
  rt.step(0.02);
  EXPECT_EQ(rt.active_scene().build_index(), 1);
  EXPECT_EQ(rt.find_path("IntroRoot"), nullptr);
  EXPECT_NE(rt.find_with_tag("meneger"), nullptr);
}

TEST_F(SceneTest, UnknownBuildNumberIsRefusedWithAnErrorLine) {
  rt.open_scene_now(0);
  rt.load_scene(9);
  auto op = rt.load_scene_async(7);
  rt.run_frames(20, 0.02);
  EXPECT_EQ(rt.active_scene().build_index(), 0);
  EXPECT_TRUE(op->refused());
  EXPECT_FALSE(op->is_done());
  EXPECT_TRUE(rt.log().has(LogLevel::Error, "Scene with build index 9 couldn't be loaded because it is not in the build"));
}

TEST_F(SceneTest, BackgroundLoadStopsAtNineTenthsThenActivates) {
  rt.set_scene_load_frames(3);
  rt.open_scene_now(0);
  auto op = rt.load_scene_async(1);
  std::vector<float> seen;
  for (int i = 0; i < 3; ++i) {
    rt.step(0.02);
    seen.push_back(op->progress());
  }
  EXPECT_FLOAT_EQ(seen[0], 0.3f);
  EXPECT_FLOAT_EQ(seen[1], 0.6f);
  EXPECT_FLOAT_EQ(seen[2], 1.0f);  // reached 0.9 and activated at the end of that frame
  EXPECT_TRUE(op->is_done());
  EXPECT_EQ(rt.active_scene().build_index(), 1);
}

TEST_F(SceneTest, KeptObjectsSurviveLoadsAndStayFindable) {
  rt.open_scene_now(0);
  auto& keep = rt.create_object("Keeper");
  keep.set_tag("Radio");
  keep.add<Recorder>(trace, "keeper").record_frames = false;
  rt.keep_across_loads(keep);
  Ref<SceneObject> ref = keep;
  trace.clear();
  rt.load_scene(1);
  rt.step(0.02);
  EXPECT_TRUE(ref);
  EXPECT_EQ(rt.find_with_tag("Radio"), ref.get());
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "keeper.disable"), 0);
}

TEST_F(SceneTest, DelayedDestroyOutlivesASceneChange) {
  rt.open_scene_now(0);
  auto& cam = rt.create_object("Camera");
  rt.keep_across_loads(cam);
  Ref<SceneObject> ref = cam;
  // The caller lives in the old scene and is gone after the load; the destroy still happens.
  rt.destroy(cam, 1.0);
  rt.load_scene(1);
  rt.run_frames(49, 0.02);
  EXPECT_TRUE(ref);
  rt.step(0.02);
  EXPECT_FALSE(ref);
}

TEST_F(SceneTest, TimeScaleSurvivesLoads) {
  rt.open_scene_now(0);
  rt.set_time_scale(0);
  rt.load_scene(1);
  rt.step(0.02);
  EXPECT_EQ(rt.time_scale(), 0.0f);
}

TEST_F(SceneTest, UnloadDisablesAndDestroysTheOldScene) {
  rt.open_scene_now(0);
  rt.step(0.02);
  trace.clear();
  rt.load_scene(1);
  rt.step(0.02);
  EXPECT_EQ(trace, (Trace{"IntroRoot.update", "IntroRoot.late", "IntroRoot.disable", "IntroRoot.destroy",
                          "MenuRoot.wake", "MenuRoot.enable"}));
}

// A component that leaves something behind when it goes: an object made in its on_disable or
// on_destroy, as an explosion or a sound left where a car was.
class LeavesBehind : public Component {
 public:
  LeavesBehind(Trace& trace, bool on_disable, int generations)
      : trace_(&trace), on_disable_(on_disable), generations_(generations) {}

 protected:
  void on_disable() override {
    if (on_disable_) leave();
  }
  void on_destroy() override {
    if (!on_disable_) leave();
  }

 private:
  void leave() {
    auto& left = rt().create_object("Left" + std::to_string(generations_));
    left.add<Recorder>(*trace_);
    if (generations_ > 1) left.add<LeavesBehind>(*trace_, on_disable_, generations_ - 1);
  }
  Trace* trace_;
  bool on_disable_;
  int generations_;
};

// What the old scene's callbacks make while it closes is part of it and goes with it: nothing
// is left running in no scene, nothing can be found, and the new scene is all there is.
TEST_F(SceneTest, ObjectsMadeWhileTheSceneClosesGoWithIt) {
  for (const bool on_disable : {true, false}) {
    for (const int generations : {1, 3}) {
      SCOPED_TRACE(std::string(on_disable ? "on_disable" : "on_destroy") + " x" + std::to_string(generations));
      rt.register_scene(2, "Leaving", [&](Runtime& r) {
        r.create_object("Car").add<LeavesBehind>(trace, on_disable, generations);
      });
      rt.open_scene_now(2);
      rt.step(0.02);
      trace.clear();
      rt.load_scene(1);
      rt.step(0.02);
      for (int g = 1; g <= generations; ++g) EXPECT_EQ(rt.find_path("Left" + std::to_string(g)), nullptr);
      ASSERT_EQ(rt.active_scene().roots().size(), 1u);
      EXPECT_EQ(rt.active_scene().roots()[0]->name(), "MenuRoot");
      // Each thing left behind woke and went in the change's frame, and runs no more after it.
      EXPECT_EQ(std::count(trace.begin(), trace.end(), "Left1.destroy"), 1);
      trace.clear();
      for (int f = 0; f < 40; ++f) rt.step(0.02);
      for (const std::string& line : trace) EXPECT_EQ(line.rfind("MenuRoot.", 0), 0u) << line;
      rt.open_scene_now(0);
    }
  }
}

// One that leaves another of itself behind every time never lets the scene close: after a
// bound the rest goes without callbacks, with an error line, and the scene still changes.
TEST_F(SceneTest, AnEndlessChainOfLeftoversStillLetsTheSceneChange) {
  rt.register_scene(2, "Leaving", [&](Runtime& r) {
    r.create_object("Car").add<LeavesBehind>(trace, false, 1000);
  });
  rt.open_scene_now(2);
  rt.step(0.02);
  rt.load_scene(1);
  rt.step(0.02);
  EXPECT_TRUE(rt.log().has("Objects were still being made as the scene closed; they go without their callbacks"));
  ASSERT_EQ(rt.active_scene().roots().size(), 1u);
  EXPECT_EQ(rt.active_scene().roots()[0]->name(), "MenuRoot");
  trace.clear();
  for (int f = 0; f < 40; ++f) rt.step(0.02);
  for (const std::string& line : trace) EXPECT_EQ(line.rfind("MenuRoot.", 0), 0u) << line;
}

// ---- The replaced scene's memory -----------------------------------------------------------
// Its callbacks run in the change's frame; its memory goes back over the frames after it.

struct Lives {
  int made = 0;
  int freed = 0;
  int alive() const { return made - freed; }
};

class Counted : public Component {
 public:
  explicit Counted(Lives& lives) : lives_(&lives) { ++lives_->made; }
  ~Counted() override { ++lives_->freed; }

 private:
  Lives* lives_;
};

class ReplacedScene : public ::testing::Test {
 protected:
  static constexpr int kObjects = 100;  // in scene 1, half of them children of the other half

  ReplacedScene() {
    rt.register_scene(0, "Empty", [](Runtime&) {});
    rt.register_scene(1, "Full", [this](Runtime& r) {
      for (int i = 0; i < kObjects / 2; ++i) {
        auto& parent = r.create_object("P" + std::to_string(i));
        parent.add<Counted>(lives);
        r.create_object("C", &parent).add<Counted>(lives);
      }
    });
  }
  // Frames until every component made is freed; -1 past `limit`.
  int frames_until_all_freed(int limit) {
    for (int f = 0; f < limit; ++f) {
      if (lives.alive() == 0) return f;
      rt.step(0.02);
    }
    return lives.alive() == 0 ? limit : -1;
  }

  Lives lives;  // outlives the runtime, whose end frees what is left
  Runtime rt;
};

TEST_F(ReplacedScene, IsUnreachableAtOnceAndFreedOverTheNextFrames) {
  rt.open_scene_now(1);
  rt.step(0.02);
  std::vector<Ref<Counted>> refs;
  std::vector<const void*> slots;
  for (Counted* c : rt.find_all<Counted>()) {
    refs.emplace_back(c);
    slots.push_back(c);
  }
  ASSERT_EQ(refs.size(), std::size_t{kObjects});

  rt.load_scene(0);
  rt.step(0.02);
  EXPECT_EQ(rt.active_scene().build_index(), 0);
  for (const auto& r : refs) EXPECT_FALSE(r);
  EXPECT_EQ(rt.find_path("P0"), nullptr);
  EXPECT_TRUE(rt.find_all<Counted>().empty());
  EXPECT_EQ(lives.alive(), kObjects);  // nothing freed in the change's frame
  rt.step(0.02);
  EXPECT_EQ(lives.alive(), kObjects);  // nor in the new scene's first

  int last = lives.alive();
  int frames = 0;
  while (lives.alive() > 0 && frames < 50) {
    rt.step(0.02);
    ++frames;
    EXPECT_LT(lives.alive(), last) << "frame " << frames << " freed nothing";
    last = lives.alive();
  }
  EXPECT_EQ(lives.alive(), 0);
  EXPECT_GT(frames, 1);  // in slices

  // The slots went back to the class's pool: a new component takes one of them.
  auto& again = rt.create_object("again").add<Counted>(lives);
  EXPECT_NE(std::find(slots.begin(), slots.end(), static_cast<const void*>(&again)), slots.end());
}

TEST_F(ReplacedScene, ChangingSceneEveryFrameKeepsTheBacklogBounded) {
  rt.open_scene_now(1);
  int most = 0;
  for (int f = 0; f < 300; ++f) {
    rt.load_scene(1);
    rt.step(0.02);
    most = std::max(most, lives.alive());
  }
  // A 32nd of the backlog goes every frame, so it levels off near 34 scenes' worth.
  EXPECT_LT(most, 50 * kObjects);
  rt.load_scene(0);
  EXPECT_GE(frames_until_all_freed(200), 0);
}

TEST_F(ReplacedScene, ObjectsStillWaitingForTheirStartAreFreedSafely) {
  // Made in the frame whose end replaces their scene, or just before a scene opened at once
  // frees them: the next frame's starts must not reach their memory.
  rt.open_scene_now(1);
  rt.post(1, [this] {
    for (int i = 0; i < 40; ++i) rt.create_object("late").add<Counted>(lives);
    rt.load_scene(0);
  });
  rt.step(0.02);
  EXPECT_EQ(rt.active_scene().build_index(), 0);
  EXPECT_GE(frames_until_all_freed(50), 0);

  for (int i = 0; i < 40; ++i) rt.create_object("early").add<Counted>(lives);
  rt.open_scene_now(1);
  EXPECT_EQ(lives.alive(), kObjects);
  rt.step(0.02);
  EXPECT_EQ(rt.find_all<Counted>().size(), std::size_t{kObjects});
}

TEST_F(ReplacedScene, OpeningAtOnceQuitAndTheRuntimesEndFreeEverything) {
  rt.open_scene_now(1);
  rt.open_scene_now(0);  // outside a frame: nothing to spare it for
  EXPECT_EQ(lives.alive(), 0);

  rt.open_scene_now(1);
  rt.load_scene(0);
  rt.step(0.02);
  ASSERT_GT(lives.alive(), 0);
  rt.quit();
  EXPECT_EQ(lives.alive(), 0);

  Lives left;
  {
    Runtime other;
    other.register_scene(1, "Full", [&left](Runtime& r) { r.create_object("o").add<Counted>(left); });
    other.register_scene(0, "Empty", [](Runtime&) {});
    other.open_scene_now(1);
    other.load_scene(0);
    other.step(0.02);
    ASSERT_EQ(left.alive(), 1);
  }
  EXPECT_EQ(left.alive(), 0);
}

// ---- Scene requests queue ------------------------------------------------------------------
// Each request, at once or in the background, of the same scene or another, replaces the
// scenes in its turn: one per frame end, in request order, a background one once loaded.

using Ops = std::vector<std::shared_ptr<SceneLoadOp>>;

struct Requests {
  const char* name;
  std::function<Ops(Runtime&)> request;  // made in one frame; returns the background loads
  Trace expected;
};

void PrintTo(const Requests& r, std::ostream* os) { *os << r.name; }

class SceneRequests : public ::testing::TestWithParam<Requests> {};

TEST_P(SceneRequests, ReplaceTheScenesInTurn) {
  Runtime rt;
  Trace t;
  for (int b : {0, 1, 2}) {
    rt.register_scene(b, "Scene" + std::to_string(b), [&t, b](Runtime& r) {
      r.create_object("S" + std::to_string(b)).add<Recorder>(t).record_frames = false;
    });
  }
  rt.set_scene_load_frames(2);
  rt.open_scene_now(0);
  t.clear();
  const Ops ops = GetParam().request(rt);
  for (int i = 0; i < 4; ++i) {
    rt.step(0.02);
    std::string line = fmt::format("frame {}: scene {}", rt.frame_count(), rt.active_scene().build_index());
    for (std::size_t k = 0; k < ops.size(); ++k) {
      const SceneLoadOp& op = *ops[k];
      line += op.is_done() ? fmt::format(" op{} done", k + 1) : fmt::format(" op{} {:g}", k + 1, op.progress());
    }
    t.push_back(line);
  }
  EXPECT_EQ(t, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Contract, SceneRequests,
    ::testing::Values(
        Requests{"AtOnceThenAtOnceOfAnotherScene",
                 [](Runtime& rt) {
                   rt.load_scene(1);
                   rt.load_scene(2);
                   return Ops{};
                 },
                 {"S0.start", "S0.disable", "S0.destroy", "S1.wake", "S1.enable", "frame 1: scene 1", "S1.start",
                  "S1.disable", "S1.destroy", "S2.wake", "S2.enable", "frame 2: scene 2", "S2.start",
                  "frame 3: scene 2", "frame 4: scene 2"}},
        Requests{"AtOnceThenAtOnceOfTheSameScene",
                 [](Runtime& rt) {
                   rt.load_scene(1);
                   rt.load_scene(1);
                   return Ops{};
                 },
                 {"S0.start", "S0.disable", "S0.destroy", "S1.wake", "S1.enable", "frame 1: scene 1", "S1.start",
                  "S1.disable", "S1.destroy", "S1.wake", "S1.enable", "frame 2: scene 1", "S1.start",
                  "frame 3: scene 1", "frame 4: scene 1"}},
        Requests{"BackgroundThenBackgroundOfAnotherScene",
                 [](Runtime& rt) { return Ops{rt.load_scene_async(1), rt.load_scene_async(2)}; },
                 {"S0.start", "frame 1: scene 0 op1 0.45 op2 0.45", "S0.disable", "S0.destroy", "S1.wake", "S1.enable",
                  "frame 2: scene 1 op1 done op2 0.9", "S1.start", "S1.disable", "S1.destroy", "S2.wake", "S2.enable",
                  "frame 3: scene 2 op1 done op2 done", "S2.start", "frame 4: scene 2 op1 done op2 done"}},
        Requests{"BackgroundThenBackgroundOfTheSameScene",
                 [](Runtime& rt) { return Ops{rt.load_scene_async(1), rt.load_scene_async(1)}; },
                 {"S0.start", "frame 1: scene 0 op1 0.45 op2 0.45", "S0.disable", "S0.destroy", "S1.wake", "S1.enable",
                  "frame 2: scene 1 op1 done op2 0.9", "S1.start", "S1.disable", "S1.destroy", "S1.wake", "S1.enable",
                  "frame 3: scene 1 op1 done op2 done", "S1.start", "frame 4: scene 1 op1 done op2 done"}},
        // Request order holds across both kinds: a load at once waits for an earlier one.
        Requests{"AtOnceWaitsBehindAnEarlierBackgroundLoad",
                 [](Runtime& rt) {
                   Ops ops{rt.load_scene_async(1)};
                   rt.load_scene(2);
                   return ops;
                 },
                 {"S0.start", "frame 1: scene 0 op1 0.45", "S0.disable", "S0.destroy", "S1.wake", "S1.enable",
                  "frame 2: scene 1 op1 done", "S1.start", "S1.disable", "S1.destroy", "S2.wake", "S2.enable",
                  "frame 3: scene 2 op1 done", "S2.start", "frame 4: scene 2 op1 done"}}),
    [](const ::testing::TestParamInfo<Requests>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform::testing
