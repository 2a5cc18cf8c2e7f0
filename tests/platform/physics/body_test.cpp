/*
 * Runs rigid bodies and colliders through a Runtime in fixed frames and compares the motion with
 * values worked out by hand. The scenes come from ground and ball or are built in the test, and
 * settings such as mass or gravity are changed before the first step. Further tests cover
 * teleporting by code, kinematic targets, force modes, a stopped clock and child colliders. The
 * last one runs the same pile of boxes again and demands identical positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {
namespace {

// The force and move-target tests count on one frame of this length making exactly one physics
// step.
constexpr double kStep = 0.02;

SceneObject& ground(Runtime& rt) {
  auto& g = rt.create_object("ground");
  g.add<BoxCollider>(Vec3{50, 1, 50});  // top at y = 0.5
  return g;
}

// With the default radius a ball at rest on the ground has its centre at 0.5 + 0.5 = 1.
Rigidbody& ball(Runtime& rt, Vec3 at, float radius = 0.5f) {
  auto& b = rt.create_object("ball");
  b.transform().set_position(at);
  b.add<SphereCollider>(radius);
  return b.add<Rigidbody>();
}

TEST(Rigidbody, FallsUnderGravityAndComesToRestOnTheGround) {
  Runtime rt;
  ground(rt);
  Rigidbody& rb = ball(rt, {0, 20, 0});
  rt.run_frames(50, kStep);  // one second of free fall
  EXPECT_NEAR(rb.velocity().y, -9.81f, 0.05f);
  // The exact drop is 4.905 m. Moving in steps can be off by about 9.81 * 0.02 / 2 = 0.1 m after
  // one second, hence the wide tolerance.
  EXPECT_NEAR(rb.position().y, 20 - 0.5f * 9.81f, 0.15f);
  rt.run_frames(250, kStep);
  EXPECT_NEAR(rb.position().y, 1.0f, 0.02f);
  EXPECT_NEAR(rb.velocity().length(), 0.0f, 0.05f);
}

TEST(Rigidbody, VelocityAndAngularVelocityInRadiansPerSecond) {
  Runtime rt;
  Rigidbody& rb = ball(rt, {0, 5, 0});
  // Gravity would pull y away from 5 and angular drag would slow the spin. Without them, 25 frames
  // are 0.5 s: 1 m along x and a quarter turn.
  rb.use_gravity = false;
  rb.angular_drag = 0;
  rb.set_velocity({2, 0, 0});
  rb.set_angular_velocity({0, kPi, 0});  // half a turn per second about world up
  rt.run_frames(25, kStep);
  EXPECT_NEAR(rb.position().x, 1.0f, 1e-3f);
  EXPECT_NEAR(rb.position().y, 5.0f, 1e-5f);
  EXPECT_NEAR(rb.rotation().euler_angles().y, 90.0f, 0.5f);
  EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-4f);
  // Zeroing both stops it where it is, as the restart button does.
  rb.set_angular_velocity({});
  rb.set_velocity({});
  const Vec3 here = rb.position();
  rt.run_frames(10, kStep);
  EXPECT_TRUE(near(rb.position(), here, 1e-5f));
}

TEST(Rigidbody, MovingTheObjectByCodeTeleportsTheBody) {
  Runtime rt;
  ground(rt);
  Rigidbody& rb = ball(rt, {0, 1, 0});
  rt.run_frames(20, kStep);
  // Set on the transform, not the body: the next step has to take this pose over instead of
  // writing the old one back.
  rb.transform().set_position({10, 5, 3});
  // Without leftover speed, one step of gravity drops the ball only about 9.81 * 0.02 * 0.02 =
  // 0.004 m, which keeps y between 4.9 and 5.
  rb.set_velocity({});
  rt.step(kStep);
  EXPECT_NEAR(rb.position().x, 10, 1e-4f);
  EXPECT_NEAR(rb.position().z, 3, 1e-4f);
  EXPECT_LT(rb.position().y, 5.0f);
  EXPECT_GT(rb.position().y, 4.9f);
}

TEST(Rigidbody, KinematicBodiesFollowTheirTransformAndMoveTargets) {
  Runtime rt;
  Rigidbody& rb = ball(rt, {0, 5, 0});
  // Gravity no longer applies, so the ten frames below leave the ball exactly at y = 5.
  rb.is_kinematic = true;
  rt.run_frames(10, kStep);
  EXPECT_EQ(rb.position(), (Vec3{0, 5, 0}));
  rb.move_position({1, 5, 0});
  rb.move_rotation(Quat::euler(0, 90, 0));
  EXPECT_EQ(rb.position(), (Vec3{0, 5, 0}));  // lands in the next physics step
  rt.step(kStep);
  EXPECT_TRUE(near(rb.position(), {1, 5, 0}, 1e-5f));
  EXPECT_NEAR(rb.rotation().euler_angles().y, 90.0f, 1e-3f);
}

TEST(Rigidbody, ForcesByMode) {
  struct Case {
    ForceMode mode;
    float expected_vx;  // after one step, mass 2
  };
  const float dt = static_cast<float>(kStep);
  // With 10 on mass 2 the expected speeds are 0.1, 0.2, 5 and 10. Mass divides only Force and
  // Impulse, and the step length scales only Force and Acceleration.
  for (const Case& c : {Case{ForceMode::Force, 10.0f / 2 * dt}, Case{ForceMode::Acceleration, 10.0f * dt},
                        Case{ForceMode::Impulse, 10.0f / 2}, Case{ForceMode::VelocityChange, 10.0f}}) {
    Runtime rt;
    Rigidbody& rb = ball(rt, {0, 5, 0});
    rb.use_gravity = false;
    rb.mass = 2;
    rb.add_force({10, 0, 0}, c.mode);
    rt.step(kStep);
    EXPECT_NEAR(rb.velocity().x, c.expected_vx, 1e-4f) << static_cast<int>(c.mode);
    rt.step(kStep);
    EXPECT_NEAR(rb.velocity().x, c.expected_vx, 1e-4f) << "forces last one step";
  }
}

TEST(Rigidbody, NoStepsAtTimeScaleZero) {
  Runtime rt;
  Rigidbody& rb = ball(rt, {0, 5, 0});
  // Frames still run, but no physics step may happen in them, as step_count confirms.
  rt.set_time_scale(0);
  rt.run_frames(20, kStep);
  EXPECT_EQ(rb.position(), (Vec3{0, 5, 0}));
  EXPECT_EQ(rt.service<PhysicsWorld>().step_count(), 0u);
}

TEST(Rigidbody, ChildCollidersMoveWithTheBody) {
  Runtime rt;
  ground(rt);
  auto& car = rt.create_object("car");
  car.transform().set_position({0, 3, 0});
  Rigidbody& rb = car.add<Rigidbody>();
  auto& body = rt.create_object("body", &car);
  // The box is 1 m high and sits half a metre low, so its top is level with the car's origin and
  // its bottom 1 m below.
  body.transform().set_local_position({0, -0.5f, 0});
  body.add<BoxCollider>(Vec3{2, 1, 4});
  rt.run_frames(150, kStep);
  // The child box rests on the ground, so the car's origin is 1 m up.
  EXPECT_NEAR(rb.position().y, 1.5f, 0.02f);
  // The ray falls at z = 1.5, inside the box's half length of 2, and meets the top at the height
  // of the car's origin. The hit names the child that holds the collider, not the object with the
  // body.
  const auto hit = rt.service<PhysicsWorld>().line_cast({0, 10, 1.5f}, {0, 0, 1.5f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name(), "body");
  EXPECT_NEAR(hit->point.y, 1.5f, 0.02f);
}

// Thirty boxes dropped onto each other: the same scene gives the same poses, bit for bit.
std::vector<Vec3> pile(int frames) {
  Runtime rt;
  ground(rt);
  // Steps of 1.1 in height keep the unit boxes apart at the start, while the shifts in x and z and
  // the 17 degree turns make them land askew on each other.
  for (int i = 0; i < 30; ++i) {
    auto& box = rt.create_object("box");
    box.transform().set_position({static_cast<float>(i % 3) * 0.7f, 1.5f + static_cast<float>(i) * 1.1f,
                                  static_cast<float>(i % 5) * 0.3f});
    box.transform().set_euler_angles({0, static_cast<float>(i) * 17.0f, 0});
    box.add<BoxCollider>(Vec3{1, 1, 1});
    box.add<Rigidbody>();
  }
  rt.run_frames(frames, kStep);
  std::vector<Vec3> out;
  // The results are compared element by element, so find_all has to list the bodies in the same
  // order on every run.
  for (Rigidbody* rb : rt.find_all<Rigidbody>()) out.push_back(rb->position());
  return out;
}

TEST(Rigidbody, SameSceneSamePositionsOnEveryRun) {
  const auto a = pile(200);
  // The second run's objects land at other addresses, so nothing may order by pointer.
  std::vector<std::vector<char>> ballast;
  for (int i = 0; i < 2000; ++i) ballast.emplace_back(static_cast<std::size_t>(16 + (i * 37) % 500));
  const auto b = pile(200);
  ASSERT_EQ(a.size(), 30u);
  // Exact float equality without tolerance: a different order of solving contacts could already
  // change the last bits.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, pile(199));  // and the pile did move
}

}  // namespace
}  // namespace platform
