/*
 * Drives a simulated car over flat ground and checks speed, braking, steering, idling and falling.
 * Tests set the throttle and steering axes, advance the runtime in fixed steps of kDt and compare
 * speed, position or heading against bounds. Axis values persist between steps, so a phase keeps
 * the input of the previous one until it is set again. Tests that compare several runs give each
 * its own runtime, so that every run starts from the same state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/math/mathf.h"
#include "tests/platform/vehicle/vehicle_world.h"

namespace platform {
namespace {

using namespace testing_vehicle;

class CarMotion : public ::testing::Test {
 protected:
  // Has to be declared first, because the ground and the car are created in it.
  Runtime rt;
  SceneObject& ground = make_ground(rt);
  CarController& car = make_car(rt);

  // Runs `seconds` and returns the highest speed seen at any frame.
  float run(double seconds) {
    // Starts far below any real speed so that the first frame always replaces it, even if the car
    // rolls backwards.
    float top = -1e9f;
    // Rounded, because the division can land just below a whole number and truncation would then
    // lose a frame.
    const int frames = static_cast<int>(std::lround(seconds / kDt));
    for (int i = 0; i < frames; ++i) {
      rt.step(kDt);
      top = std::max(top, car.speed());
    }
    return top;
  }
  Vec3 pos() const { return car.transform().position(); }
};

// The peak is taken over all frames, so a brief overshoot fails even if the speed settles later.
// The second run checks that the limit also holds once it has been reached.
TEST_F(CarMotion, ReachesItsTopSpeedAndNeverPassesIt) {
  car.top_speed = 100;
  set_axes(rt, 1, 0);
  const float seen = run(12);
  EXPECT_NEAR(car.speed(), 100.0f, 0.05f);
  EXPECT_LE(seen, 100.01f);
  // Held there, on the ground, going straight.
  const float held = run(5);
  EXPECT_LE(held, 100.01f);
  EXPECT_NEAR(car.speed(), 100.0f, 0.05f);
  EXPECT_TRUE(car.grounded());
  EXPECT_NEAR(pos().y, kRideHeight, 0.01f);
  EXPECT_NEAR(pos().x, 0.0f, 0.01f);
  EXPECT_GT(pos().z, 300.0f);
}

TEST_F(CarMotion, ALowerTopSpeedTakesHoldAtOnce) {
  car.top_speed = 200;
  set_axes(rt, 1, 0);
  run(6);
  // Makes sure the car is well above the new limit of 40, otherwise the single step below would
  // prove nothing.
  ASSERT_GT(car.speed(), 60.0f);
  car.top_speed = 40;
  rt.step(kDt);
  EXPECT_LE(car.speed(), 40.01f);
}

TEST_F(CarMotion, BrakeTorqueStopsIt) {
  set_axes(rt, 1, 0);
  run(5);
  ASSERT_GT(car.speed(), 40.0f);
  set_axes(rt, -1, 0);
  run(6);  // the default brake torque equals the engine torque: as long as it took to speed up
  EXPECT_NEAR(car.speed(), 0.0f, 0.01f);
  // Holding the brake axis for two more seconds would move the car away from this point if a
  // negative throttle drove it backwards.
  const Vec3 stopped = pos();
  run(2);  // stays stopped while the brake is held: no reverse gear
  EXPECT_NEAR(distance(pos(), stopped), 0.0f, 0.01f);
}

// Both cars speed up the same way for 4 seconds, so only the brake torque differs. The car drives
// along z, which makes the difference in z from the start of braking the stopping distance. Four
// times the torque must at least halve it.
TEST_F(CarMotion, MoreBrakeTorqueStopsSooner) {
  auto stopping_distance = [&](float torque) {
    Runtime r;
    make_ground(r);
    CarController& c = make_car(r);
    c.brake_torque = torque;
    set_axes(r, 1, 0);
    r.run_seconds(4, kDt);
    const float from = c.transform().position().z;
    set_axes(r, -1, 0);
    r.run_seconds(10, kDt);
    EXPECT_NEAR(c.speed(), 0.0f, 0.01f);
    return c.transform().position().z - from;
  };
  EXPECT_LT(stopping_distance(8000), stopping_distance(2000) * 0.5f);
}

TEST_F(CarMotion, TurnsLeftAndRightByTheSteerAngle) {
  struct Case {
    const char* name;
    float steer;
    float sign;  // of the heading change: + is to the right
  };
  for (const Case& c : {Case{"right", 1, 1}, Case{"left", -1, -1}}) {
    Runtime r;
    make_ground(r);
    CarController& car2 = make_car(r);
    // Gets the car rolling first, as steering turns it only while it moves; the throttle is then
    // released for the turn.
    set_axes(r, 0.4f, 0);
    r.run_seconds(2, kDt);
    set_axes(r, 0, c.steer);
    r.run_seconds(1, kDt);
    // Gives the heading a sign, negative to the left. Multiplying by the case's sign lets one
    // bound serve both directions: a left turn of -15 times -1 is 15, which is above 10.
    const float yaw = delta_angle(0, car2.transform().euler_angles().y);
    EXPECT_GT(yaw * c.sign, 10.0f) << c.name;
    EXPECT_GT(car2.transform().position().x * c.sign, 0.1f) << c.name;
    EXPECT_NEAR(car2.steer_input(), c.steer, 1e-6f) << c.name;
    EXPECT_NEAR(car2.transform().up().y, 1.0f, 1e-4f) << c.name;
  }
}

TEST_F(CarMotion, AWiderSteerAngleTurnsTighter) {
  auto heading_after = [](float angle) {
    Runtime r;
    make_ground(r);
    CarController& c = make_car(r);
    c.steer_angle = angle;
    set_axes(r, 0.4f, 0);
    r.run_seconds(2, kDt);
    set_axes(r, 0, 1);
    // Kept short because a signed heading flips once the car has turned past 180 degrees, and the
    // comparison would then fail for the tighter turn.
    r.run_seconds(0.5, kDt);
    return delta_angle(0, c.transform().euler_angles().y);
  };
  EXPECT_GT(heading_after(40), heading_after(10) * 2.0f);
}

TEST_F(CarMotion, StandsStillWithoutFuelEngineOrControl) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*apply)(CarController&);
  };
  const Case cases[] = {
      {"fuel input 0", [](CarController& c) { c.fuel_input = 0; }},
      {"engine off", [](CarController& c) { c.stop_engine(); }},
      {"control off", [](CarController& c) { c.can_control = false; }},
  };
  for (const Case& c : cases) {
    Runtime r;
    make_ground(r);
    CarController& car2 = make_car(r);
    c.apply(car2);
    // Full throttle and full steering together, so a car that ignores only one of them is still
    // caught by the position or heading check.
    set_axes(r, 1, 1);
    r.run_seconds(3, kDt);
    EXPECT_NEAR(car2.speed(), 0.0f, 0.01f) << c.name;
    EXPECT_NEAR(distance(car2.transform().position(), Vec3{0, kRideHeight, 0}), 0.0f, 0.02f) << c.name;
    EXPECT_NEAR(car2.transform().euler_angles().y, 0.0f, 0.01f) << c.name;
  }
}

TEST_F(CarMotion, ControlOffHoldsAMovingCarWithTheHandbrake) {
  set_axes(rt, 1, 0);
  run(4);
  ASSERT_GT(car.speed(), 30.0f);
  // The throttle axis is still at 1, so the stop shows that the input is ignored and the car is
  // actively held.
  car.can_control = false;
  run(4);
  EXPECT_NEAR(car.speed(), 0.0f, 0.01f);
}

TEST_F(CarMotion, EngineOffCoastsToAStop) {
  set_axes(rt, 1, 0);
  run(3);
  const float before = car.speed();
  car.stop_engine();
  run(1);
  EXPECT_LT(car.speed(), before);
  // The two bounds frame one second of coasting: some speed must be lost, but less than 5, though
  // the throttle is still held.
  EXPECT_GT(car.speed(), before - 5.0f);  // coasting, not braking
}

TEST_F(CarMotion, FallsWithNothingBelowAndLandsOnTheGround) {
  // Lifted well clear of the ground, so that after 0.2 seconds the car is still in the air and
  // after 3 more it has landed and settled at its ride height.
  car.transform().set_position({0, 5, 0});
  run(0.2);
  EXPECT_FALSE(car.grounded());
  run(3);
  EXPECT_TRUE(car.grounded());
  EXPECT_NEAR(pos().y, kRideHeight, 0.02f);
}

// Compares positions exactly, with no tolerance: two fresh runtimes given the same inputs must
// agree to the last bit. Any dependence on the clock, on unseeded random numbers or on leftover
// global state could break this.
TEST(CarMotionRuns, AreTheSameEveryTime) {
  auto drive = [] {
    Runtime r;
    make_ground(r);
    CarController& c = make_car(r);
    set_axes(r, 1, 0.3f);
    r.run_seconds(3, kDt);
    set_axes(r, -0.5f, -1);
    r.run_seconds(2, kDt);
    return c.transform().position();
  };
  EXPECT_EQ(drive(), drive());
}

}  // namespace
}  // namespace platform
