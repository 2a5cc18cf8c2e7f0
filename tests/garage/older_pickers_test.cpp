// The older car pickers on a small test map of their own: a row of choice buttons, a showcase
// that shows the chosen car, and a row paged left and right.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "garage/BUTON.h"
#include "garage/CARSCRIPT.h"
#include "garage/switchcarmenuscript.h"
#include "platform/core/runtime.h"
#include "platform/ui/bind.h"
#include "platform/ui/controls.h"

namespace {

using namespace platform;

constexpr double kFrame = 0.02;
// The map builder and shown() both use this count, and the expected strings below are three
// characters long to match it.
constexpr int kCars = 3;

// The test map, built into the open scene as a designer would lay it out. The showcase and
// the paged row are built inactive and shown whole, so they wake with their children there.
struct OlderPickersMap {
  // The three groups reuse the names Car0 to Car2, so a car has to be looked up by its full path.
  // In the row the cars are created before Left and Right, which keeps them at child positions 0
  // to 2, where shown() reads them.
  explicit OlderPickersMap(Runtime& rt) : rt(rt) {
    SceneObject& buttons = rt.create_object("CarButtons");
    for (int i = 0; i < kCars; ++i) {
      SceneObject& b = rt.create_object("Car" + std::to_string(i), &buttons);
      UI_BIND(b.add<Button>().on_click, b.add<BUTON>(), BUTON, click);
    }

    SceneObject& showcase = rt.create_object("Showcase");
    showcase.set_active(false);
    for (int i = 0; i < kCars; ++i) rt.create_object("Car" + std::to_string(i), &showcase).set_active(false);

    SceneObject& row = rt.create_object("Row");
    row.set_active(false);
    auto& pager = row.add<switchcarmenuscript>();
    for (int i = 0; i < kCars; ++i) pager.masini.emplace_back(rt.create_object("Car" + std::to_string(i), &row));
    UI_BIND(rt.create_object("Left", &row).add<Button>().on_click, pager, switchcarmenuscript, LeftCar);
    UI_BIND(rt.create_object("Right", &row).add<Button>().on_click, pager, switchcarmenuscript, RightCar);
  }
  // Opens the showcase; `shown_by_scene` is a child the scene itself shows.
  void open_showcase(std::optional<int> shown_by_scene = {}) {
    SceneObject& s = *rt.find_path("Showcase");
    if (shown_by_scene) s.child(static_cast<std::size_t>(*shown_by_scene))->set_active(true);
    s.add<CARSCRIPT>();
    s.set_active(true);
  }
  void open_row() {
    rt.find_path("Row")->set_active(true);
    rt.step(kFrame);
  }
  bool tap(const std::string& path) { return rt.find_path(path)->get<Button>()->tap(); }
  // Which children of `path` are active, as a string of 0 and 1.
  std::string shown(const std::string& path) const {
    std::string out;
    const SceneObject& o = *rt.find_path(path);
    // active_self reads the child's own flag, so the result does not depend on whether the parent
    // is active.
    for (int i = 0; i < kCars; ++i) out += o.child(static_cast<std::size_t>(i))->active_self() ? '1' : '0';
    return out;
  }
  Runtime& rt;
};

class OlderPickers : public ::testing::Test {
 protected:
  // The map keeps a reference to rt, so rt must be declared before it: members are built in that
  // order and destroyed in reverse.
  OlderPickers() : map(rt) { rt.step(kFrame); }
  Runtime rt;
  OlderPickersMap map;
};

TEST_F(OlderPickers, AChoiceButtonStoresAndLogsItsChildNumber) {
  // The order 2, 0, 1 keeps the child number different from the count of taps, so a handler that
  // merely counted would fail.
  for (int i : {2, 0, 1}) {
    SCOPED_TRACE(i);
    rt.log().clear();
    ASSERT_TRUE(map.tap("CarButtons/Car" + std::to_string(i)));
    EXPECT_EQ(rt.prefs().get_int("index", -1), i);
    EXPECT_TRUE(rt.log().has(LogLevel::Info, std::to_string(i)));
  }
}

TEST_F(OlderPickers, TheShowcaseShowsTheStoredChildAndHidesNone) {
  // A missing index counts as 0, while one outside 0 to 2 shows no car and logs an error instead
  // of being clamped. With index 1 and car 0 already shown by the scene, both stay active, giving
  // "110".
  const struct {
    const char* name;
    std::optional<int> index;
    std::optional<int> shown_by_scene;
    const char* shown;
    const char* error;  // empty: none
  } cases[] = {
      {"nothing stored", {}, {}, "100", ""},
      {"the last car", 2, {}, "001", ""},
      {"a car the scene shows stays", 1, 0, "110", ""},
      {"past the end", 3, {}, "000", "CARSCRIPT: no car at index 3 (there are 3)"},
      {"INT_MAX", INT_MAX, {}, "000", "CARSCRIPT: no car at index 2147483647 (there are 3)"},
      {"negative", -1, {}, "000", "CARSCRIPT: no car at index -1 (there are 3)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Runtime for each case leaves the key truly absent where index is empty, and keeps one
    // case's log out of the next.
    Runtime local;
    OlderPickersMap m(local);
    if (c.index) local.prefs().set_int("index", *c.index);
    m.open_showcase(c.shown_by_scene);
    local.step(kFrame);
    EXPECT_EQ(m.shown("Showcase"), c.shown);
    if (*c.error != '\0') {
      EXPECT_TRUE(local.log().has(LogLevel::Error, c.error));
    } else {
      EXPECT_TRUE(local.log().lines().empty());
    }
  }
}

TEST_F(OlderPickers, TheRowPagesWithoutWrappingAndStoresThePosition) {
  // Unlike the showcase, the row clamps a stored position. An index of 3 starts at car 2, so Left
  // leads to car 1 and "010"; INT_MIN starts at car 0, so Right also leads to car 1.
  const struct {
    const char* name;
    std::optional<int> index;
    std::vector<const char*> taps;
    const char* shown;
    int stored;
  } cases[] = {
      {"starts at the first car", {}, {}, "100", -1},
      {"starts at the stored car", 1, {}, "010", 1},
      {"right twice", {}, {"Right", "Right"}, "001", 2},
      {"right on the last car stays", 2, {"Right"}, "001", 2},
      {"left on the first car stays", 0, {"Left"}, "100", 0},
      {"right then left", 0, {"Right", "Left"}, "100", 0},
      {"a stored position past the row starts at its end", 3, {"Left"}, "010", 1},
      {"INT_MAX starts at the end", INT_MAX, {"Right"}, "001", 2},
      {"a negative position starts at the first car", INT_MIN, {"Right"}, "010", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime local;
    OlderPickersMap m(local);
    if (c.index) local.prefs().set_int("index", *c.index);
    m.open_row();
    for (const char* t : c.taps) ASSERT_TRUE(m.tap(std::string("Row/") + t));
    EXPECT_EQ(m.shown("Row"), c.shown);
    // In the first case -1 is the default given here, so starting the row with nothing stored must
    // not write a position.
    EXPECT_EQ(local.prefs().get_int("index", -1), c.stored);
  }
}

// The row must hide every car but the stored one, whereas the showcase leaves cars alone that the
// scene already shows.
TEST_F(OlderPickers, ARowStartShowsOneCarEvenWhenTheSceneShowedThemAll) {
  for (int i = 0; i < kCars; ++i) rt.find_path("Row/Car" + std::to_string(i))->set_active(true);
  rt.prefs().set_int("index", 2);
  map.open_row();
  EXPECT_EQ(map.shown("Row"), "001");
}

// This row is built active and without buttons, so the step starts it and the paging methods are
// called directly. With no cars, paging must not index into the list, and both the position and
// the stored value end at 0 instead of 1.
TEST_F(OlderPickers, AnEmptyRowPagesNothing) {
  Runtime local;
  SceneObject& row = local.create_object("Row");
  auto& pager = row.add<switchcarmenuscript>();
  local.prefs().set_int("index", 1);
  local.step(kFrame);
  EXPECT_TRUE(local.log().has(LogLevel::Error, "switchcarmenuscript: no car at index 1 (there are 0)"));
  pager.RightCar();
  pager.LeftCar();
  EXPECT_EQ(pager.index, 0);
  EXPECT_EQ(local.prefs().get_int("index", -1), 0);
}

}  // namespace
