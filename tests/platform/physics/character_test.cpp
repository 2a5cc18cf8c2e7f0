#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {
namespace {

constexpr double kStep = 0.02;
constexpr float kDt = 0.02f;

// Moves a character every frame with the walker's own gravity rule.
class Walker : public Component {
 public:
  Vec3 walk{};  // m/s on the ground plane
  float vy = 0;
  bool grounded = false;

 protected:
  void on_update() override {
    auto* cc = object().get<CharacterController>();
    vy += -9.8f * rt().delta_time();
    cc->move(Vec3{0, vy, 0} * rt().delta_time());
    grounded = cc->is_grounded();
    if (grounded && vy < 0) vy = -2;
    if (walk != Vec3{}) cc->move(walk * rt().delta_time());
  }
};

class Character : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& ground = rt.create_object("ground");
    ground.add<BoxCollider>(Vec3{40, 1, 40});  // top at y = 0.5
    auto& w = rt.create_object("walker");
    w.transform().set_position({0, 4, 0});
    cc = &w.add<CharacterController>();
    walker = &w.add<Walker>();
  }
  Vec3 pos() const { return cc->transform().position(); }

  Runtime rt;
  CharacterController* cc = nullptr;
  Walker* walker = nullptr;
};

TEST_F(Character, FallsToTheGroundAndStaysGrounded) {
  rt.run_frames(10, kStep);
  EXPECT_FALSE(walker->grounded);
  EXPECT_LT(pos().y, 4.0f);
  rt.run_frames(100, kStep);
  EXPECT_TRUE(walker->grounded);
  // Half the capsule (1 m) and the skin above the ground's top.
  EXPECT_NEAR(pos().y, 0.5f + 1.0f + cc->skin_width, 0.01f);
  const float rest = pos().y;
  rt.run_frames(50, kStep);
  EXPECT_TRUE(walker->grounded);
  EXPECT_NEAR(pos().y, rest, 1e-3f);
}

TEST_F(Character, WalksOnFlatGroundAndStopsAtAWall) {
  rt.run_frames(100, kStep);
  const float rest = pos().y;
  walker->walk = {3, 0, 0};
  rt.run_frames(50, kStep);  // one second
  EXPECT_NEAR(pos().x, 3.0f, 1e-3f);
  EXPECT_NEAR(pos().y, rest, 1e-3f);
  EXPECT_TRUE(walker->grounded);

  auto& wall = rt.create_object("wall");
  wall.transform().set_position({6, 2, 0});
  wall.add<BoxCollider>(Vec3{1, 4, 10});  // near face at x = 5.5
  rt.run_frames(100, kStep);
  EXPECT_NEAR(pos().x, 5.5f - cc->radius - cc->skin_width, 0.01f);
  EXPECT_EQ(cc->move({1, 0, 0}) & kCollidedSides, kCollidedSides);
  // Sliding along the wall still works.
  cc->move({0.5f, 0, 1});
  EXPECT_NEAR(pos().z, 1.0f, 1e-3f);
}

TEST_F(Character, AMoveReportsWhereItTouched) {
  rt.run_frames(100, kStep);
  EXPECT_EQ(cc->move({0, -1, 0}), kCollidedBelow);
  EXPECT_TRUE(cc->is_grounded());
  EXPECT_EQ(cc->move({0, 1, 0}), kCollidedNone);
  EXPECT_FALSE(cc->is_grounded());
  EXPECT_NEAR(cc->velocity().y, 1.0f / kDt, 1e-2f);
}

// Lengths for which (length + skin) - skin rounds below the length in floats: a miss must
// still read as a miss, and the whole motion is made.
TEST_F(Character, AMoveThroughOpenAirTouchesNothing) {
  for (const Vec3 motion : {Vec3{0, -0.007f, 0}, Vec3{0.012f, 0, 0}, Vec3{0, 0, -0.045f}}) {
    const Vec3 before = pos();
    EXPECT_EQ(cc->move(motion), kCollidedNone) << motion.x << " " << motion.y << " " << motion.z;
    EXPECT_FALSE(cc->is_grounded());
    EXPECT_NEAR(distance(pos(), before + motion), 0.0f, 1e-6f);
  }
}

TEST_F(Character, StartingInsideTheGroundPushesItOut) {
  cc->transform().set_position({0, 1.0f, 0});  // capsule bottom 0.5 m into the slab
  cc->move({0, -0.01f, 0});
  EXPECT_GE(pos().y, 1.5f - 1e-3f);
  EXPECT_TRUE(cc->is_grounded());
}

TEST_F(Character, PushesDynamicBodiesInsteadOfPassingThem) {
  rt.run_frames(100, kStep);
  auto& crate = rt.create_object("crate");
  crate.transform().set_position({2, 1.0f, 0});
  crate.add<BoxCollider>(Vec3{1, 1, 1});
  crate.add<Rigidbody>();
  rt.run_frames(10, kStep);
  walker->walk = {3, 0, 0};
  rt.run_frames(20, kStep);
  EXPECT_LT(pos().x, crate.transform().position().x - 0.9f);
}

}  // namespace
}  // namespace platform
