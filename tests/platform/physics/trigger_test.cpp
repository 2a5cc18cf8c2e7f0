/*
 * Checks which trigger callbacks are raised, on which object and in what order. Probe components
 * on the objects append a line per callback to one shared trace, and the scene adds a label before
 * each step it runs. A case moves, disables or destroys things between steps, and the whole trace
 * is then compared with the expected one, so a missing, extra or reordered callback fails the
 * test.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {
namespace {

using Trace = std::vector<std::string>;
constexpr double kStep = 0.02;  // one frame = one physics step

// Writes "self.enter other" (with "#tag" when the other object has one) for each callback.
class TriggerProbe : public Component {
 public:
  // Keeps a pointer to the caller's list, so the probes of a scene write into the same one and
  // their lines stand in the order of the calls.
  explicit TriggerProbe(Trace& t) : trace_(&t) {}
  // Optional hook, run after the enter has been noted, so the line is already in the trace even
  // when the hook destroys the probe's own object.
  std::function<void(TriggerProbe&, Collider&)> on_enter;

  void on_trigger_enter(Collider& other) override {
    note("enter", other);
    if (on_enter) on_enter(*this, other);
  }
  void on_trigger_stay(Collider& other) override { note("stay", other); }
  void on_trigger_exit(Collider& other) override { note("exit", other); }

 private:
  // The first name is that of the object holding the probe, which need not hold the collider that
  // touched: a body's object also hears for its children. The second is the object of the other
  // collider itself.
  void note(const char* what, const Collider& other) {
    const auto& o = other.object();
    trace_->push_back(fmt::format("{}.{} {}{}", object().name(), what, o.name(),
                                  o.tag() == "Untagged" ? "" : "#" + o.tag()));
  }
  Trace* trace_;
};

// Borrows the runtime and the trace from the test. The object pointers are not cleared on
// destruction, so a case that destroys the car must not use it again.
struct Scene {
  Runtime& rt;
  Trace& trace;
  SceneObject* zone = nullptr;
  SceneObject* car = nullptr;

  // A static trigger box 2 m wide at the origin, and a kinematic car 5 m to the west.
  static Scene build(Runtime& rt, Trace& t) {
    Scene s{rt, t};
    // The zone is made before the car and so joins the world first, which is why its line comes
    // before the car's in most of the traces below.
    s.zone = &rt.create_object("zone");
    s.zone->add<BoxCollider>(Vec3{2, 2, 2}).is_trigger = true;
    s.zone->add<TriggerProbe>(t);
    s.car = &rt.create_object("car");
    s.car->set_tag("Player");
    s.car->transform().set_position({-5, 0, 0});
    s.car->add<Rigidbody>().is_kinematic = true;
    s.car->add<BoxCollider>(Vec3{1, 1, 1});
    s.car->add<TriggerProbe>(t);
    return s;
  }
  // The label goes in before the step, so the callbacks that follow it in the trace are those of
  // that step.
  void frame(const char* label) {
    trace.push_back(fmt::format("-- {}", label));
    rt.step(kStep);
  }
  // Raises nothing by itself; the next step notices the change. The zone reaches to 1 m and the
  // car's box adds 0.5, so they overlap at x = 0 and are well apart at 5 or -5.
  void put_car(float x) { car->transform().set_position({x, 0, 0}); }
};

// The scene handed to run has been built but not stepped yet, and expected holds the whole trace,
// labels included.
struct Case {
  const char* name;
  std::function<void(Scene&)> run;
  Trace expected;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Triggers : public ::testing::TestWithParam<Case> {};

// Runtime, trace and scene are new for each case, so nothing a case destroys or disables carries
// over.
TEST_P(Triggers, RaiseTheExpectedSequence) {
  Runtime rt;
  Trace trace;
  Scene s = Scene::build(rt, trace);
  GetParam().run(s);
  EXPECT_EQ(trace, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Triggers,
    ::testing::Values(
        Case{"EnterStayExitOnBothSidesWithTags",
             [](Scene& s) {
               s.frame("outside");
               s.put_car(0);
               s.frame("in");
               s.frame("still in");
               s.put_car(5);
               s.frame("out");
               // One more step after the exit shows that it is raised once and that no stay
               // follows.
               s.frame("gone");
             },
             {"-- outside", "-- in", "zone.enter car#Player", "car.enter zone", "-- still in",
              "zone.stay car#Player", "car.stay zone", "-- out", "zone.exit car#Player", "car.exit zone",
              "-- gone"}},
        Case{"StayEveryPhysicsStepOfALongFrame",
             [](Scene& s) {
               s.put_car(0);
               s.frame("in");
               s.trace.push_back("-- three steps");
               // One frame of 0.06 s holds three physics steps of 0.02 s, so three pairs of stays
               // follow a single label.
               s.rt.step(3 * kStep);
             },
             {"-- in", "zone.enter car#Player", "car.enter zone", "-- three steps", "zone.stay car#Player",
              "car.stay zone", "zone.stay car#Player", "car.stay zone", "zone.stay car#Player", "car.stay zone"}},
        Case{"TimeScaleZeroStopsThem",
             [](Scene& s) {
               s.put_car(0);
               s.frame("in");
               // At time scale 0 no physics step runs, so neither the stays nor the car's move out
               // are noticed. The exit comes in the first step after the scale is back at 1.
               s.rt.set_time_scale(0);
               s.frame("paused");
               s.put_car(5);
               s.frame("moved out while paused");
               s.rt.set_time_scale(1);
               s.frame("resumed");
             },
             {"-- in", "zone.enter car#Player", "car.enter zone", "-- paused", "-- moved out while paused",
              "-- resumed", "zone.exit car#Player", "car.exit zone"}},
        Case{"NoExitWhenTheObjectInsideIsDestroyed",
             [](Scene& s) {
               s.put_car(0);
               s.frame("in");
               // The pair is dropped without an exit on either side; the second frame shows that
               // none comes late.
               s.rt.destroy(*s.car);
               s.frame("destroyed");
               s.frame("after");
             },
             {"-- in", "zone.enter car#Player", "car.enter zone", "-- destroyed", "-- after"}},
        Case{"NoExitOnDeactivateAndEnterAgainOnReactivate",
             [](Scene& s) {
               s.put_car(0);
               s.frame("in");
               s.car->set_active(false);
               s.frame("inactive");
               s.put_car(5);
               s.frame("moved away while inactive");
               // Back inside before it is activated, the car gets an enter and not a stay: the
               // earlier overlap was forgotten when it left the world.
               s.put_car(0);
               s.car->set_active(true);
               s.frame("back");
             },
             {"-- in", "zone.enter car#Player", "car.enter zone", "-- inactive", "-- moved away while inactive",
              "-- back", "zone.enter car#Player", "car.enter zone"}},
        Case{"NoExitWhenTheTriggerIsDeactivated",
             [](Scene& s) {
               s.put_car(0);
               s.frame("in");
               // With the zone gone from the world its pair is gone too, so the car's later move
               // away raises no exit either.
               s.zone->set_active(false);
               s.frame("zone off");
               s.put_car(5);
               s.frame("car leaves");
             },
             {"-- in", "zone.enter car#Player", "car.enter zone", "-- zone off", "-- car leaves"}},
        Case{"AnInactiveTriggerTakesNoPart",
             [](Scene& s) {
               s.zone->set_active(false);
               s.put_car(0);
               s.frame("inside an inactive zone");
               // The car already stands there and does not move; activating the zone alone must
               // raise the enter.
               s.zone->set_active(true);
               s.frame("zone on");
             },
             // The zone joined the world again after the car, so the car's side goes first.
             {"-- inside an inactive zone", "-- zone on", "car.enter zone", "zone.enter car#Player"}},
        Case{"DisabledColliderLeavesWithoutExit",
             [](Scene& s) {
               s.put_car(0);
               s.frame("in");
               // Only the collider goes off; the car and its probe stay active and still hear no
               // exit. Enabling it again counts as a new overlap.
               s.car->get<BoxCollider>()->set_enabled(false);
               s.frame("collider off");
               s.car->get<BoxCollider>()->set_enabled(true);
               s.frame("collider on");
             },
             {"-- in", "zone.enter car#Player", "car.enter zone", "-- collider off", "-- collider on",
              "zone.enter car#Player", "car.enter zone"}},
        Case{"DisabledComponentsHearNothing",
             [](Scene& s) {
               // Turns off the listener and not the collider, so the overlap still exists and the
               // car's side is still told.
               s.zone->get<TriggerProbe>()->set_enabled(false);
               s.put_car(0);
               s.frame("in");
             },
             {"-- in", "car.enter zone"}},
        Case{"DestroyingItselfOnEnterStillReachesTheOtherSide",
             [](Scene& s) {
               // The zone's side is told first and destroys the zone in the middle of the step.
               // The car must still get its enter, with the zone's name readable, and the next
               // step must raise neither stay nor exit.
               s.zone->get<TriggerProbe>()->on_enter = [](TriggerProbe& self, Collider&) {
                 self.rt().destroy(self.object());
               };
               s.put_car(0);
               s.frame("pick-up");
               s.frame("after");
             },
             {"-- pick-up", "zone.enter car#Player", "car.enter zone", "-- after"}},
        Case{"TwoStaticCollidersRaiseNothing",
             [](Scene& s) {
               auto& wall = s.rt.create_object("wall");
               // The wall overlaps the zone at the origin, but neither has a body, so even its own
               // probe hears nothing.
               wall.add<BoxCollider>(Vec3{1, 1, 1});
               wall.add<TriggerProbe>(s.trace);
               s.frame("static wall inside the zone");
             },
             {"-- static wall inside the zone"}},
        Case{"ChildColliderReachesItsObjectAndTheBodyObject",
             [](Scene& s) {
               // With the car's own collider off, only the shell can touch the zone: 3 m ahead of
               // a car at z = -3 it stands at z = 0. The zone is told of the shell, without the
               // car's tag, while both the shell and the car are told of the zone.
               s.car->get<BoxCollider>()->set_enabled(false);
               auto& shell = s.rt.create_object("shell", s.car);
               shell.transform().set_local_position({0, 0, 3});
               shell.add<BoxCollider>(Vec3{1, 1, 1});
               shell.add<TriggerProbe>(s.trace);
               s.car->transform().set_position({0, 0, -3});
               s.frame("shell in");
             },
             {"-- shell in", "zone.enter shell", "shell.enter zone", "car.enter zone"}},
        Case{"OnlyTheChildColliderInsideIsReported",
             [](Scene& s) {
               s.car->get<BoxCollider>()->set_enabled(false);
               for (float z : {2.0f, -2.0f}) {
                 auto& part = s.rt.create_object(z > 0 ? "front" : "rear", s.car);
                 part.transform().set_local_position({0, 0, z});
                 part.add<BoxCollider>(Vec3{1, 1, 1});
               }
               // Puts the front part at z = 0 and the rear at -4. Moving the car to z = 2 below
               // swaps them, rear at 0 and front at 4, so one step raises an exit and an enter,
               // exit first.
               s.car->transform().set_position({0, 0, -2});
               s.frame("front in");
               s.car->transform().set_position({0, 0, 2});
               s.frame("rear in");
             },
             {"-- front in", "zone.enter front", "car.enter zone", "-- rear in", "zone.exit front", "car.exit zone",
              "zone.enter rear", "car.enter zone"}},
        Case{"CharacterControllerEntersAStaticTrigger",
             [](Scene& s) {
               auto& walker = s.rt.create_object("walker");
               walker.set_tag("character");
               walker.transform().set_position({0, -1, -5});
               walker.add<CharacterController>();
               s.frame("outside");
               // The walker has no Rigidbody, yet its controller sets off the zone. It carries no
               // probe, so only the zone's line appears.
               walker.get<CharacterController>()->move({0, 0, 5});
               s.frame("walked in");
             },
             {"-- outside", "-- walked in", "zone.enter walker#character"}},
        Case{"DynamicBodyFallingIntoATrigger",
             [](Scene& s) {
               s.car->get<Rigidbody>()->is_kinematic = false;
               s.car->transform().set_position({0, 3, 0});
               // Steps the runtime directly, since a label from frame() would fill the trace and
               // end the loop at once. It stops at the first callback, or after 30 steps if none
               // comes.
               for (int i = 0; i < 30 && s.trace.empty(); ++i) s.rt.step(kStep);
               // The boxes first touch when the car's centre is at 1 + 0.5 = 1.5, so an enter
               // raised while it is still above 1.6 would be too early.
               s.trace.push_back(fmt::format("y below {}", s.car->transform().position().y < 1.6f ? "1.6" : "?"));
             },
             {"zone.enter car#Player", "car.enter zone", "y below 1.6"}}));

TEST(TriggerOrder, ExitsFirstThenEntersAndStaysInJoiningOrder) {
  Runtime rt;
  Trace trace;
  Scene s = Scene::build(rt, trace);
  // Joins after the zone and the car, and before the bike. It has no probe, so only the car
  // reports entering it.
  auto& zone2 = rt.create_object("zone2");
  zone2.transform().set_position({5, 0, 0});
  zone2.add<BoxCollider>(Vec3{2, 2, 2}).is_trigger = true;
  auto& bike = rt.create_object("bike");
  bike.transform().set_position({0, 0, 0});
  bike.add<Rigidbody>().is_kinematic = true;
  bike.add<SphereCollider>(0.3f);
  bike.add<TriggerProbe>(trace);
  s.put_car(0);
  rt.step(kStep);
  // Drops the enters of the first step, so that the comparison covers the second step alone.
  trace.clear();
  s.put_car(5);  // leaves zone, enters zone2, while the bike stays in zone
  rt.step(kStep);
  // After the exits, enters and stays are not grouped by kind: the bike's stay in the first zone
  // comes before the car's enter into zone2, because the first zone joined before the car.
  EXPECT_EQ(trace, (Trace{"zone.exit car#Player", "car.exit zone", "zone.stay bike", "bike.stay zone",
                          "car.enter zone2"}));
}

}  // namespace
}  // namespace platform
