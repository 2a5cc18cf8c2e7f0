/*
 * Covers the Customization service, which changes a car's wheels, power, driving aids and colours,
 * runs its tuning mode and passes saving to the game. The setters are checked by tables: each case
 * takes a new runtime and car, calls one setter and reads a field back, so no case inherits
 * another's changes. Save, load and reset go on to a TuningRecord that has to be handed to the
 * service first. Calls that can't be carried out are followed through the runtime's log or by
 * checking that the car stayed as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/render/light.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/customization.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/exhaust.h"
#include "platform/vehicle/lamp.h"
#include "platform/vehicle/lists.h"
#include "platform/vehicle/scene_manager.h"
#include "tests/platform/vehicle/vehicle_world.h"

namespace platform {
namespace {

using namespace testing_vehicle;

// A car whose wheels all differ, with one extra rear wheel, so that a setter that reaches too
// far or not far enough shows.
CarController& distinct_car(Runtime& rt) {
  CarController& car = make_car(rt);
  float k = 1;
  // The extra wheel has to exist before the loop, so that wheels() includes it and it gets values
  // of its own. The tables below rely on the order front left, front right, rear left, rear right,
  // extra.
  car.extra_rear_wheels.resize(1);
  for (Wheel* w : car.wheels()) {
    w->camber = k;
    w->suspension_distance = 0.1f * k;
    w->spring = 10000 * k;
    w->damper = 1000 * k;
    w->target_position = 0.1f * k;
    k += 1;
  }
  return car;
}

// The value of one Wheel field on each of the five wheels of distinct_car, in the order in which
// the want lists are written.
struct Wheels {
  float fl, fr, rl, rr, extra;
  friend bool operator==(const Wheels&, const Wheels&) = default;
  friend std::ostream& operator<<(std::ostream& o, const Wheels& w) {
    return o << fmt::format("FL {} FR {} RL {} RR {} extra {}", w.fl, w.fr, w.rl, w.rr, w.extra);
  }
};

// The member pointer chooses which field is read. The car needs at least one extra rear wheel,
// since element 0 is read without a check.
Wheels read(CarController& c, float Wheel::*field) {
  return {c.front_left_wheel.*field, c.front_right_wheel.*field, c.rear_left_wheel.*field,
          c.rear_right_wheel.*field, c.extra_rear_wheels[0].*field};
}

TEST(CustomizationSetters, ApplyTheirValueToTheirWheelsWithTheirClamps) {
  using Set = std::function<void(Customization&, CarController*)>;
  struct Case {
    const char* name;
    Set set;
    // The field read back, which need not be the one the setter writes: the last two rows change
    // spring or damper and check that a neighbouring value survived.
    float Wheel::*field;
    // The lists also fix how far a rear setter reaches: camber and distance include the extra
    // wheel, while spring, damper and target stop at the two regular rear wheels. Targets are
    // clamped to 0..1 and then turned round as 1 - value, so 0.25 gives 0.75, 2 gives 0 and -1
    // gives 1.
    Wheels want;
  };
  // Before: camber 1..5, distance 0.1..0.5, spring 10000..50000, damper 1000..5000, target 0.1..0.5.
  const Case cases[] = {
      {"front camber", [](auto& c, auto* car) { c.set_front_camber(car, -3); }, &Wheel::camber, {-3, -3, 3, 4, 5}},
      {"rear camber: every wheel but the front", [](auto& c, auto* car) { c.set_rear_camber(car, 2.5f); },
       &Wheel::camber, {1, 2, 2.5f, 2.5f, 2.5f}},
      {"front distance", [](auto& c, auto* car) { c.set_front_suspension_distance(car, 0.3f); },
       &Wheel::suspension_distance, {0.3f, 0.3f, 0.3f, 0.4f, 0.5f}},
      {"front distance 0 becomes 0.05", [](auto& c, auto* car) { c.set_front_suspension_distance(car, 0); },
       &Wheel::suspension_distance, {0.05f, 0.05f, 0.3f, 0.4f, 0.5f}},
      {"rear distance below 0 becomes 0.05, extra wheels too",
       [](auto& c, auto* car) { c.set_rear_suspension_distance(car, -1); }, &Wheel::suspension_distance,
       {0.1f, 0.2f, 0.05f, 0.05f, 0.05f}},
      {"rear distance", [](auto& c, auto* car) { c.set_rear_suspension_distance(car, 0.25f); },
       &Wheel::suspension_distance, {0.1f, 0.2f, 0.25f, 0.25f, 0.25f}},
      {"front spring", [](auto& c, auto* car) { c.set_front_spring_force(car, 35000); }, &Wheel::spring,
       {35000, 35000, 30000, 40000, 50000}},
      {"rear spring: the two rear wheels", [](auto& c, auto* car) { c.set_rear_spring_force(car, 45000); },
       &Wheel::spring, {10000, 20000, 45000, 45000, 50000}},
      {"front damper", [](auto& c, auto* car) { c.set_front_damper(car, 1500); }, &Wheel::damper,
       {1500, 1500, 3000, 4000, 5000}},
      {"rear damper: the two rear wheels", [](auto& c, auto* car) { c.set_rear_damper(car, 2500); },
       &Wheel::damper, {1000, 2000, 2500, 2500, 5000}},
      {"front target 0.25 gives 0.75", [](auto& c, auto* car) { c.set_front_suspension_target(car, 0.25f); },
       &Wheel::target_position, {0.75f, 0.75f, 0.3f, 0.4f, 0.5f}},
      {"rear target 2 gives 0", [](auto& c, auto* car) { c.set_rear_suspension_target(car, 2); },
       &Wheel::target_position, {0.1f, 0.2f, 0, 0, 0.5f}},
      {"all targets -1 gives 1", [](auto& c, auto* car) { c.set_all_suspension_targets(car, -1); },
       &Wheel::target_position, {1, 1, 1, 1, 0.5f}},
      // A spring change keeps damper and target; a damper change keeps spring and target.
      {"front spring keeps the damper", [](auto& c, auto* car) { c.set_front_spring_force(car, 99); },
       &Wheel::damper, {1000, 2000, 3000, 4000, 5000}},
      {"front damper keeps the target", [](auto& c, auto* car) { c.set_front_damper(car, 99); },
       &Wheel::target_position, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}},
  };
  for (const Case& c : cases) {
    Runtime rt;
    CarController& car = distinct_car(rt);
    c.set(rt.service<Customization>(), &car);
    const Wheels got = read(car, c.field);
    // Compared wheel by wheel with a float tolerance, because products such as 0.1f * 3 need not
    // equal the literal 0.3f to the last bit. It also names the wheel that is wrong.
    EXPECT_FLOAT_EQ(got.fl, c.want.fl) << c.name;
    EXPECT_FLOAT_EQ(got.fr, c.want.fr) << c.name;
    EXPECT_FLOAT_EQ(got.rl, c.want.rl) << c.name;
    EXPECT_FLOAT_EQ(got.rr, c.want.rr) << c.name;
    EXPECT_FLOAT_EQ(got.extra, c.want.extra) << c.name;
  }
}

TEST(CustomizationSetters, ClampPowerAndPassTheRestThrough) {
  using Set = std::function<void(Customization&, CarController*)>;
  using Get = std::function<float(const CarController&)>;
  struct Case {
    const char* name;
    Set set;
    // Returns float whatever the field's type, so that flags and enums fit the same table: the
    // steering helper reads as 1 or 0, and AWD as its enum value 2.
    Get get;
    float want;
  };
  // The rows that use these getters fix the ranges: 10 to 700 for top speed, 50 to 50000 for
  // engine torque and 0 to 50000 for brake torque. A value on a bound, such as 700 or brake 0, is
  // kept.
  const Get top = [](const CarController& c) { return c.top_speed; };
  const Get torque = [](const CarController& c) { return c.engine_torque; };
  const Get brake = [](const CarController& c) { return c.brake_torque; };
  const Case cases[] = {
      {"top speed 900 becomes 700", [](auto& c, auto* car) { c.set_top_speed(car, 900); }, top, 700},
      {"top speed 5 becomes 10", [](auto& c, auto* car) { c.set_top_speed(car, 5); }, top, 10},
      {"top speed 250 stays", [](auto& c, auto* car) { c.set_top_speed(car, 250); }, top, 250},
      {"top speed 700 stays", [](auto& c, auto* car) { c.set_top_speed(car, 700); }, top, 700},
      {"torque 20 becomes 50", [](auto& c, auto* car) { c.set_engine_torque(car, 20); }, torque, 50},
      {"torque 60000 becomes 50000", [](auto& c, auto* car) { c.set_engine_torque(car, 60000); }, torque, 50000},
      {"torque 2055 stays", [](auto& c, auto* car) { c.set_engine_torque(car, 2055); }, torque, 2055},
      {"brake -5 becomes 0", [](auto& c, auto* car) { c.set_brake_torque(car, -5); }, brake, 0},
      {"brake 0 stays", [](auto& c, auto* car) { c.set_brake_torque(car, 0); }, brake, 0},
      {"brake 50001 becomes 50000", [](auto& c, auto* car) { c.set_brake_torque(car, 50001); }, brake, 50000},
      {"gear shift is not clamped", [](auto& c, auto* car) { c.set_gear_shift_threshold(car, 3); },
       [](const CarController& c) { return c.gear_shift_threshold; }, 3},
      {"clutch is not clamped", [](auto& c, auto* car) { c.set_clutch_threshold(car, -2); },
       [](const CarController& c) { return c.clutch_threshold; }, -2},
      {"helper strength: linear", [](auto& c, auto* car) { c.set_steering_helper_strength(car, 0.7f); },
       [](const CarController& c) { return c.steering_helper_linear_strength; }, 0.7f},
      {"helper strength: angular", [](auto& c, auto* car) { c.set_steering_helper_strength(car, 0.7f); },
       [](const CarController& c) { return c.steering_helper_angular_strength; }, 0.7f},
      {"helper strength switches the helper on",
       [](auto& c, auto* car) {
         // Switched off first, so that the 1 read back can only come from the strength setter and
         // not from the car's starting state.
         c.set_steering_helper(car, false);
         c.set_steering_helper_strength(car, 0.2f);
       },
       [](const CarController& c) { return c.steering_helper ? 1.0f : 0.0f; }, 1},
      {"drivetrain", [](auto& c, auto* car) { c.set_drivetrain_mode(car, DrivetrainMode::AWD); },
       [](const CarController& c) { return static_cast<float>(c.drivetrain_mode); }, 2},
  };
  for (const Case& c : cases) {
    Runtime rt;
    CarController& car = make_car(rt);
    c.set(rt.service<Customization>(), &car);
    EXPECT_FLOAT_EQ(c.get(car), c.want) << c.name;
  }
}

TEST(CustomizationSetters, SetEachFlagAndOnlyThatFlag) {
  using Set = void (Customization::*)(CarController*, bool);
  struct Case {
    const char* name;
    Set set;
    // The flag that belongs to the setter. As a member pointer it is also the row's identity in
    // the comparison below.
    bool CarController::*flag;
  };
  const Case cases[] = {
      {"counter-steering", &Customization::set_counter_steering, &CarController::counter_steering},
      {"steering limiter", &Customization::set_steering_limiter, &CarController::steering_limiter},
      {"steering helper", &Customization::set_steering_helper, &CarController::steering_helper},
      {"ABS", &Customization::set_abs, &CarController::abs},
      {"ESP", &Customization::set_esp, &CarController::esp},
      {"TCS", &Customization::set_tcs, &CarController::tcs},
      {"NOS", &Customization::set_nos, &CarController::nos},
      {"turbo", &Customization::set_turbo, &CarController::turbo},
      {"exhaust flame", &Customization::set_exhaust_flame, &CarController::exhaust_flame},
      {"rev limiter", &Customization::set_rev_limiter, &CarController::rev_limiter},
  };
  for (const Case& c : cases) {
    // Both directions are needed: a setter that ignored its argument and stored true would pass
    // with on = true alone.
    for (bool on : {true, false}) {
      Runtime rt;
      CarController& car = make_car(rt);
      // Every flag starts at the opposite of the value to be set. With on = true all ten begin
      // false and exactly one may be true afterwards, so a setter that touches a neighbour shows.
      for (const Case& other : cases) car.*other.flag = !on;
      (rt.service<Customization>().*c.set)(&car, on);
      // Goes over the whole table again: the row whose flag was set expects on, the others expect
      // their starting value !on.
      for (const Case& other : cases)
        EXPECT_EQ(car.*other.flag, other.flag == c.flag ? on : !on) << c.name << " set " << on << ", " << other.name;
    }
  }
}

TEST(CustomizationSetters, WithoutACarChangeNothingAndLogAnError) {
  Runtime rt;
  auto& cz = rt.service<Customization>();
  CarController& car = make_car(rt);
  const float before = car.top_speed;
  cz.set_top_speed(nullptr, 100);
  cz.set_front_camber(nullptr, 3);
  cz.set_tuning_mode(nullptr, true);
  cz.save(nullptr, false);
  // Each of the four calls logs the message once, whether it is a plain setter, the tuning mode or
  // a save.
  EXPECT_EQ(rt.log().count(Customization::kNoVehicle), 4u);
  // A null car must not fall back to the one car that exists in the runtime.
  EXPECT_EQ(car.top_speed, before);
  // A car that was destroyed counts as none.
  CarController* gone = &car;
  // The pointer still holds the old address after this, so a test for null alone would let the
  // next call through.
  rt.destroy(car.object());
  cz.set_top_speed(gone, 100);
  EXPECT_EQ(rt.log().count(Customization::kNoVehicle), 5u);
}

TEST(CustomizationColours, SmokeGoesToEveryWheelAndHeadlightColourToHeadlightsOnly) {
  Runtime rt;
  CarController& car = make_car(rt);
  // Two extra wheels make six, so the smoke loop below also shows that wheels beyond the usual
  // four are reached.
  car.extra_rear_wheels.resize(2);
  // Hangs a lamp under the car as a child object. The Light beside the Lamp lets the test see
  // whether a colour reaches the light itself as well as the Lamp's own field.
  auto lamp = [&](const char* name, LampKind kind) -> Lamp& {
    SceneObject& o = rt.create_object(name, &car.object());
    Lamp& l = o.add<Lamp>();
    l.kind = kind;
    o.add<Light>();
    return l;
  };
  // The brake lamp is created first, so a search that took the first lamp of whatever kind would
  // pick the wrong one.
  Lamp& brake = lamp("Brake", LampKind::Brake);
  Lamp& left = lamp("HeadL", LampKind::Headlight);
  Lamp& right = lamp("HeadR", LampKind::Headlight);
  auto& cz = rt.service<Customization>();
  const Color amber{1, 0.6f, 0, 1};
  cz.set_smoke_color(&car, Color::red());
  cz.set_headlights_color(&car, amber);
  for (const Wheel* w : car.wheels()) EXPECT_EQ(w->smoke_color, Color::red());
  EXPECT_EQ(left.light_color, amber);
  EXPECT_EQ(right.light_color, amber);
  EXPECT_EQ(left.object().get<Light>()->color, amber);
  EXPECT_EQ(brake.light_color, Color::white());
  // Setting the headlight colour also turns the low beams on; the car was not told to do so
  // separately. The brake lamp stays white and dark.
  EXPECT_TRUE(car.low_beam_headlights_on);
  EXPECT_TRUE(left.lit());
  EXPECT_FALSE(brake.lit());
  // Of the two headlights, the one created first is returned.
  EXPECT_EQ(car.headlight(), &left);
}

// Holds what tuning mode acts on. Nothing here links the camera or the dashboard to the service,
// so set_tuning_mode has to find them in the runtime; the exhaust belongs to the car as its child.
class TuningMode : public ::testing::Test {
 protected:
  Runtime rt;
  Customization& cz = rt.service<Customization>();
  ChaseCamera& camera = rt.create_object("Camera").add<ChaseCamera>();
  Dashboard& dash = rt.create_object("Dashboard").add<Dashboard>();
  CarController& car = make_car(rt);
  Exhaust& exhaust = rt.create_object("Exhaust", &car.object()).add<Exhaust>();
};

TEST_F(TuningMode, OnTakesControlAwayAndShowsTheCustomisationView) {
  // Starts from the hood view, so that the TPS seen afterwards must come from set_tuning_mode.
  camera.set_mode(CameraMode::Hood);
  cz.set_tuning_mode(&car, true);
  EXPECT_FALSE(car.can_control);
  EXPECT_EQ(camera.mode, CameraMode::TPS);
  EXPECT_EQ(dash.view, DashboardView::Customization);
  EXPECT_TRUE(cz.in_tuning_mode(car));
}

TEST_F(TuningMode, OffEndsThePreviewsAndGivesControlBack) {
  cz.set_tuning_mode(&car, true);
  cz.set_smoke_preview(&car, true);
  cz.set_exhaust_flame_preview(&car, true);
  EXPECT_TRUE(car.smoke_preview);
  EXPECT_TRUE(exhaust.flame_preview);
  // Moves the camera away again in the middle of tuning, because entering had already set TPS and
  // leaving has to set it once more.
  camera.set_mode(CameraMode::Hood);
  cz.set_tuning_mode(&car, false);
  // Neither preview was switched off by a call of its own; leaving tuning mode has to clear both,
  // the smoke on the car and the flame on the exhaust.
  EXPECT_FALSE(car.smoke_preview);
  EXPECT_FALSE(exhaust.flame_preview);
  EXPECT_TRUE(car.can_control);
  EXPECT_EQ(camera.mode, CameraMode::TPS);
  EXPECT_EQ(dash.view, DashboardView::Full);
  EXPECT_FALSE(cz.in_tuning_mode(car));
}

// Records the calls of the customisation interface to the game's record.
class FakeRecord : public TuningRecord {
 public:
  // Keeps a pointer to the test's vector, since the record itself is handed over to the service.
  // The vector has to stay alive for as long as calls are made on the record.
  explicit FakeRecord(std::vector<std::string>& c) : calls(&c) {}
  std::vector<std::string>* calls;
  void save(CarController& car, bool menu) override {
    calls->push_back(fmt::format("save {} {}", car.object().name(), menu));
  }
  void load(CarController& car, bool menu) override {
    calls->push_back(fmt::format("load {} {}", car.object().name(), menu));
  }
  void reset(CarController& car, const CarController& from) override {
    // Notes the top speed of the source car, so the test can tell that the template's own values
    // arrive here and not just its name.
    calls->push_back(fmt::format("reset {} from {} top {}", car.object().name(), from.object().name(), from.top_speed));
  }
};

TEST(CustomizationRecord, GoesThroughTheGamesRecord) {
  Runtime rt;
  auto& cz = rt.service<Customization>();
  CarController& car = make_car(rt, "Tico(Clone)");
  auto tpl = make_template("Tico", [](SceneObject& root) { build_car(root).top_speed = 180; });
  rt.service<DemoVehicleList>().vehicles = {tpl};

  // Without a record the call logs an error and does nothing else; the list of calls below starts
  // only after one is set.
  cz.save(&car, true);  // no record yet
  EXPECT_TRUE(rt.log().has(LogLevel::Error, Customization::kNoRecord));

  std::vector<std::string> calls;
  cz.set_tuning_record(std::make_unique<FakeRecord>(calls));
  cz.save(&car, true);
  cz.load(&car, false);
  // The source is the car inside the template at index 0, read directly and not a spawned copy.
  cz.reset(&car, rt.service<DemoVehicleList>().prototype_car(0));
  cz.reset(&car, rt.service<DemoVehicleList>().prototype_car(1));  // outside the list
  cz.load(nullptr, false);
  // Exactly three entries: the save before the record was set, the reset without a template car
  // and the load without a car never reached the record.
  EXPECT_EQ(calls, (std::vector<std::string>{"save Tico(Clone) true", "load Tico(Clone) false",
                                             "reset Tico(Clone) from Tico top 180"}));
  EXPECT_TRUE(rt.log().has(LogLevel::Error, Customization::kNoTemplate));
  EXPECT_TRUE(rt.log().has(LogLevel::Error, Customization::kNoVehicle));
}

TEST(CustomizationWheels, ChangeWheelsTakesTheModelAndItsRadius) {
  Runtime rt;
  CarController& car = make_car(rt);
  std::vector<SceneObject*> old_models;
  for (Wheel* w : car.wheels()) {
    SceneObject& m = rt.create_object("Wheel", &car.object());
    // An offset of its own, so that the new models can be seen to take over the old ones' place
    // instead of sitting at the car's origin.
    m.transform().set_local_position({1, 0, 2});
    w->model = &m;
    old_models.push_back(&m);
  }
  auto rim = make_template("Rim7", [](SceneObject&) {});
  // Both entries share one model and differ only in radius, so 0.42 afterwards proves that entry 1
  // was used.
  rt.service<ChangeableWheelList>().wheels = {{rim, 0.3f}, {rim, 0.42f}};
  auto& cz = rt.service<Customization>();

  // Valid indices are 0 and 1, so 2 and -1 are the nearest ones outside. Both calls must leave the
  // radius at the car's starting 0.35.
  cz.change_wheels(&car, 2);  // outside the list: nothing
  cz.change_wheels(&car, -1);
  for (const Wheel* w : car.wheels()) EXPECT_FLOAT_EQ(w->radius, 0.35f);

  cz.change_wheels(&car, 1);
  for (const Wheel* w : car.wheels()) {
    EXPECT_FLOAT_EQ(w->radius, 0.42f);
    ASSERT_TRUE(w->model);
    EXPECT_EQ(w->model->name(), "Rim7(Clone)");
    // Hung under the car at the old model's local position, so the new model moves with the body
    // like the one it replaces.
    EXPECT_EQ(w->model->transform().parent(), &car.transform());
    EXPECT_TRUE(near(w->model->transform().local_position(), {1, 0, 2}));
  }
  // The swap destroys the replaced models, so code that holds pointers to them must let go after
  // change_wheels.
  for (SceneObject* m : old_models) EXPECT_TRUE(m->destroyed());
}

}  // namespace
}  // namespace platform
