/*
 * Tests how a trailer is hooked to a car and let go. Three ways in are covered: connectors that
 * touch in a physics step, a direct attach call, and a car set as joined_car before the trailer
 * starts. While hooked, the trailer is kinematic with its legs inactive; a release turns both back
 * and starts a delay that refuses the next attach. RecordingTrailer notes its steps in a trace, so
 * the tests can tell a refused attempt from one that went through.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/vehicle/trailer.h"
#include "tests/platform/vehicle/vehicle_world.h"

namespace platform {
namespace {

using namespace testing_vehicle;
using Trace = std::vector<std::string>;

// The game's trailer, reduced to recording where its steps run.
class RecordingTrailer : public Trailer {
 public:
  // Null until the trailer has been added, because add gets no arguments here; note() skips lines
  // until it is set.
  Trace* trace = nullptr;

 protected:
  void note(const std::string& s) {
    if (trace != nullptr) trace->push_back(s);
  }
  void after_package_enable() override { note("after_package_enable"); }
  // Runs before the attempt is judged, so refused attempts leave this line too; on_attaching
  // follows when the attempt goes through, with hooked() still false.
  void before_attach(CarController& car) override {
    note(fmt::format("before_attach {} waiting={}", car.object().name(), reattach_waiting()));
  }
  void on_attaching(CarController& car) override {
    note(fmt::format("on_attaching {} hooked={}", car.object().name(), hooked()));
  }
  void before_release() override { note(fmt::format("before_release hooked={}", hooked())); }
};

constexpr Vec3 kHitchLocal{0, 0.6f, -2.4f};
constexpr Vec3 kAttachLocal{0, 1.05f, 3.0f};

SceneObject& add_hitch(CarController& car) {
  SceneObject& h = car.rt().create_object("Hitch", &car.object());
  h.transform().set_local_position(kHitchLocal);
  h.add<TrailerConnector>();
  auto& c = h.add<BoxCollider>(Vec3{0.3f, 0.3f, 0.3f});
  c.is_trigger = true;
  return h;
}

class TrailerTest : public ::testing::Test {
 protected:
  Runtime rt;
  Trace trace;
  SceneObject& ground = make_ground(rt, 2);
  CarController& car = make_car(rt);
  SceneObject& hitch = add_hitch(car);
  // Places the attach point on the hitch: z is -2.4 - 3.0 = -5.4, and -5.4 + 3.0 = -2.4 again. The
  // heights meet as well, 0.45 (the car's ride height) + 0.6 for the hitch and 1.05 for the attach
  // point, so the first physics step finds a touch.
  RecordingTrailer& trailer = make_trailer({0, 0, kHitchLocal.z - kAttachLocal.z});

  RecordingTrailer& make_trailer(Vec3 at, CarController* joined = nullptr) {
    SceneObject& o = rt.create_object("Trailer");
    // Inactive while it is put together, so that trace, connectors and legs are set before the
    // enable steps run; otherwise the after_package_enable line would be lost.
    o.set_active(false);
    o.transform().set_position(at);
    auto& rb = o.add<Rigidbody>();
    rb.mass = 800;
    o.add<BoxCollider>(Vec3{2, 1.2f, 5}, Vec3{0, 0.6f, 0});
    SceneObject& ap = rt.create_object("AttachPoint", &o);
    ap.transform().set_local_position(kAttachLocal);
    ap.add<TrailerConnector>();
    ap.add<BoxCollider>(Vec3{0.3f, 0.3f, 0.3f});
    SceneObject& legs = rt.create_object("Legs", &o);
    auto& t = o.add<RecordingTrailer>();
    t.trace = &trace;
    t.attach_point = &ap;
    t.legs = &legs;
    t.joined_car = joined;
    o.set_active(true);
    return t;
  }
  Vec3 attach_world() const { return trailer.attach_point->transform().position(); }
  Vec3 hitch_world() const { return hitch.transform().position(); }
};

TEST_F(TrailerTest, HooksWhenTheConnectorsTouchAndFollowsTheCar) {
  EXPECT_FALSE(trailer.hooked());
  EXPECT_TRUE(trailer.legs->active_self());
  rt.step(kDt);  // the physics step finds the touch
  ASSERT_TRUE(trailer.hooked());
  EXPECT_EQ(trailer.attached_car(), &car);
  EXPECT_FALSE(trailer.legs->active_self());
  EXPECT_TRUE(trailer.object().get<Rigidbody>()->is_kinematic);

  set_axes(rt, 1, 0);
  rt.run_seconds(3, kDt);
  set_axes(rt, 0.5f, 1);
  rt.run_seconds(1, kDt);
  EXPECT_GT(car.transform().position().z, 10.0f);
  EXPECT_LT(distance(attach_world(), hitch_world()), 0.05f);
  // It swings towards the car rather than copying the car's heading.
  Vec3 to_hitch = hitch_world() - trailer.transform().position();
  to_hitch.y = 0;
  // 0.999 allows about 2.6 degrees between the trailer's heading and the hitch; the height was
  // taken out above so that just the heading counts.
  EXPECT_GT(dot(trailer.transform().forward(), to_hitch.normalized()), 0.999f);
  EXPECT_NEAR(trailer.transform().up().y, 1.0f, 1e-4f);
}

TEST_F(TrailerTest, ReleaseUnhooksAndTheDelayHoldsOffTheNextAttachForOneSecond) {
  rt.step(kDt);
  ASSERT_TRUE(trailer.hooked());
  rt.run_seconds(1.1, kDt);
  trace.clear();
  trailer.release();
  EXPECT_FALSE(trailer.hooked());
  EXPECT_EQ(trailer.attached_car(), nullptr);
  EXPECT_TRUE(trailer.legs->active_self());
  EXPECT_FALSE(trailer.object().get<Rigidbody>()->is_kinematic);
  EXPECT_TRUE(trailer.reattach_waiting());

  rt.run_seconds(0.5, kDt);
  trailer.attach(car);
  EXPECT_FALSE(trailer.hooked());
  // Two halves of 0.5 s reach the full delay of one second; the attempt between them is refused
  // and doesn't start the delay again.
  rt.run_seconds(0.5, kDt);
  EXPECT_FALSE(trailer.reattach_waiting());
  trailer.attach(car);
  EXPECT_TRUE(trailer.hooked());
  EXPECT_EQ(trace, (Trace{
                       "before_release hooked=true",
                       "before_attach Car waiting=true",  // refused after the game's first step
                       "before_attach Car waiting=false",
                       "on_attaching Car hooked=false",
                   }));
}

TEST_F(TrailerTest, TheGamesReleaseStepRunsEvenWhenNothingIsHooked) {
  // No step has run, so the connectors haven't met yet and nothing is hooked.
  trailer.release();
  EXPECT_EQ(trace, (Trace{"after_package_enable", "before_release hooked=false"}));
  EXPECT_FALSE(trailer.reattach_waiting());  // nothing was released
}

TEST_F(TrailerTest, ACarWithoutAHitchIsRefusedWithAnErrorLine) {
  CarController& bare = make_car(rt, "Bare", {20, kRideHeight, 0});
  trace.clear();
  trailer.attach(bare);
  EXPECT_FALSE(trailer.hooked());
  EXPECT_TRUE(rt.log().has(LogLevel::Error, "Trailer: 'Bare' has no hitch to attach to"));
  EXPECT_EQ(trace, Trace{"before_attach Bare waiting=false"});
}

TEST_F(TrailerTest, ACarThatGoesAwayReleasesTheTrailer) {
  rt.step(kDt);
  ASSERT_TRUE(trailer.hooked());
  trace.clear();
  rt.destroy(car.object());
  rt.step(kDt);
  EXPECT_FALSE(trailer.hooked());
  EXPECT_TRUE(trailer.legs->active_self());
  EXPECT_FALSE(trailer.object().get<Rigidbody>()->is_kinematic);
  EXPECT_TRUE(trace.empty());  // not the player's release
}

TEST(TrailerStart, ATrailerJoinedToACarInTheSceneAttachesWhenItStarts) {
  Runtime rt;
  Trace trace;
  make_ground(rt, 2);
  CarController& car = make_car(rt);
  add_hitch(car);
  SceneObject& o = rt.create_object("Trailer");
  o.set_active(false);
  o.transform().set_position({0, 0, -30});  // far away: no touch
  // This trailer gets no attach point, legs or rigid body from the test and is still hooked.
  // joined_car takes effect in the first step, not when the object is enabled.
  auto& t = o.add<RecordingTrailer>();
  t.trace = &trace;
  t.joined_car = &car;
  o.set_active(true);
  EXPECT_FALSE(t.hooked());
  rt.step(kDt);
  EXPECT_TRUE(t.hooked());
  EXPECT_EQ(trace, (Trace{"after_package_enable", "before_attach Car waiting=false", "on_attaching Car hooked=false"}));
}

}  // namespace
}  // namespace platform
