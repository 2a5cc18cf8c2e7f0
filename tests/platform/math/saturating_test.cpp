/*
 * Checks that add_saturated and sub_saturated stop at the int limits instead of overflowing and
 * are exact inside them.
 */
#include "platform/math/mathf.h"

#include <gtest/gtest.h>

#include <climits>

namespace platform {
namespace {

struct Case {
  int a, b, sum, difference;
};

TEST(Saturating, StopsAtTheLimitsAndIsExactInside) {
  // 0 - INT_MIN would be INT_MAX + 1 and stops at INT_MAX; -1 - INT_MIN is exactly INT_MAX, with
  // no clamping.
  const Case cases[] = {
      {2, 3, 5, -1},
      {INT_MAX, 1, INT_MAX, INT_MAX - 1},
      {INT_MAX, INT_MAX, INT_MAX, 0},
      {INT_MIN, -1, INT_MIN, INT_MIN + 1},
      {INT_MIN, 1, INT_MIN + 1, INT_MIN},
      {3, INT_MIN, INT_MIN + 3, INT_MAX},
      {-1, INT_MIN, INT_MIN, INT_MAX},
      {0, INT_MIN, INT_MIN, INT_MAX},
      {-2, INT_MAX, INT_MAX - 2, INT_MIN},
      {INT_MIN, INT_MAX, -1, INT_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << ", " << c.b);
    EXPECT_EQ(add_saturated(c.a, c.b), c.sum);
    EXPECT_EQ(sub_saturated(c.a, c.b), c.difference);
  }
}

}  // namespace
}  // namespace platform
