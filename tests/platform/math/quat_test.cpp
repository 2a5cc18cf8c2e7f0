// Turns are built without taking the sine of a zero turn, and euler rotations without
// normalizing their unit axes; they must still be the very floats the general formula gives.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/math/mathf.h"
#include "platform/math/quat.h"

namespace platform::testing {
namespace {

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// The angle-axis turn as the general formula has it, with no shortcut.
Quat general_angle_axis(float deg, Vec3 axis) {
  const Vec3 n = axis.normalized();
  const float h = deg * kDeg2Rad * 0.5f;
  const float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

void expect_same_bits(const Quat& got, const Quat& want) {
  EXPECT_EQ(bits(got.x), bits(want.x));
  EXPECT_EQ(bits(got.y), bits(want.y));
  EXPECT_EQ(bits(got.z), bits(want.z));
  EXPECT_EQ(bits(got.w), bits(want.w));
}

TEST(QuatEuler, SameFloatsAsTheAngleAxisProduct) {
  const float angles[] = {0.0f, -0.0f, 90.0f, -90.0f, 180.0f, 270.0f, 360.0f, 45.5f, -30.25f, 1e-30f, 7200.0f};
  for (float x : angles)
    for (float y : angles)
      for (float z : angles) {
        const Quat want = general_angle_axis(y, Vec3::up()) * general_angle_axis(x, Vec3::right()) *
                          general_angle_axis(z, Vec3::forward());
        SCOPED_TRACE(::testing::Message() << x << " " << y << " " << z);
        expect_same_bits(Quat::euler(x, y, z), want);
      }
}

TEST(QuatAngleAxis, SameFloatsAsTheGeneralFormulaForAnyAxis) {
  const float angles[] = {0.0f, -0.0f, 90.0f, -45.5f, 1e-30f};
  const Vec3 axes[] = {{0, 0, 0}, {3, 4, 0}, {0, -2, 0}, {1, 1, 1}, {0.001f, 0, 5}};
  for (float deg : angles)
    for (const Vec3& axis : axes) {
      SCOPED_TRACE(::testing::Message() << deg << " about " << axis.x << " " << axis.y << " " << axis.z);
      expect_same_bits(Quat::angle_axis(deg, axis), general_angle_axis(deg, axis));
    }
}

}  // namespace
}  // namespace platform::testing
