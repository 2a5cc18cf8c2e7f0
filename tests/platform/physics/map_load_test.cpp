// A map's still colliders joining a world that has nothing else in it, the bodies that arrive
// after them, and the teardown of many colliders at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "tests/platform/physics/trigger_log.h"

namespace platform {
namespace {

using testing::TriggerLog;

constexpr double kStep = 0.02;

// A map's worth of still colliders: ground tiles, walls and trigger zones with a log each.
std::vector<SceneObject*> build_map(Runtime& rt, float x0, std::vector<TriggerLog*>& zones) {
  std::vector<SceneObject*> made;
  for (int i = 0; i < 30; ++i) {
    SceneObject& tile = rt.create_object("Tile");
    tile.transform().set_position({x0 + static_cast<float>(i % 6) * 10.0f - 25, 0, static_cast<float>(i / 6) * 10.0f - 20});
    tile.add<BoxCollider>(Vec3{10, 1, 10});
    made.push_back(&tile);
  }
  for (int i = 0; i < 6; ++i) {
    SceneObject& wall = rt.create_object("Wall");
    wall.transform().set_position({x0 + static_cast<float>(i) * 7.0f - 18, 1.5f, 4});
    wall.transform().set_euler_angles({0, static_cast<float>(i * 25), 0});
    wall.add<BoxCollider>(Vec3{1, 2, 4});
    made.push_back(&wall);
  }
  for (int i = 0; i < 4; ++i) {
    SceneObject& zone = rt.create_object("Zone");
    zone.transform().set_position({x0 + static_cast<float>(i) * 6.0f - 9, 1, -6});
    zone.add<BoxCollider>(Vec3{3, 2, 3}).is_trigger = true;
    zones.push_back(&zone.add<TriggerLog>());
    made.push_back(&zone);
  }
  return made;
}

// Bodies that fall onto the map and roll about, and a kinematic one driven through the zones.
std::vector<SceneObject*> add_bodies(Runtime& rt, float x0) {
  std::vector<SceneObject*> made;
  SceneObject& car = rt.create_object("Car");
  car.transform().set_position({x0 - 9, 1.4f, -6});
  car.add<Rigidbody>().set_velocity({4, 0, 0.5f});
  SceneObject& chassis = rt.create_object("Chassis", &car);
  chassis.add<BoxCollider>(Vec3{1.8f, 0.6f, 4});
  SceneObject& cabin = rt.create_object("Cabin", &car);
  cabin.transform().set_local_position({0, 0.6f, -0.3f});
  cabin.add<BoxCollider>(Vec3{1.6f, 0.6f, 2});
  made.push_back(&car);
  for (int i = 0; i < 12; ++i) {
    SceneObject& ball = rt.create_object("Ball");
    ball.transform().set_position({x0 + static_cast<float>(i % 4) * 3.0f - 5, 2.0f + static_cast<float>(i % 3), static_cast<float>(i / 4) * 3.0f - 2});
    if (i % 2 == 0)
      ball.add<SphereCollider>(0.5f);
    else
      ball.add<BoxCollider>(Vec3{0.8f, 0.8f, 0.8f});
    ball.add<Rigidbody>().set_velocity({static_cast<float>(i % 5) - 2.0f, 0, static_cast<float>(i % 3) - 1.0f});
    made.push_back(&ball);
  }
  SceneObject& sled = rt.create_object("Sled");
  sled.transform().set_position({x0 - 12, 1, -6});
  sled.add<Rigidbody>().is_kinematic = true;
  sled.add<SphereCollider>(0.4f);
  made.push_back(&sled);
  return made;
}

struct Digest {
  std::uint64_t h = 1469598103934665603ull;
  void mix(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    h = (h ^ u) * 1099511628211ull;
  }
  void mix(const std::vector<SceneObject*>& objects) {
    for (const SceneObject* o : objects) {
      const Vec3 p = o->transform().position();
      const Quat q = o->transform().rotation();
      for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(f);
    }
  }
};

void drive_sled(SceneObject& sled, int step) {
  sled.transform().set_position({-12 + static_cast<float>(step % 120) * 0.25f, 1, -6});
}

// The map joins a world with nothing in it (with a ground query before its first step), bodies
// arrive after a query of their own frame, leave, and come back as a second map joins; the
// bits of every pose and the trigger counts are those Bullet gives when every object joining
// and every box set looks for pairs.
TEST(MapLoad, PosesAndTriggersAreThoseOfAFullPairSearch) {
  Runtime rt;
  PhysicsWorld& physics = rt.service<PhysicsWorld>();
  std::vector<TriggerLog*> zones;
  const std::vector<SceneObject*> map = build_map(rt, 0, zones);
  const auto ground = physics.line_cast({1, 5, 1}, {1, -5, 1});
  ASSERT_TRUE(ground.has_value());
  EXPECT_FLOAT_EQ(ground->point.y, 0.5f);
  rt.run_frames(3, kStep);

  // The bodies' frame: a query first, so the step finds them already in the world.
  std::vector<SceneObject*> bodies = add_bodies(rt, 0);
  EXPECT_TRUE(physics.check_sphere({0, 0.6f, 0}, 0.2f));
  Digest d;
  for (int s = 0; s < 300; ++s) {
    drive_sled(*bodies.back(), s);
    rt.step(kStep);
  }
  d.mix(bodies);
  // Nothing fell through the tiles that joined before the bodies.
  for (const SceneObject* b : bodies) EXPECT_GT(b->transform().position().y, 0.2f) << b->name();
  // The sled passed through every zone.
  for (const TriggerLog* z : zones) EXPECT_GE(z->enters, 1);

  for (SceneObject* b : bodies) rt.destroy(*b);
  rt.run_frames(5, kStep);

  // A second map beside the first, queried before the step, then bodies on it.
  std::vector<TriggerLog*> zones2;
  build_map(rt, 80, zones2);
  EXPECT_TRUE(physics.line_cast({81, 5, 1}, {81, -5, 1}).has_value());
  bodies = add_bodies(rt, 80);
  for (int s = 0; s < 200; ++s) {
    drive_sled(*bodies.back(), s);
    rt.step(kStep);
  }
  d.mix(bodies);
  for (const TriggerLog* z : zones) for (int n : {z->enters, z->stays, z->exits}) d.mix(static_cast<float>(n));
  for (const TriggerLog* z : zones2) for (int n : {z->enters, z->stays, z->exits}) d.mix(static_cast<float>(n));
  // Recorded with every pair search made.
  EXPECT_EQ(d.h, 11605732554920198185u);
  EXPECT_EQ(physics.collider_count(), map.size() * 2 + 15);
}

// Colliders that joined an empty world, torn down while it lives: queries, bodies and trigger
// zones find only the ones left, and colliders joining later beside them work as well.
TEST(MapLoad, CollidersTornDownAfterJoiningAnEmptyWorldLeaveNothingBehind) {
  Runtime rt;
  PhysicsWorld& physics = rt.service<PhysicsWorld>();
  std::vector<TriggerLog*> zones;
  const std::vector<SceneObject*> map = build_map(rt, 0, zones);
  rt.run_frames(3, kStep);
  // The first tile row (z = -20) and the first two zones go.
  for (int i = 0; i < 6; ++i) rt.destroy(*map[static_cast<std::size_t>(i)]);
  rt.destroy(*map[36]);
  rt.destroy(*map[37]);
  rt.run_frames(2, kStep);
  EXPECT_EQ(physics.collider_count(), map.size() - 8);
  EXPECT_FALSE(physics.line_cast({-25, 5, -20}, {-25, -5, -20}).has_value());
  const auto kept = physics.line_cast({-25, 5, -10}, {-25, -5, -10});
  ASSERT_TRUE(kept.has_value());
  EXPECT_FLOAT_EQ(kept->point.y, 0.5f);

  SceneObject& over_gone = rt.create_object("OverGone");
  over_gone.transform().set_position({-25, 2, -20});
  over_gone.add<SphereCollider>(0.5f);
  over_gone.add<Rigidbody>();
  SceneObject& over_kept = rt.create_object("OverKept");
  over_kept.transform().set_position({-25, 2, -10});
  over_kept.add<SphereCollider>(0.5f);
  over_kept.add<Rigidbody>();
  SceneObject& sled = rt.create_object("Sled");
  sled.add<Rigidbody>().is_kinematic = true;
  sled.add<SphereCollider>(0.4f);
  // A tile back in the gone row, joining beside the bodies.
  SceneObject& back = rt.create_object("Back");
  back.transform().set_position({-15, 0, -20});
  back.add<BoxCollider>(Vec3{10, 1, 10});
  for (int s = 0; s < 120; ++s) {
    sled.transform().set_position({-12 + static_cast<float>(s) * 0.25f, 1, -6});
    rt.step(kStep);
  }
  EXPECT_LT(over_gone.transform().position().y, -1.0f);
  EXPECT_NEAR(over_kept.transform().position().y, 1.0f, 0.05f);
  EXPECT_TRUE(physics.line_cast({-15, 5, -20}, {-15, -5, -20}).has_value());
  for (std::size_t i = 0; i < zones.size(); ++i) {
    if (i < 2) continue;  // destroyed with their objects
    EXPECT_EQ(zones[i]->enters, 1) << i;
    EXPECT_EQ(zones[i]->exits, 1) << i;
  }
}

// Many colliders torn down in one frame: those left keep their pairs, the gone ones raise
// nothing, and the count is the colliders left.
TEST(MapLoad, ATeardownOfManyTriggersLeavesTheRestPaired) {
  Runtime rt;
  PhysicsWorld& physics = rt.service<PhysicsWorld>();
  std::vector<SceneObject*> zones;
  for (int i = 0; i < 20; ++i) {
    SceneObject& z = rt.create_object("Zone");
    z.transform().set_position({static_cast<float>(i) * 0.05f, 0, 0});
    z.add<BoxCollider>(Vec3{2, 2, 2}).is_trigger = true;
    zones.push_back(&z);
  }
  SceneObject& car = rt.create_object("Car");
  car.add<Rigidbody>().is_kinematic = true;
  car.add<BoxCollider>(Vec3{1, 1, 1});
  TriggerLog& log = car.add<TriggerLog>();
  rt.step(kStep);
  EXPECT_EQ(log.enters, 20);

  for (std::size_t i = 0; i < zones.size(); i += 2) rt.destroy(*zones[i]);
  zones[1]->set_active(false);  // leaves too, and comes back as a new overlap
  rt.step(kStep);
  EXPECT_EQ(physics.collider_count(), 10u);
  EXPECT_EQ(log.stays, 9);
  EXPECT_EQ(log.exits, 0);

  zones[1]->set_active(true);
  rt.step(kStep);
  EXPECT_EQ(log.enters, 21);
  EXPECT_EQ(log.stays, 18);

  car.transform().set_position({40, 0, 0});
  rt.step(kStep);
  EXPECT_EQ(log.exits, 10);
  rt.step(kStep);
  EXPECT_EQ(log.exits, 10);
  EXPECT_EQ(log.stays, 18);
}

}  // namespace
}  // namespace platform
