/*
 * Checks that setting a colour moves the hue, saturation and value handles and raises the change
 * event, that dragging the handles picks a colour, and that HSV conversion round-trips. Converted
 * colours are compared with a small tolerance because the conversions work in floats.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/colorpicker/color_picker.h"
#include "platform/core/runtime.h"

namespace platform {
namespace {

bool close(Color a, Color b) {
  return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f && std::fabs(a.b - b.b) < 1e-4f &&
         std::fabs(a.a - b.a) < 1e-4f;
}

TEST(ColorPicker, SettingMovesTheHandlesAndRaisesTheEventEveryTime) {
  Runtime rt;
  auto& p = rt.create_object("picker").add<ColorPicker>();
  std::vector<Color> seen;
  p.on_color_changed.add([&](Color c) { seen.push_back(c); });
  p.on_color_changed.add([&](Color c) { seen.push_back(c); });  // added twice, runs twice
  p.set_color(Color::red());
  p.set_color(Color::red());  // the same colour still raises it
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen.back(), Color::red());
  EXPECT_EQ(p.color(), Color::red());
  EXPECT_FLOAT_EQ(p.handles().h, 0.0f);
  EXPECT_FLOAT_EQ(p.handles().s, 1.0f);
  EXPECT_FLOAT_EQ(p.handles().v, 1.0f);
  p.set_color(Color(0, 0, 0.5f, 0.5f));
  // Blue lies at 240 of 360 degrees, which is 2/3 on the 0 to 1 hue scale.
  EXPECT_NEAR(p.handles().h, 2.0f / 3.0f, 1e-6f);
  EXPECT_FLOAT_EQ(p.handles().v, 0.5f);
}

TEST(ColorPicker, DragsPickFromTheHandlesAndKeepAlpha) {
  Runtime rt;
  auto& p = rt.create_object("picker").add<ColorPicker>();
  p.set_color(Color(1, 1, 1, 0.5f));
  int events = 0;
  p.on_color_changed.add([&](Color) { ++events; });
  // Hue 1/3 is green, and lowering the value to 0.5 gives (0, 0.5, 0). The handles carry no alpha,
  // so the 0.5 from set_color must survive.
  p.drag_to({1.0f / 3.0f, 1, 1});
  p.drag_to({1.0f / 3.0f, 1, 0.5f});
  EXPECT_EQ(events, 2);
  EXPECT_TRUE(close(p.color(), Color(0, 0.5f, 0, 0.5f)));
}

TEST(ColorPicker, HsvRoundTrips) {
  for (Color c : {Color(0.2f, 0.4f, 0.6f), Color(1, 0.5f, 0), Color(0.9f, 0.1f, 0.7f), Color(0.3f, 0.3f, 0.3f),
                  Color(0, 0, 0)})
    EXPECT_TRUE(close(from_hsv(to_hsv(c), c.a), c)) << c.r << " " << c.g << " " << c.b;
}

}  // namespace
}  // namespace platform
