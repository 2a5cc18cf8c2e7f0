/*
 * Drives missions through a rig scene and compares what the player would see with what each step
 * promises. A table of transitions brings a fresh mission to a start state, fires one event, runs
 * a frame and checks the result; the later fixtures cover several missions at once, trailers,
 * missing references and a platform that loads late. Trigger callbacks and button methods are
 * called directly, while timers, loads and polled preferences only take effect when the rig runs
 * frames or seconds. The manager's misiunescript reference is the shared state: it decides which
 * mission the button calls act on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "customisation/storecolors.h"
#include "mission_rig.h"
#include "platform/assets/streamed.h"

namespace missions_test {
namespace {

// Worked out by observe() from which objects are active; the tests never store a mission's state.
enum class State { Idle, Offered, Running };

// Only used to label failed comparisons. The return after the switch covers a value outside the
// enumerators.
const char* name_of(State s) {
  switch (s) {
    case State::Idle: return "idle";
    case State::Offered: return "offered";
    case State::Running: return "running";
  }
  return "?";
}

// What the player sees of one mission.
State observe(const Rig& r, const Mission& m) {
  // Running is tested before the offer, so an offer panel still open over a started mission reads
  // as Running. All three objects must be active; a half-started mission falls through to Idle,
  // where expect_consistent() fails on whatever was left on.
  if (m.container->active_self() && r.marker_root->active_self() && m.close->active_self()) return State::Running;
  if (m.offer->active_self()) return State::Offered;
  return State::Idle;
}

// Everything a state promises, beyond what observe() reads.
void expect_consistent(const Rig& r, const Mission& m, State s) {
  switch (s) {
    case State::Idle:
      EXPECT_TRUE(m.start->active_self());
      EXPECT_FALSE(m.container->active_self());
      EXPECT_FALSE(r.marker_root->active_self());
      EXPECT_FALSE(m.offer->active_self());
      EXPECT_FALSE(m.close->active_self());
      EXPECT_FALSE(m.restart->active_self());
      // Progress must be dropped as well as hidden: the close row gets here after passing
      // checkpoint 0, so a stale index would read 1.
      EXPECT_EQ(m.index(), 0);
      break;
    case State::Offered:
      // An offer is only useful if the manager already points at this mission, because
      // Start_Mision takes no argument.
      EXPECT_EQ(r.mgr->misiunescript.get(), m.mis);
      EXPECT_FALSE(m.container->active_self());
      break;
    case State::Running:
      // One checkpoint is visible at a time; which one depends on the row, so the row's own check
      // looks at the index.
      EXPECT_EQ(m.shown().size(), 1u);
      EXPECT_TRUE(m.restart->active_self());
      EXPECT_TRUE(r.marker->enabled());
      EXPECT_EQ(r.title->text, m.mis->textstart);
      break;
  }
}

// One row of the table: reach `from`, fire `event`, run a frame, expect `to`. An empty `check` is
// skipped.
struct Transition {
  const char* name;
  State from;
  std::function<void(Rig&, Mission&)> event;
  State to;
  std::function<void(Rig&, Mission&)> check = nullptr;  // what else the transition promises
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Transition. Without it a failing row would be printed as raw bytes.
void PrintTo(const Transition& t, std::ostream* os) { *os << t.name; }

// Only moves forward from a fresh, idle mission. Running goes through the offer first, because
// entering the trigger is what registers the mission that Start_Mision then starts.
void reach(Rig& r, Mission& m, State s) {
  if (s == State::Idle) return;
  m.mis->on_trigger_enter(*r.car_collider);
  if (s == State::Running) {
    r.mgr->Start_Mision();
    m.offer->set_active(false);  // the scene's start button also closes the offer
  }
  r.frames(1);
}

// Has the signature of Transition::event, so the table can name it directly; pass() takes an extra
// index and needs a lambda around it.
void car_enters(Rig& r, Mission& m) { m.mis->on_trigger_enter(*r.car_collider); }
void start(Rig& r, Mission&) { r.mgr->Start_Mision(); }
void pass(Rig& r, Mission& m, int k) { r.pass(m, k, *r.car_collider); }

class MissionStates : public ::testing::TestWithParam<Transition> {};

TEST_P(MissionStates, MoveAsTheTableSays) {
  const Transition& t = GetParam();
  Rig r;
  // Two checkpoints are the fewest that separate advancing from finishing: passing 0 moves on to
  // 1, passing 1 ends the mission and pays the 10.
  Mission& m = r.add_mission("M1", {.checkpoints = 2, .reward = 10, .teleport = true});
  r.frames(1);
  reach(r, m, t.from);
  // Stops here if the start state was not reached, since the event's outcome would then say
  // nothing about the transition.
  ASSERT_EQ(observe(r, m), t.from) << name_of(observe(r, m));
  t.event(r, m);
  // Some events only leave a mark for later: the lost row just writes a preference, and this frame
  // is where it gets acted on.
  r.frames(1);
  EXPECT_EQ(observe(r, m), t.to) << name_of(observe(r, m));
  expect_consistent(r, m, t.to);
  if (t.check) t.check(r, m);
}

// Each row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, MissionStates,
    ::testing::Values(
        Transition{"IdleCarEntersIsOffered", State::Idle, car_enters, State::Offered},
        Transition{"IdleWalkerEntersRegistersWithoutPanel", State::Idle,
                   [](Rig& r, Mission& m) { m.mis->on_trigger_enter(*r.walker_collider); }, State::Idle,
                   [](Rig& r, Mission& m) { EXPECT_EQ(r.mgr->misiunescript.get(), m.mis); }},
        Transition{"OfferedLeavingHidesThePanelThreeSecondsLater", State::Offered,
                   [](Rig& r, Mission& m) {
                     m.mis->on_trigger_exit(*r.car_collider);
                     // 2.9 s and then 0.2 s more put the two looks at 2.9 s and 3.1 s, on either
                     // side of the three-second delay.
                     r.seconds(2.9);
                     EXPECT_TRUE(m.offer->active_self()) << "too early";
                     r.seconds(0.2);
                   },
                   State::Idle, [](Rig& r, Mission& m) { EXPECT_EQ(r.mgr->misiunescript.get(), m.mis); }},
        Transition{"IdleStartOfTheCurrentMissionRuns", State::Idle,
                   [](Rig& r, Mission& m) {
                     // The walker registers the mission without opening the panel, which shows
                     // that starting needs a registered mission and not a visible offer.
                     m.mis->on_trigger_enter(*r.walker_collider);
                     r.mgr->Start_Mision();
                   },
                   State::Running},
        Transition{"OfferedStartRuns", State::Offered,
                   [](Rig& r, Mission& m) {
                     start(r, m);
                     m.offer->set_active(false);
                   },
                   State::Running,
                   [](Rig& r, Mission& m) {
                     EXPECT_EQ(m.shown(), std::vector<int>{0});
                     EXPECT_TRUE(near(r.car->transform().position(), m.teleport_to->transform().position()));
                     EXPECT_FALSE(m.start->active_self());
                   }},
        Transition{"RunningRestartTeleportsAndKeepsTheCheckpoint", State::Running,
                   [](Rig& r, Mission& m) {
                     // Moves the index to 1 first, so a restart that also threw away progress
                     // would be caught by the index check. The new position and speed make the
                     // teleport and the stop visible.
                     pass(r, m, 0);
                     r.place_car({7, 0, 7});
                     r.body->set_velocity({0, 0, 20});
                     r.mgr->Restartmis();
                   },
                   State::Running,
                   [](Rig& r, Mission& m) {
                     EXPECT_EQ(m.index(), 1);
                     EXPECT_TRUE(near(r.car->transform().position(), m.teleport_to->transform().position()));
                     // A restart sets the car's heading too, unlike the reset at the end of a
                     // mission, which keeps it.
                     EXPECT_NEAR(r.car->transform().euler_angles().y, 90.0f, 1e-3f);
                     EXPECT_EQ(r.body->velocity(), Vec3::zero());
                   }},
        Transition{"RunningFirstTrailerHookAdvancesOnce", State::Running,
                   [](Rig& r, Mission&) {
                     // The second call must do nothing. With two checkpoints, another advance
                     // would finish the mission and the row would end in Idle instead of showing
                     // checkpoint 1.
                     r.mgr->REmorcaafostprinsa();
                     r.mgr->REmorcaafostprinsa();
                   },
                   State::Running,
                   [](Rig& r, Mission& m) {
                     EXPECT_EQ(m.shown(), std::vector<int>{1});
                     EXPECT_EQ(r.rt.prefs().get_int("onetime"), 1);
                   }},
        Transition{"RunningCheckpointAdvances", State::Running,
                   [](Rig& r, Mission& m) {
                     pass(r, m, 0);
                   },
                   State::Running,
                   [](Rig& r, Mission& m) {
                     EXPECT_EQ(m.shown(), std::vector<int>{1});
                     // Nothing is paid before the last checkpoint.
                     EXPECT_EQ(r.rt.prefs().get_int("misiuni"), 0);
                   }},
        Transition{"RunningLastCheckpointPaysAndResets", State::Running,
                   [](Rig& r, Mission& m) {
                     pass(r, m, 0);
                     pass(r, m, 1);
                   },
                   State::Idle,
                   [](Rig& r, Mission& m) {
                     EXPECT_EQ(r.rt.prefs().get_int("misiuni"), 10);
                     EXPECT_EQ(r.rt.prefs().get_int("completedmissions"), 1);
                     EXPECT_TRUE(m.win->active_self());
                     EXPECT_EQ(m.win->child(0)->get<Text>()->text, "+10");
                     // The cleared title is a single space, not an empty string.
                     EXPECT_EQ(r.title->text, " ");
                     // Finishing sends the car to back_to, whereas starting sends it to
                     // teleport_to.
                     EXPECT_TRUE(near(r.car->transform().position(), m.back_to->transform().position()));
                   }},
        Transition{"RunningCloseResetsWithoutReward", State::Running,
                   [](Rig& r, Mission& m) {
                     pass(r, m, 0);
                     r.mgr->CloseMisssion();
                   },
                   State::Idle,
                   [](Rig& r, Mission& m) {
                     EXPECT_EQ(r.rt.prefs().get_int("misiuni"), 0);
                     EXPECT_TRUE(m.shown().empty());
                     EXPECT_FALSE(m.win->active_self());
                   }},
        Transition{"RunningLostShowsThePanelAndResets", State::Running,
                   [](Rig& r, Mission&) {
                     // No manager call here: the frame run after the event has to notice the flag,
                     // show the panel, reset the mission and put the flag back to 0.
                     r.rt.prefs().set_int("lostmis", 1);
                   },
                   State::Idle,
                   [](Rig& r, Mission&) {
                     EXPECT_TRUE(r.lost->active_self());
                     EXPECT_EQ(r.rt.prefs().get_int("lostmis"), 0);
                   }}),
    [](const ::testing::TestParamInfo<Transition>& info) { return std::string(info.param.name); });

// Gives each test its own rig without missions; a test adds and configures its missions before the
// first frame it runs.
class Missions : public ::testing::Test {
 protected:
  Rig r;
};

TEST_F(Missions, ButtonsActOnTheMissionTouchedLast) {
  Mission& a = r.add_mission("A", {.position = {0, 0, 50}});
  Mission& b = r.add_mission("B", {.position = {100, 0, 50}});
  Mission& c = r.add_mission("C", {.position = {200, 0, 50}});
  // A lists its own start and C's but not B's, so B's start staying visible shows that only listed
  // starts are hidden.
  a.mis->misiuni = {a.start, c.start};
  r.frames(1);
  a.mis->on_trigger_enter(*r.car_collider);
  r.mgr->Start_Mision();
  EXPECT_FALSE(a.start->active_self());
  EXPECT_FALSE(c.start->active_self()) << "a running mission hides the starts it lists";
  EXPECT_TRUE(b.start->active_self());

  // Staying inside a trigger registers the mission just as entering does, even while another one
  // runs.
  b.mis->on_trigger_stay(*r.car_collider);
  EXPECT_EQ(r.mgr->misiunescript.get(), b.mis);
  r.mgr->CloseMisssion();
  EXPECT_TRUE(a.container->active_self()) << "closing acts on B, so A still runs";

  // getmision finds the mission from its start object and makes it current again, so the second
  // close reaches A.
  r.mgr->getmision(*a.start);
  r.mgr->CloseMisssion();
  EXPECT_FALSE(a.container->active_self());
  EXPECT_TRUE(c.start->active_self()) << "the reset shows the starts again";
}

TEST_F(Missions, ReenteringWithinThreeSecondsStillHidesThePanel) {
  Mission& m = r.add_mission("M");
  r.frames(1);
  m.mis->on_trigger_enter(*r.car_collider);
  m.mis->on_trigger_exit(*r.car_collider);
  r.seconds(1);
  m.mis->on_trigger_enter(*r.car_collider);
  // The timer from the exit is due 3 s after it, and this is 3.1 s after it. Re-entering at 1 s
  // neither cancels nor restarts the timer; a restarted one would keep the panel up until 4 s.
  r.seconds(2.1);
  EXPECT_FALSE(m.offer->active_self());
}

// Another mission's start hides this start object, which ends its pending panel timer; the
// panel must not stay up with a Start button that would act on the running mission.
TEST_F(Missions, OfferGoesWhenAnotherMissionHidesItsStart) {
  Mission& a = r.add_mission("A", {.position = {0, 0, 50}});
  Mission& b = r.add_mission("B", {.position = {100, 0, 50}});
  // Linking makes starting B hide A's start object as well, which is the situation this test is
  // about.
  r.link_starts();
  r.frames(1);
  a.mis->on_trigger_enter(*r.car_collider);
  a.mis->on_trigger_exit(*r.car_collider);
  r.seconds(1);
  b.mis->on_trigger_enter(*r.car_collider);
  r.mgr->Start_Mision();
  EXPECT_FALSE(a.start->active_self());
  // By now 4 s have passed since A's exit, so a panel still open would have outlived its timer.
  r.seconds(3);
  EXPECT_FALSE(a.offer->active_self());
  EXPECT_FALSE(b.offer->active_self()) << "its own start object went too";

  r.mgr->CloseMisssion();
  a.mis->on_trigger_enter(*r.car_collider);
  EXPECT_TRUE(a.offer->active_self()) << "back at its start, the mission is offered again";
}

TEST_F(Missions, LostFlagOnlyMattersToTrailerStarts) {
  Mission& plain = r.add_mission("Plain");
  Mission& trailer = r.add_mission("Trailer", {.position = {100, 0, 0}});
  trailer.mis->areremorca = true;
  // The trailer's template and the place to put it are both needed; the position and yaw checks
  // below compare the clone with the hitch point.
  trailer.mis->remorca = make_template("Remorca", [](SceneObject&) {});
  SceneObject& hitch = r.rt.create_object("TrailerAt");
  hitch.transform().set_position({100, 0, 10});
  hitch.transform().set_euler_angles({0, 180, 0});
  trailer.mis->pozitieremorca = &hitch;
  r.frames(1);

  r.rt.prefs().set_int("lostmis", 7);  // a value the manager does not act on
  // A start without a trailer leaves the flag at 7; the trailer start below writes 0 over the same
  // value.
  plain.mis->StartM();
  EXPECT_EQ(r.rt.prefs().get_int("lostmis"), 7);
  plain.mis->SetNormal();

  trailer.mis->StartM();
  EXPECT_EQ(r.rt.prefs().get_int("lostmis"), 0);
  SceneObject* placed = trailer.mis->rem.get();
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->name(), "Remorca(Clone)");
  EXPECT_TRUE(near(placed->transform().position(), {100, 0, 10}));
  EXPECT_NEAR(placed->transform().euler_angles().y, 180.0f, 1e-3f);

  // Set to 1 beforehand so that the reset writing 0 can be seen.
  r.rt.prefs().set_int("detach", 1);
  trailer.mis->SetNormal();
  EXPECT_EQ(r.rt.prefs().get_int("detach"), 0);
  // 0.9 s and then 0.2 s more look at the trailer on either side of its one-second delay.
  r.seconds(0.9);
  EXPECT_NE(r.rt.find_path("Remorca(Clone)"), nullptr) << "the trailer goes 1 s after the reset";
  r.seconds(0.2);
  EXPECT_EQ(r.rt.find_path("Remorca(Clone)"), nullptr);
}

TEST_F(Missions, CarWithItsOwnCargoShowsItInsteadOfATrailer) {
  SceneObject& cargo = r.rt.create_object("Cargo", r.car);
  cargo.set_active(false);
  storecolors& look = r.car->add<storecolors>();
  look.Containload = true;
  look.load = &cargo;
  Mission& m = r.add_mission("M");
  m.mis->areremorca = true;
  m.mis->remorca = make_template("Remorca", [](SceneObject&) {});
  // Template and position are both set, so a missing trailer can only be due to the car's own
  // cargo.
  m.mis->pozitieremorca = m.teleport_to;
  r.frames(1);
  m.mis->StartM();
  EXPECT_TRUE(cargo.active_self());
  EXPECT_FALSE(m.mis->rem);
  m.mis->SetNormal();
  EXPECT_FALSE(cargo.active_self());
}

TEST_F(Missions, ResetWithoutTeleportLeavesTheCar) {
  Mission& m = r.add_mission("M", {.teleport = false});
  r.frames(1);
  r.place_car({3, 0, 3});
  m.mis->StartM();
  m.mis->SetNormal();
  EXPECT_TRUE(near(r.car->transform().position(), {3, 0, 3}));
}

TEST_F(Missions, ResetPutsTheCarBackKeepingItsHeading) {
  Mission& m = r.add_mission("M", {.teleport = true});
  r.frames(1);
  m.mis->StartM();
  // Turned after the start, so 45 degrees at the end means the reset moved the car without turning
  // it. Both velocities must be cleared, or the car would drift away from where it was put.
  r.car->transform().set_euler_angles({0, 45, 0});
  r.body->set_velocity({5, 0, 5});
  r.body->set_angular_velocity({0, 1, 0});
  m.mis->SetNormal();
  EXPECT_TRUE(near(r.car->transform().position(), m.back_to->transform().position()));
  EXPECT_NEAR(r.car->transform().euler_angles().y, 45.0f, 1e-3f);
  EXPECT_EQ(r.body->velocity(), Vec3::zero());
  EXPECT_EQ(r.body->angular_velocity(), Vec3::zero());
}

TEST_F(Missions, CarIsLookedUpFiveSecondsAfterStart) {
  Mission& m = r.add_mission("M");
  r.frames(1);
  EXPECT_TRUE(r.rt.log().has("okk"));
  // The reference is still empty after the first frame, so code running in the first five seconds
  // has to cope without a car.
  EXPECT_FALSE(m.mis->curentcar);
  r.seconds(5);
  EXPECT_EQ(m.mis->curentcar.get(), r.car);
}

TEST_F(Missions, MissingReferencesSkipTheirSteps) {
  SceneObject& bare = r.rt.create_object("Bare");
  misiunescript& mis = bare.add<misiunescript>();
  // Every option is switched on while the references they need stay unset, so each call below has
  // to skip its step and not dereference null.
  mis.teleport = mis.canrestart = mis.areremorca = mis.gameobjectactivate = mis.adresableplatform = true;
  r.frames(1);
  mis.on_trigger_enter(*r.car_collider);
  mis.StartM();
  mis.Teleport();
  mis.Activate_Platforma();
  r.frames(2);
  mis.ActivateLostpanel();
  mis.SetNormal();
  EXPECT_EQ(r.mgr->misiunescript.get(), nullptr) << "no manager reference: nothing registers";
  EXPECT_TRUE(r.car->active_self());

  // With the car gone, teleports and resets leave it out.
  Mission& m = r.add_mission("M", {.teleport = true});
  // This frame lets the mission start up while the car exists; the one after the destroy lets the
  // removal take effect before the calls.
  r.frames(1);
  r.rt.destroy(*r.car);
  r.frames(1);
  m.mis->StartM();
  m.mis->Teleport();
  m.mis->SetNormal();
  EXPECT_FALSE(m.container->active_self());
}

// A mission with extras and an addressable platform, already started up. Tests change the loader's
// failure or latency before StartM, which is what requests the load.
class Platform : public ::testing::Test {
 protected:
  Platform() {
    m = &r.add_mission("M");
    // With no starts listed, the check that the start object stays visible concerns only how the
    // mission treats its own.
    m->mis->misiuni.clear();
    spawn = &r.rt.create_object("PlatformPoint");
    spawn->transform().set_position({20, 0, 0});
    extras = &r.rt.create_object("Extras");
    m->mis->gameobjectactivate = true;
    m->mis->misiongameobjects = extras;
    m->mis->adresableplatform = true;
    m->mis->platforma.address = "platforma_m";
    m->mis->spawn_point_platforma = spawn;
    loader().add_template("platforma_m", make_template("Platforma", [](SceneObject&) {}));
    // Must come after the flags and references are set, because this start-up frame is what hides
    // the extras.
    r.frames(1);
  }
  AssetLoader& loader() { return r.rt.service<AssetLoader>(); }
  // Null until the load has landed and again once the clone is gone, so the same call serves both
  // checks.
  SceneObject* placed() const { return spawn->find_child("Platforma(Clone)"); }

  Rig r;
  Mission* m = nullptr;
  SceneObject* spawn = nullptr;
  SceneObject* extras = nullptr;
};

TEST_F(Platform, AppearsAfterTheStartAndGoesWithTheReset) {
  EXPECT_FALSE(extras->active_self()) << "the extras hide when the mission starts up";
  m->mis->StartM();
  EXPECT_TRUE(extras->active_self());
  EXPECT_TRUE(m->start->active_self()) << "a mission with extras keeps its start object";
  EXPECT_EQ(placed(), nullptr) << "the load lands on a later frame";
  r.frames(2);
  ASSERT_NE(placed(), nullptr);
  EXPECT_EQ(loader().held_count("platforma_m"), 1u);

  m->mis->SetNormal();
  // The removal shows on the next frame. The held count must fall to 0 with it, or the loader
  // would keep the asset after its platform is gone.
  r.frames(1);
  EXPECT_EQ(placed(), nullptr);
  EXPECT_EQ(loader().held_count(), 0u);
  EXPECT_FALSE(extras->active_self());
}

TEST_F(Platform, FailedLoadPlacesNothingAndTheResetReleasesNothing) {
  loader().set_failure("platforma_m");
  m->mis->StartM();
  r.frames(2);
  EXPECT_TRUE(r.rt.log().has("failed to load"));
  EXPECT_EQ(placed(), nullptr);
  // There is no platform and no held asset at this point, so the reset must not release something
  // it never got.
  m->mis->SetNormal();
  r.frames(1);
  EXPECT_EQ(loader().held_count(), 0u);
}

TEST_F(Platform, ResetBeforeTheLoadArrivesCancelsIt) {
  loader().set_latency("platforma_m", 5);
  m->mis->StartM();
  m->mis->SetNormal();
  // Eight frames run past the latency of five, so a load that had not been cancelled would have
  // placed its clone by now.
  r.frames(8);
  EXPECT_EQ(placed(), nullptr);
  EXPECT_EQ(loader().held_count(), 0u);
}

TEST_F(Platform, SecondStartLeavesOnePlatform) {
  m->mis->StartM();
  r.frames(2);
  m->mis->StartM();
  r.frames(2);
  // Counts all children of the spawn point, because placed() returns a single clone and could not
  // reveal a second one.
  EXPECT_EQ(spawn->child_count(), 1u);
  EXPECT_EQ(loader().held_count(), 1u);
}

}  // namespace
}  // namespace missions_test
