/*
 * Asks the physics world line casts, raycasts and sphere overlaps and checks which collider comes
 * back, and for line casts also where and with which normal. A fixture builds one small scene; two
 * tables of cases run over it, and single tests then move, scale, deactivate or destroy parts of
 * it. No test here steps the runtime, so the queries themselves must pick up what was created or
 * changed just before them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {
namespace {

// The two layers must differ, so that a mask of one leaves the other out. The zone and the pole
// are given neither.
constexpr int kGround = 8;
constexpr int kProps = 9;

// Ground: a 20 m slab on layer 8, top at y = 0.5. A ball of radius 1 at (5, 2, 0) on layer 9.
// A trigger box at (-5, 1, 0). An upright capsule 2 m tall at (0, 2, -6). A body at (0, 2, 8) with two child boxes, 2 m apart on x.
class Queries : public ::testing::Test {
 protected:
  // The overlap cases compare names in order, and their lists follow the order of creation here:
  // ground before ball, left before right.
  void SetUp() override {
    auto& ground = rt.create_object("ground");
    ground.set_layer(kGround);
    ground.add<BoxCollider>(Vec3{20, 1, 20});
    auto& ball = rt.create_object("ball");
    ball.set_layer(kProps);
    ball.transform().set_position({5, 2, 0});
    ball.add<SphereCollider>(1.0f);
    auto& zone = rt.create_object("zone");
    zone.transform().set_position({-5, 1, 0});
    zone.add<BoxCollider>(Vec3{1, 1, 1}).is_trigger = true;
    auto& pole = rt.create_object("pole");
    pole.transform().set_position({0, 2, -6});
    pole.add<CapsuleCollider>(0.5f, 2.0f);
    auto& cart = rt.create_object("cart");
    cart.set_layer(kProps);
    cart.transform().set_position({0, 2, 8});
    cart.add<Rigidbody>().use_gravity = false;
    // The boxes span x from -1.5 to -0.5 and from 0.5 to 1.5, which leaves a 1 m gap around the
    // body's own position.
    for (float x : {-1.0f, 1.0f}) {
      auto& side = rt.create_object(x < 0 ? "left" : "right", &cart);
      side.set_layer(kProps);
      side.transform().set_local_position({x, 0, 0});
      side.add<BoxCollider>(Vec3{1, 1, 1});
    }
  }
  PhysicsWorld& world() { return rt.service<PhysicsWorld>(); }
  // Turns a miss into "none", so hits and misses compare as plain strings and a case can expect
  // either.
  static std::string name_of(const std::optional<RaycastHit>& h) {
    return h ? h->collider->object().name() : std::string("none");
  }

  // GoogleTest makes a new fixture for each test, so a test may destroy or move objects without
  // touching the next one.
  Runtime rt;
};

// For a case that expects "none", point and normal are left zero and are not compared.
struct LineCase {
  const char* name;
  Vec3 from, to;
  LayerMask mask;
  QueryTriggers triggers;
  const char* hit;
  Vec3 point, normal;
};
// GoogleTest finds this by argument lookup and prints the case's name on failure instead of the
// raw bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineCasts : public Queries, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineCasts, HitTheNearestColliderOnTheMask) {
  const LineCase& c = GetParam();
  const auto hit = world().line_cast(c.from, c.to, c.mask, c.triggers);
  // Must be fatal: past this line a hit is dereferenced whenever there is one, and comparing its
  // point makes sense only for the right collider.
  ASSERT_EQ(name_of(hit), c.hit);
  if (!hit) return;
  EXPECT_TRUE(near(hit->point, c.point, 1e-3f)) << hit->point.x << " " << hit->point.y << " " << hit->point.z;
  EXPECT_TRUE(near(hit->normal, c.normal, 1e-3f)) << hit->normal.x << " " << hit->normal.y << " " << hit->normal.z;
  EXPECT_NEAR(hit->distance, distance(c.from, c.point), 1e-3f);
}

// The expected points follow from the scene. The ball at y = 2 with radius 1 is met at y = 3 from
// above and, being centred at x = 5, at x = 4 from the west. The capsule's 2 m include its caps,
// so its top is at 2 + 1 = 3. The line that falls short ends at y = 1, half a metre above the
// ground's top.
INSTANTIATE_TEST_SUITE_P(
    Physics, LineCasts,
    ::testing::Values(
        LineCase{"DownOntoTheGround", {0, 5, 0}, {0, -5, 0}, LayerMask::everything(), QueryTriggers::Collide,
                 "ground", {0, 0.5f, 0}, {0, 1, 0}},
        LineCase{"GroundLayerOnly", {5, 5, 0}, {5, -5, 0}, LayerMask::of(kGround), QueryTriggers::Collide,
                 "ground", {5, 0.5f, 0}, {0, 1, 0}},
        LineCase{"TheBallFirstWithEveryLayer", {5, 5, 0}, {5, -5, 0}, LayerMask::everything(),
                 QueryTriggers::Collide, "ball", {5, 3, 0}, {0, 1, 0}},
        LineCase{"SideOfTheBall", {0, 2, 0}, {10, 2, 0}, LayerMask::of({kGround, kProps}), QueryTriggers::Collide,
                 "ball", {4, 2, 0}, {-1, 0, 0}},
        LineCase{"MaskedOut", {0, 2, 0}, {10, 2, 0}, LayerMask::of(kGround), QueryTriggers::Collide, "none", {},
                 {}},
        LineCase{"ShortOfTheTarget", {0, 5, 0}, {0, 1, 0}, LayerMask::everything(), QueryTriggers::Collide, "none",
                 {}, {}},
        LineCase{"TriggersAreHitByDefault", {-5, 5, 0}, {-5, -5, 0}, LayerMask::everything(),
                 QueryTriggers::Collide, "zone", {-5, 1.5f, 0}, {0, 1, 0}},
        LineCase{"TriggersCanBeIgnored", {-5, 5, 0}, {-5, -5, 0}, LayerMask::everything(), QueryTriggers::Ignore,
                 "ground", {-5, 0.5f, 0}, {0, 1, 0}},
        LineCase{"ChildColliderOfABody", {5, 2, 8}, {-5, 2, 8}, LayerMask::of(kProps), QueryTriggers::Collide,
                 "right", {1.5f, 2, 8}, {1, 0, 0}},
        LineCase{"SideOfTheCapsule", {-5, 2.5f, -6}, {5, 2.5f, -6}, LayerMask::everything(), QueryTriggers::Collide,
                 "pole", {-0.5f, 2.5f, -6}, {-1, 0, 0}},
        LineCase{"TopCapOfTheCapsule", {0, 5, -6}, {0, 0, -6}, LayerMask::everything(), QueryTriggers::Collide,
                 "pole", {0, 3, -6}, {0, 1, 0}},
        LineCase{"StartingInsideTheBallSkipsIt", {5, 2, 0}, {5, -5, 0}, LayerMask::everything(),
                 QueryTriggers::Collide, "ground", {5, 0.5f, 0}, {0, 1, 0}},
        LineCase{"NothingOnAnEmptyMask", {0, 5, 0}, {0, -5, 0}, LayerMask::nothing(), QueryTriggers::Collide,
                 "none", {}, {}}));

struct SphereCase {
  const char* name;
  Vec3 center;
  float radius;
  LayerMask mask;
  QueryTriggers triggers;
  std::vector<std::string> found;
};
void PrintTo(const SphereCase& c, std::ostream* os) { *os << c.name; }

class SphereOverlaps : public Queries, public ::testing::WithParamInterface<SphereCase> {};

// Both queries get the same arguments, so the yes-or-no answer must agree with whether the list is
// empty.
TEST_P(SphereOverlaps, FindTheCollidersItTouches) {
  const SphereCase& c = GetParam();
  std::vector<std::string> names;
  for (Collider* col : world().overlap_sphere(c.center, c.radius, c.mask, c.triggers))
    names.push_back(col->object().name());
  EXPECT_EQ(names, c.found);
  EXPECT_EQ(world().check_sphere(c.center, c.radius, c.mask, c.triggers), !c.found.empty());
}

// Most cases sit close to the limit. With radius 0.4 a centre at y = 0.8 reaches down to 0.4,
// below the ground's top at 0.5, while one at 0.95 stops at 0.55. Beside the ball the centres are
// 1.6 apart and the radii add up to 1.5, so nothing is found.
INSTANTIATE_TEST_SUITE_P(
    Physics, SphereOverlaps,
    ::testing::Values(
        SphereCase{"FeetOnTheGround", {0, 0.8f, 0}, 0.4f, LayerMask::of(kGround), QueryTriggers::Collide, {"ground"}},
        SphereCase{"JustAboveTheGround", {0, 0.95f, 0}, 0.4f, LayerMask::of(kGround), QueryTriggers::Collide, {}},
        SphereCase{"GroundMaskedOut", {0, 0.8f, 0}, 0.4f, LayerMask::of(kProps), QueryTriggers::Collide, {}},
        SphereCase{"TheBallAndTheGround", {5, 0.8f, 0}, 0.45f, LayerMask::everything(), QueryTriggers::Collide,
                   {"ground", "ball"}},
        SphereCase{"BesideTheBall", {6.6f, 2, 0}, 0.5f, LayerMask::everything(), QueryTriggers::Collide, {}},
        SphereCase{"InsideTheTrigger", {-5, 1, 0}, 0.1f, LayerMask::everything(), QueryTriggers::Collide, {"zone"}},
        SphereCase{"TriggerIgnored", {-5, 1, 0}, 0.1f, LayerMask::everything(), QueryTriggers::Ignore, {}},
        SphereCase{"BothChildrenOfTheBody", {0, 2, 8}, 0.6f, LayerMask::everything(), QueryTriggers::Collide,
                   {"left", "right"}}));

// The same vertical line is cast after each change, and each change takes away the nearest hit:
// the ball at y = 10, then the ground below it, then nothing.
TEST_F(Queries, FollowObjectsMovedByCodeAndSkipInactiveOnes) {
  SceneObject* ball = rt.find_path("ball");
  ball->transform().set_position({0, 10, 0});
  EXPECT_EQ(name_of(world().line_cast({0, 20, 0}, {0, -5, 0})), "ball");
  ball->set_active(false);
  EXPECT_EQ(name_of(world().line_cast({0, 20, 0}, {0, -5, 0})), "ground");
  rt.destroy(*rt.find_path("ground"));
  EXPECT_EQ(name_of(world().line_cast({0, 20, 0}, {0, -5, 0})), "none");
}

// The tiles meet at the origin with their tops at y = -0.5 + 0.5 = 0, and the line comes down
// exactly on the shared corner. The normal is compared exactly, so one taken from a side face, or
// tilted towards it, fails.
TEST(LineCast, ACornerOfFourTilesFacesUp) {
  Runtime rt;
  for (float x : {-50.0f, 50.0f})
    for (float z : {-50.0f, 50.0f}) {
      auto& t = rt.create_object("tile");
      t.transform().set_position({x, -0.5f, z});
      t.add<BoxCollider>(Vec3{100, 1, 100});
    }
  const auto hit = rt.service<PhysicsWorld>().line_cast({0, 0.7f, 0}, {0, -0.3f, 0});
  ASSERT_TRUE(hit);
  EXPECT_TRUE(near(hit->point, {0, 0, 0}, 1e-6f));
  EXPECT_EQ(hit->normal, (Vec3{0, 1, 0}));
}

TEST_F(Queries, RaycastByDirectionAndDistance) {
  EXPECT_EQ(name_of(world().raycast({0, 5, 0}, {0, -2, 0}, 10)), "ground");
  // From y = 5, 4 m reach only y = 1, short of the top at 0.5. The zero direction below must give
  // a miss.
  EXPECT_EQ(name_of(world().raycast({0, 5, 0}, {0, -1, 0}, 4)), "none");
  EXPECT_EQ(name_of(world().raycast({0, 5, 0}, {0, 0, 0}, 10)), "none");
}

// Scale 2 makes the radius 2, so the near side of the ball at x = 5 moves from 4 to 3.
TEST_F(Queries, ScaledObjectsScaleTheirColliders) {
  SceneObject* ball = rt.find_path("ball");
  ball->transform().set_local_scale({2, 2, 2});
  const auto hit = world().line_cast({0, 2, 0}, {10, 2, 0}, LayerMask::of(kProps));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, 3.0f, 1e-3f);
}

}  // namespace
}  // namespace platform
