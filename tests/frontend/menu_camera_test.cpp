// The menu camera's orbit, the background's fit to the screen and the icon number, in the menu
// scene; small objects of their own where a reference is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "frontend/iconsender.h"
#include "frontend/rotatecameramenu.h"
#include "frontend/strechui.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/ui/controls.h"
#include "scenes/catalog.h"

namespace {

using namespace platform;

constexpr double kFrame = 0.02;

// Opening the menu again within a test starts it from the scene's own pose and references.
// Components and objects therefore have to be fetched anew after each open_menu(), which is why
// the helpers look them up by path on every call.
class MenuCamera : public ::testing::Test {
 protected:
  MenuCamera() { scenes::register_all(rt); }
  void open_menu() {
    rt.open_scene_now(1);
    rt.step(kFrame);
  }
  SceneObject& at(const char* path) {
    SceneObject* o = rt.find_path(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  Transform& camera() { return at("MenuCamera").transform(); }
  Input& input() { return rt.service<Input>(); }
  // A pointer position in pixels from viewport coordinates.
  Vec2 px(float vx, float vy) {
    // Viewport coordinates run from 0 to 1 across the screen, so {0.6, 0.5} on a 1920 x 1080
    // screen is the pixel (1152, 540). Using the current size keeps the expected angles the same
    // at any resolution.
    const Screen& s = rt.service<Screen>();
    return {vx * static_cast<float>(s.width()), vy * static_cast<float>(s.height())};
  }
  // Press at `from`, hold while moving to `to` over one frame, release.
  void drag(Vec2 from, Vec2 to) {
    // Press, move and release each get a frame of their own. The orbit can thus note where the
    // press began before the pointer moves, and sees the release before a following drag.
    input().press_mouse(px(from.x, from.y));
    rt.step(kFrame);
    input().move_mouse(px(to.x, to.y));
    rt.step(kFrame);
    input().release_mouse();
    rt.step(kFrame);
  }
  Runtime rt;
};

// Yaw and pitch of the camera's forward axis, in degrees (yaw 0 looks along +Z).
float yaw_of(const Transform& t) {
  // atan2 keeps the sign and the quadrant, so headings beyond 90 degrees to either side are told
  // apart.
  const Vec3 f = t.forward();
  return std::atan2(f.x, f.z) * kRad2Deg;
}
// Looking down counts as positive, hence the minus. The clamp keeps a component that rounding
// pushed just past 1 from turning asin into NaN.
float pitch_of(const Transform& t) { return std::asin(std::clamp(-t.forward().y, -1.0f, 1.0f)) * kRad2Deg; }

TEST_F(MenuCamera, ADragOrbitsTheCameraAroundThePreviewAtItsDistance) {
  // A full screen width or height is worth 180 degrees. From 0.6 to 0.5 across is -0.1 x 180 = -18
  // of yaw; from 0.6 down to 0.4 is 0.2 x 180 = 36 of pitch.
  const struct {
    const char* name;
    Vec2 from, to;
    float yaw, pitch;  // expected, degrees
  } cases[] = {
      {"a tenth of the width to the left", {0.6f, 0.5f}, {0.5f, 0.5f}, -18, 0},
      {"a tenth of the width to the right", {0.5f, 0.5f}, {0.6f, 0.5f}, 18, 0},
      {"half the width", {0.75f, 0.5f}, {0.25f, 0.5f}, -90, 0},
      {"a fifth of the height down", {0.5f, 0.6f}, {0.5f, 0.4f}, 0, 36},
      {"a tenth of the height up", {0.5f, 0.4f}, {0.5f, 0.5f}, 0, -18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The angles are absolute, so every case has to start from the unturned camera.
    open_menu();
    const Vec3 target = at("Showroom/CarSpawnPosition").transform().position();
    drag(c.from, c.to);
    EXPECT_NEAR(yaw_of(camera()), c.yaw, 1e-3);
    EXPECT_NEAR(pitch_of(camera()), c.pitch, 1e-3);
    EXPECT_NEAR(distance(camera().position(), target), 10, 1e-4);
    // Straight back from the preview: the preview stays in the middle of the view.
    EXPECT_TRUE(near(camera().position() + camera().forward() * 10, target, 1e-3));
  }
}

// The orbit must not place the camera on the press itself, only once the pointer has moved.
TEST_F(MenuCamera, APressWithoutAMoveLeavesTheEditorPose) {
  open_menu();
  const Vec3 pos = camera().position();
  const Quat rot = camera().rotation();
  input().press_mouse(px(0.3f, 0.7f));
  rt.step(kFrame);
  input().release_mouse();
  rt.step(kFrame);
  EXPECT_EQ(camera().position(), pos);
  EXPECT_EQ(camera().rotation(), rot);
}

TEST_F(MenuCamera, ADragAcrossTheWholeWidthTurnsHalfway) {
  open_menu();
  drag({1, 0.5f}, {0, 0.5f});
  // +180 and -180 are the same heading, and rounding decides which one atan2 returns, so the sign
  // is dropped.
  EXPECT_NEAR(std::fabs(yaw_of(camera())), 180, 1e-3);
}

TEST_F(MenuCamera, AFingerOrbitsTheCameraAsThePointerDoes) {
  open_menu();
  // The same path as the first pointer case, made with touch calls alone, so the same -18 is
  // expected.
  input().begin_touch(0, px(0.6f, 0.5f));
  rt.step(kFrame);
  input().move_touch(0, px(0.5f, 0.5f));
  rt.step(kFrame);
  input().end_touch(0);
  rt.step(kFrame);
  EXPECT_NEAR(yaw_of(camera()), -18, 1e-3);
}

TEST_F(MenuCamera, ADisabledOrbitStaysAndResumesFromTheNextPress) {
  open_menu();
  auto* orbit = at("MenuCamera").get<rotatecameramenu>();
  ASSERT_NE(orbit, nullptr);
  orbit->set_enabled(false);
  // With the orbit on, this would turn the camera by -0.8 x 180 = -144 degrees.
  drag({0.9f, 0.5f}, {0.1f, 0.5f});
  EXPECT_NEAR(yaw_of(camera()), 0, 1e-4);
  orbit->set_enabled(true);
  drag({0.6f, 0.5f}, {0.5f, 0.5f});
  // Just the new drag counts: nothing of the movement made while disabled is caught up.
  EXPECT_NEAR(yaw_of(camera()), -18, 1e-3);
}

TEST_F(MenuCamera, AnOrbitWithoutCameraOrTargetSaysSoOncePerPress) {
  for (const bool drop_camera : {true, false}) {
    SCOPED_TRACE(drop_camera ? "no camera" : "no target");
    // Reopening the menu restores the camera reference that the previous round dropped.
    open_menu();
    auto* orbit = at("MenuCamera").get<rotatecameramenu>();
    if (drop_camera)
      orbit->cam = nullptr;
    else
      orbit->target = nullptr;
    // Cleared after the menu has opened, so that the count below covers this one press.
    rt.log().clear();
    const Vec3 pos = camera().position();
    drag({0.6f, 0.5f}, {0.1f, 0.9f});
    // The drag lasts three frames, so a message written per frame would be counted more than once.
    EXPECT_EQ(rt.log().count("rotatecameramenu: no camera or target to orbit"), 1u);
    EXPECT_EQ(camera().position(), pos);
  }
}

// The menu's background covers the view of its orthographic camera on every phone screen.
TEST_F(MenuCamera, TheBackgroundCoversTheScreenOfEveryPhone) {
  // Each size comes in both orientations, so that the width is the longer side in one case and the
  // height in the next.
  const struct {
    int w, h;
  } screens[] = {{2048, 1536}, {1536, 2048}, {1920, 1080}, {1080, 1920}, {2160, 1080}, {1080, 2160},
                 {2532, 1170}, {1170, 2532}, {2400, 1080}, {1080, 2400}, {2520, 1080}, {1080, 2520},
                 {1334, 750},  {750, 1334},  {3200, 1440}, {1440, 3200}};
  for (const auto& s : screens) {
    SCOPED_TRACE(::testing::Message() << s.w << " x " << s.h);
    // The size is set before the menu opens, because the background is fitted when its scene
    // starts.
    ASSERT_TRUE(rt.service<Screen>().set_size(s.w, s.h));
    open_menu();
    const Camera& cam = *at("MenuCamera").get<Camera>();
    // orthographic_size is half the height of the view; the width follows from the screen's aspect
    // ratio.
    const float view_h = 2 * cam.orthographic_size;
    const float view_w = view_h * static_cast<float>(s.w) / static_cast<float>(s.h);
    const Vec3 size = at("MenuBackground").get<SpriteRenderer>()->bounds().size();
    // The tolerance is a thousandth of the view. Being checked from both sides, the sprite may
    // neither leave a gap nor reach far past the edge.
    EXPECT_NEAR(size.x, view_w, 1e-3 * view_w);
    EXPECT_NEAR(size.y, view_h, 1e-3 * view_h);
    EXPECT_EQ(at("MenuBackground").transform().local_scale().z, 1);
  }
}

// A test map of its own: an orthographic main camera on the origin and one sprite.
class ScreenFit : public ::testing::Test {
 protected:
  // The scene is registered with an empty loader, so it holds nothing but what a test adds.
  ScreenFit() {
    rt.register_scene(90, "ScreenFit", [](Runtime&) {});
    rt.open_scene_now(90);
    rt.step(kFrame);
  }
  Camera& main_camera(float size = 5) {
    SceneObject& o = rt.create_object("Camera");
    // Camera::main() finds the camera by this tag.
    o.set_tag("MainCamera");
    o.transform().set_position({0, 0, -10});
    Camera& c = o.add<Camera>();
    c.orthographic = true;
    c.orthographic_size = size;
    return c;
  }
  // The sprite starts with the fit inactive and wakes with it, as a scene's object would.
  SceneObject& background(Vec2 size, bool aspectratio, bool with_sprite = true) {
    SceneObject& o = rt.create_object("Background");
    o.set_active(false);
    if (with_sprite) o.add<SpriteRenderer>().size = size;
    o.add<strechui>().aspectratio = aspectratio;
    return o;
  }
  Vec3 fit(SceneObject& o) {
    // Switching the object on wakes the fit, and the frame after it lets the fit finish before the
    // scale is read.
    o.set_active(true);
    rt.step(kFrame);
    return o.transform().local_scale();
  }
  Runtime rt;
};

TEST_F(ScreenFit, ASquareSpriteOnATwoToOneScreen) {
  ASSERT_TRUE(rt.service<Screen>().set_size(2000, 1000));
  main_camera(1);
  // The view is 4 x 2 m; the sprite 1 x 1 m.
  EXPECT_EQ(fit(background({1, 1}, false)), (Vec3{4, 2, 1}));
  EXPECT_EQ(fit(background({1, 1}, true)), (Vec3{4, 4, 1}));
}

TEST_F(ScreenFit, KeepingProportionsTakesTheLargerFactorOnBothAxes) {
  // The camera's half height is 1, so the views are 4 x 2, 1 x 2 and 2 x 2 m. View over sprite
  // gives the factors 1 and 2, then 2 and 0.5, then 1 and 2. The larger is 2 each time, whichever
  // axis it comes from.
  const struct {
    int w, h;
    Vec2 sprite;
    float both;
  } cases[] = {{2000, 1000, {4, 1}, 2}, {1000, 2000, {0.5f, 4}, 2}, {1000, 1000, {2, 1}, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
    ASSERT_TRUE(rt.service<Screen>().set_size(c.w, c.h));
    // All cases share one runtime, so the camera of the first round serves the later ones.
    if (Camera::main(rt) == nullptr) main_camera(1);
    EXPECT_EQ(fit(background(c.sprite, true)), (Vec3{c.both, c.both, 1}));
  }
}

TEST_F(ScreenFit, ANothingToFitKeepsTheScaleWithAnErrorLine) {
  const struct {
    const char* name;
    bool camera;
    bool sprite;
    Vec2 size;
    // Matched as a part of the log line. The NaN case stops before the numbers, so it does not
    // depend on how NaN is printed.
    const char* line;
  } cases[] = {
      {"a sprite of size 0", true, true, {0, 0}, "strechui: Background has a sprite of size 0 x 0"},
      {"a sprite of no height", true, true, {3, 0}, "strechui: Background has a sprite of size 3 x 0"},
      {"a sprite of no width", true, true, {0, 3}, "strechui: Background has a sprite of size 0 x 3"},
      {"a NaN size", true, true, {NAN, 1}, "strechui: Background has a sprite of size "},
      {"no sprite renderer", true, false, {1, 1}, "strechui: Background has no sprite renderer to fit"},
      {"no main camera", false, true, {1, 1}, "strechui: Background has no main camera to fit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A runtime for each case keeps a camera or an error line of an earlier case from deciding
    // this one.
    Runtime local;
    local.register_scene(90, "ScreenFit", [](Runtime&) {});
    local.open_scene_now(90);
    local.step(kFrame);
    if (c.camera) {
      SceneObject& o = local.create_object("Camera");
      o.set_tag("MainCamera");
      o.add<Camera>().orthographic = true;
    }
    SceneObject& o = local.create_object("Background");
    o.set_active(false);
    if (c.sprite) o.add<SpriteRenderer>().size = c.size;
    o.add<strechui>();
    // The z of 2 differs from the usual 1, so a scale that was reset instead of left alone would
    // show.
    o.transform().set_local_scale({1, 1, 2});
    o.set_active(true);
    local.step(kFrame);
    EXPECT_EQ(o.transform().local_scale(), (Vec3{1, 1, 2}));
    EXPECT_TRUE(local.log().contains(c.line));
    EXPECT_EQ(local.log().lines().back().level, LogLevel::Error);
  }
}

TEST_F(MenuCamera, TheIconIsRecordedOnceInTheFirstFrameWithTheOlderIndexLogged) {
  // The extremes must come out in the log unchanged, and whatever the index, the icon stored is 1.
  for (const int index : {0, 3, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(index);
    rt.prefs().set_int("index", index);
    // Without this, the 1 left by the previous round would satisfy the check below.
    rt.prefs().delete_key("icon");
    rt.log().clear();
    open_menu();
    EXPECT_EQ(rt.prefs().get_int("icon", -1), 1);
    EXPECT_TRUE(rt.log().has(std::to_string(index)));
    EXPECT_FALSE(at("Canvas/MainMenu/Icon").get<iconsender>()->ok);
  }
  // The shop hides the main menu and closing it shows it again: nothing is recorded again.
  rt.prefs().set_int("icon", 7);
  rt.log().clear();
  ASSERT_TRUE(at("Canvas/Garage/Shop").get<Button>()->tap());
  rt.step(kFrame);
  EXPECT_FALSE(at("Canvas/MainMenu").active_in_hierarchy());
  ASSERT_TRUE(at("Canvas/Shop/Close").get<Button>()->tap());
  rt.step(kFrame);
  // A second frame, so that recording again one frame after the menu returns would be noticed too.
  rt.step(kFrame);
  EXPECT_TRUE(at("Canvas/MainMenu").active_in_hierarchy());
  // The recorder writes 1, so a 7 that is still there proves that it did not run again.
  EXPECT_EQ(rt.prefs().get_int("icon", -1), 7);
}

}  // namespace
