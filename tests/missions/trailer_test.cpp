/*
 * Takes a towed trailer, its cargo and the fall zone through mission runs, judging them largely by
 * the integer flags they leave in the prefs. TrailerMission needs its calls in order: build()
 * prepares the mission, the trailer template and the car's hitch, start() has the manager place a
 * trailer, and hook() attaches the car to it. A lost load raises lostmis and the manager acts on
 * it in its next frame, so tests run frames between cause and effect. The Cargo fixture leaves the
 * mission out and moves one item through a bare load volume.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "mission_rig.h"
#include "missions/GameTrailer.h"
#include "missions/balotscript.h"
#include "missions/checkinsideremorca.h"
#include "missions/fallfrommisiune.h"
#include "missions/oprirelumina.h"
#include "platform/vehicle/car_controller.h"

namespace missions_test {
namespace {

struct TrailerSpec {
  bool mission = true;  // remorcamisiune
  bool marker = true;   // carries an oprirelumina
  int bales = 1;
  std::optional<int> item_limit = std::nullopt;  // a checkinsideremorca item with this limit
};

// A trailer built like the map's: attach point, marker circle, and the load volume with its cargo.
TemplateRef trailer_template(TrailerSpec s) {
  // The builder can run after this function has returned, and again for each new trailer, so it
  // takes the spec by copy.
  return make_template("Remorca", [s](SceneObject& root) {
    Runtime& rt = root.runtime();
    GameTrailer& t = root.add<GameTrailer>();
    t.remorcamisiune = s.mission;
    SceneObject& ap = rt.create_object("AttachPoint", &root);
    // Height 0.5 matches the hitch that build() puts on the car, so the two spheres can meet when
    // the car backs up.
    ap.transform().set_local_position({0, 0.5f, 3});
    ap.add<SphereCollider>(0.4f).is_trigger = true;
    ap.add<TrailerConnector>();
    t.attach_point = ap;
    if (s.marker) t.oprirelumina = rt.create_object("Circle", &root).add<oprirelumina>();
    SceneObject& load = rt.create_object("Load", &root);
    load.set_tag("inremorca");
    load.transform().set_local_position({0, 1.2f, 0});
    load.add<BoxCollider>(Vec3{2.2f, 1.4f, 4.5f}).is_trigger = true;
    // Kinematic, so a piece stays where it is put and falls only when a test says so.
    auto cargo = [&](const std::string& name, float z) -> SceneObject& {
      SceneObject& c = rt.create_object(name, &load);
      c.set_tag("Player");
      c.transform().set_local_position({0, 0, z});
      c.add<Rigidbody>().is_kinematic = true;
      c.add<BoxCollider>(Vec3{1, 0.8f, 1});
      return c;
    };
    // Bales stand 1.5 apart from z -1.5: three of them take -1.5, 0 and 1.5. The item below also
    // takes 1.5, so a spec with an item has room for two bales.
    for (int k = 0; k < s.bales; ++k) cargo("Balot" + std::to_string(k + 1), -1.5f + 1.5f * static_cast<float>(k)).add<balotscript>();
    if (s.item_limit) cargo("Item", 1.5f).add<checkinsideremorca>().numaarpermissacada = *s.item_limit;
  });
}

// A trailer mission on the rig: c0 waits for the hook, c1 is plain, c2 pays and raises "detach".
class TrailerMission : public ::testing::Test {
 public:
  // Call it once, before start(). The mission gets only the template here; the trailer that
  // trailer() finds is placed by a start.
  void build(TrailerSpec spec = {}) {
    m = &r.add_mission("Tow", {.checkpoints = 3, .reward = 15, .teleport = true});
    m->rigs[0]->urmeazaremorca = true;
    m->rigs[2]->areremorca = true;
    tpl = trailer_template(spec);
    m->mis->areremorca = true;
    m->mis->remorca = tpl;
    m->mis->pozitieremorca = &r.rt.create_object("TrailerAt");
    m->mis->pozitieremorca->transform().set_position({30, 0, 0});
    car = &r.car->add<CarController>();
    hitch = &r.rt.create_object("Hitch", r.car);
    hitch->transform().set_local_position({0, 0.5f, -2.3f});
    hitch->set_tag("Player");
    hitch->add<SphereCollider>(0.3f).is_trigger = true;
    hitch->add<TrailerConnector>();
  }
  // The closing frame lets the freshly placed trailer and the first checkpoint run once before the
  // test looks at them.
  void start() {
    r.mgr->getmision(*m->start);
    r.mgr->Start_Mision();
    m->offer->set_active(false);
    r.frames(1);
  }
  // Looked up on each call, because every start places a new trailer and a pointer kept from an
  // earlier run would dangle.
  GameTrailer* trailer() const {
    SceneObject* o = m->mis->rem.get();
    return o != nullptr ? o->get<GameTrailer>() : nullptr;
  }
  // A part of the placed trailer, by names from its root joined with "/".
  SceneObject* part(const std::string& path) const {
    GameTrailer* t = trailer();
    SceneObject* o = t != nullptr ? &t->object() : nullptr;
    // For "Load/Item" the first turn takes "Load" (0 to 4) and moves on to 5. There find() gives
    // npos, which min() cuts to the length 9, so "Item" is the last name. A name that is not found
    // leaves o null and ends the walk.
    for (std::size_t from = 0; o != nullptr && from <= path.size();) {
      const std::size_t to = std::min(path.find('/', from), path.size());
      o = o->find_child(path.substr(from, to - from));
      from = to + 1;
    }
    return o;
  }
  // Valid only while a trailer is placed, since the part is used without a null check.
  Collider& load_volume() const { return *part("Load")->get<Collider>(); }
  // Attaches by a direct call, so the car need not stand at the trailer.
  void hook() { trailer()->attach(*car); }
  // A flag that was never set reads as 0, the same as a cleared one.
  int flag(const char* key) const { return r.rt.prefs().get_int(key, 0); }

  Rig r;
  Mission* m = nullptr;
  TemplateRef tpl;
  CarController* car = nullptr;
  SceneObject* hitch = nullptr;
};

// ---- The signal flags ------------------------------------------------------------------------

struct Flags {
  // The order is that of the braces in the steps below: {1, 0, 1, 0} means lostmis and onetime are
  // set.
  int lostmis, detach, onetime, cazut;
  friend bool operator==(const Flags&, const Flags&) = default;
};
// GoogleTest finds this by the argument's type, so a mismatch is printed with the flags' names.
void PrintTo(const Flags& f, std::ostream* os) {
  *os << "lostmis " << f.lostmis << ", detach " << f.detach << ", onetime " << f.onetime << ", cazut " << f.cazut;
}

TEST_F(TrailerMission, FlagsAfterEachEventOfTwoLostRunsAndAWon) {
  build({.bales = 1, .item_limit = 2});
  // Left over from an earlier run of the game.
  for (auto [key, value] : {std::pair{"lostmis", 1}, {"detach", 1}, {"onetime", 1}, {"cazut", 7}})
    r.rt.prefs().set_int(key, value);

  // Each step goes on from the state the one before it left, so steps cannot be reordered or run
  // alone. All four flags are compared every time, which also catches one that changed when it
  // should not.
  struct Step {
    const char* event;
    std::function<void(TrailerMission&)> act;
    Flags after;
  };
  // Calls the exit handler while the item stays in place, so the same item can fall again without
  // being put back.
  auto item_falls = [](TrailerMission& f) { f.part("Load/Item")->get<checkinsideremorca>()->on_trigger_exit(f.load_volume()); };
  // The item's limit is 2: its first fall makes cazut 1, the second reaches the limit, which sets
  // lostmis and puts cazut back to 0. A frame later the manager has zeroed lostmis. A bale has no
  // such count and sets lostmis on its first fall.
  const std::vector<Step> steps = {
      {"the map opens: onetime and cazut survive it", [](TrailerMission& f) { f.r.frames(1); }, {0, 0, 1, 7}},
      {"the mission starts: the trailer's item zeroes cazut", [](TrailerMission& f) { f.start(); }, {0, 0, 0, 0}},
      {"the trailer is hooked", [](TrailerMission& f) { f.hook(); }, {0, 0, 1, 0}},
      {"the item falls out once", item_falls, {0, 0, 1, 1}},
      {"it falls again: its limit", item_falls, {1, 0, 1, 0}},
      {"the manager's next frame loses the mission", [](TrailerMission& f) { f.r.frames(1); }, {0, 0, 1, 0}},
      {"the mission starts again", [](TrailerMission& f) { f.r.seconds(1.1); f.start(); }, {0, 0, 0, 0}},
      {"the new trailer is hooked", [](TrailerMission& f) { f.hook(); }, {0, 0, 1, 0}},
      {"a release is asked for", [](TrailerMission& f) { f.r.rt.prefs().set_int("detach", 1); f.r.frames(1); }, {0, 0, 1, 0}},
      {"hooked again after the delay", [](TrailerMission& f) { f.r.seconds(1.1); f.hook(); }, {0, 0, 1, 0}},
      {"a bale falls out", [](TrailerMission& f) { f.part("Load/Balot1")->get<balotscript>()->on_trigger_exit(f.load_volume()); },
       {1, 0, 1, 0}},
      {"the manager's next frame loses the mission", [](TrailerMission& f) { f.r.frames(1); }, {0, 0, 1, 0}},
      {"a third run is hooked and reaches its end", [](TrailerMission& f) {
         // Longer than the second the reset takes to remove the old trailer, so that one is gone
         // before the next start.
         f.r.seconds(1.1);
         f.start();
         f.hook();
         f.r.frames(1);
         // Checkpoint 0 is not passed here because the hook has already moved the mission on to 1.
         // The last checkpoint raises detach, but it is back at 0 by the end of the step.
         f.r.pass(*f.m, 1, *f.r.car_collider);
         f.r.pass(*f.m, 2, *f.r.car_collider);
       }, {0, 0, 1, 0}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.event);
    s.act(*this);
    EXPECT_EQ((Flags{flag("lostmis"), flag("detach"), flag("onetime"), flag("cazut")}), s.after);
  }
  EXPECT_EQ(flag("misiuni"), 15) << "only the last run is paid";
  EXPECT_EQ(flag("completedmissions"), 1);
}

// ---- The hook --------------------------------------------------------------------------------

enum class Registered { Running, OnlyRegistered, None };
// The second hook follows a release by 0.5 s or 1.02 s, one on each side of the wait before a
// trailer can be hooked again.
enum class Hooks { Once, AgainWithinTheDelay, AgainAfterTheDelay };

struct HookCase {
  const char* name;
  TrailerSpec trailer;
  Registered mission;
  Hooks hooks;
  // What the player sees afterwards.
  bool hooked;
  // Compared only when the trailer has a "Circle"; for a row without a marker the value plays no
  // part.
  bool marker_hidden;
  int onetime;
  // 0 means no hook advanced it and 1 that one did; a second advance would read 2.
  int index;  // the mission's current checkpoint
  bool marker_root_shown;
};
void PrintTo(const HookCase& c, std::ostream* os) { *os << c.name; }

class Hook : public TrailerMission, public ::testing::WithParamInterface<HookCase> {};

TEST_P(Hook, AdvancesTheMissionOnceAndHidesAMissionTrailersMarker) {
  const HookCase& c = GetParam();
  build(c.trailer);
  r.frames(1);
  GameTrailer* t = nullptr;
  // A running mission places its own trailer. In the other cases no start has done so, and the
  // test makes one from the same template.
  if (c.mission == Registered::Running) {
    start();
    t = trailer();
  } else {
    // Entering the start's trigger registers the mission without starting it, which is enough for
    // a hook to advance its list.
    if (c.mission == Registered::OnlyRegistered) m->mis->on_trigger_enter(*r.car_collider);
    t = r.rt.instantiate(tpl, {30, 0, 0}, Quat::identity()).get<GameTrailer>();
    r.frames(1);
  }
  ASSERT_NE(t, nullptr);
  t->attach(*car);
  if (c.hooks != Hooks::Once) {
    t->release();
    // Shown again by hand, the circle tells whether the second attach hides it too. Within the
    // delay it does for a mission trailer, although the attach itself is refused.
    if (SceneObject* circle = t->object().find_child("Circle")) circle->set_active(true);
    r.seconds(c.hooks == Hooks::AgainWithinTheDelay ? 0.5 : 1.02);
    t->attach(*car);
  }
  EXPECT_EQ(t->hooked(), c.hooked);
  if (SceneObject* circle = t->object().find_child("Circle")) {
    EXPECT_EQ(!circle->active_self(), c.marker_hidden);
  }
  EXPECT_EQ(flag("onetime"), c.onetime);
  EXPECT_EQ(m->index(), c.index);
  EXPECT_EQ(r.marker_root->active_self(), c.marker_root_shown);
}

// The last five values are hooked, marker_hidden, onetime, index and marker_root_shown. In the
// final row the trailer is hooked and its marker hidden, but 0, 0 and false show that no mission
// moved.
INSTANTIATE_TEST_SUITE_P(
    Table, Hook,
    ::testing::Values(
        HookCase{"MissionTrailer", {}, Registered::Running, Hooks::Once, true, true, 1, 1, true},
        HookCase{"FreeTrailerStillAdvancesButKeepsItsMarker", {.mission = false}, Registered::Running, Hooks::Once, true,
                 false, 1, 1, true},
        HookCase{"MissionTrailerWithoutAMarker", {.marker = false}, Registered::Running, Hooks::Once, true, true, 1, 1, true},
        HookCase{"RefusedWithinTheDelayYetTheMarkerGoes", {}, Registered::Running, Hooks::AgainWithinTheDelay, false, true,
                 1, 1, true},
        HookCase{"SecondHookDoesNotAdvanceAgain", {}, Registered::Running, Hooks::AgainAfterTheDelay, true, true, 1, 1, true},
        HookCase{"OnlyRegisteredAdvancesTheHiddenList", {}, Registered::OnlyRegistered, Hooks::Once, true, true, 1, 1, true},
        HookCase{"NoMissionOnlyAttaches", {}, Registered::None, Hooks::Once, true, true, 0, 0, false}),
    [](const ::testing::TestParamInfo<HookCase>& info) { return std::string(info.param.name); });

// Depends on each start putting onetime back to 0; left at 1, it would keep the second run's hook
// from advancing the list.
TEST_F(TrailerMission, EachMissionStartAllowsOneMoreAdvance) {
  build();
  r.frames(1);
  start();
  hook();
  EXPECT_EQ(m->index(), 1);
  r.mgr->CloseMisssion();
  r.seconds(1.1);  // the old trailer goes
  start();
  EXPECT_EQ(flag("onetime"), 0);
  hook();
  // Closing the mission took the list back to its beginning, so one advance gives 1; an index kept
  // from the first run would now be 2.
  EXPECT_EQ(m->index(), 1);
  EXPECT_EQ(m->shown(), std::vector<int>{1});
}

// The flag is a request that is used up once. It is zeroed even with nothing hooked, so it cannot
// linger and undo a later hook, and only a real release starts the wait for the next one.
TEST_F(TrailerMission, ReleaseClearsTheFlagFirstAndAFreeTrailerJustConsumesIt) {
  build();
  r.frames(1);
  start();
  r.rt.prefs().set_int("detach", 1);
  r.frames(1);
  EXPECT_EQ(flag("detach"), 0);
  EXPECT_FALSE(trailer()->hooked());
  EXPECT_FALSE(trailer()->reattach_waiting()) << "nothing was hooked, nothing released";

  hook();
  r.frames(1);  // the checkpoint the hook showed starts, and clears the flag as every one does
  r.rt.prefs().set_int("detach", 1);
  r.frames(1);
  EXPECT_EQ(flag("detach"), 0);
  EXPECT_FALSE(trailer()->hooked());
  EXPECT_TRUE(trailer()->reattach_waiting());
}

// The trailer reaches the end still hooked; the reset takes it away without a loss.
TEST_F(TrailerMission, WonMissionIsNotLostWhenItsTrailerGoes) {
  build({.bales = 3});
  r.frames(1);
  start();
  // Driving through checkpoint 0 is not enough, because build() made it wait for the trailer.
  r.pass(*m, 0, *r.car_collider);
  EXPECT_TRUE(m->shown().empty()) << "waits for the hook";
  // Backed onto the trailer: the hitch touches its attach point.
  r.car->transform().set_rotation(Quat::identity());
  // The offset undoes the hitch's local position (0, 0.5, -2.3), so the two centres coincide: with
  // the attach point at z 3 the car goes to 5.3, and 5.3 - 2.3 is 3. This holds only for an
  // unturned car, hence the rotation set first.
  r.place_car(trailer()->attach_point->transform().position() + Vec3{0, -0.5f, 2.3f});
  r.frames(2);
  ASSERT_TRUE(trailer()->hooked());
  EXPECT_EQ(m->shown(), std::vector<int>{1});
  r.pass(*m, 1, *r.car_collider);
  // The Ref turns false once the trailer is destroyed, so it can still be tested after the reset.
  Ref<GameTrailer> towed = trailer();
  r.pass(*m, 2, *r.car_collider);

  EXPECT_EQ(flag("misiuni"), 15);
  EXPECT_EQ(flag("detach"), 0);
  ASSERT_TRUE(towed);
  EXPECT_TRUE(towed->hooked()) << "the flag went back to 0 before the trailer saw it";
  EXPECT_EQ(towed->attached_car(), car);
  r.seconds(1.0);
  EXPECT_FALSE(towed) << "the reset removes the trailer a second later";
  r.seconds(3);
  // The manager zeroes lostmis after acting on it, so that flag alone could hide a loss. The log
  // and the lost screen would still show one if a bale removed with the trailer were taken for a
  // fall.
  EXPECT_FALSE(r.rt.log().has("a cazut"));
  EXPECT_EQ(flag("lostmis"), 0);
  EXPECT_FALSE(r.lost->active_self());
  EXPECT_TRUE(r.car->active_self());
}

// ---- Cargo -----------------------------------------------------------------------------------

class Cargo : public ::testing::Test {
 protected:
  // No mission manager runs here, so nothing answers lostmis and the tests clear it themselves.
  // The second volume has no load tag and lies 20 away, clear of the first.
  Cargo() {
    load = &rt.create_object("Load");
    load->set_tag("inremorca");
    load->add<BoxCollider>(Vec3{4, 2, 4}).is_trigger = true;
    other = &rt.create_object("Other");
    other->transform().set_position({20, 0, 0});
    other->add<BoxCollider>(Vec3{4, 2, 4}).is_trigger = true;
  }
  // Made at the origin, which is inside the load, and kinematic, so only move() takes it out.
  template <class Item>
  Item& item() {
    SceneObject& o = rt.create_object("Item");
    o.add<Rigidbody>().is_kinematic = true;
    o.add<BoxCollider>(Vec3{1, 1, 1});
    return o.add<Item>();
  }
  // The frame after the move is needed for the trigger exits and entries to be reported.
  void move(Component& c, Vec3 to) {
    c.transform().set_position(to);
    rt.run_frames(1, kFrame);
  }
  int flag(const char* key) const { return rt.prefs().get_int(key, 0); }

  Runtime rt;
  SceneObject* load = nullptr;
  SceneObject* other = nullptr;
};

TEST_F(Cargo, BaleOutOfTheLoadLosesAtOnceAndGoesAMinuteLater) {
  balotscript& bale = item<balotscript>();
  Ref<balotscript> alive = &bale;
  // Lets the overlap with the load be noticed first; without it there would be nothing to exit.
  rt.run_frames(1, kFrame);
  move(bale, {20, 0, 0});  // out of the load, into another volume
  EXPECT_EQ(flag("lostmis"), 1);
  EXPECT_EQ(rt.log().count("a cazut"), 1u);
  rt.prefs().set_int("lostmis", 0);
  move(bale, {40, 0, 0});  // leaving a volume of another tag
  EXPECT_EQ(flag("lostmis"), 0);
  EXPECT_EQ(rt.log().count("a cazut"), 1u);
  // The minute runs from the fall: 59.9 s and the frame of the second move are still short of 60,
  // and the last 0.1 s goes past it.
  rt.run_seconds(59.9, kFrame);
  EXPECT_TRUE(alive);
  rt.run_seconds(0.1, kFrame);
  EXPECT_FALSE(alive);
}

struct FallCase {
  const char* name;
  int limit;
  int falls;
  int lost_at;  // the fall that loses the mission, 0 for none
  int cazut;    // afterwards
};
void PrintTo(const FallCase& c, std::ostream* os) { *os << c.name; }

class Falls : public Cargo, public ::testing::WithParamInterface<FallCase> {};

// With limit 3 the count goes 1, 2, and the third fall reaches the limit: lostmis becomes 1 and
// cazut returns to 0. The 9 stored beforehand stands for a leftover that must not count.
TEST_P(Falls, CountUpAndLoseAtTheLimit) {
  const FallCase& c = GetParam();
  checkinsideremorca& cargo = item<checkinsideremorca>();
  cargo.numaarpermissacada = c.limit;
  Ref<checkinsideremorca> alive = &cargo;
  rt.prefs().set_int("cazut", 9);
  rt.run_frames(1, kFrame);
  EXPECT_EQ(flag("cazut"), 0) << "its start zeroes the count";
  for (int k = 1; k <= c.falls; ++k) {
    // Back inside for a frame, since only leaving the load counts as a fall.
    move(cargo, {0, 0, 0});
    move(cargo, {0, 0, 30});
    EXPECT_EQ(flag("lostmis"), k == c.lost_at ? 1 : 0) << "fall " << k;
    // Cleared after each fall, so the next check sees only what its own fall raised.
    rt.prefs().set_int("lostmis", 0);
  }
  EXPECT_EQ(flag("cazut"), c.cazut);
  EXPECT_EQ(rt.log().count("a cazut"), static_cast<std::size_t>(c.falls));
  EXPECT_EQ(rt.log().lines().back().text, std::to_string(c.cazut)) << "the count is logged every frame";
  rt.run_seconds(1.9, kFrame);
  EXPECT_TRUE(alive);
  rt.run_seconds(0.1, kFrame);
  // Only the losing fall removes the item, two seconds later; below the limit it stays for good.
  EXPECT_EQ(static_cast<bool>(alive), c.lost_at == 0);
}

// A limit of 0 or less is never reached, so the count just climbs: three falls leave 3.
INSTANTIATE_TEST_SUITE_P(Table, Falls,
                         ::testing::Values(FallCase{"ThirdOfThreeLoses", 3, 3, 3, 0},
                                           FallCase{"TwoOfThreeDoNot", 3, 2, 0, 2},
                                           FallCase{"LimitZeroNeverLoses", 0, 3, 0, 3},
                                           FallCase{"NegativeLimitNeverLoses", -1, 3, 0, 3}),
                         [](const ::testing::TestParamInfo<FallCase>& info) { return std::string(info.param.name); });

TEST_F(Cargo, CountAtTheTopStaysThereAndEnablingZeroesIt) {
  checkinsideremorca& cargo = item<checkinsideremorca>();
  cargo.numaarpermissacada = 3;
  rt.run_frames(1, kFrame);
  // Set after the first frame, because the item's start would zero it. One more fall would
  // overflow an int, so the count has to stay put, and although it is far above the limit of 3 no
  // loss is raised.
  rt.prefs().set_int("cazut", INT_MAX);
  move(cargo, {0, 0, 30});
  EXPECT_EQ(flag("cazut"), INT_MAX);
  EXPECT_EQ(flag("lostmis"), 0);
  cargo.object().set_active(false);
  // No frame runs after this, so the count is zeroed by the enabling itself.
  cargo.object().set_active(true);
  EXPECT_EQ(flag("cazut"), 0);
}

// ---- The fall zone ---------------------------------------------------------------------------

TEST_F(TrailerMission, FallZoneLosesTheMissionForAnyCollider) {
  build();
  SceneObject& zone = r.rt.create_object("F");
  // Far from the car, so nothing enters the zone until the test calls the handler or drives there.
  zone.transform().set_position({0, 0, 300});
  zone.add<BoxCollider>(Vec3{10, 4, 10}).is_trigger = true;
  fallfrommisiune& fall = zone.add<fallfrommisiune>();
  fall.misiune = m->start;
  SceneObject& text = r.rt.create_object("StartText", r.canvas);
  fall.startmistextui = text;
  r.frames(1);
  start();
  hook();
  Ref<GameTrailer> towed = trailer();

  fall.on_trigger_enter(*r.panel_collider);  // a part tagged "Player" counts too
  EXPECT_TRUE(r.lost->active_self());
  // The zone loses the mission directly and does not go through the flag, so the effects below
  // hold without another frame.
  EXPECT_EQ(flag("lostmis"), 0);
  EXPECT_FALSE(text.active_self());
  EXPECT_TRUE(m->start->active_self());
  EXPECT_FALSE(m->container->active_self());
  EXPECT_EQ(m->index(), 0);
  EXPECT_TRUE(near(r.car->transform().position(), m->back_to->transform().position()));
  EXPECT_EQ(r.rt.log().count("ai cazut"), 1u);
  r.seconds(1.0);
  EXPECT_FALSE(towed);

  // Driven into: once for each of the car's colliders (chassis, door, hitch).
  r.place_car({0, 0, 300});
  r.frames(2);
  // One entry from the direct call and three from the car's colliders make 4.
  EXPECT_EQ(r.rt.log().count("ai cazut"), 4u);

  // With no mission to lose, an entry is still logged, which brings the count to 5.
  fall.misiune = nullptr;
  fall.on_trigger_enter(*r.walker_collider);
  EXPECT_EQ(r.rt.log().count("ai cazut"), 5u);
}

}  // namespace
}  // namespace missions_test
