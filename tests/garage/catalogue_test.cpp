/*
 * Checks how a car counts as owned, first for catalogue records and then for the older list of
 * savecar components. Both read an integer counter from the preference store under the car's name
 * and compare it with a threshold held by the record or component. Catalogue records are asked
 * directly, with a store in memory. The savecar tests need a Runtime, because those components
 * refresh their flag when they are enabled and when they start, not when the store changes.
 */
#include <gtest/gtest.h>

#include <optional>

#include "garage/savecar.h"
#include "garage_fixture.h"

namespace garage_test {
namespace {

struct OwnershipCase {
  const char* name;
  // Empty leaves the counter out of the store.
  std::optional<int> counter;
  int unlock_price;
  bool owned;
};

void PrintTo(const OwnershipCase& c, std::ostream* os) { *os << c.name; }

class Ownership : public ::testing::TestWithParam<OwnershipCase> {};

TEST_P(Ownership, CounterAtTheThresholdOwnsTheCar) {
  const OwnershipCase& c = GetParam();
  MemoryPreferenceStore prefs;
  if (c.counter) prefs.set_int("car", *c.counter);
  Vehicul v;
  v.CarSaveName = "car";
  v.UnlockPrice = c.unlock_price;
  EXPECT_EQ(v.owned(prefs), c.owned);
}

// Owned means that the counter is at least the threshold, with a missing counter read as 0. So
// thresholds 0 and -2 own the car from the beginning, 2 of 3 does not, and 3 of 3 does.
INSTANTIATE_TEST_SUITE_P(
    Table, Ownership,
    ::testing::Values(OwnershipCase{"NoCounterIsLocked", {}, 1, false},
                      OwnershipCase{"NoCounterWithThresholdZero", {}, 0, true},
                      OwnershipCase{"NoCounterWithNegativeThreshold", {}, -2, true},
                      OwnershipCase{"BoughtWithDefaultThreshold", 5, 1, true},
                      OwnershipCase{"FoundWithDefaultThreshold", 1, 1, true},
                      OwnershipCase{"SecondOfThreeVideos", 2, 3, false},
                      OwnershipCase{"ThirdOfThreeVideos", 3, 3, true},
                      OwnershipCase{"LoweredByTheCloud", 0, 5, false}),
    [](const ::testing::TestParamInfo<OwnershipCase>& info) { return std::string(info.param.name); });

// The text "5" is not converted to a number. It reads as 0, which is below the default threshold
// of 1.
TEST(Ownership, CounterStoredAsAnotherTypeReadsZero) {
  MemoryPreferenceStore prefs;
  prefs.set_string("car", "5");
  Vehicul v;
  v.CarSaveName = "car";
  EXPECT_EQ(v.unlock_counter(prefs), 0);
  EXPECT_FALSE(v.owned(prefs));
}

TEST(Catalogue, ANewRecordHasTheDefaults) {
  const Vehicul v;
  EXPECT_EQ(v.UnlockPrice, 1);
  EXPECT_EQ(v.StartLevelPrice, 1);
  EXPECT_EQ(v.price, 0);
  EXPECT_FALSE(v.unlockwithads || v.unloked || v.findonmap);
  EXPECT_EQ(v.masina, nullptr);
  // With two records the valid positions are 0 and 1. Positions on either side return null, so
  // callers can test the result instead of the range.
  GameData data;
  data.vehiculs.resize(2);
  EXPECT_NE(data.at(1), nullptr);
  EXPECT_EQ(data.at(2), nullptr);
  EXPECT_EQ(data.at(-1), nullptr);
}

// ---- The older car list --------------------------------------------------------------------

TEST(SaveCar, OwnsByItsOwnThresholdAndLogsTheUploadMarker) {
  Runtime rt;
  // Each entry logs this number when it refreshes on being enabled, which is where the three lines
  // "5" checked below come from.
  rt.prefs().set_int("firstlogin", 5);
  rt.prefs().set_int("Trophycar", 3);
  rt.register_scene(1, "Menu", [](Runtime& r) {
    SceneObject& holder = r.create_object("carholder");
    for (auto [name, threshold] : {std::pair{"Tico", 1}, std::pair{"Trophycar", 3}, std::pair{"e36", 5}}) {
      auto& entry = r.create_object(name, &holder).add<savecar>();
      entry.nume = name;
      entry.adsnumber = threshold;
    }
  });
  rt.open_scene_now(1);
  rt.step(0.02);
  SceneObject* holder = rt.find_path("carholder");
  auto entry = [&](std::size_t i) { return holder->child(i)->get<savecar>(); };
  EXPECT_FALSE(entry(0)->unlok);  // no counter yet
  EXPECT_TRUE(entry(1)->unlok);   // 3 of its own 3, though a catalogue threshold of 5 would say locked
  EXPECT_FALSE(entry(2)->unlok);
  EXPECT_EQ(rt.log().count("5"), 3u);

  rt.prefs().set_int("e36", 5);
  rt.prefs().set_int("firstlogin", 0);
  // Switching the object off and on runs the enable step again. That is needed because writing the
  // store does not by itself update the flag.
  holder->child(2)->set_active(false);
  holder->child(2)->set_active(true);
  EXPECT_TRUE(entry(2)->unlok);
  EXPECT_TRUE(rt.log().has("0"));
  EXPECT_FALSE(entry(0)->unlok);  // refreshed only by its own enable
}

TEST(SaveCar, StartAlsoRefreshes) {
  Runtime rt;
  rt.register_scene(1, "Menu", [](Runtime& r) {
    auto& entry = r.create_object("entry").add<savecar>();
    entry.nume = "Tico";
  });
  rt.open_scene_now(1);  // enabled now, started in the first frame
  // The counter is written after the enable step has already run, so only the refresh at start can
  // still find it.
  rt.prefs().set_int("Tico", 1);
  rt.step(0.02);
  EXPECT_TRUE(rt.find_path("entry")->get<savecar>()->unlok);
}

}  // namespace
}  // namespace garage_test
