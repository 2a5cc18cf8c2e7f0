/*
 * Pins down the conventions of rotations, transform hierarchies and scalar helpers with small
 * cases worked out by hand. Rotations are mostly compared by what they do to a vector, since
 * different angles can describe the same turn. The hierarchy tests build objects in a runtime, set
 * world or local values and read the other side back.
 */
#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/math/mathf.h"

namespace platform {
namespace {

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Euler, YawNinetyFacesEastAndPitchNinetyFacesDown) {
  ExpectNear(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right());
  ExpectNear(Quat::euler(90, 0, 0) * Vec3::forward(), Vec3::down());
  // z is applied first, then x, then y.
  const Quat q = Quat::euler(30, 40, 50);
  // In a product the rightmost factor reaches the vector first, so z stands last here.
  const Quat manual = Quat::angle_axis(40, Vec3::up()) * Quat::angle_axis(30, Vec3::right()) *
                      Quat::angle_axis(50, Vec3::forward());
  ExpectNear(q * Vec3{1, 2, 3}, manual * Vec3{1, 2, 3});
}

TEST(Euler, RoundTripsThroughAnglesInZeroTo360) {
  const Vec3 cases[] = {{10, 20, 30}, {350, 200, 5}, {0, 270, 0}, {80, 0, 190}};
  for (Vec3 c : cases) {
    const Vec3 e = Quat::euler(c).euler_angles();
    ExpectNear(Quat::euler(e) * Vec3{1, 2, 3}, Quat::euler(c) * Vec3{1, 2, 3});
    EXPECT_GE(e.y, 0.0f);
    EXPECT_LT(e.y, 360.0f);
  }
  // Angles this far from straight up or down come back as they were given.
  ExpectNear(Quat::euler(10, 20, 30).euler_angles(), {10, 20, 30});
}

TEST(Transforms, ChildFollowsParentPoseAndScale) {
  Runtime rt;
  auto& parent = rt.create_object("P");
  auto& child = rt.create_object("C", &parent);
  child.transform().set_local_position({0, 0, 2});
  parent.transform().set_position({10, 0, 0});
  parent.transform().set_rotation(Quat::euler(0, 90, 0));
  parent.transform().set_local_scale({2, 2, 2});
  // The local offset of 2 along z is doubled to 4 by the scale, turned onto x by the yaw, then
  // added to the parent's 10.
  ExpectNear(child.transform().position(), {14, 0, 0});
  ExpectNear(child.transform().forward(), Vec3::right());
  child.transform().set_position({10, 0, 0});
  ExpectNear(child.transform().local_position(), {0, 0, 0});
}

TEST(Transforms, ReparentKeepsWorldPoseUnlessAsked) {
  Runtime rt;
  auto& a = rt.create_object("A");
  a.transform().set_position({5, 0, 0});
  auto& b = rt.create_object("B");
  b.transform().set_position({1, 1, 1});
  // Keeps the world position by default, so the local one becomes (1,1,1) less the parent's
  // (5,0,0).
  b.transform().set_parent(&a.transform());
  ExpectNear(b.transform().position(), {1, 1, 1});
  ExpectNear(b.transform().local_position(), {-4, 1, 1});
  // With false the local values stay as they are and, with no parent, become the world position.
  // The object is a root again, beside A.
  b.transform().set_parent(nullptr, false);
  ExpectNear(b.transform().position(), {-4, 1, 1});
  EXPECT_EQ(rt.active_scene().roots().size(), 2u);
}

TEST(Transforms, RotateAroundAPointAndLookAt) {
  Runtime rt;
  auto& o = rt.create_object("O");
  o.transform().set_position({1, 0, 0});
  o.transform().rotate_around({0, 0, 0}, Vec3::up(), 90);
  // A positive quarter turn about up takes +x to -z, just as it takes forward to right.
  ExpectNear(o.transform().position(), {0, 0, -1});
  o.transform().look_at(Vec3{0, 0, 5});
  ExpectNear(o.transform().forward(), Vec3::forward());
}

TEST(Transforms, ChildByNameOrderAndSiblingIndex) {
  Runtime rt;
  auto& p = rt.create_object("P");
  rt.create_object("first", &p);
  auto& second = rt.create_object("spoilare", &p);
  EXPECT_EQ(p.find_child("spoilare"), &second);
  // Indices count from zero in the order the children were made.
  EXPECT_EQ(second.transform().sibling_index(), 1);
  EXPECT_EQ(p.child(0)->name(), "first");
  EXPECT_EQ(second.path(), "P/spoilare");
}

TEST(Mathf, ScalarHelpers) {
  // Halves go to the even neighbour, so 0.5 and 2.5 round down while 1.5 rounds up.
  EXPECT_EQ(round_half_even(0.5f), 0.0f);
  EXPECT_EQ(round_half_even(1.5f), 2.0f);
  EXPECT_EQ(round_half_even(2.5f), 2.0f);
  // Drops the fraction towards zero; a floor would give -4.
  EXPECT_EQ(trunc_to_int(-3.7f), -3);
  EXPECT_EQ(trunc_to_int(37.9f), 37);
  EXPECT_EQ(clamp01(1.5f), 1.0f);
  // The factor is held to 1, so the result stops at the end value instead of running on to 20.
  EXPECT_EQ(lerp(0.0f, 10.0f, 2.0f), 10.0f);
  // A vector this short gives zero, not a unit vector along z.
  EXPECT_EQ(Vec3(0, 0, 1e-6f).normalized(), Vec3::zero());
}

}  // namespace
}  // namespace platform
