/*
 * Tests how a car reaches the scene manager and what the manager then does with it. An enabled car
 * raises its spawned event at the end of that frame; the manager answers by listing the car,
 * making it the player's and pointing the chase camera at it before it calls its own hook. The
 * recording subclasses write lines from their hooks into a shared trace, so comparing whole traces
 * checks the order of the steps as well as their presence. Arrivals need a stepped frame before
 * they show, while direct register_player calls and the find look-ups are checked at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/scene_manager.h"
#include "platform/vehicle/vehicle_events.h"
#include "tests/platform/vehicle/vehicle_world.h"

namespace platform {
namespace {

using namespace testing_vehicle;
using Trace = std::vector<std::string>;

// The game's subclasses, reduced to recording where their steps run.
class RecordingCar : public CarController {
 public:
  explicit RecordingCar(Trace& t) : trace(&t) {}
  Trace* trace;
  bool inert = false;  // what the menu scene's hook does

 protected:
  void before_package_setup() override { trace->push_back(object().name() + ".before_package_setup"); }
  void before_package_enable() override {
    trace->push_back(object().name() + ".before_package_enable");
    // Done in the hook that runs ahead of the package's enable steps, so inert has to be set
    // before the object is enabled.
    if (inert) {
      fuel_input = 0;
      engine_running = false;
      can_control = false;
    }
  }
  void after_package_disable() override {
    trace->push_back(fmt::format("{}.after_package_disable throttle={}", object().name(), throttle_input()));
  }
};

class RecordingManager : public VehicleSceneManager {
 public:
  explicit RecordingManager(Trace& t) : trace(&t) {}
  Trace* trace;

 protected:
  void before_package_setup() override { trace->push_back("manager.before_package_setup"); }
  void after_registration(CarController& car) override {
    // Steps 1-3 are done by now.
    const bool cam = active_player_camera && active_player_camera->target_vehicle == &car;
    // Both flags are worked out at the moment of the call, so the line proves that player and
    // camera were set before the hook and not just by the end of the frame.
    trace->push_back(fmt::format("manager.after_registration {} active={} camera={}", car.object().name(),
                                 active_player_vehicle == &car, cam));
  }
  void after_package_quit() override { trace->push_back("manager.after_package_quit"); }
};

// Records the frame phases around the spawned event.
class Phases : public Component {
 public:
  Trace* trace = nullptr;
  std::function<void()> in_update;

 protected:
  void on_update() override {
    // The callback is taken out of the member before it runs, so it runs once although on_update
    // comes back each frame; otherwise the test's second step would build a second car.
    if (in_update) std::exchange(in_update, nullptr)();
  }
  void on_late_update() override { trace->push_back(fmt::format("late {}", rt().frame_count())); }
};

// Same body as build_car in vehicle_world.h, repeated because that one adds its controller without
// arguments and this car needs the trace. The car goes on last, when the rigid body and collider
// are already on the object.
RecordingCar& build_recording_car(SceneObject& o, Trace& t) {
  auto& rb = o.add<Rigidbody>();
  rb.mass = 1500;
  o.add<BoxCollider>(Vec3{1.8f, 1.0f, 4.2f}, Vec3{0, 0.8f, 0});
  return o.add<RecordingCar>(t);
}

// Members are built in the order they are declared: the runtime before the objects made in it, the
// trace before the manager that keeps a pointer to it. The ground is 2 × 2 tiles centred at -50
// and 50, so it spans -100 to 100 m on both axes with its top at y = 0.
class Registration : public ::testing::Test {
 protected:
  Runtime rt;
  Trace trace;
  SceneObject& ground = make_ground(rt, 2);
  ChaseCamera& camera = rt.create_object("Camera").add<ChaseCamera>();
  RecordingManager& manager = rt.create_object("Manager").add<RecordingManager>(trace);

  // Call it once the manager exists: the manager then listens ahead of this listener, and its
  // registration line comes before the spawned line in the trace.
  void listen_spawned() {
    rt.service<VehicleEvents>().car_spawned.add(
        [this](CarController& c) { trace.push_back(fmt::format("spawned {} frame {}", c.object().name(), rt.frame_count())); });
  }
};

TEST_F(Registration, SpawnedAtTheEndOfTheEnableFrameThenRegisteredInTheFirstForm) {
  Phases& phases = rt.create_object("Phases").add<Phases>();
  phases.trace = &trace;
  rt.step(kDt);  // let the probe start
  trace.clear();
  listen_spawned();
  phases.in_update = [&] {
    SceneObject& o = rt.create_object("Car");
    build_recording_car(o, trace);
  };
  rt.step(kDt);
  // Frame 3 adds nothing but its late line, which shows that the event is not raised again in the
  // frame after.
  rt.step(kDt);
  EXPECT_EQ(trace, (Trace{
                       "Car.before_package_setup",
                       "Car.before_package_enable",
                       "late 2",
                       "manager.after_registration Car active=true camera=true",  // listened first
                       "spawned Car frame 2",
                       "late 3",
                   }));
  ASSERT_EQ(manager.all_vehicles().size(), 1u);
  EXPECT_EQ(manager.all_vehicles()[0]->object().name(), "Car");
}

// One step is enough, as the clone is made, enabled and registered within frame 1. The template
// itself leaves no line: both car hooks are recorded under the clone's name. The trace isn't
// cleared here, so it opens with the manager's setup line from the fixture.
TEST_F(Registration, ACloneIsHandedOverInsideTheCloningCallAndRegisteredAtTheEndOfThatFrame) {
  listen_spawned();
  auto tpl = make_template("Tico", [this](SceneObject& root) { build_recording_car(root, trace); });
  rt.post(1, [&] { rt.instantiate(tpl, {0, kRideHeight, 0}, Quat{}); });
  rt.step(kDt);
  EXPECT_EQ(trace, (Trace{
                       "manager.before_package_setup",
                       "Tico(Clone).before_package_setup",
                       "Tico(Clone).before_package_enable",
                       "manager.after_registration Tico(Clone) active=true camera=true",
                       "spawned Tico(Clone) frame 1",
                   }));
}

TEST_F(Registration, AnExternallyControlledCarRaisesNoSpawnedEvent) {
  listen_spawned();
  auto tpl = make_template("Traffic", [](SceneObject& root) { build_car(root).externally_controlled = true; });
  rt.instantiate(tpl);
  rt.run_frames(3, kDt);
  EXPECT_EQ(trace, (Trace{"manager.before_package_setup"}));
  EXPECT_TRUE(manager.all_vehicles().empty());
  EXPECT_FALSE(manager.active_player_vehicle);
}

TEST_F(Registration, TheCarEnabledLastIsThePlayersAndEachIsRegisteredAtTheEndOfItsFrame) {
  SceneObject& a = rt.create_object("A");
  build_recording_car(a, trace);
  rt.step(kDt);
  SceneObject& b = rt.create_object("B");
  build_recording_car(b, trace);
  rt.step(kDt);
  EXPECT_EQ(manager.active_player_vehicle.get(), b.get<CarController>());
  EXPECT_EQ(manager.all_vehicles().size(), 2u);
  // Enabling A again repeats its arrival: it is the player's again at the end of that frame.
  a.set_active(false);
  a.set_active(true);
  // Toggling A has only started its arrival again; B stays the player's until the frame ends.
  EXPECT_EQ(manager.active_player_vehicle.get(), b.get<CarController>());
  rt.step(kDt);
  EXPECT_EQ(manager.active_player_vehicle.get(), a.get<CarController>());
  EXPECT_EQ(manager.all_vehicles().size(), 2u);  // listed once
  EXPECT_EQ(camera.target_vehicle.get(), a.get<CarController>());
}

TEST_F(Registration, WithTheRegisterOptionOffACarIsOnlyListed) {
  // The other tests rely on this being on by default. While it is on, a later car takes over as
  // well, not just the first one, as the test with A and B shows.
  manager.register_first_vehicle_as_player = false;
  CarController& car = make_car(rt);
  rt.step(kDt);
  EXPECT_EQ(manager.all_vehicles(), std::vector<CarController*>{&car});
  EXPECT_FALSE(manager.active_player_vehicle);
  EXPECT_FALSE(camera.target_vehicle);
}

TEST_F(Registration, ACarDisabledInItsEnableFrameIsNeverSpawned) {
  listen_spawned();
  CarController& car = make_car(rt);
  car.object().set_active(false);  // its routine ends with it
  rt.run_frames(2, kDt);
  EXPECT_EQ(trace, (Trace{"manager.before_package_setup"}));
}

TEST_F(Registration, TheThreeFormsSetTheFlagsTheyCarry) {
  struct Case {
    const char* name;
    // Number of arguments passed to register_player. A form leaves out the values it can't carry,
    // so control and engine are unused for form 1 and engine for form 2.
    int form;
    bool control, engine;
    bool want_control, want_engine;
  };
  const Case cases[] = {
      {"vehicle alone keeps both", 1, false, false, false, false},
      {"with control on", 2, true, false, true, false},
      {"with control off", 2, false, true, false, false},
      {"control and engine on", 3, true, true, true, true},
      {"control on, engine off", 3, true, false, true, false},
      {"control off, engine on", 3, false, true, false, true},
  };
  for (const Case& c : cases) {
    // No frame is stepped in this loop, so the spawned event plays no part: player, camera and
    // hook must all be done inside the register_player call.
    CarController& car = make_car(rt, c.name);
    // Both flags start as false, so a true afterwards comes from the call. With form 3 and the
    // values false, true the car ends with can_control false and engine_running true.
    car.can_control = false;
    car.engine_running = false;
    trace.clear();
    if (c.form == 1) manager.register_player(&car);
    if (c.form == 2) manager.register_player(&car, c.control);
    if (c.form == 3) manager.register_player(&car, c.control, c.engine);
    EXPECT_EQ(car.can_control, c.want_control) << c.name;
    EXPECT_EQ(car.engine_running, c.want_engine) << c.name;
    EXPECT_EQ(manager.active_player_vehicle.get(), &car) << c.name;
    EXPECT_EQ(camera.target_vehicle.get(), &car) << c.name;
    EXPECT_EQ(trace, Trace{fmt::format("manager.after_registration {} active=true camera=true", c.name)}) << c.name;
  }
}

TEST_F(Registration, ANullVehicleIsRefusedWithAnErrorLine) {
  CarController& car = make_car(rt);
  manager.register_player(&car);
  trace.clear();
  manager.register_player(nullptr, true, true);
  EXPECT_TRUE(rt.log().has(LogLevel::Error, "VehicleSceneManager: no vehicle to register"));
  EXPECT_EQ(manager.active_player_vehicle.get(), &car);
  EXPECT_TRUE(trace.empty());
}

TEST_F(Registration, WithoutAChaseCameraTheOtherStepsStillRun) {
  Runtime r;
  Trace t;
  auto& m = r.create_object("Manager").add<RecordingManager>(t);
  CarController& car = make_car(r);
  r.step(kDt);
  EXPECT_EQ(m.active_player_vehicle.get(), &car);
  EXPECT_EQ(t.back(), "manager.after_registration Car active=true camera=false");
}

TEST_F(Registration, AManagerFindsTheCameraThatCameAfterIt) {
  Runtime r;
  Trace t;
  auto& m = r.create_object("Manager").add<RecordingManager>(t);
  auto& cam = r.create_object("Camera").add<ChaseCamera>();
  CarController& car = make_car(r);
  r.step(kDt);
  EXPECT_EQ(m.active_player_camera.get(), &cam);
  EXPECT_EQ(cam.target_vehicle.get(), &car);
}

// Only a plain test: the fixture's runtime holds a chase camera. With none in the runtime the
// look-up answers without a search; one made later, in this runtime or another, is found only
// where it is, and a car registered after it gets it.
TEST(FindChaseCamera, OneMadeLaterIsFoundWhereItIsAndTheNextCarGetsIt) {
  Runtime r;
  Trace t;
  auto& m = r.create_object("Manager").add<RecordingManager>(t);
  make_car(r, "First");
  r.step(kDt);
  EXPECT_EQ(r.find_first<ChaseCamera>(), nullptr);
  EXPECT_EQ(t.back(), "manager.after_registration First active=true camera=false");

  {
    Runtime other;
    other.create_object("Camera").add<ChaseCamera>();
    EXPECT_EQ(r.find_first<ChaseCamera>(), nullptr);
    EXPECT_EQ(ChaseCamera::find(r), nullptr);
  }
  EXPECT_EQ(ChaseCamera::find(r), nullptr);
  auto& cam = r.create_object("Camera").add<ChaseCamera>();
  EXPECT_EQ(r.find_first<ChaseCamera>(), &cam);
  EXPECT_EQ(ChaseCamera::find(r), &cam);
  CarController& second = make_car(r, "Second", {5, kRideHeight, 0});
  r.step(kDt);
  EXPECT_EQ(m.active_player_camera.get(), &cam);
  EXPECT_EQ(cam.target_vehicle.get(), &second);
  cam.object().set_active(false);
  EXPECT_EQ(r.find_first<ChaseCamera>(), nullptr);

  // One of two destroyed, and freed a frame later: the other is still found.
  auto& spare = r.create_object("Spare").add<ChaseCamera>();
  // Both cameras are active before one is destroyed, so the look-up has to pass over the destroyed
  // one to reach the spare.
  cam.object().set_active(true);
  r.destroy(cam);
  r.step(kDt);
  r.step(kDt);
  EXPECT_EQ(r.find_first<ChaseCamera>(), &spare);
  EXPECT_EQ(ChaseCamera::find(r), &spare);
}

TEST_F(Registration, TheInertHookRunsBeforeThePackagesEnableStepsAndStays) {
  SceneObject& o = rt.create_object("Preview");
  o.transform().set_position({0, kRideHeight, 0});
  auto& rb = o.add<Rigidbody>();
  rb.mass = 1500;
  o.add<BoxCollider>(Vec3{1.8f, 1.0f, 4.2f}, Vec3{0, 0.8f, 0});
  // The object is inactive while the car is added, so inert can be set before the enable hook
  // reads it. On an active object the hook could run first, with inert still false.
  o.set_active(false);
  auto& car = o.add<RecordingCar>(trace);
  car.inert = true;
  o.set_active(true);
  // Full throttle for 50 frames of 0.02 s: the car must stay at rest, so nothing in the enable
  // steps or later may switch it on again.
  set_axes(rt, 1, 0);
  rt.run_seconds(1, kDt);
  EXPECT_FALSE(car.engine_running);
  EXPECT_FALSE(car.can_control);
  EXPECT_EQ(car.fuel_input, 0.0f);
  EXPECT_NEAR(car.speed(), 0.0f, 1e-3f);
  EXPECT_EQ(manager.active_player_vehicle.get(), &car);  // still registered at the end of its frame
}

TEST_F(Registration, TheDisableHookRunsAfterThePackageOnDisableDestroyAndUnload) {
  rt.register_scene(3, "map", [&](Runtime& r) {
    SceneObject& o = r.create_object("Other");
    build_recording_car(o, trace);
  });
  rt.open_scene_now(3);
  SceneObject& o = rt.create_object("Car");
  o.transform().set_position({0, kRideHeight, 0});
  auto& car = build_recording_car(o, trace);
  set_axes(rt, 1, 0);
  rt.run_frames(5, kDt);
  trace.clear();
  car.set_enabled(false);  // the package's disable steps clear the throttle first
  car.set_enabled(true);
  rt.destroy(o);
  rt.step(kDt);
  rt.open_scene_now(3);  // unloads "Other"
  EXPECT_EQ(trace, (Trace{
                       "Car.after_package_disable throttle=0",
                       "Car.before_package_enable",
                       "Car.after_package_disable throttle=0",
                       "Other.after_package_disable throttle=0",
                       "Other.before_package_setup",
                       "Other.before_package_enable",
                   }));
}

TEST_F(Registration, TheQuitHookRunsWhenTheApplicationQuits) {
  trace.clear();
  rt.quit();
  EXPECT_EQ(trace, Trace{"manager.after_package_quit"});
}

// No frame is stepped here: each change of activity or destruction must show in the very next
// look-up. The first manager keeps its place when a second one arrives; the second is answered
// while the first's object is inactive.
TEST(FindManager, TheKeptManagerIsDroppedWhenItGoesOrItsObjectIsInactive) {
  Runtime rt;
  EXPECT_EQ(VehicleSceneManager::find(rt), nullptr);
  SceneObject& first = rt.create_object("First");
  auto& a = first.add<VehicleSceneManager>();
  EXPECT_EQ(VehicleSceneManager::find(rt), &a);  // one that came later
  auto& b = rt.create_object("Second").add<VehicleSceneManager>();
  EXPECT_EQ(VehicleSceneManager::find(rt), &a);
  first.set_active(false);
  EXPECT_EQ(VehicleSceneManager::find(rt), &b);
  first.set_active(true);
  rt.destroy(b.object());
  // The last answer was b, so this shows that a kept manager is let go as soon as it is destroyed.
  EXPECT_EQ(VehicleSceneManager::find(rt), &a);
  rt.destroy(first);
  EXPECT_EQ(VehicleSceneManager::find(rt), nullptr);
}

}  // namespace
}  // namespace platform
