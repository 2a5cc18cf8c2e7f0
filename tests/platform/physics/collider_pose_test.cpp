// Colliders are placed again only when their transform (or a parent's) changed: what stays
// still is not read at every step and query, and whatever moved is found where it went.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "platform/core/runtime.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "tests/platform/physics/trigger_log.h"

namespace platform {
namespace {

using testing::TriggerLog;

constexpr double kStep = 0.02;

// Three static boxes of 1 m on a row at x = 0, 3 and 6, the middle one under a "Shelf".
class ColliderPoses : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      SceneObject* parent = nullptr;
      if (i == 1) {
        shelf = &rt.create_object("Shelf");
        shelf->transform().set_position({3, 0, 0});
        parent = shelf;
      }
      SceneObject& box = rt.create_object("Box" + std::to_string(i), parent);
      if (parent == nullptr) box.transform().set_position({3.0f * static_cast<float>(i), 0, 0});
      boxes[i] = &box.add<BoxCollider>(Vec3{1, 1, 1});
    }
    rt.run_frames(1, kStep);
  }
  PhysicsWorld& world() { return rt.service<PhysicsWorld>(); }
  // What a ray straight down at (x, z) hits first.
  std::string hit_at(float x, float z = 0) {
    const auto h = world().raycast({x, 10, z}, Vec3::down(), 20);
    return h ? h->collider->object().name() : std::string("none");
  }

  Runtime rt;
  SceneObject* shelf = nullptr;
  BoxCollider* boxes[3] = {};
};

TEST_F(ColliderPoses, StillCollidersAreNotReadAgainAtStepsOrQueries) {
  const std::uint64_t read = world().collider_poses_read();
  rt.run_frames(10, kStep);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(hit_at(0), "Box0");
  EXPECT_EQ(world().collider_poses_read(), read);

  // One moved: only that one is read again, and found at its new place.
  boxes[2]->transform().set_position({6, 0, 5});
  EXPECT_EQ(hit_at(6, 5), "Box2");
  EXPECT_EQ(hit_at(6), "none");
  EXPECT_EQ(world().collider_poses_read(), read + 1);
  rt.run_frames(3, kStep);
  EXPECT_EQ(world().collider_poses_read(), read + 1);

  // A new centre moves the shape without touching the transform.
  boxes[0]->center = {0, 0, -4};
  EXPECT_EQ(hit_at(0, -4), "Box0");
  EXPECT_EQ(hit_at(0), "none");
}

// A collider that joins is found where its transform puts it by a query before its first
// step, its place read once; moved right after, it is found at the new place. One that joins
// at a place that is not a number is found nowhere until it is moved to one. A new size
// rebuilds its shape in place; a move after that is followed too.
TEST_F(ColliderPoses, AJoiningColliderIsFoundWhereItsTransformIsAndFollowsAMove) {
  const std::uint64_t read = world().collider_poses_read();
  SceneObject& fresh = rt.create_object("Fresh");
  fresh.transform().set_position({9, 0, 0});
  fresh.add<BoxCollider>(Vec3{1, 1, 1});
  EXPECT_EQ(hit_at(9), "Fresh");
  EXPECT_EQ(world().collider_poses_read(), read + 1);
  fresh.transform().set_position({9, 0, 4});
  EXPECT_EQ(hit_at(9, 4), "Fresh");
  EXPECT_EQ(hit_at(9), "none");
  rt.run_frames(2, kStep);
  EXPECT_EQ(hit_at(9, 4), "Fresh");
  EXPECT_EQ(world().collider_poses_read(), read + 2);
  fresh.get<BoxCollider>()->size = {2, 1, 2};
  rt.run_frames(1, kStep);
  fresh.transform().set_position({9, 0, -4});
  EXPECT_EQ(hit_at(9.8f, -4), "Fresh");
  EXPECT_EQ(hit_at(9, 4), "none");

  SceneObject& lost = rt.create_object("Lost");
  lost.transform().set_position({std::nanf(""), 0, 0});
  lost.add<BoxCollider>(Vec3{1, 1, 1});
  EXPECT_EQ(hit_at(12), "none");
  rt.run_frames(1, kStep);
  lost.transform().set_position({12, 0, 0});
  EXPECT_EQ(hit_at(12), "Lost");
  rt.run_frames(1, kStep);
  EXPECT_EQ(hit_at(12), "Lost");
  EXPECT_EQ(hit_at(0), "Box0");
}

TEST_F(ColliderPoses, AColliderMovesWithItsParent) {
  shelf->transform().set_position({3, 0, 8});
  EXPECT_EQ(hit_at(3, 8), "Box1");
  EXPECT_EQ(hit_at(3), "none");
  shelf->transform().rotate_around({3, 0, 0}, Vec3::up(), 90);
  rt.run_frames(1, kStep);
  EXPECT_EQ(hit_at(11), "Box1");
}

// Counts the triggers entered by its object's colliders.
class EnterCounter : public Component {
 public:
  int enters = 0;

 protected:
  void on_trigger_enter(Collider&) override { ++enters; }
};

TEST_F(ColliderPoses, AStillColliderPutUnderABodyBecomesPartOfIt) {
  SceneObject& cart = rt.create_object("Cart");
  cart.transform().set_position({0, 5, 20});
  Rigidbody& rb = cart.add<Rigidbody>();
  rb.use_gravity = false;
  EnterCounter& counter = cart.add<EnterCounter>();
  SceneObject& zone = rt.create_object("Zone");
  zone.transform().set_position({5, 5, 20});
  zone.add<BoxCollider>().is_trigger = true;
  rt.run_frames(1, kStep);
  boxes[2]->object().transform().set_parent(&cart.transform(), false);
  boxes[2]->object().transform().set_local_position({});  // at (0, 5, 20) now
  rb.set_velocity({10, 0, 0});
  rt.run_frames(50, kStep);  // 10 m on x, through the zone
  EXPECT_EQ(hit_at(10, 20), "Box2");
  EXPECT_EQ(hit_at(6), "none");
  // Only a part of the moving body sets off a still trigger.
  EXPECT_EQ(counter.enters, 1);
}

// A body that joins takes the colliders at and below its object in its first step, though
// nothing moved; one that leaves lets them stand still again. Only a collider that is part
// of a body sets off the still trigger it stands in.
TEST_F(ColliderPoses, ABodyJoiningAboveStillCollidersTakesThemAndLeavingLetsThemGo) {
  SceneObject& zone = rt.create_object("Zone");
  zone.transform().set_position({0, 0, 40});
  zone.add<BoxCollider>(Vec3{4, 4, 4}).is_trigger = true;
  SceneObject& rack = rt.create_object("Rack");
  rack.transform().set_position({0, 0, 40});
  SceneObject& crate = rt.create_object("Crate", &rack);
  crate.add<BoxCollider>(Vec3{1, 1, 1});
  TriggerLog& log = crate.add<TriggerLog>();
  rt.run_frames(2, kStep);
  // Joinings elsewhere in between: a collider, and a body with a collider of its own.
  SceneObject& pebble = rt.create_object("Pebble");
  pebble.transform().set_position({0, 0, 80});
  pebble.add<SphereCollider>(0.1f);
  SceneObject& ball = rt.create_object("Ball");
  ball.transform().set_position({0, 0, -40});
  ball.add<SphereCollider>(0.5f);
  ball.add<Rigidbody>().use_gravity = false;
  rt.run_frames(2, kStep);
  EXPECT_EQ(log.enters, 0);

  // Kinematic and left alone, the rack never moves: its joining alone must tell the crate.
  Rigidbody& rack_body = rack.add<Rigidbody>();
  rack_body.is_kinematic = true;
  rt.run_frames(1, kStep);
  EXPECT_EQ(log.enters, 1);
  rt.run_frames(3, kStep);
  EXPECT_EQ(log.stays, 3);

  rt.destroy(rack_body);
  rt.run_frames(3, kStep);
  EXPECT_EQ(log.exits, 1);
  EXPECT_EQ(log.stays, 3);
  EXPECT_EQ(log.enters, 1);
}

TEST_F(ColliderPoses, ABodysPoseWrittenBackReachesItsChildren) {
  SceneObject& cart = rt.create_object("Cart");
  cart.transform().set_position({0, 5, -20});
  Rigidbody& rb = cart.add<Rigidbody>();
  rb.use_gravity = false;
  SceneObject& lamp = rt.create_object("Lamp", &cart);
  lamp.transform().set_local_position({0, 1, 2});
  lamp.add<SphereCollider>(0.25f);
  const Vec3 before = lamp.transform().position();
  rb.set_velocity({0, 0, 5});
  rb.set_angular_velocity({0, 1, 0});
  rt.run_frames(25, kStep);
  const Transform& c = cart.transform();
  const Vec3 fresh = c.position() + c.rotation() * scale(c.lossy_scale(), lamp.transform().local_position());
  EXPECT_EQ(lamp.transform().position(), fresh);
  EXPECT_NE(lamp.transform().position(), before);
  EXPECT_TRUE(lamp.transform().rotation() == (c.rotation() * lamp.transform().local_rotation()).normalized());
}

}  // namespace
}  // namespace platform
