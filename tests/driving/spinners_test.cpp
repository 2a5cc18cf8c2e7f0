// The spinners and the streamed detail models, on a small test map of their own.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "driving/LOD_adressables.h"
#include "driving/ROATAE.h"
#include "driving/RotatebodySystem.h"
#include "driving/adrssabletest.h"
#include "driving/rotate.h"
#include "platform/assets/streamed.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/ui/bind.h"
#include "platform/ui/controls.h"

namespace {

using namespace platform;

// Runs the spinning components, the distance-switched detail models and the keyboard-driven model
// spawner in small runtimes built for the purpose. Spinner cases each get a new runtime, are
// stepped and have their rotation compared with a table. The two fixtures register templates with
// the asset loader, let frames pass so that loads can finish, and then compare visible copies with
// the number of assets still held. That count shows whether loads are released as well as copies
// removed.
constexpr double kFrame = 0.02;

// The roll about the object's own z axis since it was turned to `start`, in degrees.
float roll_of(const Transform& t, Vec3 start) {
  // Undoing the start rotation leaves just the turn made since. Its effect on the x axis gives the
  // angle: after a quarter turn the axis points along y, and atan2(1, 0) is 90 degrees. Results
  // lie between -180 and 180.
  const Vec3 r = Quat::euler(start).inverse() * t.local_rotation() * Vec3::right();
  return std::atan2(r.y, r.x) * kRad2Deg;
}

TEST(Spinners, TheyTurnAboutTheirOwnZAxis) {
  const struct {
    const char* name;
    bool fixed;  // rotate (by the fixed step) or ROATAE (by the frame time)
    // Used by rotate alone; the ROATAE rows carry a 0 that is not read.
    float speed;
    double dt;
    // ROATAE turns -300 degrees a second of frame time: 0.02 gives -6 and 0.05 gives -15. rotate
    // uses a step of 0.02 whatever the frame lasts, so 90 gives 1.8 at all three rates and -45
    // gives -0.9.
    float roll;  // after one frame
  } cases[] = {
      {"ROATAE at 50 fps", false, 0, 0.02, -6},     {"ROATAE at 20 fps", false, 0, 0.05, -15},
      {"rotate 90 at 50 fps", true, 90, 0.02, 1.8f}, {"rotate 90 at 100 fps", true, 90, 0.01, 1.8f},
      {"rotate 90 at 20 fps", true, 90, 0.05, 1.8f}, {"rotate -45", true, -45, 0.02, -0.9f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime rt;
    SceneObject& wheel = rt.create_object("Wheel");
    // Tipped over: the turn is about its own axis, not the world's.
    wheel.transform().set_euler_angles({0, 90, 0});
    if (c.fixed)
      wheel.add<rotate>().speed = c.speed;
    else
      wheel.add<ROATAE>();
    rt.step(c.dt);
    EXPECT_NEAR(roll_of(wheel.transform(), {0, 90, 0}), c.roll, 1e-3);
    // The heading must not move; a turn about the world's z axis would have changed it.
    EXPECT_NEAR(wheel.transform().euler_angles().y, 90, 1e-3);
  }
}

// An empty stering leaves the key unstored, which gives heading 0. The values that cannot become a
// heading leave the body at its 45: NaN, infinity, and 3e38, which is a finite float but overflows
// when multiplied by ten.
TEST(Spinners, TheBodyHoldsTenTimesTheStoredSteeringAsItsWorldHeading) {
  const struct {
    const char* name;
    std::optional<float> stering;
    float yaw;
    bool error;
  } cases[] = {{"nothing stored", {}, 0, false},      {"9", 9, 90, false},   {"-3", -3, -30, false},
               {"NaN keeps it", NAN, 45, true},        {"infinity keeps it", INFINITY, 45, true},
               {"past float's range keeps it", 3e38f, 45, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime rt;
    if (c.stering) rt.prefs().set_float("stering", *c.stering);
    SceneObject& car = rt.create_object("Car");
    // The parent is turned so that world and local headings differ: for a stored 9 the body must
    // face 90, not 110.
    car.transform().set_euler_angles({0, 20, 0});
    SceneObject& body = rt.create_object("Body", &car);
    body.add<RotatebodySystem>();
    // The pitch of 5 must be gone after a valid heading is applied, and the 45 must survive a
    // refused one.
    body.transform().set_euler_angles({5, 45, 0});
    // Three frames rather than one, so that an error repeated per frame would be counted more than
    // once.
    rt.run_frames(3, kFrame);
    if (c.error) {
      EXPECT_NEAR(body.transform().euler_angles().y, 45, 1e-3);
      int errors = 0;
      for (const LogLine& l : rt.log().lines()) errors += l.level == LogLevel::Error ? 1 : 0;
      EXPECT_EQ(errors, 1) << "once, not every frame";
    } else {
      // Euler angles are compared in the 0 to 360 range, so a stored -3 gives -30 and is expected
      // as 330.
      EXPECT_TRUE(near(body.transform().euler_angles(), {0, c.yaw < 0 ? c.yaw + 360 : c.yaw, 0}, 1e-3f));
    }
  }
}

// ---- Detail models -----------------------------------------------------------------------------

class DetailModels : public ::testing::Test {
 protected:
  DetailModels() {
    AssetLoader& loader = rt.service<AssetLoader>();
    // The templates are empty; the tests tell the two models apart by name alone.
    loader.add_template("tree_near", make_template("TreeNear", [](SceneObject&) {}));
    loader.add_template("tree_far", make_template("TreeFar", [](SceneObject&) {}));
    camera = &rt.create_object("Camera");
    SceneObject& spot = rt.create_object("Tree");
    spot.transform().set_position({0, 0, 0});
    spot.transform().set_euler_angles({0, 30, 0});
    lod = &spot.add<LOD_adressables>();
    lod->playerCamera = camera;
    // The order matters: the first address is the near level and the second the far one.
    lod->lodModelAddresses = {{"tree_near"}, {"tree_far"}};
  }
  void camera_at(float z) { camera->transform().set_position({0, 0, z}); }
  // Counts unparented copies, since the copies are placed at the scene's root. Objects already
  // destroyed but still listed are left out.
  int copies(const char* name) const {
    int n = 0;
    for (const SceneObject* o : rt.active_scene().roots())
      if (o->name() == name && !o->destroyed()) ++n;
    return n;
  }
  std::string shown() const {
    const SceneObject* c = lod->currentLODModel.get();
    return c == nullptr ? "none" : c->name();
  }
  Runtime rt;
  SceneObject* camera = nullptr;
  LOD_adressables* lod = nullptr;
};

// The switch lies at distance 10: 9.99 is still near and 10 is already far. A camera at -2 is 2
// away and therefore near, so it is distance that counts and not the sign of z.
TEST_F(DetailModels, TheNearOrFarCopyFollowsTheCameraDistance) {
  const struct {
    float z;
    const char* shown;
  } steps[] = {{3, "TreeNear(Clone)"}, {9.99f, "TreeNear(Clone)"}, {10, "TreeFar(Clone)"}, {50, "TreeFar(Clone)"},
               {5, "TreeNear(Clone)"}, {11, "TreeFar(Clone)"},    {-2, "TreeNear(Clone)"}};
  camera_at(3);
  rt.run_frames(3, kFrame);  // both models have arrived
  for (const auto& s : steps) {
    SCOPED_TRACE(s.z);
    camera_at(s.z);
    rt.step(kFrame);
    EXPECT_EQ(shown(), s.shown);
    // The old copy must be gone in the same frame in which the new one appears.
    EXPECT_EQ(copies("TreeNear(Clone)") + copies("TreeFar(Clone)"), 1);
  }
  // Placed at the object's pose, not under it.
  const SceneObject& copy = *lod->currentLODModel.get();
  EXPECT_EQ(copy.parent(), nullptr);
  EXPECT_NEAR(copy.transform().euler_angles().y, 30, 1e-3);
}

TEST_F(DetailModels, ACopyIsMadeOnlyWhenTheLevelChanges) {
  camera_at(3);
  rt.run_frames(3, kFrame);
  const SceneObject* first = lod->currentLODModel.get();
  // 3 and 6 are both within the near level, so the very same object must remain after five more
  // frames.
  camera_at(6);
  rt.run_frames(5, kFrame);
  EXPECT_EQ(lod->currentLODModel.get(), first);
}

TEST_F(DetailModels, NothingShowsUntilTheLevelsModelArrivesAndAFailedOneNeverDoes) {
  AssetLoader& loader = rt.service<AssetLoader>();
  // The far model is still missing after three frames and present after seven, so the wait for it
  // can be seen from both sides.
  loader.set_latency("tree_far", 5);
  loader.set_failure("tree_near");
  camera_at(20);
  rt.run_frames(3, kFrame);
  EXPECT_EQ(shown(), "none");
  rt.run_frames(4, kFrame);
  EXPECT_EQ(shown(), "TreeFar(Clone)");
  camera_at(1);
  rt.run_frames(3, kFrame);
  // The far copy goes as soon as the level changes, even though the failed near model leaves
  // nothing to replace it.
  EXPECT_EQ(shown(), "none") << "the near level has no model";
  EXPECT_EQ(copies("TreeFar(Clone)"), 0);
}

TEST_F(DetailModels, ALevelWithoutAnAddressShowsNothing) {
  // With a single address the far level has no entry, and a camera at 30 must cope with that.
  // Moving near afterwards shows that the first model still works.
  lod->lodModelAddresses = {{"tree_near"}};
  camera_at(30);
  rt.run_frames(4, kFrame);
  EXPECT_EQ(shown(), "none");
  camera_at(1);
  rt.step(kFrame);
  EXPECT_EQ(shown(), "TreeNear(Clone)");
}

TEST_F(DetailModels, DestroyingTheSwitchLetsTheModelsGoAndLeavesTheCopy) {
  camera_at(3);
  rt.run_frames(3, kFrame);
  // Both models are held, not just the visible one, so that the levels can switch without loading
  // again.
  EXPECT_EQ(rt.service<AssetLoader>().held_count(), 2u);
  rt.destroy(lod->object());
  rt.step(kFrame);
  EXPECT_EQ(rt.service<AssetLoader>().held_count(), 0u);
  // Releasing the two assets does not remove the copy, which stays in the scene on its own.
  EXPECT_EQ(copies("TreeNear(Clone)"), 1);
}

TEST_F(DetailModels, WithoutACameraItSaysSoOnce) {
  lod->playerCamera = nullptr;
  rt.run_frames(5, kFrame);
  // Five frames without a camera must produce one line, not five.
  EXPECT_EQ(rt.log().count("LOD_adressables: no camera to measure to"), 1u);
  EXPECT_EQ(shown(), "none");
}

// ---- The streamed-model test -------------------------------------------------------------------

class StreamTest : public ::testing::Test {
 protected:
  StreamTest() {
    rt.service<AssetLoader>().add_template("car", make_template("TestCar", [](SceneObject&) {}));
    spawnpoint = &rt.create_object("SpawnPoint");
    SceneObject& holder = rt.create_object("StreamTest");
    tester = &holder.add<adrssabletest>();
    tester->test = {"car"};
    tester->spawnpoint = spawnpoint;
    // The developer's button does what Z does.
    UI_BIND(rt.create_object("Spawn").add<Button>().on_click, *tester, adrssabletest, Spawn);
    // Runs the component's first frame once its fields and the button are in place, before a test
    // presses a key.
    rt.step(kFrame);
  }
  Input& input() { return rt.service<Input>(); }
  Runtime rt;
  SceneObject* spawnpoint = nullptr;
  adrssabletest* tester = nullptr;
};

TEST_F(StreamTest, ZPlacesACopyUnderTheSpawnPointAndSpaceTakesItAway) {
  input().press_key(KeyCode::Z);
  // The press starts a load, so the copy is looked for after a few frames and not at once.
  rt.run_frames(3, kFrame);
  ASSERT_TRUE(tester->car);
  EXPECT_EQ(tester->car->name(), "TestCar(Clone)");
  EXPECT_EQ(tester->car->parent(), spawnpoint);
  EXPECT_EQ(rt.service<AssetLoader>().held_count("car"), 1u);
  input().press_key(KeyCode::Space);
  rt.step(kFrame);
  EXPECT_FALSE(tester->car);
  EXPECT_EQ(spawnpoint->child_count(), 0u);
  // Space has to undo both halves of the spawn: the copy under the spawn point and the hold on the
  // loaded asset.
  EXPECT_EQ(rt.service<AssetLoader>().held_count("car"), 0u);
}

TEST_F(StreamTest, TheButtonSpawnsAsZDoes) {
  ASSERT_TRUE(rt.find_path("Spawn")->get<Button>()->tap());
  rt.run_frames(3, kFrame);
  EXPECT_TRUE(tester->car);
}

TEST_F(StreamTest, SpaceWithNoCopyDoesNothing) {
  input().press_key(KeyCode::Space);
  rt.step(kFrame);
  EXPECT_FALSE(tester->car);
  // With no copy to remove, the key is ignored silently, without so much as a warning.
  EXPECT_TRUE(rt.log().lines().empty());
}

TEST_F(StreamTest, AFailedLoadSaysSoAndHoldsNothing) {
  rt.service<AssetLoader>().set_failure("car");
  input().press_key(KeyCode::Z);
  rt.run_frames(3, kFrame);
  EXPECT_TRUE(rt.log().has(LogLevel::Error, "failed to load"));
  EXPECT_FALSE(tester->car);
  // The handle is reset after the failure, so it no longer refers to the failed load.
  EXPECT_FALSE(tester->opHandle.valid());
  EXPECT_EQ(rt.service<AssetLoader>().held_count(), 0u);
}

TEST_F(StreamTest, WithoutASpawnPointNothingIsPlacedOrHeld) {
  // The model itself can still load here. With nowhere to put it, the load has to be let go again,
  // or the held count would stay at 1.
  tester->spawnpoint = nullptr;
  input().press_key(KeyCode::Z);
  rt.run_frames(3, kFrame);
  EXPECT_TRUE(rt.log().has(LogLevel::Error, "adrssabletest: no spawn point to place the model under"));
  EXPECT_FALSE(tester->car);
  EXPECT_EQ(rt.service<AssetLoader>().held_count(), 0u);
}

}  // namespace
