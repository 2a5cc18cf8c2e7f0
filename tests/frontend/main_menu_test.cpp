// The main menu's map choice and plate options in the menu scene.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "customisation/nrinmatriculare.h"
#include "frontend/UImanager.h"
#include "platform/core/runtime.h"
#include "platform/ui/controls.h"
#include "scenes/catalog.h"

namespace {

using namespace platform;

// Each test stores its keys first and then calls open_menu(), whose single frame lets the menu's
// start read them. The helpers look objects up by path in the scene that is open, so they need
// that call before them.
class MainMenu : public ::testing::Test {
 protected:
  MainMenu() { scenes::register_all(rt); }
  void open_menu() {
    rt.open_scene_now(1);
    rt.step(0.02);
  }
  // One digit per map object, in order: "00100" means that only Map3 is on. It reads each object's
  // own flag, so a hidden parent does not change the result.
  std::string shown() const {
    std::string out;
    for (int i = 1; i <= 5; ++i)
      out += rt.find_path("Canvas/MainMenu/Maps/Map" + std::to_string(i))->active_self() ? "1" : "0";
    return out;
  }
  UImanager& ui() const { return *rt.find_path("UImanager")->get<UImanager>(); }
  Runtime rt;
};

struct MapCase {
  const char* name;
  // Empty means that the key does not exist, as on a first launch.
  std::optional<int> stored;
  std::string want_shown;
  int want_key;
};
void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

class MapChoiceAtStart : public MainMenu, public ::testing::WithParamInterface<MapCase> {};

TEST_P(MapChoiceAtStart, ShowsTheStoredMapAndStoresItAgain) {
  const auto& c = GetParam();
  if (c.stored) rt.prefs().set_int("harta", *c.stored);
  open_menu();
  EXPECT_EQ(shown(), c.want_shown);
  // The default of -99 is no expected value, so a key that was never stored fails here.
  EXPECT_EQ(rt.prefs().get_int("harta", -99), c.want_key);
}

// The stored number counts from 1: 4 switches on the fourth map. A number outside 1 to 5 shows no
// map but stays stored. INT_MIN is the one stored number here that comes back changed, one higher.
INSTANTIATE_TEST_SUITE_P(Cases, MapChoiceAtStart,
                         ::testing::Values(MapCase{"FirstLaunch", std::nullopt, "10000", 1},
                                           MapCase{"Fourth", 4, "00010", 4},
                                           MapCase{"PastTheListShowsNone", 9, "00000", 9},
                                           MapCase{"ZeroShowsNone", 0, "00000", 0},
                                           MapCase{"LowestIntStaysInRange", INT_MIN, "00000", INT_MIN + 1},
                                           MapCase{"HighestInt", INT_MAX, "00000", INT_MAX}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(MainMenu, ChooseButtonsShowAndStoreAndFixedSettersOnlyStore) {
  open_menu();
  ASSERT_TRUE(rt.find_path("Canvas/MainMenu/Maps/Choose3")->get<Button>()->tap());
  EXPECT_EQ(shown(), "00100");
  EXPECT_EQ(rt.prefs().get_int("harta"), 3);
  // The fixed setter changes the key alone: 5 is stored while Map3 stays on show.
  ui().SEtharta5();
  EXPECT_EQ(shown(), "00100");
  EXPECT_EQ(rt.prefs().get_int("harta"), 5);
  // The index setter changes both the key and the display. At INT_MAX no map matches, and the
  // number is stored without wrapping.
  ui().Setharta_byindex(INT_MAX);
  EXPECT_EQ(shown(), "00000");
  EXPECT_EQ(rt.prefs().get_int("harta"), INT_MAX);
}

TEST_F(MainMenu, PlateIndicatorsFollowTheStoredChoiceAtStart) {
  rt.prefs().set_int("aplate", 1);
  open_menu();
  EXPECT_TRUE(rt.find_path("Canvas/MainMenu/Plates/On")->active_self());
  EXPECT_FALSE(rt.find_path("Canvas/MainMenu/Plates/Off")->active_self());
}

// Plates on a small car of this test: one shown, one that its label hid.
TEST_F(MainMenu, PlatesOffHidesThemAndPlatesOnBringsEveryHiddenPlateBack) {
  open_menu();
  SceneObject& car = rt.create_object("Car");
  for (const char* n : {"Front", "Back"}) {
    SceneObject& p = rt.create_object(n, &car);
    p.set_tag("plate");
    // Each plate carries its own Text and gives it to its label, so the number can be read back
    // from the plate object.
    p.add<nrinmatriculare>().nrinmatric = p.add<Text>();
  }
  SceneObject& back = *rt.find_path("Car/Back");
  // Hidden before Plates Off is tapped, so its return shows that Plates On does not just undo what
  // Plates Off hid.
  back.set_active(false);
  rt.find_path("Canvas/MainMenu/Plates/Text")->get<InputField>()->submit("B 123 XY");
  // This tap both stores the submitted text and writes it on the visible plate, with no frame in
  // between.
  ASSERT_TRUE(rt.find_path("Canvas/MainMenu/Plates/SetText")->get<Button>()->tap());
  EXPECT_EQ(rt.prefs().get_string("inmatriculare"), "B 123 XY");
  EXPECT_EQ(rt.find_path("Car/Front")->get<Text>()->text, "B 123 XY");
  ASSERT_TRUE(rt.find_path("Canvas/MainMenu/Plates/PlatesOff")->get<Button>()->tap());
  // find_path still finds the plate although it is now inactive.
  EXPECT_FALSE(rt.find_path("Car/Front")->active_self());
  EXPECT_EQ(rt.prefs().get_int("aplate"), 1);
  ASSERT_TRUE(rt.find_path("Canvas/MainMenu/Plates/PlatesOn")->get<Button>()->tap());
  EXPECT_EQ(rt.prefs().get_int("aplate"), 0);
  EXPECT_TRUE(rt.find_path("Car/Front")->active_self());
  EXPECT_TRUE(back.active_self());
}

TEST_F(MainMenu, LinksOpen) {
  open_menu();
  ASSERT_TRUE(rt.find_path("Canvas/MainMenu/Links/Rate")->get<Button>()->tap());
  EXPECT_EQ(rt.opened_urls().size(), 1u);
}

}  // namespace
