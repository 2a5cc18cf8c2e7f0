// The first-person walker by touch, the ground flag and the third-person look sensitivity.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "driving/GameTouchLookZone.h"
#include "driving/checkground.h"
#include "driving/fppcharactercontroler.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/screen.h"
#include "platform/walker/third_person.h"

namespace driving_test {
namespace {

using namespace platform;

constexpr double kFrame = 0.02;
constexpr float kSpeed = 3.0f;
constexpr int kWalkerLayer = 8;

// Flat ground with its top at y = 0 and a walker standing on it at the origin, facing +Z, on a
// 1920 x 1080 screen: the middle column is x = 960 and the dead-zone radius 108 pixels.
struct Walker {
  Runtime rt;
  SceneObject* body = nullptr;
  SceneObject* cam = nullptr;
  fppcharactercontroler* w = nullptr;

  explicit Walker(float height_above_ground = 0.0f, float divisor = 10.0f) {
    rt.service<Screen>().set_size(1920, 1080);
    rt.create_object("Ground").add<BoxCollider>(Vec3{200, 1, 200}, Vec3{0, -0.5f, 0});
    body = &rt.create_object("FPP_character");
    body->set_tag("character");
    body->set_layer(kWalkerLayer);
    body->set_active(false);
    body->transform().set_position({0, 0.92f + height_above_ground, 0});
    auto& cc = body->add<CharacterController>();
    cc.radius = 0.4f;
    cc.height = 1.8f;
    cam = &rt.create_object("Camera", body);
    SceneObject& feet = rt.create_object("Feet", body);
    feet.transform().set_local_position({0, -0.9f, 0});
    w = &body->add<fppcharactercontroler>();
    w->cameraTransform = *cam;
    w->characterController = cc;
    w->cameraSensitivity = 10.0f;
    w->moveSpeed = kSpeed;
    w->moveInputDeadZone = divisor;
    w->groundlayer = LayerMask::of(0);
    w->groundckeck = feet;
    body->set_active(true);
  }

  Input& in() { return rt.service<Input>(); }
  void frames(int n) { rt.run_frames(n, kFrame); }
  Vec3 at() const { return body->transform().position(); }
  float yaw() const { return body->transform().euler_angles().y; }
  // A finger goes down, then moves by (dx, dy) in the next frame.
  void drag(int finger, Vec2 from, Vec2 by) {
    in().begin_touch(finger, from);
    frames(1);
    in().move_touch(finger, from + by);
    frames(1);
  }
};

TEST(FirstPersonWalker, SetsUpFromTheScreen) {
  // The set-up runs before the walker's first frame: an odd width is halved as an integer.
  Walker w;
  w.rt.service<Screen>().set_size(1921, 1080);
  w.frames(1);
  EXPECT_EQ(w.w->halfScreenWidth, 960.0f);
  EXPECT_EQ(w.w->moveInputDeadZone, 11664.0f);
  EXPECT_EQ(w.w->leftFingerId, -1);
  EXPECT_EQ(w.w->rightFingerId, -1);
}

struct MoveCase {
  const char* name;
  Vec2 from;
  Vec2 by;
  float forward;  // metres along +Z after 50 more frames (1 s)
  float right;    // metres along +X
  int left_finger;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class FirstPersonMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(FirstPersonMove, WalksAtItsSpeedOnlyBeyondTheDeadZone) {
  const MoveCase& c = GetParam();
  Walker w;
  w.frames(5);
  const Vec3 start = w.at();
  w.drag(0, c.from, c.by);
  w.frames(50);
  // The finger rests: the walker goes on walking (or standing) as it was.
  EXPECT_EQ(w.w->leftFingerId, c.left_finger);
  const float walked = static_cast<float>(kFrame) * 51 * kSpeed;  // the move frame and the 50 after it
  EXPECT_NEAR(w.at().z - start.z, c.forward * walked, 1e-3f);
  EXPECT_NEAR(w.at().x - start.x, c.right * walked, 1e-3f);
  EXPECT_NEAR(w.at().y, start.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, FirstPersonMove,
    ::testing::Values(MoveCase{"InsideTheDeadZone", {300, 300}, {0, 100}, 0, 0, 0},
                      MoveCase{"OnTheDeadZoneEdge", {300, 300}, {0, 108}, 0, 0, 0},
                      MoveCase{"JustBeyondIt", {300, 300}, {0, 109}, 1, 0, 0},
                      MoveCase{"FarBeyondItIsNoFaster", {300, 300}, {0, 700}, 1, 0, 0},
                      MoveCase{"Backwards", {300, 600}, {0, -300}, -1, 0, 0},
                      MoveCase{"Sideways", {300, 300}, {-300, 0}, 0, -1, 0},
                      MoveCase{"MiddleColumnIsNeitherHalf", {960, 300}, {0, 300}, 0, 0, -1},
                      MoveCase{"RightHalfLooksInstead", {1500, 300}, {0, 300}, 0, 0, -1}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST(FirstPersonWalker, ASecondFingerOnATrackedHalfIsIgnoredWhileItStaysDown) {
  Walker w;
  w.drag(0, {300, 300}, {0, 50});  // inside the dead zone: standing
  const Vec3 start = w.at();
  w.drag(1, {500, 300}, {0, 400});
  w.frames(10);
  EXPECT_EQ(w.w->leftFingerId, 0);
  EXPECT_NEAR(distance(w.at(), start), 0.0f, 1e-3f);
  // The first finger goes; the second stays ignored, having gone down while the half was taken.
  w.in().end_touch(0);
  w.frames(1);
  EXPECT_EQ(w.w->leftFingerId, -1);
  EXPECT_TRUE(w.rt.log().has("Stopped tracking left finger"));
  w.in().move_touch(1, {500, 800});
  w.frames(10);
  EXPECT_NEAR(distance(w.at(), start), 0.0f, 1e-3f);
}

TEST(FirstPersonWalker, ANewMoveFingerStartsFromWhereItWentDown) {
  Walker w;
  w.drag(0, {300, 300}, {0, 300});
  w.in().end_touch(0);
  w.frames(1);
  const Vec3 stopped = w.at();
  // Resting where it went down, the new finger walks nowhere, whatever the last one did.
  w.in().begin_touch(1, {300, 300});
  w.frames(20);
  EXPECT_EQ(w.w->leftFingerId, 1);
  EXPECT_NEAR(distance(w.at(), stopped), 0.0f, 1e-3f);
}

TEST(FirstPersonWalker, LooksWithTheRightHalfAndStopsWhenTheFingerRests) {
  Walker w;
  w.frames(2);
  // 100 px right and 30 px up in one frame: 100 × 10 × 0.02 = 20° of yaw, 6° of pitch upwards.
  w.drag(0, {1500, 500}, {100, 30});
  EXPECT_NEAR(w.yaw(), 20.0f, 1e-3f);
  EXPECT_NEAR(w.w->cameraPitch, -6.0f, 1e-4f);
  EXPECT_NEAR(w.cam->transform().local_euler_angles().x, 354.0f, 1e-3f);
  EXPECT_TRUE(w.rt.log().has("Rotating"));
  w.frames(10);  // resting
  EXPECT_NEAR(w.yaw(), 20.0f, 1e-3f);
  // Walking now follows the new heading.
  w.drag(1, {300, 300}, {0, 300});
  EXPECT_GT(w.at().x, 0.0f);

  // However far it drags, the pitch stops at 90 both ways.
  w.in().move_touch(0, {1500, 100000});
  w.frames(1);
  EXPECT_EQ(w.w->cameraPitch, -90.0f);
  w.in().move_touch(0, {1500, -100000});
  w.frames(1);
  EXPECT_EQ(w.w->cameraPitch, 90.0f);
  w.in().end_touch(0);
  w.frames(1);
  EXPECT_EQ(w.w->rightFingerId, -1);
  EXPECT_TRUE(w.rt.log().has("Stopped tracking right finger"));
}

TEST(FirstPersonWalker, JumpsOnlyFromTheGroundAndFallsBack) {
  Walker w;
  w.frames(5);
  ASSERT_TRUE(w.w->isggrounded);
  EXPECT_EQ(w.w->velocity.y, -2.0f);  // resting on the ground
  const float ground = w.at().y;
  EXPECT_TRUE(w.rt.log().has("True"));

  w.in().begin_touch(0, {1500, 500}, 2);  // a double tap
  w.frames(1);
  // -2 + 10, then one frame of gravity.
  EXPECT_NEAR(w.w->velocity.y, 8.0f - 9.8f * 0.02f, 1e-4f);
  w.in().end_touch(0);
  w.frames(5);
  EXPECT_FALSE(w.w->isggrounded);
  EXPECT_TRUE(w.rt.log().has("False"));
  const float rising = w.w->velocity.y;
  // In the air neither a double tap nor the button does anything.
  w.w->Jump();
  w.in().begin_touch(1, {1500, 500}, 2);
  w.frames(1);
  EXPECT_NEAR(w.w->velocity.y, rising - 9.8f * 0.02f, 1e-4f);
  EXPECT_GT(w.at().y, ground + 0.5f);

  w.frames(150);
  EXPECT_TRUE(w.w->isggrounded);
  EXPECT_NEAR(w.at().y, ground, 0.05f);
  w.w->Jump();  // the button on the ground
  EXPECT_EQ(w.w->velocity.y, 8.0f);
}

TEST(FirstPersonWalker, FallsToTheGroundWhenPlacedAboveIt) {
  Walker w(2.0f);
  w.frames(1);
  EXPECT_FALSE(w.w->isggrounded);
  w.frames(60);
  EXPECT_TRUE(w.w->isggrounded);
  EXPECT_NEAR(w.at().y, 0.92f, 0.05f);
}

TEST(FirstPersonWalker, ADeadZoneDivisorOfZeroLeavesNoDeadZone) {
  Walker w(0.0f, 0.0f);
  w.drag(0, {300, 300}, {0, 1});
  EXPECT_EQ(w.w->moveInputDeadZone, 0.0f);
  EXPECT_GT(w.at().z, 0.0f);
}

TEST(FirstPersonWalker, WithoutCameraOrControllerItSkipsThoseStepsOnly) {
  Walker w;
  w.w->cameraTransform = Ref<SceneObject>();
  w.w->characterController = Ref<CharacterController>();
  w.drag(0, {1500, 500}, {100, 0});
  EXPECT_NEAR(w.yaw(), 20.0f, 1e-3f);  // the walker still turns
  w.drag(1, {300, 300}, {0, 300});
  w.frames(5);
  EXPECT_NEAR(w.at().z, 0.0f, 1e-4f);  // but nothing moves it
}

TEST(FirstPersonWalker, AbsurdValuesNeverThrowItOutOfTheWorld) {
  Walker w;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  w.w->moveSpeed = std::numeric_limits<float>::infinity();
  w.w->cameraSensitivity = nan;
  w.drag(0, {300, 300}, {0, 300});
  w.drag(1, {1500, 300}, {50, 50});
  w.frames(5);
  EXPECT_TRUE(std::isfinite(w.at().z));
  EXPECT_TRUE(std::isfinite(w.w->cameraPitch));
}

struct GroundCase {
  const char* tag;
  bool after_enter;
  bool after_exit;
};

TEST(checkground, TracksWhatIsNotTheWalker) {
  for (const GroundCase& c : {GroundCase{"Untagged", true, false}, GroundCase{"Player", true, false},
                              GroundCase{"character", true, true}}) {
    SCOPED_TRACE(c.tag);
    Runtime rt;
    SceneObject& volume = rt.create_object("Feet");
    volume.add<Rigidbody>().is_kinematic = true;
    volume.add<SphereCollider>(0.4f).is_trigger = true;
    auto& flag = volume.add<checkground>();
    flag.isoground = false;
    SceneObject& other = rt.create_object("Other");
    other.set_tag(c.tag);
    other.add<BoxCollider>();
    rt.run_frames(2, kFrame);
    EXPECT_EQ(flag.isoground, c.tag != std::string("character"));
    flag.isoground = true;
    other.transform().set_position({10, 0, 0});
    rt.run_frames(2, kFrame);
    EXPECT_EQ(flag.isoground, c.after_exit);
  }
}

struct SensitivityCase {
  const char* name;
  enum { Missing, Float, Int } stored;
  float value;
  float multiplier;
};

void PrintTo(const SensitivityCase& c, std::ostream* os) { *os << c.name; }

class TouchLookSensitivity : public ::testing::TestWithParam<SensitivityCase> {};

TEST_P(TouchLookSensitivity, TakesTheStoredValueWhenItStartsAndWheneverEnabled) {
  const SensitivityCase& c = GetParam();
  Runtime rt;
  if (c.stored == SensitivityCase::Float) rt.prefs().set_float("tppsesnsiv", c.value);
  if (c.stored == SensitivityCase::Int) rt.prefs().set_int("tppsesnsiv", static_cast<int>(c.value));
  SceneObject& zone_object = rt.create_object("LookZone");
  zone_object.set_active(false);
  auto& zone = zone_object.add<GameTouchLookZone>();
  zone.sensitivity_multiplier = 0.5f;
  zone_object.set_active(true);
  rt.run_frames(1, kFrame);
  EXPECT_EQ(zone.sensitivity_multiplier, c.multiplier);

  // A slider change while the walker is off reaches the zone when it is next switched on.
  zone_object.set_active(false);
  rt.prefs().set_float("tppsesnsiv", 4.0f);
  zone_object.set_active(true);
  EXPECT_EQ(zone.sensitivity_multiplier, 4.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TouchLookSensitivity,
    ::testing::Values(SensitivityCase{"Missing", SensitivityCase::Missing, 0, 0.5f},
                      SensitivityCase{"Zero", SensitivityCase::Float, 0, 0.5f},
                      SensitivityCase{"Stored", SensitivityCase::Float, 2.5f, 2.5f},
                      SensitivityCase{"Negative", SensitivityCase::Float, -1.0f, -1.0f},
                      SensitivityCase{"StoredAsInt", SensitivityCase::Int, 3, 0.5f},
                      SensitivityCase{"NotANumber", SensitivityCase::Float, std::numeric_limits<float>::quiet_NaN(),
                                      0.5f}),
    [](const ::testing::TestParamInfo<SensitivityCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace driving_test
