// The menu's colour panel: its paint button holds the menu camera still until the panel closes,
// and its pickers paint the garage preview.
#include <gtest/gtest.h>

#include "customisation/storecolors.h"
#include "frontend/rotatecameramenu.h"
#include "platform/colorpicker/color_picker.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/prefs/color_pref.h"
#include "platform/render/screen.h"
#include "platform/ui/controls.h"
#include "scenes/catalog.h"

namespace {

using namespace platform;

constexpr double kFrame = 0.02;

class ColorPanel : public ::testing::Test {
 protected:
  // Registers the scenes, opens scene 1 and runs one frame, so a test starts with the objects of
  // that scene in place and already stepped once.
  ColorPanel() {
    scenes::register_all(rt);
    rt.open_scene_now(1);
    rt.step(kFrame);
  }
  // Returns a reference, so a missing object can't be reported with ASSERT_NE, which needs a void
  // function. The path is printed with the failure.
  SceneObject& at(const char* path) {
    SceneObject* o = rt.find_path(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  bool tap(const char* path) { return at(path).get<Button>()->tap(); }
  // A drag across a tenth of the screen's width, over one frame.
  void drag() {
    // Press, move and release each get a frame of their own. On a screen 1000 wide the pointer
    // goes from 600 to 500 at half height.
    Input& in = rt.service<Input>();
    const auto w = static_cast<float>(rt.service<Screen>().width());
    const auto h = static_cast<float>(rt.service<Screen>().height());
    in.press_mouse({0.6f * w, 0.5f * h});
    rt.step(kFrame);
    in.move_mouse({0.5f * w, 0.5f * h});
    rt.step(kFrame);
    in.release_mouse();
    rt.step(kFrame);
  }
  Vec3 camera() { return at("MenuCamera").transform().position(); }
  Runtime rt;
};

TEST_F(ColorPanel, HoldsTheMenuCameraStillWhileOpen) {
  ASSERT_TRUE(tap("Canvas/Garage/Paint"));
  EXPECT_TRUE(at("Canvas/ColorPanel").active_self());
  EXPECT_FALSE(at("MenuCamera").get<rotatecameramenu>()->enabled());
  const Vec3 before = camera();
  drag();
  EXPECT_EQ(camera(), before);

  ASSERT_TRUE(tap("Canvas/ColorPanel/Close"));
  EXPECT_FALSE(at("Canvas/ColorPanel").active_self());
  EXPECT_TRUE(at("MenuCamera").get<rotatecameramenu>()->enabled());
  // The same drag must now move the camera. Without this check the stillness above could come from
  // a drag that never turns it.
  drag();
  EXPECT_NE(camera(), before);
}

TEST_F(ColorPanel, PaintsThePreviewAndStoresItsColours) {
  SceneObject* preview = rt.find_with_tag("Masina");
  ASSERT_NE(preview, nullptr);
  tap("Canvas/Garage/Paint");
  at("Canvas/ColorPanel/BodyColor").get<ColorPicker>()->set_color(Color::green());
  at("Canvas/ColorPanel/RimColor").get<ColorPicker>()->set_color(Color::blue());
  EXPECT_EQ(preview->get<storecolors>()->body->color, Color::green());
  EXPECT_EQ(preview->get<storecolors>()->roti->color, Color::blue());
  // The keys are built from the preview's own name, so the check holds whichever car the scene
  // shows.
  EXPECT_EQ(rt.prefs().get_string(preview->name() + "_CarColor"), encode_color(Color::green()));
  EXPECT_EQ(rt.prefs().get_string(preview->name() + "_RimsColor"), encode_color(Color::blue()));
}

}  // namespace
