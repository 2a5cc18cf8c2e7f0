// The menu's small handlers, through the controls of the menu scene.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "frontend/menulogic.h"
#include "platform/core/runtime.h"
#include "platform/ui/controls.h"
#include "scenes/catalog.h"

namespace {

using namespace platform;

class MenuLogic : public ::testing::Test {
 protected:
  // Registering the scenes comes first, because open_menu asks for scene 1 by its number.
  MenuLogic() { scenes::register_all(rt); }
  // Opening is immediate, but a frame must run before the scene's components have started and its
  // buttons can be tried.
  void open_menu() {
    rt.open_scene_now(1);
    rt.step(0.02);
  }
  SceneObject& at(const char* path) {
    SceneObject* o = rt.find_path(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  Runtime rt;
};

// A missing key counts as 0, so the first tap stores 1. From 3 upwards the result is 0, even for
// INT_MAX, so the limit is tested without overflowing. Negative values are not clamped: -5 becomes
// -4.
TEST_F(MenuLogic, TheOlderCarButtonStepsTheIndexAndWrapsAfterThree) {
  const struct {
    std::optional<int> stored;
    int after;
  } cases[] = {{{}, 1}, {0, 1}, {2, 3}, {3, 0}, {7, 0}, {INT_MAX, 0}, {-5, -4}};
  open_menu();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? *c.stored : -999);
    // Deleting the key clears the result of the case before, so the empty case really starts
    // without one.
    rt.prefs().delete_key("index");
    if (c.stored) rt.prefs().set_int("index", *c.stored);
    ASSERT_TRUE(at("Canvas/MainMenu/OlderCar").get<Button>()->tap());
    EXPECT_EQ(rt.prefs().get_int("index", -999), c.after);
  }
}

TEST_F(MenuLogic, TheReloadButtonOpensTheMenuAgain) {
  open_menu();
  // The old address is kept for comparison only and must not be read through after the reload.
  SceneObject* before = &at("MenuLogic");
  ASSERT_TRUE(at("Canvas/MainMenu/Reload").get<Button>()->tap());
  rt.step(0.02);
  EXPECT_EQ(rt.active_scene().build_index(), 1);
  EXPECT_NE(rt.find_path("MenuLogic"), before) << "a new menu scene";
}

TEST_F(MenuLogic, TheRadioLinkFieldShowsTheStoredLinkAndStoresTheEditedOne) {
  // The link is stored before the menu opens, since the field takes its text from the store while
  // opening.
  rt.prefs().set_string("yturl", "https://example.org/old");
  open_menu();
  InputField& field = *at("Canvas/MainMenu/RadioLink").get<InputField>();
  EXPECT_EQ(field.text(), "https://example.org/old");
  EXPECT_TRUE(field.interactable);
  ASSERT_TRUE(field.submit("https://example.org/new"));
  EXPECT_EQ(rt.prefs().get_string("yturl"), "https://example.org/new");
}

}  // namespace
