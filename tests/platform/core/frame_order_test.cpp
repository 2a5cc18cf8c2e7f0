// The frame order, proven by recording: each scenario drives the runtime and compares the
// whole sequence of callbacks at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/runtime.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/platform/core/recorder.h"

namespace platform::testing {
namespace {

constexpr double kDt = 0.02;  // one frame = one physics step at time scale 1

struct Scenario {
  const char* name;
  std::function<void(Runtime&, Trace&)> run;
  Trace expected;
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class FrameOrder : public ::testing::TestWithParam<Scenario> {};

TEST_P(FrameOrder, RecordsTheExpectedSequence) {
  Runtime rt;
  Trace trace;
  GetParam().run(rt, trace);
  EXPECT_EQ(trace, GetParam().expected);
}

// A static trigger box with a kinematic car inside it: both enter on the first physics step.
Recorder& zone_with_car(Runtime& rt, Trace& t) {
  auto& zone = rt.create_object("zone");
  zone.add<BoxCollider>(Vec3{2, 2, 2}).is_trigger = true;
  auto& z = zone.add<Recorder>(t);
  z.record_fixed = true;
  auto& car = rt.create_object("car");
  car.add<Rigidbody>().is_kinematic = true;
  car.add<BoxCollider>(Vec3{1, 1, 1});
  car.add<Recorder>(t);
  return z;
}

// Steps `frames` frames, writing "frame N" after each.
void frames(Runtime& rt, Trace& t, int count) {
  for (int i = 0; i < count; ++i) {
    rt.step(kDt);
    t.push_back("frame " + std::to_string(rt.frame_count()));
  }
}

Recorder& quiet(SceneObject& o, Trace& t) {
  auto& r = o.add<Recorder>(t);
  r.record_frames = false;
  return r;
}

INSTANTIATE_TEST_SUITE_P(
    Contract, FrameOrder,
    ::testing::Values(
        // Deliveries, starts, physics (fixed updates, then triggers), updates, routines,
        // late updates, end-of-frame waits, destroys, the scene change.
        Scenario{"OneFrameRunsEveryPhaseInOrder",
                 [](Runtime& rt, Trace& t) {
                   rt.register_scene(1, "Next", [&t](Runtime& r) { quiet(r.create_object("next"), t); });
                   Recorder& z = zone_with_car(rt, t);
                   auto& doomed = rt.create_object("doomed");
                   quiet(doomed, t);
                   z.post_delivery(1);
                   z.start_routine(z.AtEndOfFrame());
                   z.start_routine(z.AfterSeconds(kDt));
                   z.start_routine(z.AfterFrame());
                   rt.destroy(doomed);
                   rt.load_scene(1);
                   t.clear();
                   rt.step(kDt);
                 },
                 {"zone.delivery", "zone.start", "car.start", "zone.fixed", "zone.enter car", "car.enter zone",
                  "zone.update", "car.update", "zone.seconds", "zone.next_frame", "zone.late", "car.late",
                  "zone.end_of_frame", "doomed.disable", "doomed.destroy", "zone.disable", "zone.destroy",
                  "car.disable", "car.destroy", "next.wake", "next.enable"}},
        // Time scale 0: no physics and no timed waits; updates and frame waits go on.
        Scenario{"TimeScaleZeroKeepsUpdatesAndFrameWaitsOnly",
                 [](Runtime& rt, Trace& t) {
                   Recorder& z = zone_with_car(rt, t);
                   rt.set_time_scale(0);
                   z.start_routine(z.AtEndOfFrame());
                   z.start_routine(z.AfterSeconds(0.01));
                   z.start_routine(z.AfterFrame());
                   t.clear();
                   rt.step(kDt);
                 },
                 {"zone.start", "car.start", "zone.update", "car.update", "zone.next_frame", "zone.late",
                  "car.late", "zone.end_of_frame"}},
        // Every pass, and the starts, call components in the order they were first enabled,
        // not in tree order; disabling and enabling again keeps a component's place.
        Scenario{"PassesRunInTheOrderOfFirstEnabling",
                 [](Runtime& rt, Trace& t) {
                   auto& late_comer = rt.create_object("X");
                   late_comer.set_active(false);
                   late_comer.add<Recorder>(t).record_fixed = true;
                   auto& early = rt.create_object("Y");
                   auto& y = early.add<Recorder>(t);
                   y.record_fixed = true;
                   late_comer.set_active(true);
                   t.clear();
                   rt.step(kDt);
                   y.set_enabled(false);
                   y.set_enabled(true);
                   rt.step(kDt);
                 },
                 {"Y.start", "X.start", "Y.fixed", "X.fixed", "Y.update", "X.update", "Y.late", "X.late",
                  "Y.disable", "Y.enable", "Y.fixed", "X.fixed", "Y.update", "X.update", "Y.late", "X.late"}},
        // Under an inactive parent an object is inactive: disabled, its routines ended; back
        // out it is enabled again. Under an active parent nothing happens.
        Scenario{"ReparentUnderAnInactiveParentAndBack",
                 [](Runtime& rt, Trace& t) {
                   auto& hidden = rt.create_object("P");
                   hidden.set_active(false);
                   auto& shown = rt.create_object("Q");
                   auto& a = rt.create_object("A");
                   auto& ra = a.add<Recorder>(t);
                   rt.step(kDt);
                   t.clear();
                   a.transform().set_parent(&shown.transform());
                   t.push_back("-- under active Q");
                   ra.start_routine(ra.AfterFrame());
                   a.transform().set_parent(&hidden.transform());
                   t.push_back("-- under inactive P");
                   rt.step(kDt);
                   a.transform().set_parent(nullptr);
                   t.push_back("-- back at the root");
                   rt.step(kDt);
                 },
                 {"-- under active Q", "A.disable", "-- under inactive P", "A.enable", "-- back at the root",
                  "A.update", "A.late"}},
        Scenario{"NeverWokenObjectWakesWhenMovedOutOfAnInactiveParent",
                 [](Runtime& rt, Trace& t) {
                   auto& hidden = rt.create_object("P");
                   hidden.set_active(false);
                   auto& b = rt.create_object("B", &hidden);
                   b.add<Recorder>(t);
                   rt.step(kDt);
                   t.push_back("-- moved out");
                   b.transform().set_parent(nullptr);
                   rt.step(kDt);
                 },
                 {"-- moved out", "B.wake", "B.enable", "B.start", "B.update", "B.late"}},
        // Delays run on game time: 0.04 s at half speed is four frames of 0.02 s.
        Scenario{"DelayedDestroyAtHalfTimeScale",
                 [](Runtime& rt, Trace& t) {
                   auto& o = rt.create_object("O");
                   quiet(o, t);
                   t.clear();
                   rt.set_time_scale(0.5f);
                   rt.destroy(o, 0.04);
                   frames(rt, t, 5);
                 },
                 {"O.start", "frame 1", "frame 2", "frame 3", "O.disable", "O.destroy", "frame 4", "frame 5"}},
        Scenario{"DelayedDestroyWaitsWhileTimeScaleIsZero",
                 [](Runtime& rt, Trace& t) {
                   auto& o = rt.create_object("O");
                   quiet(o, t);
                   t.clear();
                   rt.set_time_scale(0);
                   rt.destroy(o, 0.04);
                   frames(rt, t, 3);
                   rt.set_time_scale(1);
                   t.push_back("-- time scale 1");
                   frames(rt, t, 3);
                 },
                 {"O.start", "frame 1", "frame 2", "frame 3", "-- time scale 1", "frame 4", "O.disable", "O.destroy",
                  "frame 5", "frame 6"}}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform::testing
