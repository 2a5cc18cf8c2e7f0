/*
 * Checks the code that adds to the "misiuni" balance, namely milestone rows, the daily reward and
 * the first-start bonus, along with the hidden-car pick-up. Most tests seed preferences, build a
 * small scene by hand, step a frame so the components start, then compare the preferences and the
 * visible objects. Panels are created inactive so that their components wake only after their
 * references are filled in. The last tests open the catalogue's scenes instead and check that
 * buttons and references are wired to the objects the components expect.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "garage/GameData.h"
#include "missions/cardscript.h"
#include "missions/dailyreward.h"
#include "missions/firststart.h"
#include "missions/misionsrewards.h"
#include "platform/core/runtime.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/sqlite_store.h"
#include "platform/ui/controls.h"
#include "scenes/catalog.h"
#include "scene_probe.h"

namespace {

using namespace platform;
using Names = std::vector<std::string>;

constexpr double kFrame = 0.02;

// A missing key reads as 0, so this cannot tell "never written" from "written as 0"; a test that
// cares asks has_key().
int pref(const Runtime& rt, const char* key) { return rt.prefs().get_int(key, 0); }

// ---- Milestones ------------------------------------------------------------------------------

const Color kTint{0, 1, 0, 1};

// The milestone panel with four rows, as the menu builds it.
struct Milestones {
  explicit Milestones(Runtime& rt) {
    SceneObject& panel = rt.create_object("MissionRewards");
    // Hidden before the component is added, so it does not start until open(), when its references
    // are set and the test has seeded the preferences.
    panel.set_active(false);
    list = &panel.add<misionsrewards>();
    list->totalcompletedmissions = rt.create_object("Total", &panel).add<Text>();
    list->sumadeincasatxt = rt.create_object("Sum", &panel).add<Text>();
    SceneObject& content = rt.create_object("Rows", &panel);
    for (int i = 0; i < 4; ++i) rows.push_back(&rt.create_object("Row", &content).add<Image>());
    list->contentHandle = content;
    SceneObject& button = rt.create_object("Collect", &panel);
    label = &rt.create_object("Label", &button).add<Text>();
    // A known starting text: with something due it must still read "Collect" after opening, and
    // with nothing due it must have been replaced.
    label->text = "Collect";
    list->colectbtn = button;
    list->collect6edcolor = kTint;
    // The captured reference is bound to the scene object and not to a local, so calling this
    // after the constructor is valid as long as the runtime lives.
    open = [&panel] { panel.set_active(true); };
  }
  // Counts the rows in the collected colour without saying which they are.
  int tinted() const {
    int n = 0;
    for (const Image* row : rows) n += row->color == kTint ? 1 : 0;
    return n;
  }
  std::function<void()> open;
  misionsrewards* list = nullptr;
  std::vector<Image*> rows;
  Text* label = nullptr;
};

// One row of the table: the stored state before, the sum due, and the stored state after
// collecting. `error` marks a stored count outside 0 to 4.
struct MilestoneCase {
  const char* name;
  int completed;
  int collected;  // "LastValue0" stored before
  int due;        // the sum shown and paid
  int collected_after;
  bool error;
};
void PrintTo(const MilestoneCase& c, std::ostream* os) { *os << c.name; }

class MilestoneRule : public ::testing::TestWithParam<MilestoneCase> {};

TEST_P(MilestoneRule, PaysEachDueRowOnce) {
  const MilestoneCase& c = GetParam();
  Runtime rt;
  rt.prefs().set_int("completedmissions", c.completed);
  rt.prefs().set_int("LastValue0", c.collected);
  // Starting from 100 shows that collecting adds to the balance and does not overwrite it.
  rt.prefs().set_int("misiuni", 100);
  Milestones m(rt);
  m.open();
  rt.step(kFrame);

  EXPECT_EQ(m.list->totalcompletedmissions->text, "Missions completed: " + std::to_string(c.completed));
  EXPECT_EQ(m.list->sumadeincasatxt->text, "+" + std::to_string(c.due));
  EXPECT_EQ(m.label->text, c.due == 0 ? "Complete Missions" : "Collect");
  // A count outside the rows still tints sensibly: -1 tints none and 5 tints all four.
  EXPECT_EQ(m.tinted(), std::clamp(c.collected, 0, 4));
  // Compared with the flag in both directions, so a valid count must not log the error either.
  EXPECT_EQ(rt.log().has(LogLevel::Error, "misionsrewards: LastValue0 = " + std::to_string(c.collected) +
                                              " is not between 0 and 4 rows"),
            c.error);

  // With 4 missions completed and 1 row collected, rows 0 and 1 are reached (they need 1 and 3)
  // and row 2 is not (it needs 5). Only row 1 is still due, so 6 is paid, the balance becomes 106
  // and the stored count 2.
  m.list->Colect();
  EXPECT_EQ(pref(rt, "misiuni"), 100 + c.due);
  // An out-of-range count is left as it was: -1 stays -1, so it keeps paying nothing and is not
  // repaired into a fresh start.
  EXPECT_EQ(pref(rt, "LastValue0"), c.collected_after);
  EXPECT_EQ(m.list->sumadeincasatxt->text, "+0");
  EXPECT_EQ(m.label->text, "Collected");
  EXPECT_EQ(m.tinted(), std::clamp(c.collected_after, 0, 4));

  // Collecting again on the still open panel must work from the updated count and not from the sum
  // computed when it opened.
  m.list->Colect();
  EXPECT_EQ(pref(rt, "misiuni"), 100 + c.due) << "a second collect pays nothing";
  EXPECT_EQ(pref(rt, "LastValue0"), c.collected_after);
}

// Row i needs 1 + 2i missions and pays 2 + 4i: 2, 6, 10, 14 over four rows.
INSTANTIATE_TEST_SUITE_P(
    Table, MilestoneRule,
    ::testing::Values(MilestoneCase{"NothingCompleted", 0, 0, 0, 0, false},
                      MilestoneCase{"OneMission", 1, 0, 2, 1, false},
                      MilestoneCase{"FourMissionsTwoRows", 4, 0, 8, 2, false},
                      MilestoneCase{"FourMissionsFirstRowCollected", 4, 1, 6, 2, false},
                      MilestoneCase{"FourMissionsBothCollected", 4, 2, 0, 2, false},
                      MilestoneCase{"EveryRow", 7, 0, 32, 4, false},
                      MilestoneCase{"RowsPastTheLastAreNeverPaid", INT_MAX, 0, 32, 4, false},
                      MilestoneCase{"AllCollected", 100, 4, 0, 4, false},
                      MilestoneCase{"NegativeCollectedPaysNothing", 7, -1, 0, -1, true},
                      MilestoneCase{"CollectedPastTheRowsPaysNothing", 7, 5, 0, 5, true},
                      MilestoneCase{"CollectedAtTheTopPaysNothing", 7, INT_MAX, 0, INT_MAX, true}),
    [](const ::testing::TestParamInfo<MilestoneCase>& info) { return std::string(info.param.name); });

TEST(Milestones, BalanceAtTheTopStaysThere) {
  Runtime rt;
  rt.prefs().set_int("completedmissions", 7);
  // Seven missions make 32 due, far more than the 1 left below the limit. The sum must stop at
  // INT_MAX, since a plain int addition would overflow.
  rt.prefs().set_int("misiuni", INT_MAX - 1);
  Milestones m(rt);
  m.open();
  rt.step(kFrame);
  m.list->Colect();
  EXPECT_EQ(pref(rt, "misiuni"), INT_MAX);
}

// ---- Daily reward ----------------------------------------------------------------------------

struct Daily {
  Daily(Runtime& rt, LocalDate today) : rt(rt) {
    // The date has to be set before the panel opens, because the component keeps the date it woke
    // on.
    rt.set_today(today);
    panel = &rt.create_object("DailyReward");
    panel->set_active(false);
    reward = &panel->add<dailyreward>();
    amount = &rt.create_object("Amount", panel).add<Text>();
    collect = &rt.create_object("Collect", panel);
    collected = &rt.create_object("Collected", panel);
    waiting = &rt.create_object("Waiting", panel);
    reward->ammount = amount;
    // The button and the amount form one group that is shown and hidden together; shows() relies
    // on that.
    reward->colectable = {collect, amount->object()};
    reward->wascolectedtext = collected;
    reward->waitingforcolectafterstart = waiting;
  }
  // Activating the panel wakes the component and the step starts it; shows() means nothing before
  // both have happened.
  void open() {
    panel->set_active(true);
    rt.step(kFrame);
  }
  // Other stands for no group showing or more than one, so it matches none of the expected states.
  enum class Shows { Waiting, Collectable, Collected, Other };
  Shows shows() const {
    // The collectable group counts as shown only when both of its objects are active.
    const bool c = collect->active_self() && amount->object().active_self();
    if (waiting->active_self() && !c && !collected->active_self()) return Shows::Waiting;
    if (c && !waiting->active_self() && !collected->active_self()) return Shows::Collectable;
    if (collected->active_self() && !c && !waiting->active_self()) return Shows::Collected;
    return Shows::Other;
  }
  // Not owned: the runtime must outlive this helper, whose pointers all lead to objects in it.
  Runtime& rt;
  SceneObject* panel = nullptr;
  dailyreward* reward = nullptr;
  Text* amount = nullptr;
  SceneObject* collect = nullptr;
  SceneObject* collected = nullptr;
  SceneObject* waiting = nullptr;
};

struct DailyCase {
  const char* name;
  // An empty optional leaves the key unset, which is how a first launch differs from a stored 0.
  std::optional<int> firstreward, rwrd_day, not_started;
  LocalDate today;
  Daily::Shows shows;
  const char* amount;
  bool logs_ccc;
};
void PrintTo(const DailyCase& c, std::ostream* os) { *os << c.name; }

class DailyShows : public ::testing::TestWithParam<DailyCase> {};

TEST_P(DailyShows, ByTheDayOfTheMonthOnly) {
  const DailyCase& c = GetParam();
  Runtime rt;
  if (c.firstreward) rt.prefs().set_int("firstreward", *c.firstreward);
  if (c.rwrd_day) rt.prefs().set_int("RwrdDAy", *c.rwrd_day);
  if (c.not_started) rt.prefs().set_int("notStarted", *c.not_started);
  Daily d(rt, c.today);
  d.open();
  EXPECT_EQ(d.shows(), c.shows);
  EXPECT_EQ(d.amount->text, c.amount);
  // The stored day is logged on every opening, as 0 when the key is missing.
  EXPECT_TRUE(rt.log().has(std::to_string(c.rwrd_day.value_or(0))));
  // Compared in both directions: the rows without "firstreward" log the line, and the others must
  // not.
  EXPECT_EQ(rt.log().has("CCC" + std::to_string(c.today.day)), c.logs_ccc);
}

using S = Daily::Shows;
// Only the day number is compared, so a 5 stored in March still counts as collected on 5 July, and
// that wins over a drive made since. When the days differ, "notStarted" decides: 1 makes the
// reward collectable, while 0 or a missing key leaves it waiting. The 30th shows +3; the 1st, 5th
// and 31st show +5.
INSTANTIATE_TEST_SUITE_P(
    Table, DailyShows,
    ::testing::Values(
        DailyCase{"FirstLaunchWaitsForADrive", {}, {}, {}, {2026, 3, 30}, S::Waiting, "+3", true},
        DailyCase{"FirstLaunchAfterADrive", {}, {}, 1, {2026, 3, 31}, S::Collectable, "+5", true},
        DailyCase{"CollectedToday", 1, 5, 0, {2026, 3, 5}, S::Collected, "+5", false},
        DailyCase{"SameDayOfALaterMonthCountsAsCollected", 1, 5, 1, {2026, 7, 5}, S::Collected, "+5", false},
        DailyCase{"NextDayBeforeADrive", 1, 30, 0, {2026, 3, 31}, S::Waiting, "+5", false},
        DailyCase{"FirstOfTheMonthAfterADrive", 1, 31, 1, {2026, 4, 1}, S::Collectable, "+5", false},
        DailyCase{"AbsurdStoredDay", 1, INT_MIN, 1, {2026, 4, 30}, S::Collectable, "+3", false}),
    [](const ::testing::TestParamInfo<DailyCase>& info) { return std::string(info.param.name); });

// Collected on the 30th, the 31st and the 1st, a drive between each: 3, 5 and 5.
TEST(DailyReward, PaysOnceADayOverAMonthEnd) {
  Runtime rt;
  rt.prefs().set_int("misiuni", 1);
  // Follows the expected balance from the seeded 1: 4 after the 30th, 9 after the 31st and 14
  // after the 1st.
  int paid = 1;
  for (auto [day, reward] : {std::pair{LocalDate{2026, 3, 30}, 3}, {LocalDate{2026, 3, 31}, 5}, {LocalDate{2026, 4, 1}, 5}}) {
    SCOPED_TRACE(day.day);
    rt.prefs().set_int("notStarted", 1);  // as the loading screen writes on a map load
    Daily d(rt, day);
    d.open();
    ASSERT_EQ(d.shows(), S::Collectable);
    d.reward->COllect();
    paid += reward;
    EXPECT_EQ(pref(rt, "misiuni"), paid);
    EXPECT_EQ(pref(rt, "RwrdDAy"), day.day);
    EXPECT_EQ(pref(rt, "firstreward"), 1);
    // Collecting uses up the drive, so the next day's reward waits until a map has been loaded
    // again.
    EXPECT_EQ(pref(rt, "notStarted"), 0);
    EXPECT_EQ(d.shows(), S::Collected);
    // Takes the old panel out before a new one is built in the same runtime; the new component
    // then knows only what the preferences hold.
    rt.destroy(*d.panel);
    rt.step(kFrame);
    // Reopened the same day, after another drive: still collected.
    rt.prefs().set_int("notStarted", 1);
    Daily again(rt, day);
    again.open();
    EXPECT_EQ(again.shows(), S::Collected);
    rt.destroy(*again.panel);
  }
}

TEST(DailyReward, KeepsTheDateOfItsCreation) {
  Runtime rt;
  rt.prefs().set_int("notStarted", 1);
  Daily d(rt, {2026, 3, 30});
  d.panel->set_active(true);  // woken on the 30th...
  rt.set_today({2026, 3, 31});
  rt.step(kFrame);  // ...started on the 31st
  // Amount, payment and stored day must all come from the same date. Mixing them could pay for the
  // 30th while marking the 31st as collected, or leave the 30th open to be paid twice.
  EXPECT_EQ(d.amount->text, "+3");
  d.reward->COllect();
  EXPECT_EQ(pref(rt, "RwrdDAy"), 30);
  EXPECT_EQ(pref(rt, "misiuni"), 3);
}

// ---- First-start bonus -----------------------------------------------------------------------

TEST(FirstStart, PaysSixOnceInTheFirstSceneThatHoldsIt) {
  Runtime rt;
  rt.prefs().set_int("misiuni", 2);
  // Each round adds another component over the same preferences, as returning to the scene would.
  // One payment gives 2 + 6 = 8; paying on every visit would give 20.
  for (int visit = 0; visit < 3; ++visit) {
    rt.create_object("FirstStart").add<firststart>();
    rt.step(kFrame);
  }
  EXPECT_EQ(pref(rt, "misiuni"), 8);
  EXPECT_EQ(pref(rt, "primul"), 1);
}

// A kill can stop the game only between two frames' writes to disk: the bonus and its mark go
// in the same one, so the next start finds both or neither.
TEST(FirstStart, KilledAfterAnyFrameNeverPaysTwice) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's files. The
  // directory is cleared first in case an earlier run left one with the same id.
  const fs::path dir = fs::temp_directory_path() / ("cargame-firststart-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  Log log;
  struct Snapshot {
    int frames;  // frames run before the kill
    int paid_by_then;
  };
  // Killed before any frame, nothing is paid yet; killed after one frame or three, the 6 is
  // already on disk.
  for (const Snapshot s : {Snapshot{0, 0}, Snapshot{1, 6}, Snapshot{3, 6}}) {
    SCOPED_TRACE(s.frames);
    const fs::path live = dir / "prefs.db";
    const fs::path killed = dir / "killed.db";
    // In write-ahead mode SQLite keeps recent writes in the -wal file and its index in -shm. All
    // three go together, since a leftover log must not meet a new database.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(live.string() + suffix);
    {
      RuntimeConfig config;
      config.prefs = SqlitePreferenceStore::open(live, log);
      Runtime rt(std::move(config));
      rt.create_object("FirstStart").add<firststart>();
      rt.run_frames(s.frames, kFrame);
      // What a kill leaves on disk: the files as the last frame wrote them, its log included.
      for (const char* suffix : {"", "-wal", "-shm"}) {
        // Copied while the runtime and its store are still open. After the closing brace their
        // destructors could write more, and the copy would show a clean exit and not a kill.
        const fs::path from = live.string() + suffix;
        const fs::path to = killed.string() + suffix;
        // copy_file fails if the target exists, and a log left from the previous round must not
        // stay beside this round's database when there is no new one to replace it.
        fs::remove(to);
        if (fs::exists(from)) fs::copy_file(from, to);
      }
    }
    RuntimeConfig config;
    config.prefs = SqlitePreferenceStore::open(killed, log);
    Runtime rt(std::move(config));
    // Read before the second component exists, so this is exactly what the kill left behind.
    EXPECT_EQ(pref(rt, "misiuni"), s.paid_by_then);
    rt.create_object("FirstStart").add<firststart>();
    rt.step(kFrame);
    // Both paths end at 6: either 0 was saved and the bonus is paid now, or 6 was saved with its
    // mark and nothing is added.
    EXPECT_EQ(pref(rt, "misiuni"), 6);
    EXPECT_EQ(pref(rt, "primul"), 1);
  }
  fs::remove_all(dir);
}

TEST(FirstStart, BalanceAtTheTopStaysThere) {
  Runtime rt;
  // Two below the limit, so adding 6 must stop at INT_MAX and not wrap around.
  rt.prefs().set_int("misiuni", INT_MAX - 2);
  rt.create_object("FirstStart").add<firststart>();
  rt.step(kFrame);
  EXPECT_EQ(pref(rt, "misiuni"), INT_MAX);
}

// ---- Hidden car ------------------------------------------------------------------------------

class HiddenCar : public ::testing::Test {
 protected:
  HiddenCar() {
    for (const char* name : {"Tico", "Hiddencar"}) {
      Vehicul v;
      v.CarSaveName = name;
      data->vehiculs.push_back(v);
    }
    // Only the last entry, "Hiddencar", is marked as found on the map; "Tico" is an ordinary car
    // beside it.
    data->vehiculs.back().findonmap = true;
    panel = &rt.create_object("FoundCar");
    panel->set_active(false);
    message = &rt.create_object("Text", panel).add<Text>();
  }
  // Adds a pick-up whose references are filled in after the component is added, so a test must
  // make its own changes, such as removing the catalogue, before the next step starts it.
  cardscript& pickup(const std::string& key = "Hiddencar") {
    SceneObject& o = rt.create_object("Hiddencar");
    o.transform().set_position({10, 0, 20});
    // Turned by 45 degrees so that an effect copying the pick-up's rotation could be told from one
    // placed unrotated.
    o.transform().set_euler_angles({0, 45, 0});
    o.add<BoxCollider>(Vec3{3, 4, 5}).is_trigger = true;
    cardscript& c = o.add<cardscript>();
    c.masina = message;
    c.numemasina = key;
    c.numeafisat = "Hidden Car";
    c.particle = sparkles;
    c.uipanel = panel;
    c.gameData = data;
    return c;
  }
  std::vector<SceneObject*> effects() const { return rt.find_all_with_tag("Effect"); }

  Runtime rt;
  std::shared_ptr<GameData> data = std::make_shared<GameData>();
  // The tag is how effects() finds the clones, whatever else is in the scene.
  TemplateRef sparkles = make_template("Sparkles", [](SceneObject& root) { root.set_tag("Effect"); });
  SceneObject* panel = nullptr;
  Text* message = nullptr;
};

TEST_F(HiddenCar, DrivingIntoItUnlocksTheCarOnce) {
  // A Ref becomes empty when its target is destroyed, so the test can ask about the pick-up
  // afterwards; a plain reference would dangle.
  Ref<cardscript> c = &pickup();
  rt.step(kFrame);
  ASSERT_TRUE(c->object().active_self());
  // A car with two colliders: both enter in the same step, the pick-up goes with the first.
  SceneObject& car = rt.create_object("Car");
  // Starts 40 units away and is stepped there once, so that moving it onto the pick-up is a fresh
  // entry and not an overlap from the beginning.
  car.transform().set_position({10, 0, -20});
  car.add<Rigidbody>().use_gravity = false;
  car.add<BoxCollider>(Vec3{2, 1, 4});
  SceneObject& door = rt.create_object("Door", &car);
  door.set_tag("Player");
  door.add<BoxCollider>(Vec3{0.2f, 1, 2});
  rt.step(kFrame);
  car.transform().set_position({10, 0, 20});
  rt.step(kFrame);

  EXPECT_FALSE(c) << "the pick-up is destroyed";
  EXPECT_EQ(pref(rt, "Hiddencar"), 1);
  EXPECT_TRUE(panel->active_self());
  EXPECT_EQ(message->text, "You found Hidden Car");
  const auto placed = effects();
  // One effect for two colliders entering in the same step shows that the second entry did
  // nothing.
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0]->name(), "Sparkles(Clone)");
  EXPECT_TRUE(near(placed[0]->transform().position(), Vec3{10, 0, 20}));
  // The effect takes the pick-up's position but not its 45-degree heading.
  EXPECT_EQ(placed[0]->transform().rotation(), Quat::identity());
  EXPECT_FALSE(rt.log().has(LogLevel::Error, "cardscript: no car \"Hiddencar\" in the catalogue"));
}

TEST_F(HiddenCar, HidesItselfOnceFound) {
  // Only a counter above zero counts as found: 0 and -3 leave the pick-up visible, 1 and INT_MAX
  // hide it.
  for (auto [counter, shown] : {std::pair{0, true}, {-3, true}, {1, false}, {INT_MAX, false}}) {
    SCOPED_TRACE(counter);
    rt.prefs().set_int("Hiddencar", counter);
    cardscript& c = pickup();
    rt.step(kFrame);
    EXPECT_EQ(c.object().active_self(), shown);
    rt.destroy(c.object());
  }
}

TEST_F(HiddenCar, CarMissingFromTheCatalogueDoesNothing) {
  struct Case {
    const char* key;
    bool catalogue;
  };
  // An unknown key, an empty key, and a good key without any catalogue must all end the same way:
  // an error in the log and nothing else changed.
  for (const Case k : {Case{"Nocar", true}, Case{"", true}, Case{"Hiddencar", false}}) {
    SCOPED_TRACE(k.key);
    rt.log().clear();
    cardscript& c = pickup(k.key);
    if (!k.catalogue) c.gameData = nullptr;
    rt.step(kFrame);
    SceneObject& walker = rt.create_object("Walker");
    walker.set_tag("character");
    // Calls the callback directly, so the result does not depend on the physics step finding a
    // contact.
    c.on_trigger_enter(walker.add<CapsuleCollider>());
    EXPECT_TRUE(rt.log().has(LogLevel::Error, std::string("cardscript: no car \"") + k.key + "\" in the catalogue"));
    EXPECT_TRUE(c.object().active_self());
    // Checks that the key is absent, because even a stored 0 would mean the pick-up had written to
    // it.
    EXPECT_FALSE(rt.prefs().has_key(k.key));
    EXPECT_FALSE(panel->active_self());
    EXPECT_TRUE(effects().empty());
    rt.destroy(c.object());
    rt.destroy(walker);
    rt.step(kFrame);
  }
}

// ---- The scenes ------------------------------------------------------------------------------

class RewardScenes : public SceneProbe, public ::testing::Test {};

TEST_F(RewardScenes, MenuHoldsTheBonusAndThePanelsWithTheirButtons) {
  rt.open_scene_now(1);
  rt.step(kFrame);
  EXPECT_TRUE(at("FirstStart").active_self());
  EXPECT_NE(at("FirstStart").get<firststart>(), nullptr);
  // The bonus is paid on the menu's first frame: 0 + 6 on fresh preferences.
  EXPECT_EQ(pref(rt, "misiuni"), 6);

  SceneObject& milestones = at("Canvas/MissionRewards");
  SceneObject& daily = at("Canvas/DailyReward");
  EXPECT_FALSE(milestones.active_self());
  EXPECT_FALSE(daily.active_self());
  // Opening and closing the panels is wired in the scene as plain set_active calls; only the two
  // Collect buttons reach the reward components.
  EXPECT_EQ(handlers("Canvas/MainMenu/Milestones"), Names{"SceneObject.set_active"});
  EXPECT_EQ(handlers("Canvas/MainMenu/DailyReward"), Names{"SceneObject.set_active"});
  EXPECT_EQ(handlers("Canvas/MissionRewards/Collect"), Names{"misionsrewards.Colect"});
  EXPECT_EQ(handlers("Canvas/MissionRewards/Close"), Names{"SceneObject.set_active"});
  EXPECT_EQ(handlers("Canvas/DailyReward/Collect"), Names{"dailyreward.COllect"});
  EXPECT_EQ(handlers("Canvas/DailyReward/Close"), Names{"SceneObject.set_active"});

  // Goes through the buttons, so the wiring is exercised too. The step afterwards lets both
  // components start, and only then are texts and visible objects worth reading.
  at("Canvas/MainMenu/Milestones").get<Button>()->tap();
  at("Canvas/MainMenu/DailyReward").get<Button>()->tap();
  rt.step(kFrame);
  const misionsrewards* list = milestones.get<misionsrewards>();
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->contentHandle.get(), nullptr);
  // A lower bound, so the scene may hold more rows than four, but each needs an Image for the
  // collected colour.
  EXPECT_GE(list->contentHandle->child_count(), 4u);
  for (std::size_t i = 0; i < list->contentHandle->child_count(); ++i)
    EXPECT_NE(list->contentHandle->child(i)->get<Image>(), nullptr);
  // Compares addresses, so a reference to another label with the same text would fail.
  EXPECT_EQ(list->totalcompletedmissions.get(), at("Canvas/MissionRewards/Total").get<Label>());
  EXPECT_EQ(list->sumadeincasatxt.get(), at("Canvas/MissionRewards/Sum").get<Label>());
  EXPECT_EQ(list->colectbtn.get(), &at("Canvas/MissionRewards/Collect"));
  // No mission is completed in fresh preferences, so nothing is due and the label has changed from
  // "Collect".
  EXPECT_EQ(at("Canvas/MissionRewards/Collect/Label").get<Text>()->text, "Complete Missions");

  const dailyreward* d = daily.get<dailyreward>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->ammount.get(), at("Canvas/DailyReward/Amount").get<Label>());
  EXPECT_EQ(d->wascolectedtext.get(), &at("Canvas/DailyReward/Collected"));
  EXPECT_EQ(d->waitingforcolectafterstart.get(), &at("Canvas/DailyReward/Waiting"));
  ASSERT_FALSE(d->colectable.empty());
  EXPECT_EQ(d->colectable[0].get(), &at("Canvas/DailyReward/Collect"));
  EXPECT_TRUE(at("Canvas/DailyReward/Waiting").active_self()) << "no map loaded yet";
}

TEST_F(RewardScenes, HiddenCarWaitsOnMapOneOnly) {
  // Scene indices run one ahead of map numbers: map one is scene 2, and the loop below opens
  // scenes 3 to 6 for maps 2 to 5.
  rt.open_scene_now(2);
  rt.step(kFrame);
  const cardscript* c = at("World/HiddenCars/Hiddencar").get<cardscript>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->numemasina, "Hiddencar");
  EXPECT_EQ(c->numeafisat, "Hidden Car");
  EXPECT_EQ(c->uipanel.get(), &at("Canvas/FoundCar"));
  EXPECT_FALSE(at("Canvas/FoundCar").active_self());
  EXPECT_EQ(c->masina.get(), at("Canvas/FoundCar/Text").get<Label>());
  EXPECT_NE(c->particle, nullptr);
  ASSERT_NE(c->gameData, nullptr);
  // The pick-up's key must be in the catalogue the scene hands it; otherwise driving into it would
  // only log an error.
  bool listed = false;
  for (const Vehicul& v : c->gameData->vehiculs) listed = listed || (v.CarSaveName == "Hiddencar" && v.findonmap);
  EXPECT_TRUE(listed);
  ASSERT_NE(c->object().get<Collider>(), nullptr);
  // The collider has to be a trigger for the car to enter it and set off the pick-up; a solid one
  // would block the car.
  EXPECT_TRUE(c->object().get<Collider>()->is_trigger);
  EXPECT_EQ(handlers("Canvas/FoundCar/Ok"), Names{"SceneObject.set_active"});
  for (int map = 2; map <= 5; ++map) {
    rt.open_scene_now(map + 1);
    rt.step(kFrame);
    EXPECT_EQ(rt.find_path("World/HiddenCars"), nullptr) << "map " << map;
  }
}

}  // namespace
