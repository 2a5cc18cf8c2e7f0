/*
 * Walks missions built by the Rig through their checkpoints and checks what shows, what is paid
 * and what the stored counters hold afterwards. Most tests start a mission with running() and then
 * hand a collider straight to a checkpoint's trigger handler, while one moves the car through the
 * physics world. Passing a checkpoint normally advances the list, an end checkpoint pays, and an
 * advance past the last index resets the mission. Results are read from the prefs, the marker's
 * target and the objects' active flags.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "mission_rig.h"
#include "missions/oprirelumina.h"

namespace missions_test {
namespace {

class Checkpoints : public ::testing::Test {
 protected:
  // The order matters: one frame lets the new components start, getmision() tells the manager
  // which mission is meant, StartM() runs it, and the last frame lets the first checkpoint start
  // before a test touches it.
  Mission& running(MissionOptions o = {}) {
    Mission& m = r.add_mission("M", o);
    r.frames(1);
    r.mgr->getmision(*m.start);
    m.mis->StartM();
    r.frames(1);
    return m;
  }
  void pass(Mission& m, int k, Collider& who) { r.pass(m, k, who); }
  int pref(const char* key) { return r.rt.prefs().get_int(key); }

  Rig r;
};

TEST_F(Checkpoints, ShowOneAtATimeInOrderAndTheMarkerFollows) {
  Mission& m = running({.checkpoints = 3});
  EXPECT_EQ(m.shown(), std::vector<int>{0});
  r.frames(1);
  EXPECT_EQ(r.marker->target.get(), m.points[0]);
  pass(m, 0, *r.car_collider);
  EXPECT_EQ(m.shown(), std::vector<int>{1});
  r.frames(1);
  EXPECT_EQ(r.marker->target.get(), m.points[1]);
  pass(m, 1, *r.car_collider);
  EXPECT_EQ(m.shown(), std::vector<int>{2});
  EXPECT_EQ(m.index(), 2);
  EXPECT_EQ(pref("misiuni"), 0) << "only the end checkpoint pays";
  EXPECT_TRUE(r.rt.log().has("ok"));
}

TEST_F(Checkpoints, ColliderTaggedPlayerNeverPasses) {
  Mission& m = running();
  // This collider sits on the car's "Door" child, which is tagged "Player"; the walker's object is
  // tagged "character".
  pass(m, 0, *r.panel_collider);
  EXPECT_EQ(m.shown(), std::vector<int>{0});
  pass(m, 0, *r.walker_collider);
  EXPECT_EQ(m.shown(), std::vector<int>{1}) << "any other tag passes, the walker's too";
}

// Driven through the physics world: the car's root and its "Player" panel both touch the
// checkpoint in the same step, and only one of them may count.
TEST_F(Checkpoints, CarDrivenIntoACheckpointPassesItOnce) {
  // Three checkpoints make a double count visible: it would show {2} here, where a shorter list
  // would have ended.
  Mission& m = running({.checkpoints = 3});
  r.place_car(m.points[0]->transform().position());
  r.frames(2);
  EXPECT_EQ(m.shown(), std::vector<int>{1});
}

TEST_F(Checkpoints, EndCheckpointPaysAndCountsOnTopOfWhatIsStored) {
  r.rt.prefs().set_int("misiuni", 4);
  r.rt.prefs().set_int("completedmissions", 2);
  Mission& m = running({.checkpoints = 2, .reward = 15});
  // disableUi stays unset on this checkpoint, so the hiding checked below comes from its being an
  // end checkpoint.
  m.rigs[1]->UI = r.title->object();
  pass(m, 0, *r.car_collider);
  pass(m, 1, *r.car_collider);
  // 4 stored plus the reward of 15; the completed count goes from 2 to 3. The second pass moves
  // the index from 1 to 2, the list's size, which resets it to 0.
  EXPECT_EQ(pref("misiuni"), 19);
  EXPECT_EQ(pref("completedmissions"), 3);
  EXPECT_EQ(m.win->child(0)->get<Text>()->text, "+15");
  EXPECT_FALSE(r.title->object().active_self()) << "an end checkpoint hides its UI object";
  EXPECT_FALSE(m.container->active_self()) << "the last checkpoint ends the mission";
  EXPECT_TRUE(m.start->active_self());
  EXPECT_EQ(m.index(), 0);
}

// INT_MAX - 3 plus 15 would overflow by 12, and one more completed mission would overflow the
// other counter, so both additions have to stop at INT_MAX.
TEST_F(Checkpoints, CountersAtTheTopStayThereRatherThanWrap) {
  r.rt.prefs().set_int("misiuni", INT_MAX - 3);
  r.rt.prefs().set_int("completedmissions", INT_MAX);
  Mission& m = running({.checkpoints = 1, .reward = 15});
  pass(m, 0, *r.car_collider);
  EXPECT_EQ(pref("misiuni"), INT_MAX);
  EXPECT_EQ(pref("completedmissions"), INT_MAX);
}

TEST_F(Checkpoints, EndCheckpointThatIsNotLastPaysAndTheMissionGoesOn) {
  Mission& m = running({.checkpoints = 3});
  m.rigs[1]->isEndcheckpoint = true;
  m.rigs[1]->reward = 5;
  m.rigs[1]->areremorca = true;
  m.rigs[1]->winpanel = m.win;
  pass(m, 0, *r.car_collider);
  // Called without pass(), whose extra frame would run before detach is read.
  m.rigs[1]->on_trigger_enter(*r.car_collider);
  // Read within the physics step, where the trailer's next frame step sees it.
  EXPECT_EQ(pref("detach"), 1) << "a trailer end checkpoint asks for the release";
  EXPECT_EQ(pref("misiuni"), 5);
  EXPECT_EQ(pref("completedmissions"), 1);
  EXPECT_EQ(m.shown(), std::vector<int>{2});
}

// The same kind of trailer checkpoint as above, but last in its list: the mission's reset runs
// within the pass and leaves detach at 0 instead of 1.
TEST_F(Checkpoints, LastTrailerEndCheckpointClearsTheReleaseInTheReset) {
  Mission& m = running({.checkpoints = 1, .reward = 15});
  m.mis->areremorca = true;
  m.rigs[0]->areremorca = true;
  pass(m, 0, *r.car_collider);
  EXPECT_EQ(pref("misiuni"), 15);
  EXPECT_EQ(pref("detach"), 0);
}

TEST_F(Checkpoints, TrailerCheckpointWaitsForTheHook) {
  Mission& m = running({.checkpoints = 3});
  m.rigs[0]->urmeazaremorca = true;
  pass(m, 0, *r.car_collider);
  EXPECT_TRUE(m.shown().empty()) << "it hides itself and the mission waits";
  EXPECT_EQ(m.index(), 0);
  // The manager makes the advance that the checkpoint held back, taking the index from 0 to 1.
  r.mgr->REmorcaafostprinsa();
  EXPECT_EQ(m.shown(), std::vector<int>{1});
  r.frames(1);
  EXPECT_EQ(r.marker->target.get(), m.points[1]);
  EXPECT_TRUE(r.marker_root->active_self());
}

// The hook advances a list of one from 0 to 1, past its end. The mission closes without the end
// checkpoint's handler having run, and that handler is what pays and counts.
TEST_F(Checkpoints, HookPastTheLastCheckpointEndsWithoutReward) {
  Mission& m = running({.checkpoints = 1});
  r.mgr->REmorcaafostprinsa();
  EXPECT_FALSE(m.container->active_self());
  EXPECT_EQ(pref("misiuni"), 0);
  EXPECT_EQ(pref("completedmissions"), 0);
}

TEST_F(Checkpoints, PanelsAndMarkerRootFollowTheirFlags) {
  Mission& m = running();
  SceneObject& panel = r.rt.create_object("Hint", r.canvas);
  panel.set_active(false);
  SceneObject& ui = r.rt.create_object("Arrow", r.canvas);
  // The flags are set after the mission has started, so they have to be read when the checkpoint
  // is touched.
  checpointriger& c0 = *m.rigs[0];
  c0.isshowpanel = true;
  c0.panel = &panel;
  c0.disableUi = true;
  c0.UI = &ui;
  c0.disablewaypoint = true;
  c0.waypointui = r.marker_root;
  pass(m, 0, *r.car_collider);
  EXPECT_TRUE(panel.active_self());
  EXPECT_FALSE(ui.active_self());
  EXPECT_FALSE(r.marker_root->active_self());
}

TEST_F(Checkpoints, StartClearsDetachAndFindsTheList) {
  r.rt.prefs().set_int("detach", 1);
  Mission& m = running();
  EXPECT_EQ(pref("detach"), 0);
  // add_mission() leaves check unset, so the checkpoint has to find the list on its parent
  // container.
  EXPECT_EQ(m.rigs[0]->check.get(), m.list);
}

TEST_F(Checkpoints, IndexOutsideTheListDoesNothing) {
  Mission& m = running({.checkpoints = 2});
  // 2 is the first index past the list, 7 lies further out and -1 below it. None may be taken for
  // the end of the mission, which is reached only by advancing from a valid index.
  for (int bad : {2, 7, -1}) {
    m.list->i = bad;
    m.list->Activatepoint();
    EXPECT_EQ(m.list->i, bad);
    EXPECT_EQ(m.shown(), std::vector<int>{0});
    EXPECT_TRUE(m.container->active_self());
  }
  EXPECT_EQ(r.rt.log().count("checpointsystem on MCheckpoints: checkpoint 7 is not in a list of 2"), 1u);

  // In an empty list even index 0 is out of range, so the mission must not end.
  m.list->checkpoints.clear();
  m.list->i = 0;
  m.list->Activatepoint();
  EXPECT_TRUE(m.container->active_self());
}

TEST_F(Checkpoints, MissingReferencesSkipTheirSteps) {
  SceneObject& lone = r.rt.create_object("Lone");  // no list on a parent
  checpointriger& c = lone.add<checpointriger>();
  // Each flag asks for a step whose object is unset; the reward needs none of them and is still
  // paid.
  c.isEndcheckpoint = c.isshowpanel = c.disableUi = c.disablewaypoint = true;
  c.reward = 3;
  r.frames(1);
  EXPECT_FALSE(c.check);
  c.on_trigger_enter(*r.car_collider);
  EXPECT_EQ(pref("misiuni"), 3);

  SceneObject& holder = r.rt.create_object("Holder");
  checpointsystem& list = holder.add<checpointsystem>();
  // Null entries still count as checkpoints: the first call moves from 0 to 1, the second reaches
  // the size of 2 and resets the index.
  list.checkpoints = {nullptr, nullptr};
  r.frames(1);
  list.Activatepoint();
  list.Activatepoint();  // the end, with no start object to reset
  EXPECT_EQ(list.i, 0);
}

TEST(TrailerMarker, DisablecircleHidesItsObject) {
  Runtime rt;
  SceneObject& o = rt.create_object("Circle");
  o.add<oprirelumina>().Disablecircle();
  EXPECT_FALSE(o.active_self());
}

}  // namespace
}  // namespace missions_test
