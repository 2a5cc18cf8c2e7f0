// Each of the tuning panel's controls, used as a player uses it, and what the car and the store
// hold after; the input fields' number rule; save, load and reset of the record.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "customisation/GameExhaust.h"
#include "customisation/storecolors.h"
#include "customisation/spoilers.h"
#include "platform/core/text.h"
#include "platform/prefs/color_pref.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/colorpicker/color_picker.h"
#include "platform/vehicle/customization.h"
#include "platform/vehicle/lamp.h"
#include "platform/vehicle/settings.h"
#include "platform/vehicle/lists.h"
#include "tuning_rig.h"

namespace tuning_test {
namespace {

// Declared ahead because the two types need each other: a case's observe function takes a
// Controls, and Controls is parameterised by ControlCase.
class Controls;

// One control: how the player uses it, then what the car or the store shows.
struct ControlCase {
  // Becomes part of the test's name, so it must be unique in the table and use letters, digits and
  // underscores only.
  const char* name;
  std::string path;  // under the panel's customisation menu
  // Gets the control's object and nothing else; a case that needs the car has to find it through
  // the object's runtime.
  std::function<void(SceneObject&)> use;
  // Returns text so that one expected string can cover several values, for example both wheels of
  // an axle or the car and the store together.
  std::function<std::string(Controls&)> observe;
  std::string expected;
};

// The test framework finds this overload through the argument's namespace and prints the case's
// name instead of the raw bytes of the struct.
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

// The using declarations make these parts of the rig public here, so the lambdas in the table and
// the free helpers below, which are not members, can read the car, the camera and the store.
class Controls : public TuningRig, public ::testing::WithParamInterface<ControlCase> {
 public:
  using TuningRig::at;
  using TuningRig::camera;
  using TuningRig::car;
  using TuningRig::car_object;
  using TuningRig::manager;
  using TuningRig::prefs;
  using TuningRig::rt;
  using TuningRig::reveal;
};

// This helper and the ones after it build the use step of a case. They capture their argument by
// value, because the returned function is kept in the table long after the helper has returned.
auto slide(float v) {
  return [v](SceneObject& o) { o.get<Slider>()->set_value(v); };
}
auto turn(bool on) {
  return [on](SceneObject& o) { o.get<Toggle>()->set_is_on(on); };
}
auto choose(int i) {
  return [i](SceneObject& o) { o.get<Dropdown>()->choose(i); };
}
auto type(std::string t) {
  return [t](SceneObject& o) { o.get<InputField>()->submit(t); };
}
auto tap() {
  return [](SceneObject& o) { o.get<Button>()->tap(); };
}
auto pick(Color c) {
  return [c](SceneObject& o) { o.get<ColorPicker>()->set_color(c); };
}

// Formats with the shortest text that reads back as the same float, so 0.3f gives "0.3" and 200
// gives "200". An int argument would be ambiguous between this overload and the one for bool, so
// integers go through std::to_string.
std::string t(float v) { return fmt::format("{}", v); }
std::string t(bool b) { return b ? "on" : "off"; }
// "missing" keeps an absent key apart from a stored 0, which a plain read with its default would
// not.
std::string pref_float(Controls& r, const char* key) { return r.prefs.has_key(key) ? t(r.prefs.get_float(key)) : "missing"; }
std::string pref_int(Controls& r, const char* key) {
  return r.prefs.has_key(key) ? std::to_string(r.prefs.get_int(key)) : "missing";
}
// Reads the text back from the input field, to show that the number the car really took is also
// the one the player sees.
std::string field(Controls& r, const char* name) {
  return r.at("Canvas/TuningPanel/Customizer/ConfigurationMenu/" + std::string(name)).get<InputField>()->text();
}
// One digit per entry of the spoiler list in order: "001" is the third one alone and "000" is
// none.
std::string shown_spoilers(Controls& r) {
  std::string out;
  for (const auto& s : r.car_object()->find_child("spoilare")->get<spoilers>()->spoilare)
    out += s->active_self() ? "1" : "0";
  return out;
}

// Each case runs on a freshly opened map, so the order of entries doesn't matter. The first group
// shows the limits: suspension distance 0 becomes 0.05, damper 500 becomes 1000, spring 110000
// becomes 100000, gear shift 0.3 becomes 0.5 and clutch 0.95 becomes 0.9. Targets are turned
// round, 1 minus the slider, so 0.25 gives 0.75 and 1 gives 0. Typed numbers are limited too: top
// speed 5 becomes 10 and 1e3 becomes 700. Text that isn't a number gives a fixed preset, 200 for
// speed and 2000 for torque, not the car's present value.
const ControlCase kControls[] = {
    // Tuning values, with the panel's clamps and the interface's.
    {"FrontCamber", "ConfigurationMenu/FrontCamber", slide(-3),
     [](Controls& r) { return t(r.car().front_left_wheel.camber) + " " + t(r.car().front_right_wheel.camber); },
     "-3 -3"},
    {"RearCamber", "ConfigurationMenu/RearCamber", slide(2),
     [](Controls& r) { return t(r.car().rear_left_wheel.camber) + " " + t(r.car().rear_right_wheel.camber); }, "2 2"},
    {"SuspensionDistanceZeroIsTheLeast", "ConfigurationMenu/FrontSuspensionDistance", slide(0),
     [](Controls& r) { return t(r.car().front_right_wheel.suspension_distance); }, "0.05"},
    {"RearSuspensionDistance", "ConfigurationMenu/RearSuspensionDistance", slide(0.3f),
     [](Controls& r) { return t(r.car().rear_right_wheel.suspension_distance); }, "0.3"},
    {"DamperBelowTheRange", "ConfigurationMenu/RearDamper", slide(500),
     [](Controls& r) { return t(r.car().rear_left_wheel.damper) + " " + t(r.car().rear_right_wheel.damper); },
     "1000 1000"},
    {"FrontDamper", "ConfigurationMenu/FrontDamper", slide(5000),
     [](Controls& r) { return t(r.car().front_right_wheel.damper); }, "5000"},
    {"SpringAboveTheRange", "ConfigurationMenu/FrontSpring", slide(110000),
     [](Controls& r) { return t(r.car().front_left_wheel.spring) + " " + t(r.car().front_right_wheel.spring); },
     "100000 100000"},
    {"RearSpring", "ConfigurationMenu/RearSpring", slide(60000),
     [](Controls& r) { return t(r.car().rear_right_wheel.spring); }, "60000"},
    {"FrontTarget", "ConfigurationMenu/FrontTarget", slide(0.25f),
     [](Controls& r) { return t(r.car().front_left_wheel.target_position); }, "0.75"},
    {"RearTarget", "ConfigurationMenu/RearTarget", slide(1),
     [](Controls& r) { return t(r.car().rear_right_wheel.target_position); }, "0"},
    {"AllTargets", "ConfigurationMenu/SoftTargets", tap(),
     [](Controls& r) { return t(r.car().front_left_wheel.target_position) + " " + t(r.car().rear_right_wheel.target_position); },
     "0.75 0.75"},
    {"GearShiftBelowTheRange", "ConfigurationMenu/GearShift", slide(0.3f),
     [](Controls& r) { return t(r.car().gear_shift_threshold); }, "0.5"},
    {"ClutchAboveTheRange", "ConfigurationMenu/Clutch", slide(0.95f),
     [](Controls& r) { return t(r.car().clutch_threshold); }, "0.9"},
    {"DrivetrainFWD", "ConfigurationMenu/Drivetrain", choose(0),
     [](Controls& r) { return std::string(to_string(r.car().drivetrain_mode)); }, "FWD"},
    {"DrivetrainAWD", "ConfigurationMenu/Drivetrain", choose(2),
     [](Controls& r) { return std::string(to_string(r.car().drivetrain_mode)); }, "AWD"},
    {"TopSpeedLetters", "ConfigurationMenu/MaxSpeed", type("fast"),
     [](Controls& r) { return t(r.car().top_speed) + " " + field(r, "MaxSpeed"); }, "200 200"},
    {"TopSpeedNaN", "ConfigurationMenu/MaxSpeed", type("NaN"),
     [](Controls& r) { return t(r.car().top_speed) + " " + field(r, "MaxSpeed"); }, "200 200"},
    {"TopSpeedTooLow", "ConfigurationMenu/MaxSpeed", type("5"),
     [](Controls& r) { return t(r.car().top_speed) + " " + field(r, "MaxSpeed"); }, "10 10"},
    {"TopSpeedExponent", "ConfigurationMenu/MaxSpeed", type("1e3"),
     [](Controls& r) { return t(r.car().top_speed) + " " + field(r, "MaxSpeed"); }, "700 700"},
    {"TopSpeedWithSpaces", "ConfigurationMenu/MaxSpeed", type(" 250 "),
     [](Controls& r) { return t(r.car().top_speed) + " " + field(r, "MaxSpeed"); }, "250 250"},
    {"TorqueEmpty", "ConfigurationMenu/MaxTorque", type(""),
     [](Controls& r) { return t(r.car().engine_torque) + " " + field(r, "MaxTorque"); }, "2000 2000"},
    {"TorqueTooLow", "ConfigurationMenu/MaxTorque", type("20"),
     [](Controls& r) { return t(r.car().engine_torque) + " " + field(r, "MaxTorque"); }, "50 50"},
    {"TorqueInfinity", "ConfigurationMenu/MaxTorque", type("1e999"),
     [](Controls& r) { return t(r.car().engine_torque) + " " + field(r, "MaxTorque"); }, "2000 2000"},
    {"BrakeNegative", "ConfigurationMenu/MaxBrake", type("-5"),
     [](Controls& r) { return t(r.car().brake_torque) + " " + field(r, "MaxBrake"); }, "0 0"},
    {"BrakeGrouped", "ConfigurationMenu/MaxBrake", type("4,500.5"),
     [](Controls& r) { return t(r.car().brake_torque) + " " + field(r, "MaxBrake"); }, "4500.5 4500.5"},
    {"Transmission", "ConfigurationMenu/Transmission", turn(false),
     [](Controls& r) { return t(r.rt.service<VehicleSettings>().automatic_gear); }, "off"},
    {"Repair", "ConfigurationMenu/Repair",
     [](SceneObject& o) {
       // The car is damaged first, otherwise a damage of 0 afterwards would prove nothing. The car
       // is found by its tag because this step is handed just the button.
       o.runtime().find_with_tag("Masina")->get<CarController>()->damage = 0.8f;
       o.get<Button>()->tap();
     },
     [](Controls& r) { return t(r.car().damage); }, "0"},
    {"NOS", "AssistsMenu/NOS", turn(true), [](Controls& r) { return t(r.car().nos); }, "on"},
    {"Turbo", "AssistsMenu/Turbo", turn(true), [](Controls& r) { return t(r.car().turbo); }, "on"},
    {"ExhaustFlame", "AssistsMenu/ExhaustFlame", turn(true), [](Controls& r) { return t(r.car().exhaust_flame); }, "on"},
    {"RevLimiter", "AssistsMenu/RevLimiter", turn(true), [](Controls& r) { return t(r.car().rev_limiter); }, "on"},
    {"ABS", "AssistsMenu/ABS", turn(false), [](Controls& r) { return t(r.car().abs); }, "off"},
    {"ESP", "AssistsMenu/ESP", turn(false), [](Controls& r) { return t(r.car().esp); }, "off"},
    {"TCS", "AssistsMenu/TCS", turn(false), [](Controls& r) { return t(r.car().tcs); }, "off"},
    {"SH", "AssistsMenu/SH", turn(false), [](Controls& r) { return t(r.car().steering_helper); }, "off"},
    {"CounterSteering", "AssistsMenu/CounterSteering", turn(false),
     [](Controls& r) { return t(r.car().counter_steering); }, "off"},
    {"SteeringLimit", "AssistsMenu/SteeringLimit", turn(false),
     [](Controls& r) { return t(r.car().steering_limiter); }, "off"},
    {"SHStrength", "AssistsMenu/SHStrength", slide(0.4f),
     [](Controls& r) {
       // One slider sets both the linear and the angular strength, so all three values are checked
       // together with the helper being on.
       return t(r.car().steering_helper) + " " + t(r.car().steering_helper_linear_strength) + " " +
              t(r.car().steering_helper_angular_strength);
     },
     "on 0.4 0.4"},
    {"SmokePreview", "AssistsMenu/SmokePreview", turn(true), [](Controls& r) { return t(r.car().smoke_preview); }, "on"},
    {"FlamePreview", "WheelsMenu/ExhaustPage/FlamePreview", turn(true),
     [](Controls& r) { return t(r.car_object()->get_in_children<GameExhaust>()->flame_preview); }, "on"},
    {"SmokeColor", "ColorsMenu/SmokeColor/R", slide(0.5f),
     [](Controls& r) { return to_text(r.car().rear_right_wheel.smoke_color); }, "RGBA(0.500, 1.000, 1.000, 1.000)"},
    {"HeadlightColor", "ColorsMenu/HeadlightColor/G", slide(0),
     [](Controls& r) { return to_text(r.car().headlight()->light_color) + " " + t(r.car().low_beam_headlights_on); },
     "RGBA(1.000, 0.000, 1.000, 1.000) on"},

    // The player's options: what the car holds and what is stored.
    {"CameraDistance", "ConfigurationMenu/Player/CameraDistance", slide(9),
     [](Controls& r) { return t(r.camera().tps_distance) + " " + pref_float(r, "Cam_dist"); }, "9 9"},
    {"CameraHeight", "ConfigurationMenu/Player/CameraHeight", slide(3),
     [](Controls& r) { return t(r.camera().tps_height) + " " + pref_float(r, "Cam_height"); }, "3 3"},
    {"AutoFocusOffStoresOne", "ConfigurationMenu/Player/AutoFocus", turn(false),
     [](Controls& r) { return t(r.camera().tps_auto_focus) + " " + pref_int(r, "cam_autofocus"); }, "off 1"},
    {"HoodFieldOfView", "ConfigurationMenu/Player/HoodFOV", slide(70),
     [](Controls& r) { return t(r.camera().hood_field_of_view) + " " + pref_float(r, "ICAMfov"); }, "70 70"},
    {"SteeringSpeed", "ConfigurationMenu/Player/SteerSpeed", slide(2),
     [](Controls& r) { return t(r.car().steering_sensitivity) + " " + pref_float(r, "steerSpeed"); }, "2 2"},
    {"WalkSensitivity", "ConfigurationMenu/Player/WalkSensitivity", slide(3),
     [](Controls& r) { return pref_float(r, "tppsesnsiv"); }, "3"},
    {"DriverOffStoresOneAndHidesIt", "ConfigurationMenu/Player/Driver", turn(false),
     [](Controls& r) {
       // On/off options are stored the other way round: 1 means off, so that a missing key, read
       // as 0, means on. The driver's head must be hidden as well as the option stored.
       return pref_int(r, "driver") + " " + t(r.car_object()->find_child("Driver")->find_child("Head")->active_self());
     },
     "1 off"},
    {"DriverOnAgain", "ConfigurationMenu/Player/Driver",
     [](SceneObject& o) {
       // Going off first makes the stored value pass through 1, so the expected 0 has to be
       // written by the second change and can't be a missing key.
       o.get<Toggle>()->set_is_on(false);
       o.get<Toggle>()->set_is_on(true);
     },
     [](Controls& r) {
       // This checks the driver's body where the case above checks the head, so the two together
       // cover both parts.
       return pref_int(r, "driver") + " " + t(r.car_object()->find_child("Driver")->find_child("Body")->active_self());
     },
     "0 on"},
    {"SmokeOff", "WheelsMenu/ExhaustPage/Smoke", turn(false),
     [](Controls& r) {
       // Stored as 1 for off, like the driver, and the particle system itself must have stopped.
       return pref_int(r, "havesmokes") + " " + t(r.car_object()->get_in_children<GameExhaust>()->exaustobj->is_playing());
     },
     "1 off"},
    {"FlamesOff", "WheelsMenu/ExhaustPage/Flames", turn(false),
     [](Controls& r) { return pref_int(r, "haveflames") + " " + t(r.car().exhaust_flame); }, "1 off"},
    {"FlameMaterial", "WheelsMenu/ExhaustPage/FlameMaterial", slide(1),
     [](Controls& r) {
       // The key is "flamemat" followed directly by the car's name, so the choice belongs to one
       // car. Index 1 must both be stored and pick the material shown on the exhaust's flame.
       return pref_int(r, "flamemate36(Clone)") + " " +
              r.car_object()->get_in_children<GameExhaust>()->flame_renderer()->material()->name;
     },
     "1 FlameBlue"},
    {"SpoilerShowsOnlyOne", "WheelsMenu/SpoilersPage/Spoiler", slide(2), shown_spoilers, "001"},
    {"SpoilerNegativeHidesAll", "WheelsMenu/SpoilersPage/Spoiler",
     [](SceneObject& o) {
       // Spoiler 1 is chosen first so that "000" is the effect of the negative value and not the
       // state the car starts in. The spoilers component ignores -1 when it is called directly;
       // through the panel the same number hides them all.
       o.get<Slider>()->set_value(1);
       o.get<Slider>()->set_value(-1);
     },
     shown_spoilers, "000"},
    {"Wheels", "WheelsMenu/WheelsPage/Wheel", slide(2),
     [](Controls& r) { return t(r.car().front_left_wheel.radius) + " " + t(r.car().rear_right_wheel.radius); },
     "0.42 0.42"},
    {"ViewDistanceIsNotStored", "ViewPanel/RenderDistance", slide(800),
     [](Controls& r) {
       // The second half is expected to be "missing": the distance reaches the camera's far plane
       // but must not be written to the store.
       return t(r.manager().cam->far_clip_plane) + " " + pref_float(r, "RenderDistanceMUIPSliderValue");
     },
     "800 missing"},
    {"RadioLink", "RadioPanel/Link", type("https://radio.example/live"),
     [](Controls& r) { return r.prefs.get_string("yturl", "missing"); }, "https://radio.example/live"},
    {"Metallic", "ColorsMenu/Metallic", slide(0.6f),
     [](Controls& r) {
       // This is the key that storecolors reads when the car is enabled, so the change has to land
       // in the store as well as on the material at once.
       return pref_float(r, "e36(Clone)_ColorMetalic") + " " +
              t(r.car_object()->get<storecolors>()->body->get_float("_Metallic"));
     },
     "0.6 0.6"},
    {"Gloss", "ColorsMenu/Gloss", slide(0.2f),
     [](Controls& r) {
       // The key speaks of reflections, but the value goes to the material's "_Glossiness".
       return pref_float(r, "e36(Clone)_ColorReflections") + " " +
              t(r.car_object()->get<storecolors>()->body->get_float("_Glossiness"));
     },
     "0.2 0.2"},
    {"BodyColor", "ColorsMenu/BodyColor", pick(Color::red()),
     [](Controls& r) {
       // Compares the raw stored string along with the colour on the car, so both the format in
       // the store and the paint are fixed by one pick.
       return r.prefs.get_string("e36(Clone)_CarColor") + " " + to_text(r.car_object()->get<storecolors>()->body->color);
     },
     "AAAAgD8AAAAAAAAAAAAAgD8= RGBA(1.000, 0.000, 0.000, 1.000)"},
    {"RimColor", "ColorsMenu/RimColor", pick(Color(0, 0, 1, 0.5f)),
     [](Controls& r) {
       // An alpha of 0.5 has to survive in the store and on the rims. The last value is the shared
       // key "b", which holds the blue component of the pick, 1.
       return to_text(read_color(r.prefs, "e36(Clone)_RimsColor", r.rt.log())) + " " +
              to_text(r.car_object()->get<storecolors>()->roti->color) + " " + pref_float(r, "b");
     },
     "RGBA(0.000, 0.000, 1.000, 0.500) RGBA(0.000, 0.000, 1.000, 0.500) 1"},
};

// One test body serves the whole table: open the map, use the control, then compare the observed
// text.
TEST_P(Controls, ChangeTheCarAndTheStore) {
  open_map(4.5);
  // The observers dereference the car without checking, so the test stops here if the map has
  // none.
  ASSERT_NE(car_object(), nullptr);
  // Paths in the table start below the Customizer, and the control is revealed first, as a player
  // would have to open its page.
  GetParam().use(reveal("Canvas/TuningPanel/Customizer/" + GetParam().path));
  EXPECT_EQ(GetParam().observe(*this), GetParam().expected);
}

// Names the tests after their cases, so a single one can be run by name, for example
// Panel/Controls.ChangeTheCarAndTheStore/FrontCamber.
INSTANTIATE_TEST_SUITE_P(Panel, Controls, ::testing::ValuesIn(kControls),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The number rule of the input fields -------------------------------------------------------

TEST(StringToFloat, ReadsTheInvariantNumberFormatAndElseThePreset) {
  const float inf = std::numeric_limits<float>::infinity();
  // The preset is 7, a value that no text in the table spells, so 7 always means that the text was
  // refused. Blanks at the ends are skipped but not inside. Commas may follow a digit before the
  // point, so "12,345.5" is read while ",5" and "1.5,0" are refused. The whole text must be used
  // up, which rules out "12abc" and "1e". A number too small for a float, 1e-60, counts as 0, but
  // one too large, 1e999, gives the preset.
  const struct {
    const char* text;
    float expected;
  } cases[] = {
      {"250", 250},     {"  -12.5\t", -12.5f}, {"+3", 3},      {".5", 0.5f},     {"5.", 5},
      {"1e3", 1000},    {"2.5E-1", 0.25f},     {"1,000", 1000}, {"12,345.5", 12345.5f},
      {"1e-60", 0},     {"", 7},               {" ", 7},       {"abc", 7},       {"12abc", 7},
      {"1.2.3", 7},     {",5", 7},             {"1e", 7},      {"1e+", 7},       {"-", 7},
      {"NaN", 7},       {"Infinity", 7},       {"-inf", 7},    {"1e999", 7},     {"0x10", 7},
      {"1 000", 7},     {"1.5,0", 7},
  };
  for (const auto& c : cases) EXPECT_EQ(RCC_CustomizerExample::StringToFloat(c.text, 7), c.expected) << c.text;
  // Just below the largest float, about 3.4028e38, so it must not be taken to infinity.
  EXPECT_NE(RCC_CustomizerExample::StringToFloat("3.4e38", 7), inf);
}

TEST_F(TuningRig, WithoutACarAFieldKeepsItsTextAndNothingChanges) {
  // An index with no vehicle behind it, stored before the map opens, so that the scene comes up
  // without a car.
  prefs.set_int("SpawnIndex", 99);
  open_map(1);
  InputField& speed = *reveal("Canvas/TuningPanel/Customizer/ConfigurationMenu/MaxSpeed").get<InputField>();
  speed.submit("abc");
  // With a car the same kind of text would be replaced by the preset, as in TopSpeedLetters.
  // Without one the handler stops before it rewrites the field.
  EXPECT_EQ(speed.text(), "abc");
  EXPECT_TRUE(rt.log().has(LogLevel::Error, Customization::kNoVehicle));
  // Options that need the car's name store nothing.
  control<Slider>("Canvas/TuningPanel/Customizer/WheelsMenu/ExhaustPage/FlameMaterial").set_value(1);
  control<Slider>("Canvas/TuningPanel/Customizer/ConfigurationMenu/Player/SteerSpeed").set_value(2);
  // Steering speed is stored only together with a change to the car, so without a car the key
  // stays absent.
  EXPECT_FALSE(prefs.has_key("steerSpeed"));
  // The on/off options still store theirs.
  control<Toggle>("Canvas/TuningPanel/Customizer/ConfigurationMenu/Player/Driver").set_is_on(false);
  // An on/off option needs no car name in its key, so turning the driver off is stored as 1 even
  // now.
  EXPECT_EQ(prefs.get_int("driver"), 1);
}

// Covers the three sliders that pick from a list. In each case the previous state must stay and
// the log must name the refused index and the size of the list.
TEST_F(TuningRig, IndicesOutsideTheirListsChangeNothingAndSaySo) {
  open_map(4.5);
  const std::string base = "Canvas/TuningPanel/Customizer/";
  Slider& flame = control<Slider>(base + "WheelsMenu/ExhaustPage/FlameMaterial");
  // The slider's maximum is raised first so that an index beyond the list gets past the slider and
  // reaches the panel's own check. The same is done for the wheels and the spoilers below.
  flame.set_max_value(10);
  flame.set_value(5);
  // The index is checked before it is stored, so a bad choice can't come back on a later visit.
  EXPECT_FALSE(prefs.has_key("flamemate36(Clone)"));
  EXPECT_TRUE(rt.log().has(LogLevel::Error, "RCC_CustomizerExample: no flame material 5 (there are 3)"));

  Slider& wheel = control<Slider>(base + "WheelsMenu/WheelsPage/Wheel");
  wheel.set_max_value(10);
  wheel.set_value(7);
  // 0.35 is the radius the car came with; a valid choice such as index 2 would have given 0.42.
  EXPECT_EQ(car().front_left_wheel.radius, 0.35f);
  EXPECT_TRUE(rt.log().has(LogLevel::Error, "RCC_CustomizerExample: no wheel 7 (there are 3)"));

  Slider& spoiler = control<Slider>(base + "WheelsMenu/SpoilersPage/Spoiler");
  // A valid choice comes first, so that the check below can tell "left as it was" from "all
  // hidden".
  spoiler.set_value(1);
  spoiler.set_max_value(10);
  spoiler.set_value(3);
  EXPECT_TRUE(car_object()->find_child("spoilare")->child(1)->active_self());  // the earlier choice stays
  EXPECT_TRUE(rt.log().has(LogLevel::Error, "spoilers: no spoiler 3 on spoilare (it has 3)"));
}

// ---- Save, load and reset ----------------------------------------------------------------------

TEST_F(TuningRig, SavedTuningAndFinishComeBackOnTheNextVisit) {
  open_map(4.5);
  const std::string base = "Canvas/TuningPanel/Customizer/";
  reveal(base + "ConfigurationMenu/MaxSpeed").get<InputField>()->submit("300");
  control<Toggle>(base + "AssistsMenu/NOS").set_is_on(true);
  control<Slider>(base + "ConfigurationMenu/FrontSpring").set_value(55000);
  // Changed on purpose without being part of the saved record: after the second visit the strength
  // is back at 0.1, not 0.9.
  control<Slider>(base + "AssistsMenu/SHStrength").set_value(0.9f);  // not in the record
  reveal(base + "ConfigurationMenu/Save").get<Button>()->tap();
  // The finish is stored as the sliders show it, moved or not.
  EXPECT_EQ(prefs.get_float("e36(Clone)_ColorMetalic", -1), 0.0f);
  // The default of -1 separates a missing key from a stored 0. This test never moved the two
  // finish sliders, so 0 and 0.5 are simply where they stood when Save was tapped.
  EXPECT_EQ(prefs.get_float("e36(Clone)_ColorReflections", -1), 0.5f);

  open_map(4.5);
  EXPECT_EQ(car().top_speed, 300.0f);
  EXPECT_TRUE(car().nos);
  // The slider was the one for the front axle, so checking the right wheel also shows that both
  // sides were restored.
  EXPECT_EQ(car().front_right_wheel.spring, 55000.0f);
  EXPECT_EQ(car().steering_helper_linear_strength, 0.1f);
  // The controls have to follow the restored car, or the panel would show other numbers than the
  // car uses.
  EXPECT_EQ(control<InputField>(base + "ConfigurationMenu/MaxSpeed").text(), "300");
  EXPECT_TRUE(control<Toggle>(base + "AssistsMenu/NOS").is_on());
}

// Load has to bring back both sides: the car's values and what the controls display.
TEST_F(TuningRig, LoadPutsTheSavedRecordBackOnCarAndControls) {
  open_map(4.5);
  const std::string base = "Canvas/TuningPanel/Customizer/";
  // Saved before any change, so the record holds the car's own 220 and ABS on. The 500 and the
  // switched-off ABS that follow are not saved and must be lost on Load.
  reveal(base + "ConfigurationMenu/Save").get<Button>()->tap();
  reveal(base + "ConfigurationMenu/MaxSpeed").get<InputField>()->submit("500");
  control<Toggle>(base + "AssistsMenu/ABS").set_is_on(false);
  reveal(base + "ConfigurationMenu/Load").get<Button>()->tap();
  EXPECT_EQ(car().top_speed, 220.0f);
  EXPECT_TRUE(car().abs);
  EXPECT_EQ(control<InputField>(base + "ConfigurationMenu/MaxSpeed").text(), "220");
  EXPECT_TRUE(control<Toggle>(base + "AssistsMenu/ABS").is_on());
}

// Reset copies the tuning of vehicle 0 onto the car that is already there. The car stays an e36,
// so the record is saved under "e36(Clone)" although its values are the Tico's: the top speed goes
// from 220 to 160.
TEST_F(TuningRig, ResetTakesTheFirstDemoVehicleWithoutDriveOptionsAndSaves) {
  open_map(4.5);
  const std::string base = "Canvas/TuningPanel/Customizer/";
  // Switched on beforehand, so that finding it off later shows that Reset cleared it.
  control<Toggle>(base + "AssistsMenu/NOS").set_is_on(true);
  reveal(base + "ConfigurationMenu/Reset").get<Button>()->tap();
  // Entry 0 is the Tico.
  EXPECT_EQ(car().top_speed, 160.0f);
  EXPECT_EQ(car().engine_torque, 1500.0f);
  EXPECT_FALSE(car().nos);
  // Save was never tapped in this test, so the key exists only because Reset stores the record
  // itself.
  EXPECT_EQ(prefs.get_float("e36(Clone)_MaximumSpeed"), 160.0f);
  EXPECT_EQ(prefs.get_string("e36(Clone)_HeadlightsColor"), encode_color(Color::white()));
  // The field shows the new value as well, so after a reset the panel and the car agree.
  EXPECT_EQ(control<InputField>(base + "ConfigurationMenu/MaxSpeed").text(), "160");
}

TEST_F(TuningRig, ResetFromADemoIndexOutsideTheListChangesNothing) {
  open_map(4.5);
  // Emptied after the map has opened, so the car is already there and only the reset meets a list
  // without an entry 0.
  rt.service<DemoVehicleList>().vehicles.clear();
  reveal("Canvas/TuningPanel/Customizer/ConfigurationMenu/Reset").get<Button>()->tap();
  EXPECT_EQ(car().top_speed, 220.0f);
  // The missing entry stops the reset before anything is written: the car keeps its 220 and no
  // record is saved.
  EXPECT_FALSE(prefs.has_key("e36(Clone)_MaximumSpeed"));
  EXPECT_TRUE(rt.log().has(LogLevel::Error, "RCC_CustomizerExample: no demo vehicle 0 to reset from"));
}

}  // namespace
}  // namespace tuning_test
