/*
 * Checks where the camera places points on the screen, whether the way back agrees, and which
 * camera counts as the main one. Each test builds its own Runtime, so a screen size or object set
 * in one test cannot reach another. The Screen service supplies the pixel range and aspect ratio,
 * so a test that needs another size sets it before projecting. Fixed points pin down the
 * conventions, and the round trips then hold the inverse mappings to the forward ones.
 */
#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"

namespace platform {
namespace {

// The camera belongs to an object held by rt, so the reference must not outlive either. Angles are
// in degrees.
Camera& camera_at(Runtime& rt, Vec3 pos, Vec3 euler, const char* name = "cam") {
  auto& o = rt.create_object(name);
  o.transform().set_position(pos);
  o.transform().set_euler_angles(euler);
  return o.add<Camera>();
}

TEST(Screen, IsFullHdUntilSetAndRefusesEmptySizes) {
  Runtime rt;
  Screen& s = rt.service<Screen>();
  EXPECT_EQ(s.width(), 1920);
  EXPECT_EQ(s.height(), 1080);
  EXPECT_TRUE(s.set_size(1280, 720));
  // The height equals the current one, so only the zero width can cause the refusal. The earlier
  // 1280 must survive it.
  EXPECT_FALSE(s.set_size(0, 720));
  EXPECT_EQ(s.width(), 1280);
  EXPECT_TRUE(rt.log().contains("refused"));
}

TEST(Camera, KnownPerspectiveProjections) {
  Runtime rt;
  Camera& cam = camera_at(rt, {0, 0, 0}, {0, 0, 0});
  // Straight ahead lands in the middle, with its distance as depth.
  EXPECT_TRUE(near(cam.world_to_screen_point({0, 0, 10}), {960, 540, 10}));
  // At the top edge of a 60 degree view: y = depth * tan(30).
  const float top = 10 * std::tan(30.0f * 3.14159265f / 180);
  EXPECT_TRUE(near(cam.world_to_screen_point({0, top, 10}), {960, 1080, 10}, 1e-2f));
  // The 60 degrees span the height. The half width follows from the aspect ratio: 5.77 * 16 / 9 is
  // about 10.26 at depth 10, which lands on x = 1920.
  EXPECT_TRUE(near(cam.world_to_screen_point({top * 16 / 9, 0, 10}), {1920, 540, 10}, 1e-2f));
  // Behind the camera the depth turns negative.
  EXPECT_LT(cam.world_to_screen_point({0, 0, -3}).z, 0);
  // Turned to face east, a point to the east is in the middle.
  cam.transform().set_euler_angles({0, 90, 0});
  // A yaw of 90 swings the view from +z to +x, so the depth is 7, measured along the view and not
  // along world z.
  EXPECT_TRUE(near(cam.world_to_screen_point({7, 0, 0}), {960, 540, 7}, 1e-3f));
  EXPECT_TRUE(near(cam.world_to_viewport_point({7, 0, 0}), {0.5f, 0.5f, 7}, 1e-5f));
}

TEST(Camera, ScreenAndViewportConvert) {
  Runtime rt;
  Camera& cam = camera_at(rt, {}, {});
  // 1152 / 1920 = 0.6 and 108 / 1080 = 0.1, while z passes through unscaled.
  EXPECT_TRUE(near(cam.screen_to_viewport_point({1152, 108, 4}), {0.6f, 0.1f, 4}));
  EXPECT_TRUE(near(cam.viewport_to_screen_point({0.5f, 1, 2}), {960, 1080, 2}));
}

struct RoundTrip {
  const char* name;
  bool orthographic;
  Vec3 cam_pos, cam_euler;
  Vec3 world;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RoundTrip. Failures then show the case name instead of raw bytes.
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

class ProjectionRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(ProjectionRoundTrip, ScreenAndBackGivesThePoint) {
  const RoundTrip& c = GetParam();
  Runtime rt;
  // 1280 by 800 has a ratio of 1.6, not the default 16:9, so a conversion that ignored the set
  // size would fail here.
  rt.service<Screen>().set_size(1280, 800);
  Camera& cam = camera_at(rt, c.cam_pos, c.cam_euler);
  cam.orthographic = c.orthographic;
  const Vec3 s = cam.world_to_screen_point(c.world);
  // The z in s is the depth, without which a pixel would stand for a whole line of world points.
  EXPECT_TRUE(near(cam.screen_to_world_point(s), c.world, 2e-3f));
  const Vec3 v = cam.world_to_viewport_point(c.world);
  EXPECT_TRUE(near(cam.viewport_to_world_point(v), c.world, 2e-3f));
  EXPECT_TRUE(near(cam.screen_to_viewport_point(s), v, 1e-4f));
}

// The off-screen case has a half height of only 2 * tan(30), about 1.15, against y = 30, so it
// fails if projection ever clamps to the screen.
INSTANTIATE_TEST_SUITE_P(
    Render, ProjectionRoundTrip,
    ::testing::Values(RoundTrip{"PerspectiveAhead", false, {0, 2, -10}, {0, 0, 0}, {1, 3, 5}},
                      RoundTrip{"PerspectiveTurned", false, {5, 1, 5}, {20, 135, 0}, {-3, -2, -4}},
                      RoundTrip{"PerspectiveRolled", false, {0, 0, 0}, {0, 0, 30}, {4, -1, 12}},
                      RoundTrip{"PerspectiveOffScreen", false, {0, 0, 0}, {0, 0, 0}, {40, 30, 2}},
                      RoundTrip{"OrthographicAhead", true, {0, 0, -10}, {0, 0, 0}, {2, -3, 1}},
                      RoundTrip{"OrthographicTurned", true, {1, 2, 3}, {10, -60, 0}, {-4, 0, 9}}));

TEST(Camera, OrthographicTopRightCornerAtTheCameraDepth) {
  // The screen-fit sum of the menu background: a 2:1 screen, size 5, camera at z = -10.
  Runtime rt;
  rt.service<Screen>().set_size(2000, 1000);
  Camera& cam = camera_at(rt, {0, 0, -10}, {});
  cam.orthographic = true;
  // In an orthographic view x and y do not depend on depth, so passing the camera's z of -10 is
  // harmless. The half height is the default size 5, and the half width is 5 * 2 = 10.
  const Vec3 c = cam.screen_to_world_point({2000, 1000, cam.transform().position().z});
  EXPECT_NEAR(c.x, 10.0f, 1e-4f);
  EXPECT_NEAR(c.y, 5.0f, 1e-4f);
}

TEST(Camera, MainIsTheEnabledCameraOnTheFirstActiveMainCameraObject) {
  Runtime rt;
  EXPECT_EQ(Camera::main(rt), nullptr);
  Camera& plain = camera_at(rt, {}, {}, "plain");
  EXPECT_EQ(Camera::main(rt), nullptr);  // not tagged
  Camera& off = camera_at(rt, {}, {}, "off");
  off.object().set_tag("MainCamera");
  off.set_enabled(false);
  Camera& hidden = camera_at(rt, {}, {}, "hidden");
  hidden.object().set_tag("MainCamera");
  hidden.object().set_active(false);
  Camera& second = camera_at(rt, {}, {}, "second");
  second.object().set_tag("MainCamera");
  EXPECT_EQ(Camera::main(rt), &second);
  // "off" was created before "second", so it takes over as soon as it is enabled. "hidden" stays
  // inactive and is passed over throughout.
  off.set_enabled(true);
  EXPECT_EQ(Camera::main(rt), &off);
  rt.destroy(off.object());
  EXPECT_EQ(Camera::main(rt), &second);
  (void)plain;
}

TEST(Camera, AKeptMainCameraIsLookedUpAgainOnceItIsNoLongerOne) {
  Runtime rt;
  Ref<Camera> last;
  // A lookup that finds nothing must not stick: the same empty ref has to pick up a camera tagged
  // later.
  EXPECT_EQ(Camera::main(rt, last), nullptr);
  Camera& first = camera_at(rt, {}, {}, "first");
  first.object().set_tag("MainCamera");
  EXPECT_EQ(Camera::main(rt, last), &first);  // one that came later
  Camera& other = camera_at(rt, {}, {}, "other");
  other.object().set_tag("MainCamera");
  EXPECT_EQ(Camera::main(rt, last), &first);

  struct Case {
    const char* what;
    void (*lose)(Camera&);
    void (*restore)(Camera&);
  };
  const Case cases[] = {
      {"disabled", [](Camera& c) { c.set_enabled(false); }, [](Camera& c) { c.set_enabled(true); }},
      {"deactivated", [](Camera& c) { c.object().set_active(false); }, [](Camera& c) { c.object().set_active(true); }},
      {"retagged", [](Camera& c) { c.object().set_tag("Untagged"); }, [](Camera& c) { c.object().set_tag("MainCamera"); }},
  };
  // Each pass starts and ends with last on "first" and both cameras usable, so the cases do not
  // affect one another. Losing "first" moves last to "other", and restoring "first" does not move
  // it back.
  for (const Case& k : cases) {
    k.lose(first);
    EXPECT_EQ(Camera::main(rt, last), &other) << k.what;
    k.restore(first);
    EXPECT_EQ(Camera::main(rt, last), &other) << k.what;  // kept while it stays one
    k.lose(other);
    EXPECT_EQ(Camera::main(rt, last), &first) << k.what;
    k.restore(other);
  }
  rt.destroy(first.object());
  EXPECT_EQ(Camera::main(rt, last), &other);
  EXPECT_EQ(last.get(), &other);
}

}  // namespace
}  // namespace platform
