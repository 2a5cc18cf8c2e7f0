// A still static collider's broadphase box is not made again at every step: whatever such a
// collider does must come out as when Bullet boxed every object at every step.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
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

// A ground, a floating ball without gravity at x = 0, and a still box far off at x = 40 that
// has been through many steps (its box long set), moved by code only between steps.
class StillBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject& ball = rt.create_object("Ball");
    ball.transform().set_position({0, 5, 0});
    ball.add<SphereCollider>(0.5f);
    body = &ball.add<Rigidbody>();
    body->use_gravity = false;
    log = &ball.add<TriggerLog>();
    SceneObject& far = rt.create_object("Far");
    far.transform().set_position({40, 5, 0});
    box = &far.add<BoxCollider>(Vec3{2, 2, 2});
    rt.run_frames(20, kStep);
  }

  Runtime rt;
  Rigidbody* body = nullptr;
  TriggerLog* log = nullptr;
  BoxCollider* box = nullptr;
};

// Moved by code onto the ball's path with no query in between, the box is there at the next
// step: the ball, pushed at it, stops against it instead of passing through.
TEST_F(StillBoxes, AStillBoxMovedByCodeBlocksABodyAtTheNextStep) {
  box->transform().set_position({3, 5, 0});
  body->set_velocity({5, 0, 0});
  rt.run_frames(50, kStep);
  EXPECT_LT(body->position().x, 1.6f);
  // Moved away again, it lets the ball go on.
  box->transform().set_position({40, 5, 0});
  body->set_velocity({5, 0, 0});
  rt.run_frames(20, kStep);
  EXPECT_GT(body->position().x, 2.5f);
}

// The same for a still trigger: moved over the ball it is entered and stayed in, moved away
// it is left; left alone it keeps raising stays.
TEST_F(StillBoxes, AStillTriggerMovedByCodeIsEnteredAndLeft) {
  box->is_trigger = true;
  rt.run_frames(3, kStep);
  EXPECT_EQ(log->enters, 0);
  box->transform().set_position({0, 5, 0});
  rt.run_frames(1, kStep);
  EXPECT_EQ(log->enters, 1);
  rt.run_frames(30, kStep);
  EXPECT_EQ(log->stays, 30);
  box->transform().set_position({-40, 5, 0});
  rt.run_frames(1, kStep);
  EXPECT_EQ(log->exits, 1);
  EXPECT_EQ(log->enters, 1);
  rt.run_frames(5, kStep);
  EXPECT_EQ(log->stays, 30);
}

// A busy scene: bodies of every shape tumbling among still walls that are moved by code now
// and then, triggers, a teleport. The contacts Bullet finds and the order it solves them in
// follow from its broadphase, so the poses and trigger counts below (recorded with Bullet
// boxing every object at every step) change at the last bit if its boxes or stages differ.
std::uint64_t busy_scene_digest(int steps) {
  Runtime rt;
  rt.create_object("Ground").add<BoxCollider>(Vec3{200, 1, 200});
  std::vector<SceneObject*> walls, bodies;
  for (int i = 0; i < 8; ++i) {
    SceneObject& w = rt.create_object("Wall");
    w.transform().set_position({static_cast<float>(i % 4) * 5.0f - 8, 1.0f, static_cast<float>(i / 4) * 6.0f - 3});
    w.add<BoxCollider>(Vec3{1, 2, 3});
    walls.push_back(&w);
  }
  for (int i = 0; i < 48; ++i) {
    const float x = static_cast<float>(i % 8) * 1.7f - 7.0f;
    const float z = static_cast<float>(i / 8) * 1.9f - 5.0f;
    SceneObject& o = rt.create_object("Body");
    o.transform().set_position({x, 1.0f + static_cast<float>(i % 5) * 1.3f, z});
    o.transform().set_euler_angles({static_cast<float>(i * 7 % 40), static_cast<float>(i * 13 % 90), 0});
    if (i % 3 == 0)
      o.add<BoxCollider>(Vec3{1, 0.7f, 1.3f});
    else if (i % 3 == 1)
      o.add<SphereCollider>(0.5f);
    else
      o.add<CapsuleCollider>(0.3f, 1.2f);
    o.add<Rigidbody>().set_velocity({static_cast<float>(i % 7) - 3.0f, 0, static_cast<float>(i % 5) - 2.0f});
    bodies.push_back(&o);
    if (i % 6 == 0) {
      SceneObject& zone = rt.create_object("Zone");
      zone.transform().set_position({x, 1.0f, z});
      zone.add<BoxCollider>(Vec3{2, 2, 2}).is_trigger = true;
      zone.add<TriggerLog>();
    }
  }
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&](float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    h = (h ^ u) * 1099511628211ull;
  };
  for (int s = 0; s < steps; ++s) {
    if (s % 60 == 30) walls[static_cast<std::size_t>(s / 60) % walls.size()]->transform().translate({0.5f, 0, 0.3f});
    if (s % 150 == 0) bodies[static_cast<std::size_t>(s) % bodies.size()]->transform().set_position({0, 8, 0});
    rt.step(kStep);
  }
  for (SceneObject* b : bodies) {
    const Vec3 p = b->transform().position();
    const Quat q = b->transform().rotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(f);
  }
  for (TriggerLog* t : rt.find_all<TriggerLog>())
    for (int n : {t->enters, t->stays, t->exits}) mix(static_cast<float>(n));
  return h;
}

TEST(StillBoxesBusyScene, PosesAndTriggersAreThoseOfBoxingEveryObjectEveryStep) {
  EXPECT_EQ(busy_scene_digest(600), 4288191141625298323u);
}

}  // namespace
}  // namespace platform
