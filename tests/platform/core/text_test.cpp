// Three-decimal numbers are rounded by the game itself where it can tell the digits for sure;
// they must be exactly what the formatter writes, for the log's game times and for colours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/core/text.h"

namespace platform::testing {
namespace {

std::string fixed3(double v) {
  std::string s;
  append_fixed3(s, v);
  return s;
}

TEST(FixedThree, GameTimesAsTheFormatterWritesThem) {
  // Frame lengths at 30, 60 and 90 fps and the fixed step, as whole microseconds of game time.
  for (const std::int64_t step : {33333, 16667, 11111, 20000})
    for (std::int64_t us = 0; us < 100000 * step; us += step) {
      const double t = static_cast<double>(us) * 1e-6;
      ASSERT_EQ(fixed3(t), fmt::format("{:.3f}", t)) << us;
    }
}

TEST(FixedThree, TiesNearTiesAndOddValuesAsTheFormatterWritesThem) {
  std::vector<double> values = {0.0, -0.0, -1.5, -0.0004, 0.0005, 0.0015, 0.0625, 1.0625, 2.5e-4, 999.9995,
                                1e9, 1e12, 1e300, std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max()};
  for (int k = 0; k < 20000; ++k) {
    const double tie = (k + 0.5) / 1000;  // nearest double to a tie, and its neighbours
    values.push_back(tie);
    values.push_back(std::nextafter(tie, 0.0));
    values.push_back(std::nextafter(tie, 1e9));
    values.push_back(k / 16.0);
  }
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> any(0, 1e6);
  for (int i = 0; i < 100000; ++i) values.push_back(any(random));
  for (double v : values) ASSERT_EQ(fixed3(v), fmt::format("{:.3f}", v)) << v;
}

TEST(FixedThree, ColourPartsAsTheFormatterWritesFloats) {
  std::vector<float> values = {0.0f, -0.0f, 1.0f, 0.5f, 0.25f, 0.0625f, 0.7f, 0.0005f, -0.5f, 255.0f,
                               std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
  for (int k = 0; k <= 2000; ++k) {
    const float f = static_cast<float>(k) / 1000.0f;
    const float tie = (static_cast<float>(k) + 0.5f) / 1000.0f;
    for (float v : {f, std::nextafter(f, 0.0f), std::nextafter(f, 2.0f), tie, std::nextafter(tie, 0.0f),
                    std::nextafter(tie, 2.0f), static_cast<float>(k) / 255.0f})
      values.push_back(v);
  }
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(0.0f, 2.0f);
  for (int i = 0; i < 100000; ++i) values.push_back(unit(random));
  for (float v : values) ASSERT_EQ(fixed3(v), fmt::format("{:.3f}", v)) << v;
  const Color c{0.5f, 1.0f, 0.0625f, -0.0f};
  EXPECT_EQ(to_text(c), fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a));
}

}  // namespace
}  // namespace platform::testing
