// Euler rotations are built without normalizing their unit axes or taking the sine of a zero
// turn; they must still be the very floats the general angle-axis product gives.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "platform/math/quat.h"

namespace platform::testing {
namespace {

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

TEST(QuatEuler, SameFloatsAsTheAngleAxisProduct) {
  const float angles[] = {0.0f, -0.0f, 90.0f, -90.0f, 180.0f, 270.0f, 360.0f, 45.5f, -30.25f, 1e-30f, 7200.0f};
  for (float x : angles)
    for (float y : angles)
      for (float z : angles) {
        const Quat want = Quat::angle_axis(y, Vec3::up()) * Quat::angle_axis(x, Vec3::right()) *
                          Quat::angle_axis(z, Vec3::forward());
        const Quat got = Quat::euler(x, y, z);
        EXPECT_EQ(bits(got.x), bits(want.x)) << x << " " << y << " " << z;
        EXPECT_EQ(bits(got.y), bits(want.y)) << x << " " << y << " " << z;
        EXPECT_EQ(bits(got.z), bits(want.z)) << x << " " << y << " " << z;
        EXPECT_EQ(bits(got.w), bits(want.w)) << x << " " << y << " " << z;
      }
}

}  // namespace
}  // namespace platform::testing
