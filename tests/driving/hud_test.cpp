// The walk/drive HUD (leaving and entering the car, the enter-button rule, the stored walker
// and gearbox choices, one HUD a scene) and the driver model.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "driving/DriverScript.h"
#include "driving/emptyui.h"
#include "platform/core/runtime.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animator.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/settings.h"

namespace driving_test {
namespace {

using namespace platform;
using Trace = std::vector<std::string>;

// Exercises the emptyui HUD and the DriverScript model inside a Runtime built in memory, without
// loading a real map. The Hud fixture wires up a scene whose components, dashboard and log sink
// write to one shared trace, so a test can check the order of side effects across objects and not
// just the final state. Stored preferences are the main input: those read at start must be written
// before start(), which wakes the HUD, runs a frame, hands over the car and empties the trace. The
// Driver fixture is a smaller scene that feeds steering to a car and reads back what reaches the
// animator.
constexpr double kFrame = 0.02;

// Writes "<object> shown" and "<object> hidden" as its object is switched on and off.
class Shown : public Component {
 public:
  explicit Shown(Trace& t) : trace_(&t) {}

 protected:
  void on_enable() override { trace_->push_back(object().name() + " shown"); }
  void on_disable() override { trace_->push_back(object().name() + " hidden"); }

 private:
  Trace* trace_;
};

// Stands in for the HUD's dashboard so that switching the component itself on or off leaves a
// line. Shown objects write their own name instead, which is why a fixed text is enough here.
class RecordingDashboard : public Dashboard {
 public:
  explicit RecordingDashboard(Trace& t) : trace_(&t) {}

 protected:
  void on_enable() override { trace_->push_back("dashboard enabled"); }
  void on_disable() override { trace_->push_back("dashboard disabled"); }

 private:
  Trace* trace_;
};

// A HUD with every reference set, a parked car (kinematic, so it stays exactly where a test puts
// it) with a driver model, and the two walkers, switched off. Log lines go into the trace too.
struct Hud {
  Runtime rt;
  Trace trace;
  emptyui* hud = nullptr;
  SceneObject* car = nullptr;
  CarController* controller = nullptr;
  Rigidbody* body = nullptr;
  SceneObject* fpp = nullptr;
  SceneObject* tpp_root = nullptr;
  SceneObject* tpp_body = nullptr;

  // Creates a root object when parent is null, otherwise a child. The recorder goes on before
  // set_active, so it is already in place when the initial state is set; whatever this writes
  // during setup is dropped by start().
  SceneObject& shown(const char* name, bool active = true, SceneObject* parent = nullptr) {
    SceneObject& o = rt.create_object(name, parent);
    o.add<Shown>(trace);
    o.set_active(active);
    return o;
  }

  // The log sink captures this and the recorders keep a pointer to trace, so a Hud has to stay
  // where it was built: a copy or a move would leave them writing to the old object.
  Hud() {
    rt.log().set_sink([this](const LogLine& l) { trace.push_back("log " + l.text); });
    rt.create_object("Ground").add<BoxCollider>(Vec3{100, 1, 100}, Vec3{0, -0.5f, 0});
    car = &rt.create_object("Car");
    car->set_tag("Masina");
    car->transform().set_position({10, 0.5f, 5});
    car->transform().set_euler_angles({0, 90, 0});  // heading east
    body = &car->add<Rigidbody>();
    body->is_kinematic = true;
    controller = &car->add<CarController>();
    SceneObject& driver = rt.create_object("Driver", car);
    auto& model = driver.add<DriverScript>();
    model.a = shown("Body", true, &driver);
    model.b = shown("Head", true, &driver);

    // The first-person walker is a single object that is both switched and moved. The third-person
    // one is split: the root is switched on and off, while the child body is what gets placed and
    // measured.
    fpp = &shown("FPP_character", false);
    tpp_root = &shown("TPP_Controler", false);
    tpp_body = &rt.create_object("TPP_Player", tpp_root);

    SceneObject& h = rt.create_object("Hud");
    // Switched off before the component is added, so that the HUD does not wake until start(),
    // when the references below are in place.
    h.set_active(false);
    hud = &h.add<emptyui>();
    hud->setings = &rt.service<VehicleSettings>();
    hud->FPP_character = fpp;
    hud->TPP_Controler = tpp_root;
    hud->TPP_Player = tpp_body;
    // This button and BackToCar begin hidden and the other controls begin shown, which matches
    // sitting in the car. The first Exitcar() therefore makes a real change to the controls it
    // touches and leaves a line for them.
    hud->enterbutton = shown("EnterCar", false);
    hud->fppbtn = shown("FirstPerson");
    hud->tppbtn = shown("ThirdPerson");
    hud->manual = shown("Manual");
    hud->automatic = shown("Automatic");
    hud->vehiclecontrols = shown("VehicleControls");
    hud->vitezometru = shown("Speedometer");
    hud->carcamera = shown("CarCamera");
    hud->exitcarbutton = shown("ExitCar");
    hud->mobilecardrag = shown("CarDrag");
    hud->teleportbutton = shown("BackToCar", false);
    hud->cardashboard = rt.create_object("Dashboard").add<RecordingDashboard>(trace);
    hud->gearup = shown("GearUp");
    hud->geargoun = shown("GearDown");
  }

  // Wakes and starts the HUD (and the driver model), then hands it the car.
  void start(bool with_car = true) {
    // The order matters: the HUD reads the stored choices as it starts, so tests write those
    // before calling this. The trace is cleared last, which keeps setup and gearbox lines out of
    // the expected sequences.
    hud->object().set_active(true);
    frames(1);
    if (with_car) hud->GetCar(*car);
    trace.clear();
  }
  void frames(int n) { rt.run_frames(n, kFrame); }
  // Looks at the whole parent chain, so an object that is on under a hidden parent counts as
  // hidden. The reference must be set, as it is dereferenced unchecked.
  bool active(const Ref<SceneObject>& o) const { return o->active_in_hierarchy(); }
};

// One recorded exit or entry. An empty optional leaves the key unwritten, which is a different
// case from storing 0.
struct HandOverCase {
  const char* name;
  std::optional<int> character;  // "HorizontalSelector_Character"
  std::optional<int> driver;     // "driver", stored once the driver model is shown
  bool exit_first;               // the case records the entry after an exit
  Trace expected;
};

void PrintTo(const HandOverCase& c, std::ostream* os) { *os << c.name; }

class HudHandOver : public ::testing::TestWithParam<HandOverCase> {};

TEST_P(HudHandOver, ShowsHidesAndEnablesInOrder) {
  const HandOverCase& c = GetParam();
  Hud h;
  if (c.character) h.rt.prefs().set_int("HorizontalSelector_Character", *c.character);
  h.start();  // the driver model starts shown
  // Written after start() because the driver model reads the same key when it starts. With 1
  // stored earlier, Body and Head would already be hidden and the exit would have no lines to
  // write for them.
  if (c.driver) h.rt.prefs().set_int("driver", *c.driver);
  if (c.exit_first) {
    h.hud->Exitcar();
    h.frames(1);  // the walker stands within reach: the enter button shows
    // The exit leaves the walker 2 m to the side and 2 m up, about 2.83 m away and so under the 4
    // m limit. The button must be on here, or the entry would have no "EnterCar hidden" line to
    // record.
    ASSERT_TRUE(h.active(h.hud->enterbutton));
    h.trace.clear();
    h.hud->Entercar();
    EXPECT_TRUE(h.controller->engine_running);
    EXPECT_TRUE(h.controller->can_control);
    EXPECT_TRUE(h.hud->isincar);
  } else {
    h.hud->Exitcar();
    EXPECT_FALSE(h.controller->engine_running);
    EXPECT_FALSE(h.controller->can_control);
    EXPECT_FALSE(h.hud->isincar);
  }
  // Compares the whole list, so a missing, extra or swapped step fails.
  EXPECT_EQ(h.trace, c.expected);
}

// The controls of the seated view go first, then the way back to the car and the walker appear,
// and the driver model is hidden last.
const Trace kExitFirstPerson{"log exit",          "log disablecar",   "dashboard disabled",  "VehicleControls hidden",
                             "CarDrag hidden",    "ExitCar hidden",   "CarCamera hidden",    "Speedometer hidden",
                             "BackToCar shown",   "FPP_character shown", "Body hidden",      "Head hidden"};
// Differs from the first-person list only in the walker, which is named by its root,
// TPP_Controler, and not by the body that is moved.
const Trace kExitThirdPerson{"log exit",          "log disablecar",   "dashboard disabled",  "VehicleControls hidden",
                             "CarDrag hidden",    "ExitCar hidden",   "CarCamera hidden",    "Speedometer hidden",
                             "BackToCar shown",   "TPP_Controler shown", "Body hidden",      "Head hidden"};
// The driver model comes back before anything else and the walker goes last, after the car's
// camera is on again.
const Trace kEnterWithDriver{"Body shown",          "Head shown",         "BackToCar hidden",   "dashboard enabled",
                             "CarDrag shown",       "ExitCar shown",      "VehicleControls shown", "Speedometer shown",
                             "CarCamera shown",     "EnterCar hidden",    "FPP_character hidden"};
// The same entry with the option set to 1: the two driver lines are absent and the rest keeps its
// order.
const Trace kEnterWithoutDriver{"BackToCar hidden",   "dashboard enabled", "CarDrag shown",
                                "ExitCar shown",      "VehicleControls shown", "Speedometer shown",
                                "CarCamera shown",    "EnterCar hidden",    "FPP_character hidden"};

// The third row stores 1 and still expects the plain exit list, since hiding the driver ignores
// the option and only showing it on entry obeys it. Case names become test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Sequences, HudHandOver,
    ::testing::Values(HandOverCase{"ExitFirstPerson", {}, {}, false, kExitFirstPerson},
                      HandOverCase{"ExitThirdPerson", 1, {}, false, kExitThirdPerson},
                      HandOverCase{"ExitHidesTheDriverWhateverTheOption", {}, 1, false, kExitFirstPerson},
                      HandOverCase{"EnterShowsTheDriver", {}, 0, true, kEnterWithDriver},
                      HandOverCase{"EnterLeavesAHiddenDriverHidden", {}, 1, true, kEnterWithoutDriver}),
    [](const ::testing::TestParamInfo<HandOverCase>& info) { return std::string(info.param.name); });

// With the car at (10, 0.5, 5) the walker lands at (8, 2.5, 5): 2 m less in x, 2 m more in height,
// the same z.
TEST(Hud, ExitPlacesTheWalkerWestOfAndAboveTheCarFacingItsHeading) {
  Hud h;
  h.start();
  // Both velocities start non-zero so that clearing one and keeping the other can be told apart.
  h.body->set_velocity({5, 0, 3});
  h.body->set_angular_velocity({0, 1, 0});
  h.hud->Exitcar();
  const Transform& t = h.fpp->transform();
  EXPECT_TRUE(near(t.position(), {8, 2.5f, 5}));
  EXPECT_TRUE(near(t.forward(), {1, 0, 0}));  // east
  EXPECT_TRUE(near(t.up(), {0, 1, 0}));       // upright
  // The car stops moving, but not spinning.
  EXPECT_EQ(h.body->velocity(), Vec3{});
  EXPECT_EQ(h.body->angular_velocity(), (Vec3{0, 1, 0}));

  // A tilted car still leaves the walker upright.
  h.hud->Entercar();
  // Pitch 20 and roll 10 are added to the same heading of 90 degrees. Only the heading may reach
  // the walker, so forward stays level and due east. The looser tolerance below allows for
  // rounding when the heading is taken out of a tilted rotation.
  h.car->transform().set_euler_angles({20, 90, 10});
  h.hud->Exitcar();
  EXPECT_TRUE(near(t.forward(), {1, 0, 0}, 1e-3f));
  EXPECT_TRUE(near(t.up(), {0, 1, 0}, 1e-3f));

  // Back to the car: the walker stands at the car's origin.
  h.hud->Teleportbacktovehicle();
  EXPECT_TRUE(near(t.position(), {10, 0.5f, 5}));
}

// Nothing is wired up and GetCar() is not called, so these calls must get past null references.
// The in-car flag still follows the last call, Entercar(), and dist keeps its initial 10 because
// there is no car to measure to.
TEST(Hud, WithoutACarOrReferencesItSkipsThoseSteps) {
  Runtime rt;
  SceneObject& h = rt.create_object("Hud");
  auto& hud = h.add<emptyui>();
  rt.run_frames(1, kFrame);
  hud.Exitcar();
  hud.Teleportbacktovehicle();
  hud.Entercar();
  hud.SetTpp();
  hud.Disableautogear();
  rt.run_frames(1, kFrame);
  EXPECT_TRUE(hud.isincar);
  EXPECT_EQ(hud.dist, 10.0f);
}

struct EnterButtonCase {
  const char* name;
  float offset;          // metres east of the car
  bool in_car;           // entered again after the exit
  bool choose_other;     // the third-person walker chosen while walking in first person
  bool shown;
};

void PrintTo(const EnterButtonCase& c, std::ostream* os) { *os << c.name; }

class HudEnterButton : public ::testing::TestWithParam<EnterButtonCase> {};

TEST_P(HudEnterButton, ShowsWithinFourMetresWhileWalking) {
  const EnterButtonCase& c = GetParam();
  Hud h;
  h.start();
  h.hud->Exitcar();
  if (c.in_car) {
    h.hud->Entercar();
    // Entering switched the walker off. Turning it back on leaves being in the car as the only
    // reason for the button to stay hidden.
    h.fpp->set_active(true);
  }
  if (c.choose_other) {
    h.hud->SetTpp();
    // Puts the newly chosen body at the same 3.99 m, so distance alone would show the button. It
    // stays hidden because the chosen walker's root is still off.
    h.tpp_body->transform().set_position(h.car->transform().position() + Vec3{c.offset, 0, 0});
  }
  h.fpp->transform().set_position(h.car->transform().position() + Vec3{c.offset, 0, 0});
  // The distance and the button are worked out once a frame, so the new position has no effect
  // until one has run.
  h.frames(1);
  EXPECT_NEAR(h.hud->dist, c.offset, 1e-5f);
  EXPECT_EQ(h.active(h.hud->enterbutton), c.shown);
  // The walker on screen stays what it was.
  EXPECT_EQ(h.fpp->active_self(), true);
}

// The limit is strict: 3.99 shows the button and 4.0 does not. The car's x of 10 plus 4.0 is exact
// in float, so rounding does not blur the edge.
INSTANTIATE_TEST_SUITE_P(
    Distances, HudEnterButton,
    ::testing::Values(EnterButtonCase{"JustInside", 3.99f, false, false, true},
                      EnterButtonCase{"AtFourMetres", 4.0f, false, false, false},
                      EnterButtonCase{"InTheCar", 3.99f, true, false, false},
                      EnterButtonCase{"ChosenWalkerNotOnScreen", 3.99f, false, true, false}),
    [](const ::testing::TestParamInfo<EnterButtonCase>& info) { return std::string(info.param.name); });

TEST(Hud, BeforeTheCarArrivesTheEnterButtonStaysHidden) {
  Hud h;
  h.start(false);
  h.hud->Exitcar();
  // If a missing car were treated as standing at the origin, this walker would be 0 m from it and
  // the button would show. The distance has to stay at its initial 10, which is out of reach.
  h.fpp->transform().set_position({0, 0, 0});
  h.frames(3);
  EXPECT_EQ(h.hud->dist, 10.0f);
  EXPECT_FALSE(h.active(h.hud->enterbutton));
  EXPECT_TRUE(h.rt.log().has("exit"));
}

struct ChoiceCase {
  const char* name;
  std::optional<int> character;       // "HorizontalSelector_Character"
  std::optional<std::string> manual;  // "ManualSwitch"
  bool third_person;
  bool manual_gearbox;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class HudChoices : public ::testing::TestWithParam<ChoiceCase> {};

// Both choices are stored before start() and checked through what the HUD exposes: its walker
// references, the buttons and the values it writes back.
TEST_P(HudChoices, FollowTheStoredSelectorAndSwitch) {
  const ChoiceCase& c = GetParam();
  Hud h;
  if (c.character) h.rt.prefs().set_int("HorizontalSelector_Character", *c.character);
  if (c.manual) h.rt.prefs().set_string("ManualSwitch", *c.manual);
  h.start();
  SceneObject* body = c.third_person ? h.tpp_body : h.fpp;
  SceneObject* walker = c.third_person ? h.tpp_root : h.fpp;
  // player is the object that gets placed and tppcontroler the one that gets switched; in first
  // person they are the same object.
  EXPECT_EQ(h.hud->player.get(), body);
  EXPECT_EQ(h.hud->tppcontroler.get(), walker);
  EXPECT_FALSE(walker->active_self());
  // The button on offer is the one for the other view, so fppbtn shows in third person. The
  // gearbox buttons below work the same way: "automatic" is visible while the gearbox is manual.
  EXPECT_EQ(h.active(h.hud->fppbtn), c.third_person);
  EXPECT_EQ(h.active(h.hud->tppbtn), !c.third_person);
  // The default of -1 makes a key that was not written fail, where a default of 0 would pass as
  // first person.
  EXPECT_EQ(h.rt.prefs().get_int("TPP", -1), c.third_person ? 1 : 0);

  EXPECT_EQ(h.rt.prefs().get_int("gear", -1), c.manual_gearbox ? 1 : 0);
  EXPECT_EQ(h.rt.service<VehicleSettings>().automatic_gear, !c.manual_gearbox);
  EXPECT_EQ(h.active(h.hud->gearup), c.manual_gearbox);
  EXPECT_EQ(h.active(h.hud->geargoun), c.manual_gearbox);
  EXPECT_EQ(h.active(h.hud->automatic), c.manual_gearbox);
  EXPECT_EQ(h.active(h.hud->manual), !c.manual_gearbox);
}

// Only character 1 selects third person; 0, 2, a huge value and a missing key fall back to first
// person. Only the exact text "true" selects the manual gearbox, so "True" and an empty string
// mean automatic.
INSTANTIATE_TEST_SUITE_P(
    Keys, HudChoices,
    ::testing::Values(ChoiceCase{"NothingStored", {}, {}, false, false},
                      ChoiceCase{"ThirdPersonManual", 1, "true", true, true},
                      ChoiceCase{"CharacterZero", 0, "false", false, false},
                      ChoiceCase{"CharacterTwoIsFirstPerson", 2, {}, false, false},
                      ChoiceCase{"CharacterHuge", INT_MAX, {}, false, false},
                      ChoiceCase{"ManualOtherCaseIsAutomatic", {}, "True", false, false},
                      ChoiceCase{"ManualEmpty", {}, "", false, false}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// SetTpp() changes which walker the HUD refers to without switching either one. Entercar() then
// hides the third-person root, which was already off, and the first-person walker stays visible
// until the test turns it off by hand.
TEST(Hud, ANewWalkerChoiceTakesEffectAtTheNextExit) {
  Hud h;
  h.start();
  h.hud->Exitcar();
  h.hud->SetTpp();
  EXPECT_TRUE(h.fpp->active_self());  // the first-person walker stays on screen
  EXPECT_FALSE(h.tpp_root->active_self());
  h.hud->Entercar();
  EXPECT_FALSE(h.tpp_root->active_self());
  EXPECT_TRUE(h.fpp->active_self());  // entering switches off the walker now chosen only
  h.fpp->set_active(false);
  h.hud->Exitcar();
  EXPECT_TRUE(h.tpp_root->active_self());
  EXPECT_TRUE(near(h.tpp_body->transform().position(), {8, 2.5f, 5}));
}

// Each scene builds two HUDs. The one created first keeps the instance slot and the other is
// removed together with its object, so later lookups find a single HUD.
TEST(Hud, OneHudAScene) {
  Runtime rt;
  auto build = [](Runtime& r) {
    r.create_object("Hud").add<emptyui>();
    r.create_object("Hud2").add<emptyui>();
  };
  rt.register_scene(2, "Map1", build);
  rt.register_scene(3, "Map2", build);
  rt.open_scene_now(2);
  rt.run_frames(1, kFrame);
  SceneObject* first = rt.find_path("Hud");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(emptyui::instance(rt).get(), first->get<emptyui>());
  EXPECT_EQ(rt.find_path("Hud2"), nullptr);  // its whole object went
  // The next map's HUD takes the place of the one that went with its scene.
  rt.open_scene_now(3);
  rt.run_frames(1, kFrame);
  ASSERT_NE(rt.find_path("Hud"), nullptr);
  EXPECT_EQ(emptyui::instance(rt).get(), rt.find_path("Hud")->get<emptyui>());
}

// ---- The driver model ------------------------------------------------------------------------

struct Driver {
  Runtime rt;
  SceneObject* car = nullptr;
  CarController* controller = nullptr;
  DriverScript* model = nullptr;
  Animator* anim = nullptr;

  // With tagged false the car exists but lacks the tag by which the driver model finds it. Body
  // and Head are set in both cases, so the stored option can be tested without a car.
  explicit Driver(bool tagged = true) {
    rt.create_object("Ground").add<BoxCollider>(Vec3{100, 1, 100}, Vec3{0, -0.5f, 0});
    car = &rt.create_object("Car");
    if (tagged) car->set_tag("Masina");
    car->transform().set_position({0, 0.5f, 0});
    car->add<Rigidbody>();
    controller = &car->add<CarController>();
    // Lets the inputs written by steer() drive the car.
    controller->externally_controlled = true;
    SceneObject& d = rt.create_object("Driver", car);
    model = &d.add<DriverScript>();
    anim = &d.add<Animator>();
    model->driveanminator = *anim;
    model->a = rt.create_object("Body", &d);
    model->b = rt.create_object("Head", &d);
  }
  // Sets the target once and lets the frames catch up. At 0.1 a frame, a full swing from -1 to 1
  // takes 20 frames, well within the 50 frames of one second.
  void steer(float s, double seconds) {
    controller->inputs.steer = s;
    rt.run_seconds(seconds, kFrame);
  }
};

struct SteerCase {
  const char* name;
  float first;  // steered this way for 1 s
  float then;   // and then this way for 1 s; the input moves 0.1 a frame
  float steer_angle;
  bool idlee;
  float viraj;
  float virajneg;
};

void PrintTo(const SteerCase& c, std::ostream* os) { *os << c.name; }

class DriverAnimator : public ::testing::TestWithParam<SteerCase> {};

TEST_P(DriverAnimator, FollowsTheSteering) {
  const SteerCase& c = GetParam();
  Driver d;
  d.controller->steer_angle = c.steer_angle;
  d.steer(c.first, 1.0);
  d.steer(c.then, 1.0);
  EXPECT_EQ(d.anim->get_bool("idlee"), c.idlee);
  EXPECT_NEAR(d.anim->get_float("viraj"), c.viraj, 1e-5f);
  EXPECT_NEAR(d.anim->get_float("virajneg"), c.virajneg, 1e-5f);
}

// viraj is the current steer angle over 40, so full left at a 30 degree limit gives -0.75.
// virajneg is its positive counterpart, written only while steering left. Swinging from -1 to 1
// passes -0.1 as the last left step, so 0.1 remains there after the car has turned right.
INSTANTIATE_TEST_SUITE_P(
    Steering, DriverAnimator,
    ::testing::Values(SteerCase{"Straight", 0, 0, 40, true, 0, 0},
                      SteerCase{"Left", 0, -1, 40, false, -1, 1},
                      SteerCase{"Right", 0, 1, 40, false, 1, 0},
                      SteerCase{"RightAfterLeftKeepsTheLastLeftStep", -1, 1, 40, false, 1, 0.1f},
                      SteerCase{"HalfLock", 0, 0.5f, 40, false, 0.5f, 0},
                      SteerCase{"SmallerSteerAngle", 0, -1, 30, false, -0.75f, 0.75f}),
    [](const ::testing::TestParamInfo<SteerCase>& info) { return std::string(info.param.name); });

TEST(DriverModel, TheStoredOptionShowsOrHidesItAtStart) {
  for (const auto& [stored, shown] : {std::pair{std::optional<int>{}, true}, std::pair{std::optional<int>{0}, true},
                                      std::pair{std::optional<int>{1}, false}, std::pair{std::optional<int>{-7}, false}}) {
    // A fresh scene for each row, because the option is applied when the model starts. A missing
    // key and 0 show the driver; 1 and -7 hide it, so a negative value counts as set.
    Driver d;
    if (stored) d.rt.prefs().set_int("driver", *stored);
    d.rt.run_frames(1, kFrame);
    EXPECT_EQ(d.model->a->active_self(), shown);
    EXPECT_EQ(d.model->b->active_self(), shown);
  }
}

TEST(DriverModel, WithoutACarTaggedMasinaTheAnimatorIsLeftAlone) {
  Driver d(false);
  d.steer(1, 0.5);
  // Asks whether the parameter was written at all; reading its value could not tell an untouched
  // parameter from one set to false.
  EXPECT_FALSE(d.anim->has_bool("idlee"));
  EXPECT_FALSE(d.anim->has_float("viraj"));
  // The option still applies.
  EXPECT_TRUE(d.model->a->active_self());
}

}  // namespace
}  // namespace driving_test
