/*
 * Exercises what the player meets around a car: the pause menu's restart, quit, respawn and spawn,
 * the touch buttons, and small pieces such as the exhaust, the dashboard and the vehicle lists.
 * Small subclasses override the hooks meant for the game and write down when they ran, which makes
 * their order against the built-in steps visible. A new car becomes the player vehicle at the end
 * of a frame through VehicleSceneManager, so tests step the runtime before they rely on it.
 * Settings are services of the runtime and outlive a scene change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/render/environment.h"
#include "platform/render/renderer.h"
#include "platform/ui/controls.h"
#include "platform/ui/widget.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/drive_inputs.h"
#include "platform/vehicle/drive_options.h"
#include "platform/vehicle/exhaust.h"
#include "platform/vehicle/lists.h"
#include "platform/vehicle/mobile_buttons.h"
#include "platform/vehicle/scene_manager.h"
#include "platform/vehicle/settings.h"
#include "platform/vehicle/slider_color_picker.h"
#include "tests/platform/vehicle/vehicle_world.h"

namespace platform {
namespace {

using namespace testing_vehicle;
using Trace = std::vector<std::string>;

class QuitRecorder : public DriveOptionsHandler {
 public:
  // Has to be set before a hook runs, since both hooks use it without a check; the map's builder
  // does so right after add().
  Trace* trace = nullptr;

 protected:
  void after_package_start() override { trace->push_back("after_package_start"); }
  // Notes the time scale at the moment of the call, which shows that quit() restored it to 1
  // before it ran the hook.
  void after_quit() override {
    // The load takes effect at the end of the frame: the old scene is still there.
    trace->push_back(fmt::format("after_quit scale={} old scene found={}", rt().time_scale(),
                                 rt().find_path("Manager") != nullptr));
  }
};

class DriveOptions : public ::testing::Test {
 protected:
  Runtime rt;
  Trace trace;
  void SetUp() override {
    rt.register_scene(1, "menu", [](Runtime&) {});
    // Runs on every opening of the map, so a restart builds new objects under the same names. Each
    // new handler writes to the same trace.
    rt.register_scene(4, "map", [this](Runtime& r) {
      make_ground(r, 2);
      r.create_object("Manager").add<VehicleSceneManager>();
      auto& h = r.create_object("Options").add<QuitRecorder>();
      h.trace = &trace;
      SceneObject& point = r.create_object("Respawn");
      point.transform().set_position({30, kRideHeight, 40});
      h.respawn_point = &point;
    });
    // Opened at once and not at the end of a frame, so the map's objects exist when a test body
    // begins.
    rt.open_scene_now(4);
  }
  // Looked up on every call, because a restart replaces the handler; a reference kept from before
  // would point to the old scene's object.
  QuitRecorder& handler() { return *rt.find_first<QuitRecorder>(); }
  VehicleSceneManager& manager() { return *VehicleSceneManager::find(rt); }
};

TEST_F(DriveOptions, PauseResumeRestartAndQuitSetTheTimeScaleFirst) {
  rt.step(kDt);
  EXPECT_EQ(trace, Trace{"after_package_start"});
  handler().pause();
  EXPECT_EQ(rt.time_scale(), 0.0f);
  handler().resume();
  EXPECT_EQ(rt.time_scale(), 1.0f);

  handler().pause();
  // A Ref turns false once its object is destroyed. That tells the old map's object from the new
  // one, which has the same name.
  const Ref<SceneObject> before = rt.find_path("Options");
  handler().restart_scene();
  // Read before the step: the time scale is back at 1 as soon as the call returns, while the new
  // map arrives with the frame.
  EXPECT_EQ(rt.time_scale(), 1.0f);
  rt.step(kDt);
  EXPECT_EQ(rt.active_scene().build_index(), 4);
  EXPECT_NE(rt.find_path("Options"), nullptr);
  EXPECT_FALSE(before);  // a fresh copy of the map

  // The restarted map's handler has added a start entry of its own, which would spoil the exact
  // comparison below.
  trace.clear();
  handler().pause();
  handler().quit();
  EXPECT_EQ(trace, Trace{"after_quit scale=1 old scene found=true"});
  rt.step(kDt);
  EXPECT_EQ(rt.active_scene().build_index(), 1);
  EXPECT_EQ(rt.time_scale(), 1.0f);
}

TEST_F(DriveOptions, RespawnMovesThePlayerVehicleKeepingRotationAndVelocity) {
  handler().respawn();  // no player vehicle yet: nothing happens
  CarController& car = make_car(rt);
  car.transform().set_euler_angles({0, 30, 0});
  // A second of full throttle gives the car a real velocity to keep, and the frames also let the
  // manager register it as the player vehicle.
  set_axes(rt, 1, 0);
  rt.run_seconds(1, kDt);
  ASSERT_EQ(manager().active_player_vehicle.get(), &car);
  const Quat rot = car.transform().rotation();
  const Vec3 vel = car.object().get<Rigidbody>()->velocity();
  handler().respawn();
  EXPECT_TRUE(near(car.transform().position(), {30, kRideHeight, 40}));
  // Exact comparison works because no frame runs between the reading and the respawn: only
  // respawn() itself could have changed rotation or velocity.
  EXPECT_EQ(car.transform().rotation(), rot);
  EXPECT_EQ(car.object().get<Rigidbody>()->velocity(), vel);
}

TEST_F(DriveOptions, SpawnReplacesThePlayerVehicleAtItsPlace) {
  auto a = make_template("Tico", [](SceneObject& r) { build_car(r); });
  auto b = make_template("Dacia", [](SceneObject& r) { build_car(r).top_speed = 160; });
  rt.service<PackageVehicleList>().vehicles = {a, b};
  CarController& old = make_car(rt, "Old", {5, kRideHeight, 6});
  old.transform().set_euler_angles({0, 45, 0});
  // Lets the manager take the old car as the player vehicle; spawn() needs one to replace.
  rt.step(kDt);
  ASSERT_EQ(manager().active_player_vehicle.get(), &old);

  // The list has two entries, so 5 is outside. The old car must survive the refused spawn.
  handler().select_vehicle(5);
  handler().spawn();
  EXPECT_TRUE(rt.log().has(LogLevel::Error, "DriveOptionsHandler: vehicle 5 is not in the vehicle list"));
  EXPECT_EQ(manager().active_player_vehicle.get(), &old);

  handler().select_vehicle(1);
  EXPECT_EQ(handler().selected_vehicle_index, 1);
  // Copied before the call, since spawn() destroys the old car and the new one has to stand in
  // exactly this place.
  const Vec3 pos = old.transform().position();
  const Quat rot = old.transform().rotation();
  handler().spawn();
  CarController* fresh = manager().active_player_vehicle.get();  // registered at once
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->object().name(), "Dacia(Clone)");
  EXPECT_EQ(fresh->top_speed, 160);
  EXPECT_TRUE(near(fresh->transform().position(), pos));
  EXPECT_EQ(fresh->transform().rotation(), rot);
  EXPECT_TRUE(old.object().destroyed());
  rt.step(kDt);  // and handed over like any other car at the end of the frame
  // One entry only: the new car was registered at once and then handed over again at the end of
  // the frame, yet must not be listed twice, and the old car must be gone.
  EXPECT_EQ(manager().all_vehicles(), std::vector<CarController*>{fresh});
}

TEST_F(DriveOptions, SpawnRefusesAnEntryThatIsNoCarAndKeepsTheOldCar) {
  // Three kinds of entry: 0 is a proper car, 1 is an empty reference and 2 is a template with a
  // body but no car controller.
  rt.service<PackageVehicleList>().vehicles = {make_template("Tico", [](SceneObject& r) { build_car(r); }),
                                               TemplateRef{},
                                               make_template("Crate", [](SceneObject& r) { r.add<Rigidbody>(); })};
  CarController& old = make_car(rt, "Old", {5, kRideHeight, 6});
  rt.step(kDt);
  ASSERT_EQ(manager().active_player_vehicle.get(), &old);
  // Indices -1 and 3 lie just outside the list. The empty entry 1 gives the same message as an
  // index outside it, while entry 2 has a message of its own.
  struct Case {
    int index;
    const char* error;
  };
  const Case cases[] = {
      {-1, "DriveOptionsHandler: vehicle -1 is not in the vehicle list"},
      {3, "DriveOptionsHandler: vehicle 3 is not in the vehicle list"},
      {1, "DriveOptionsHandler: vehicle 1 is not in the vehicle list"},
      {2, "DriveOptionsHandler: vehicle 2 of the vehicle list has no car controller"},
  };
  for (const Case& c : cases) {
    handler().select_vehicle(c.index);
    handler().spawn();
    // Gives work put off to the end of the frame a chance to happen, so that a late destruction or
    // registration would show in the checks below.
    rt.step(kDt);
    EXPECT_TRUE(rt.log().has(LogLevel::Error, c.error)) << c.index;
    EXPECT_FALSE(old.object().destroyed()) << c.index;
    EXPECT_EQ(manager().active_player_vehicle.get(), &old) << c.index;
    // No copy of the crate may be left behind in the scene, even though its template could have
    // been instantiated.
    EXPECT_EQ(rt.find_path("Crate(Clone)"), nullptr) << c.index;
  }
}

TEST_F(DriveOptions, SpawnWithoutAPlayerVehicleDoesNothing) {
  // The list is filled, so the missing player vehicle is what stops the spawn. That is logged as a
  // warning, not as an error.
  rt.service<PackageVehicleList>().vehicles = {make_template("Tico", [](SceneObject& r) { build_car(r); })};
  handler().spawn();
  EXPECT_TRUE(rt.log().has(LogLevel::Warning, "DriveOptionsHandler: no player vehicle to replace"));
  EXPECT_EQ(rt.find_path("Tico(Clone)"), nullptr);
}

TEST_F(DriveOptions, BehaviourControllerAndQualityGoToTheirSettings) {
  auto& settings = rt.service<VehicleSettings>();
  EXPECT_TRUE(handler().apply_behaviour(2));
  EXPECT_EQ(settings.behaviour_index(), 2);
  EXPECT_EQ(settings.behaviour().name, "Drift");
  EXPECT_TRUE(rt.log().has(LogLevel::Info, "Behaviour changed to Drift"));
  // A refused index returns false, logs an error and leaves the earlier preset 2 in force.
  EXPECT_FALSE(handler().apply_behaviour(9));
  EXPECT_TRUE(rt.log().has(LogLevel::Error, "Behaviour preset 9 does not exist"));
  EXPECT_EQ(settings.behaviour_index(), 2);

  EXPECT_TRUE(handler().set_mobile_controller(3));
  EXPECT_EQ(settings.mobile_controller(), MobileController::Joystick);
  EXPECT_TRUE(rt.log().has(LogLevel::Info, "Mobile controller changed to Joystick"));
  // The accepted types are 0 to 3, so -1 and 4 are the nearest values outside; the joystick chosen
  // before has to stay.
  EXPECT_FALSE(handler().set_mobile_controller(-1));
  EXPECT_FALSE(handler().set_mobile_controller(4));
  EXPECT_EQ(settings.mobile_controller(), MobileController::Joystick);

  handler().set_quality(4);
  EXPECT_EQ(rt.service<QualitySettings>().level(), 4);
  EXPECT_TRUE(rt.service<QualitySettings>().last_applied_expensive());

  // The settings are the run's, not the scene's.
  settings.automatic_gear = false;
  settings.light_projector = true;
  // Opens the empty menu scene, which replaces the map and its handler, and then reads all four
  // settings again from the runtime.
  rt.open_scene_now(1);
  EXPECT_EQ(rt.service<VehicleSettings>().behaviour_index(), 2);
  EXPECT_EQ(rt.service<VehicleSettings>().mobile_controller(), MobileController::Joystick);
  EXPECT_FALSE(rt.service<VehicleSettings>().automatic_gear);
  EXPECT_TRUE(rt.service<VehicleSettings>().light_projector);
}

// ---- Mobile drive buttons ------------------------------------------------------------------

class RecordingButtons : public MobileDriveButtons {
 public:
  Trace* trace = nullptr;

 protected:
  void before_enable_buttons() override {
    // The fixture hides the left button at the start, so "false" here proves that the hook ran
    // before the buttons were switched on.
    const bool left = left_button && left_button->object().active_self();
    trace->push_back(fmt::format("pedal choice, left shown={}", left));
  }
};

class MobileButtons : public ::testing::Test {
 protected:
  Runtime rt;
  Trace trace;
  VehicleSceneManager& manager = rt.create_object("Manager").add<VehicleSceneManager>();
  // Declared after rt and trace because make_buttons() uses both while the fixture is being built.
  RecordingButtons& buttons = make_buttons();

  // Builds one button under a holder of its own. Tests either send a pointer event through the
  // PointerArea or call press() on the button directly. A gradual button rises with time, a plain
  // one gives its full value at once.
  DriveButton& button(const char* name, DriveButtonKind kind, bool gradual = false) {
    SceneObject& o = rt.create_object(name, &rt.create_object(fmt::format("{}Holder", name)));
    o.add<PointerArea>();
    auto& b = o.add<DriveButton>();
    b.kind = kind;
    b.gradual = gradual;
    return b;
  }
  RecordingButtons& make_buttons() {
    SceneObject& o = rt.create_object("Controls");
    // Kept inactive while the fields are filled in, so that the component wakes at the
    // set_active(true) below with its buttons and trace in place.
    o.set_active(false);
    auto& m = o.add<RecordingButtons>();
    m.trace = &trace;
    m.gas_pedal = &button("Gas", DriveButtonKind::Gas);
    m.gradual_gas_pedal = &button("GradualGas", DriveButtonKind::Gas, true);
    m.brake_pedal = &button("Brake", DriveButtonKind::Brake);
    m.left_button = &button("Left", DriveButtonKind::SteerLeft);
    m.right_button = &button("Right", DriveButtonKind::SteerRight);
    m.steering_wheel = &rt.create_object("Wheel");
    m.joystick = &rt.create_object("Joystick");
    m.left_button->object().set_active(false);
    o.set_active(true);
    return m;
  }
};

TEST_F(MobileButtons, BothGasPedalsAreSummedIntoTheThrottle) {
  rt.step(kDt);
  auto& in = rt.service<VehicleInputs>();
  EXPECT_EQ(in.read().throttle, 0.0f);
  buttons.gradual_gas_pedal->object().get<PointerArea>()->pointer_down({});
  rt.run_seconds(0.3, kDt);
  EXPECT_NEAR(in.read().throttle, 0.3f, 1e-4f);  // the gradual pedal rises over a second
  // No frame runs from here on, so the gradual pedal stays at 0.3 and each read() sums afresh: 0.3
  // + 1 = 1.3, clamped to 1, and after the release 0.3 + 0.5 from the axis = 0.8.
  buttons.gas_pedal->press();
  EXPECT_EQ(in.read().throttle, 1.0f);  // summed, then clamped
  buttons.gas_pedal->release();
  set_axes(rt, 0.5f, 0);
  EXPECT_NEAR(in.read().throttle, 0.8f, 1e-4f);  // the axis counts too
  // A hidden pedal counts for nothing.
  buttons.gradual_gas_pedal->object().set_active(false);
  // Only the axis is left: the hidden pedal was never released, yet its 0.3 no longer counts.
  EXPECT_NEAR(in.read().throttle, 0.5f, 1e-4f);
  // Brake and steer buttons.
  buttons.brake_pedal->press();
  buttons.right_button->press();
  EXPECT_EQ(in.read().brake, 1.0f);
  EXPECT_EQ(in.read().steer, 1.0f);
}

TEST_F(MobileButtons, APedalAloneDrivesTheCar) {
  make_ground(rt, 2);
  CarController& car = make_car(rt);
  rt.step(kDt);
  // No axis is set, so the whole way from the button through the inputs to the car's engine has to
  // work for the car to move.
  buttons.gas_pedal->press();
  rt.run_seconds(2, kDt);
  EXPECT_GT(car.speed(), 20.0f);
}

TEST_F(MobileButtons, EnableTheirButtonsOnStartAndWhenThePlayerVehicleChanges) {
  rt.step(kDt);
  EXPECT_TRUE(trace.empty());  // no player vehicle yet
  CarController& a = make_car(rt, "A");
  rt.step(kDt);  // registered at the end of this frame
  rt.step(kDt);
  EXPECT_EQ(trace, Trace{"pedal choice, left shown=false"});  // the game's step runs first
  EXPECT_TRUE(buttons.left_button->object().active_self());
  // A further frame with the same player vehicle must not enable the buttons again; the count
  // follows changes, not frames.
  rt.step(kDt);
  EXPECT_EQ(buttons.enable_count(), 1);
  make_car(rt, "B");
  rt.run_frames(2, kDt);
  EXPECT_EQ(buttons.enable_count(), 2);
  rt.service<VehicleSettings>().mobile_controls = false;
  // Makes A the player again without creating a car. It is a real change of player, so the count
  // staying at 2 is due to mobile_controls being off.
  manager.register_player(&a);
  rt.step(kDt);
  EXPECT_EQ(buttons.enable_count(), 2);
}

TEST_F(MobileButtons, LayOutTheSteeringForTheControllerType) {
  struct Case {
    int type;
    // Which of the three ways to steer is shown: type 0 the arrows, 2 the steering wheel, 3 the
    // joystick, and type 1 none of them.
    bool arrows, wheel, stick;
  };
  for (const Case& c : {Case{0, true, false, false}, Case{1, false, false, false}, Case{2, false, true, false},
                        Case{3, false, false, true}}) {
    rt.service<VehicleSettings>().set_mobile_controller(c.type);
    // The layout is applied when the player vehicle changes, so each type needs a new car; setting
    // the type alone would not rearrange the buttons.
    make_car(rt, fmt::format("Car{}", c.type));
    rt.run_frames(2, kDt);
    EXPECT_EQ(buttons.left_button->object().active_self(), c.arrows) << c.type;
    EXPECT_EQ(buttons.right_button->object().active_self(), c.arrows) << c.type;
    EXPECT_EQ(buttons.steering_wheel->active_self(), c.wheel) << c.type;
    EXPECT_EQ(buttons.joystick->active_self(), c.stick) << c.type;
    EXPECT_TRUE(buttons.brake_pedal->object().active_self()) << c.type;
  }
}

// ---- Small pieces ----------------------------------------------------------------------------

class StartRecorder : public Exhaust {
 public:
  // Starts as true, so that false afterwards proves both that the hook ran and that the car had
  // not been found by then.
  bool had_car_before = true;

 protected:
  void before_package_start() override { had_car_before = car() != nullptr; }
};

TEST(ExhaustTest, TheGamesStepRunsBeforeTheStartUpAndTheFlameFollowsTheCar) {
  Runtime rt;
  make_ground(rt, 2);
  CarController& car = make_car(rt);
  SceneObject& pipe = rt.create_object("Exhaust", &car.object());
  auto& ex = pipe.add<StartRecorder>();
  ex.flame = &rt.create_object("Flame", &pipe);
  // Null until the flame object gets a Renderer, and found straight after that without a frame in
  // between.
  EXPECT_EQ(ex.flame_renderer(), nullptr);
  Renderer& flame_renderer = ex.flame->add<Renderer>();
  EXPECT_EQ(ex.flame_renderer(), &flame_renderer);
  rt.step(kDt);
  EXPECT_FALSE(ex.had_car_before);
  EXPECT_EQ(ex.car(), &car);
  EXPECT_FALSE(ex.flame->active_self());
  // The preview shows the flame by itself, with the car's flame flag not yet set here and no
  // throttle given.
  ex.flame_preview = true;
  rt.step(kDt);
  EXPECT_TRUE(ex.flame->active_self());
  ex.flame_preview = false;
  car.exhaust_flame = true;
  set_axes(rt, 1, 0);
  // Two frames give the new axis value time to pass through the car and reach the exhaust.
  rt.run_frames(2, kDt);
  EXPECT_TRUE(ex.flame->active_self());  // full throttle with the flame flag on
  // The flag is still on, so half throttle alone is what puts the flame out.
  set_axes(rt, 0.5f, 0);
  rt.run_frames(2, kDt);
  EXPECT_FALSE(ex.flame->active_self());
}

class SetupRecorder : public DropdownInitialiser {
 public:
  bool saw_dropdown = false;

 protected:
  void on_created() override { saw_dropdown = dropdown() != nullptr; }
};

TEST(DropdownInitialiserTest, TheGamesSetUpRunsWhenCreatedWithTheDropdownFound) {
  Runtime rt;
  SceneObject& o = rt.create_object("DriveMode");
  // While the object is inactive, adding the component does not run on_created. The check before
  // set_active(true) confirms that, and the one after it shows that the hook then finds the
  // dropdown.
  o.set_active(false);
  auto& d = o.add<Dropdown>();
  auto& init = o.add<SetupRecorder>();
  EXPECT_FALSE(init.saw_dropdown);
  o.set_active(true);
  EXPECT_TRUE(init.saw_dropdown);
  EXPECT_EQ(init.dropdown(), &d);
}

TEST(SliderColorPickerTest, ReadsItsThreeSliders) {
  Runtime rt;
  auto& p = rt.create_object("Picker").add<SliderColorPicker>();
  // Without sliders each channel reads 0 and alpha stays 1, so an unwired picker gives opaque
  // black.
  EXPECT_EQ(p.color(), Color(0, 0, 0, 1));
  auto slider = [&](float v) {
    auto& s = rt.create_object("S").add<Slider>();
    s.set_value(v);
    return &s;
  };
  // Three different values, so swapped channels would show. All three are exact in binary, which
  // allows the exact comparison.
  p.red_slider = slider(1);
  p.green_slider = slider(0.5f);
  p.blue_slider = slider(0.25f);
  EXPECT_EQ(p.color(), Color(1, 0.5f, 0.25f, 1));
}

TEST(DashboardTest, ShowsThePlayerCarsSpeed) {
  Runtime rt;
  make_ground(rt, 2);
  rt.create_object("Manager").add<VehicleSceneManager>();
  auto& dash = rt.create_object("Dashboard").add<Dashboard>();
  CarController& car = make_car(rt);
  set_axes(rt, 1, 0);
  rt.run_seconds(2, kDt);
  // The display cuts the fraction off and does not round: 23.9 would show as 23.
  EXPECT_EQ(dash.shown_speed(), static_cast<int>(car.speed()));
  EXPECT_GT(dash.shown_speed(), 20);
}

TEST(DashboardTest, FindsACarThatComesLaterAndForgetsOneThatGoes) {
  Runtime rt;
  make_ground(rt, 2);
  rt.create_object("Manager").add<VehicleSceneManager>();
  auto& dash = rt.create_object("Dashboard").add<Dashboard>();
  // The throttle is held before there is a car, so the 0 below comes from the missing car and not
  // from missing input.
  set_axes(rt, 1, 0);
  rt.run_frames(5, kDt);
  EXPECT_EQ(dash.shown_speed(), 0);

  CarController& first = make_car(rt, "First");
  rt.run_seconds(2, kDt);
  EXPECT_EQ(dash.shown_speed(), static_cast<int>(first.speed()));
  EXPECT_GT(dash.shown_speed(), 20);
  rt.destroy(first.object());
  // One frame after the car is destroyed is enough for the display to drop to 0 instead of holding
  // the last speed.
  rt.run_frames(1, kDt);
  EXPECT_EQ(dash.shown_speed(), 0);

  // The scene's manager replaced, with a car of its own: the new one is read.
  rt.destroy(*rt.find_path("Manager"));
  // A frame passes with no manager in the scene at all, which the dashboard has to survive before
  // it picks up the new one.
  rt.run_frames(1, kDt);
  rt.create_object("Manager2").add<VehicleSceneManager>();
  CarController& second = make_car(rt, "Second", {0, kRideHeight, 30});
  rt.run_seconds(1, kDt);
  EXPECT_EQ(dash.shown_speed(), static_cast<int>(second.speed()));
  // A lower bound than for the first car, since this one has driven for 1 s and not 2.
  EXPECT_GT(dash.shown_speed(), 5);
}

TEST(DemoVehicleListTest, ReadsTemplateCarsWithoutWakingThem) {
  Runtime rt;
  // The second entry is null, so index 1 lies inside the list but holds no car. It gives nullptr
  // just as 2 and -1 do.
  rt.service<DemoVehicleList>().vehicles = {make_template("Tico", [](SceneObject& r) { build_car(r).top_speed = 150; }),
                                            nullptr};
  const CarController* c = rt.service<DemoVehicleList>().prototype_car(0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->top_speed, 150);
  // The car is read inside its template, which stays inactive: reading a value spawns nothing.
  EXPECT_FALSE(c->object().active_in_hierarchy());
  EXPECT_EQ(rt.service<DemoVehicleList>().prototype_car(1), nullptr);
  EXPECT_EQ(rt.service<DemoVehicleList>().prototype_car(2), nullptr);
  EXPECT_EQ(rt.service<DemoVehicleList>().prototype_car(-1), nullptr);
}

}  // namespace
}  // namespace platform
