#include <gtest/gtest.h>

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

}  // namespace
}  // namespace platform::testing
