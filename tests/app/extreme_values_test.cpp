// Stored values at the edges of their type, played through the menu, the shop and mission M1:
// every counter, balance and index read from the store must neither crash the game (UBSan
// stops it on a signed overflow in the asan build) nor wrap.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/cli.h"
#include "app/game.h"
#include "platform/core/log.h"
#include "platform/prefs/preference_store.h"

namespace cargame {
namespace {

namespace fs = std::filesystem;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One stored extreme and the script lines that check it. The script strings are spliced between
// fixed lines by script_for, so a non-empty one has to end in a newline or it would run into the
// line after it.
struct Extreme {
  const char* name;
  std::function<void(platform::PreferenceStore&)> store;
  std::string in_shop;   // lines run with the shop on its first locked car after the trophy car
  bool reaches_map;      // false when the stored map names no build
  std::string at_end;    // lines run back in the menu
  // The default lets a row stop after at_end. It is used only when reaches_map is true.
  std::string on_map = {};  // lines run as the map opens
};

// GoogleTest finds this by argument-dependent lookup and shows the case by its name; the
// std::function member has no readable form.
void PrintTo(const Extreme& e, std::ostream* os) { *os << e.name; }

// Returns the write instead of doing it, because the table is built before there is a store. The
// key is kept as a bare pointer, so pass a string literal or something else that outlives the
// test.
std::function<void(platform::PreferenceStore&)> int_pref(const char* key, int v) {
  return [key, v](platform::PreferenceStore& s) { s.set_int(key, v); };
}
std::function<void(platform::PreferenceStore&)> float_pref(const char* key, float v) {
  return [key, v](platform::PreferenceStore& s) { s.set_float(key, v); };
}

// Builds the whole playthrough: menu, shop, a step forward and back through the cars, then Play.
// From there it either stays in the menu or goes through M1 and returns to the menu before at_end
// runs.
std::string script_for(const Extreme& e) {
  std::string s =
      "wait 3\n"
      "expect scene 1\n"
      "tap Canvas/Garage/Shop\n"
      "frames 1\n"
      "tap Canvas/Shop/Next\n" +
      e.in_shop +
      "tap Canvas/Shop/Next\n"
      "tap Canvas/Shop/Previous\n"
      "tap Canvas/Shop/Close\n"
      "frames 1\n"
      "tap Canvas/MainMenu/Play\n";
  // With no such map in the build the game has to be in scene 1 after the wait, so no map or
  // mission line may follow.
  if (!e.reaches_map) return s + "wait 4\nexpect scene 1\n" + e.at_end;
  // The order matters: the car is placed by the offer before Start is tapped, and Win is expected
  // only after two more placements. The frames lines between them give the game time to notice
  // where the car is.
  return s +
         "wait 3\n"
         "expect scene 2\n" +
         e.on_map +
         "place SpawnPoint/Tico(Clone) 0 0.45 40\n"
         "frames 3\n"
         "tap Canvas/Missions/M1/Offer/Start\n"
         "frames 2\n"
         "place SpawnPoint/Tico(Clone) 0 0.45 120\n"
         "frames 3\n"
         "place SpawnPoint/Tico(Clone) 60 0.45 260\n"
         "frames 3\n"
         "expect active Canvas/Missions/M1/Win\n"
         "tap Canvas/Missions/M1/Win/Ok\n"
         "tap Canvas/MenuButton\n"
         "wait 1\n"
         "expect scene 1\n" +
         e.at_end;
}

class ExtremeValues : public ::testing::TestWithParam<Extreme> {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "cargame-extreme-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so it needs the string's own writable
    // buffer; dir_ is taken from it afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_P(ExtremeValues, PlayThroughMenuShopAndMission) {
  const Extreme& e = GetParam();
  {
    // The log is declared before the store that is given it, so it is destroyed after it. Both are
    // gone at the end of the block, before run_cli opens the same folder.
    platform::Log log;
    auto store = open_prefs(dir_, log);
    // A default map that can be reached; it is written before e.store so that the map cases can
    // overwrite it.
    store->set_int("harta", 1);
    e.store(*store);
    ASSERT_TRUE(store->flush());
  }
  // Named so that the pointer in argv stays valid for the whole run.
  const std::string d = dir_.string();
  const char* argv[] = {"cargame", "--data-dir", d.c_str(), "--seed", "1", "play", "-"};
  std::istringstream in(script_for(e));
  std::ostringstream out, err;
  EXPECT_EQ(run_cli(7, argv, in, out, err), 0) << err.str();
  // A quiet run is part of the check: text on standard error fails the case even when the status
  // is 0.
  EXPECT_EQ(err.str(), "");
}

const std::string kMax = std::to_string(INT_MAX);

// Counters stop at INT_MAX and otherwise move by their normal gain: trophies gain 6 + 10 = 16, so
// -1 ends at 15 and INT_MIN at INT_MIN + 16. A NaN stored under an int key counts as 0, which
// gives 16. With -1 ads watched the shop asks for 4, so the full count is 3; from INT_MIN the
// difference would pass INT_MAX, and INT_MAX is shown. Rows with no expect lines of their own
// still check the common playthrough, the exit status and the silent standard error.
INSTANTIATE_TEST_SUITE_P(
    Stored, ExtremeValues,
    ::testing::Values(
        Extreme{"TrophiesAtMax", int_pref("misiuni", INT_MAX), "", true,
                "expect pref misiuni == " + kMax + "\nexpect text Canvas/Trophies " + kMax + "\n"},
        // The first start pays 6, M1 pays 10.
        Extreme{"TrophiesAtMin", int_pref("misiuni", INT_MIN), "", true,
                fmt::format("expect pref misiuni == {}\n", INT_MIN + 16)},
        Extreme{"TrophiesMinusOne", int_pref("misiuni", -1), "", true, "expect pref misiuni == 15\n"},
        Extreme{"TrophiesStoredAsNaN", float_pref("misiuni", kNaN), "", true, "expect pref misiuni == 16\n"},
        Extreme{"MissionsAtMax", int_pref("completedmissions", INT_MAX), "", true,
                "expect pref completedmissions == " + kMax + "\n"},
        Extreme{"MissionsAtMin", int_pref("completedmissions", INT_MIN), "", true,
                fmt::format("expect pref completedmissions == {}\n", INT_MIN + 1)},
        // Past the threshold: the map opens with a full-screen ad, which resets the counter.
        Extreme{"AdLoadsAtMax", int_pref("ads", INT_MAX), "", true, "expect pref ads == 0\n",
                "expect pref ads == 0\nexpect active Ads/FullScreenAd\nads close\nframes 1\n"},
        Extreme{"AdLoadsAtMin", int_pref("ads", INT_MIN), "", true,
                fmt::format("expect pref ads == {}\n", INT_MIN + 1)},
        Extreme{"MapAtMax", int_pref("harta", INT_MAX), "", false,
                "expect log \"Scene with build index " + kMax +
                    " couldn't be loaded because it is not in the build\"\n"},
        Extreme{"MapAtMin", int_pref("harta", INT_MIN), "", false,
                fmt::format("expect log \"Scene with build index {} couldn't be loaded because it is not in the "
                            "build\"\n",
                            INT_MIN + 2)},  // the menu's start stores the lowest map index + 1
        Extreme{"MapMinusOneOpensTheIntro", int_pref("harta", -1), "", false, ""},
        Extreme{"AdCarCounterAtMin", int_pref("Adscar", INT_MIN),
                "expect text Canvas/Shop/WatchAds/Count \"click to watch " + kMax + " ads and unlock\"\n", true, ""},
        Extreme{"AdCarCounterMinusOne", int_pref("Adscar", -1),
                "expect text Canvas/Shop/WatchAds/Count \"click to watch 4 ads and unlock\"\n", true, ""},
        Extreme{"AdCarCounterAtMax", int_pref("Adscar", INT_MAX), "expect active Canvas/Shop/FoundOnMap\n", true, ""},
        Extreme{"CarToDriveAtMax", int_pref("SpawnIndex", INT_MAX), "", true, "expect pref SpawnIndex == 0\n"},
        Extreme{"CarToDriveAtMin", int_pref("SpawnIndex", INT_MIN), "", true, "expect pref SpawnIndex == 0\n"},
        Extreme{"GarageIndexAtMax", int_pref("garageindex", INT_MAX), "", true, ""},
        Extreme{"GarageIndexMinusOne", int_pref("garageindex", -1), "", true, ""},
        Extreme{"SteeringSpeedNaN", float_pref("steerSpeed", kNaN), "", true, ""},
        Extreme{"SteeringSpeedInfinite", float_pref("steerSpeed", kInf), "", true, ""},
        Extreme{"RenderDistanceNaN", float_pref("RenderDistanceMUIPSliderValue", kNaN), "", true, ""},
        Extreme{"GrassDistanceMinusInfinity", float_pref("GrassDistanceMUIPSliderValue", -kInf), "", true, ""}),
    [](const ::testing::TestParamInfo<Extreme>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cargame
