/*
 * Checks how a tap on Play turns stored keys into a counted, marked and finally loaded map. The
 * fixture fixes the date, fills gaps in the scene list and makes a load last ten frames. Tests
 * store their keys, open the menu, tap a button and step frames until the new scene is due. Keys
 * have to be stored before the menu opens, because its start already reads and writes the map key.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "frontend/loadinscreen.h"
#include "platform/core/runtime.h"
#include "platform/ui/controls.h"
#include "scenes/catalog.h"

namespace {

using namespace platform;

// The day of the month given to the runtime and to the reward cases, so that no result depends on
// the real clock.
constexpr int kToday = 14;

class LoadingScreen : public ::testing::Test {
 protected:
  LoadingScreen() : rt(config()) {
    scenes::register_all(rt);
    // Map n has build index n + 1, so builds 2 to 6 are Map1 to Map5. An empty scene stands in
    // just for those the catalog does not register.
    for (int build = 2; build <= 6; ++build)
      if (!rt.has_scene(build)) rt.register_scene(build, "Map" + std::to_string(build - 1), [](Runtime&) {});
    rt.set_scene_load_frames(10);
  }
  // Static because it runs in the initialiser list, before rt exists.
  static RuntimeConfig config() {
    RuntimeConfig c;
    c.date = LocalDate{2026, 12, kToday};
    return c;
  }
  void open_menu() {
    rt.open_scene_now(1);
    rt.step(0.02);
  }
  void tap(const char* path) {
    // A failed ASSERT leaves this helper only, and the calling test goes on. That form of ASSERT
    // also needs the helper to return void.
    SceneObject* o = rt.find_path(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->get<Button>()->tap()) << path;
  }
  Runtime rt;
};

struct KeysCase {
  const char* name;
  // An empty optional leaves its key absent, which is a different case from a stored 0.
  std::optional<int> harta, firstreward, rwrd_day;
  int loaded_build;
  // False only for a first reward of 1 together with today's day; either one alone still sets the
  // mark.
  bool not_started_set;
  int ads_before = 4;
  int ads_after = 5;
};

void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class LoadingScreenKeys : public LoadingScreen, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(LoadingScreenKeys, CountsTheLoadMarksTheRewardAndLoadsTheMap) {
  const KeysCase& c = GetParam();
  if (c.harta) rt.prefs().set_int("harta", *c.harta);
  if (c.firstreward) rt.prefs().set_int("firstreward", *c.firstreward);
  if (c.rwrd_day) rt.prefs().set_int("RwrdDAy", *c.rwrd_day);
  rt.prefs().set_int("ads", c.ads_before);
  open_menu();
  tap("Canvas/MainMenu/Play");
  // No frame has run since the tap, so the counter and the mark must be written by the tap itself.
  EXPECT_EQ(rt.prefs().get_int("ads"), c.ads_after);
  EXPECT_EQ(rt.prefs().has_key("notStarted"), c.not_started_set);
  // Two frames more than a load takes.
  rt.run_frames(12, 0.02);
  EXPECT_EQ(rt.active_scene().build_index(), c.loaded_build);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoadingScreenKeys,
    ::testing::Values(KeysCase{"MapThree", 3, {}, {}, 4, true},
                      // The main menu's start stores map 1 before Play can be tapped.
                      KeysCase{"MissingMapIsMapOne", {}, {}, {}, 2, true},
                      KeysCase{"ZeroKeepsTheEditorScene", 0, {}, {}, 2, true},
                      KeysCase{"RewardCollectedToday", 1, 1, kToday, 2, false},
                      KeysCase{"RewardCollectedAnotherDay", 1, 1, kToday - 1, 2, true},
                      KeysCase{"NoFirstRewardYet", 5, 0, kToday, 6, true},
                      // Absurd stored values: no wrapped counter, no scene of a wrapped number.
                      KeysCase{"CountersAtTheTopStayThere", INT_MAX, {}, {}, 1, true, INT_MAX, INT_MAX},
                      KeysCase{"NegativeMapNamesNoScene", INT_MIN, {}, {}, 1, true, -1, 0}),
    [](const ::testing::TestParamInfo<KeysCase>& info) { return std::string(info.param.name); });

TEST_F(LoadingScreen, BarShowsProgressOverNineTenths) {
  rt.prefs().set_int("harta", 2);
  open_menu();
  Image* bar = rt.find_path("Canvas/LoadingScreen/ProgressBar")->get<Image>();
  tap("Canvas/MainMenu/Play");
  EXPECT_TRUE(rt.find_path("Canvas/LoadingScreen")->active_in_hierarchy());
  EXPECT_EQ(bar->fill_amount(), 0.0f);
  std::vector<float> fills;
  for (int i = 0; i < 9; ++i) {
    rt.step(0.02);
    fills.push_back(bar->fill_amount());
  }
  // Progress rises by 0.09 a frame over the ten frames, and the bar shows progress / 0.9: 0.09
  // gives 0.1 here, 0.81 gives 0.9 after the ninth.
  EXPECT_NEAR(fills[0], 0.1f, 1e-6);
  EXPECT_NEAR(fills[4], 0.5f, 1e-6);  // progress 0.45: half full
  EXPECT_NEAR(fills[8], 0.9f, 1e-6);
  rt.step(0.02);  // 0.9 reached: the map replaces the menu at the end of this frame
  EXPECT_EQ(rt.active_scene().build_index(), 3);
}

TEST_F(LoadingScreen, UnknownMapIsRefusedAndTheMenuStays) {
  // Map 9 asks for build 10, which is not registered.
  rt.prefs().set_int("harta", 9);
  open_menu();
  tap("Canvas/MainMenu/Play");
  rt.run_frames(20, 0.02);
  EXPECT_EQ(rt.active_scene().build_index(), 1);
  EXPECT_TRUE(rt.log().has(LogLevel::Error, "Scene with build index 10 couldn't be loaded because it is not in the build"));
  EXPECT_FALSE(rt.find_path("Canvas/LoadingScreen")->active_in_hierarchy());
}

TEST_F(LoadingScreen, DirectButtonOpensMapFourAndCountsNothing) {
  open_menu();
  tap("Canvas/MainMenu/Transfagarasan");
  // One frame is enough here, where Play needs ten.
  rt.step(0.02);
  EXPECT_EQ(rt.active_scene().build_index(), 5);
  EXPECT_FALSE(rt.prefs().has_key("ads"));
  EXPECT_FALSE(rt.prefs().has_key("notStarted"));
}

TEST_F(LoadingScreen, EmptyBackgroundListStillLoads) {
  rt.prefs().set_int("harta", 1);
  open_menu();
  auto* screen = rt.find_path("MenuLogic")->get<loadinscreen>();
  ASSERT_NE(screen, nullptr);
  // The list belongs to the open scene's object, so it can be emptied only after the menu has
  // opened.
  screen->loadingimagines.clear();
  tap("Canvas/MainMenu/Play");
  EXPECT_EQ(rt.find_path("Canvas/LoadingScreen/Background")->get<Image>()->sprite, nullptr);
  rt.run_frames(12, 0.02);
  EXPECT_EQ(rt.active_scene().build_index(), 2);
}

}  // namespace
