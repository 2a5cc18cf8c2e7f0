/*
 * Plays scene 0 frame by frame and records each new logo scale, so that the growth, its timing and
 * the switch to scene 1 are checked against one frame count.
 */
#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "scenes/catalog.h"

namespace {

using namespace platform;

TEST(Intro, LogoGrowsInFortyStepsThenTheMenuOpens) {
  Runtime rt;
  scenes::register_all(rt);
  rt.prefs().set_int("st1", 0);
  rt.open_scene_now(0);
  SceneObject* logo = rt.find_path("Canvas/Logo");
  ASSERT_NE(logo, nullptr);

  // At 100 frames a second every 0.03 s wait is exactly three frames.
  std::vector<float> scales;
  rt.step(0.01);
  EXPECT_EQ(rt.prefs().get_int("st1"), 1);
  EXPECT_TRUE(rt.log().has("Start Coroutine"));
  scales.push_back(logo->transform().local_scale().x);
  // Scale n first appears in frame 3n - 2, so the 40th comes in frame 118 and lasts through frame
  // 120, the loop's last.
  for (int frame = 2; frame <= 120; ++frame) {
    rt.step(0.01);
    const float s = logo->transform().local_scale().x;
    if (s != scales.back()) scales.push_back(s);
  }
  ASSERT_EQ(scales.size(), 40u);
  for (int i = 0; i < 40; ++i) {
    const float x = static_cast<float>(i + 1);
    EXPECT_EQ(scales[static_cast<std::size_t>(i)], x / 10 + 3) << "step " << i + 1;
  }
  EXPECT_EQ(rt.active_scene().build_index(), 0);  // the 40th scale is still held
  rt.step(0.01);
  EXPECT_EQ(rt.active_scene().build_index(), 1);
  // 121 frames of 0.01 s.
  EXPECT_NEAR(rt.time(), 1.21, 1e-9);
}

}  // namespace
