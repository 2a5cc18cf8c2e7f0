/*
 * Checks how a car's tuning travels between its CarController and the preference store through
 * save, load and reset of the Customization service. The fixture installs the record on a fresh
 * Runtime, and the tests then build cars, change fields or stored values, and compare the other
 * side. Keys are the car's object name plus a suffix, so two cars of one name share a record.
 * Saving writes the fields as they are, while loading and resetting go through setters that clamp
 * values and give both wheels of an axle the same setup. Later tests cover stored values of a
 * wrong type or text, and the headlight colour.
 */
#include "customisation/CarTuningRecord.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/color_pref.h"
#include "platform/vehicle/customization.h"
#include "platform/vehicle/lamp.h"
#include "scenes/catalog.h"

namespace {

using namespace platform;

// The object name that starts each stored key. A test car needs this name for key() to find its
// record.
constexpr const char* kCar = "Tico(Clone)";

// Describes one lamp for build_car, which takes them in a list because the order matters to the
// record.
struct LampSpec {
  LampKind kind;
  Color color;
};

// A car root as the scenes build one, with lamps under it in the given child order.
CarController& build_car(SceneObject& root, const std::vector<LampSpec>& lamps = {}) {
  root.add<Rigidbody>().use_gravity = false;
  CarController& car = root.add<CarController>();
  for (const LampSpec& spec : lamps) {
    // Each lamp sits on its own child object, created in list order. The tests index lamps() by
    // that order, and the record saves the colour of the first headlight in it.
    Lamp& l = root.runtime().create_object("Lamp", &root).add<Lamp>();
    l.kind = spec.kind;
    l.light_color = spec.color;
  }
  return car;
}

class TuningRecord : public ::testing::Test {
 protected:
  // Runs before each test body, so the service already saves and loads through the record when a
  // test first calls it.
  TuningRecord() { install_tuning_record(rt); }

  // Makes a new object on each call, even under a name already in use. That is how a test gets a
  // second car that reads the first one's record.
  CarController& car(const char* name = kCar, const std::vector<LampSpec>& lamps = {}) {
    return build_car(rt.create_object(name), lamps);
  }
  // A brake lamp first, then two headlights: the first headlight is the red one.
  CarController& car_with_headlight(const char* name = kCar) {
    return car(name, {{LampKind::Brake, Color::green()}, {LampKind::Headlight, Color::red()},
                      {LampKind::Headlight, Color::blue()}});
  }
  // Joins without a separator because the suffixes differ: "_ABS" brings its underscore and "NOS"
  // has none, giving Tico(Clone)_ABS and Tico(Clone)NOS. It uses kCar even if the car was built
  // under another name.
  std::string key(const char* suffix) const { return std::string(kCar) + suffix; }

  // Must stay the first member: the two references below are initialised from it, and members are
  // set up in the order of declaration.
  Runtime rt;
  Customization& customization = rt.service<Customization>();
  PreferenceStore& prefs = rt.prefs();
};

// Sets just the four values an axle stores. The rest of the Wheel keeps its defaults, which the
// target_position check after a load relies on.
Wheel wheel(float camber, float distance, float spring, float damper) {
  Wheel w;
  w.camber = camber;
  w.suspension_distance = distance;
  w.spring = spring;
  w.damper = damper;
  return w;
}

// Left and right differ on each axle, and power is outside the setters' ranges.
void give_distinct_values(CarController& c) {
  // The left wheels hold the values that should be stored. The right ones differ in each field, so
  // a save that read the wrong side would be noticed.
  c.front_left_wheel = wheel(-2.5f, 0.3f, 35000, 2500);
  c.front_right_wheel = wheel(4, 0.1f, 11000, 1100);
  c.rear_left_wheel = wheel(1.5f, 0.25f, 45000, 3000);
  c.rear_right_wheel = wheel(-4, 0.12f, 12000, 1200);
  // Unlike both rear wheels, so a load shows which of its values come from the rear axle and which
  // stay.
  c.extra_rear_wheels = {wheel(7, 0.4f, 13000, 1300)};
  // Above the 700 that the top speed setter allows, as the engine torque of 60000 is above its
  // 50000. Saving must keep both, loading must lower them.
  c.top_speed = 900;
  c.brake_torque = 3000;
  c.engine_torque = 60000;
  c.drivetrain_mode = DrivetrainMode::FWD;
  c.gear_shift_threshold = 0.8f;
  c.clutch_threshold = 0.3f;
  c.counter_steering = false;
  c.abs = false;
  c.esp = true;
  c.tcs = false;
  c.steering_helper = false;
  c.nos = true;
  c.turbo = true;
  c.exhaust_flame = true;
  c.rev_limiter = true;
}

TEST_F(TuningRecord, SaveWritesTheStoredFormFromTheLeftWheelsAndTheFirstHeadlight) {
  CarController& c = car_with_headlight();
  give_distinct_values(c);
  customization.save(&c, true);

  // The map type has to equal the one prefs.all() returns, std::less<> included, for the two to be
  // comparable. PrefValue also compares the type held, so a flag saved as 0.0f instead of the int
  // 0 would fail.
  const std::map<std::string, PrefValue, std::less<>> expected = {
      {key("_FrontCamber"), -2.5f},
      {key("_RearCamber"), 1.5f},
      {key("_FrontSuspensionsDistance"), 0.3f},
      {key("_RearSuspensionsDistance"), 0.25f},
      {key("_FrontSuspensionsSpring"), 35000.0f},
      {key("_RearSuspensionsSpring"), 45000.0f},
      {key("_FrontSuspensionsDamper"), 2500.0f},
      {key("_RearSuspensionsDamper"), 3000.0f},
      {key("_MaximumSpeed"), 900.0f},  // saved as the car has it, unclamped
      {key("_MaximumBrake"), 3000.0f},
      {key("_MaximumTorque"), 60000.0f},
      {key("_DrivetrainMode"), std::string("FWD")},
      {key("_GearShiftingThreshold"), 0.8f},
      {key("_ClutchingThreshold"), 0.3f},
      {key("_CounterSteering"), 0},
      {key("_HeadlightsColor"), std::string("AAAAgD8AAAAAAAAAAAAAgD8=")},
      {key("_ABS"), 0},
      {key("_ESP"), 1},
      {key("_TCS"), 0},
      {key("_SH"), 0},
      {key("NOS"), 1},
      {key("Turbo"), 1},
      {key("ExhaustFlame"), 1},
      {key("RevLimiter"), 1},
  };
  // Compares the whole store, so a missing key and an extra one both fail. A new field in the
  // record needs its entry above.
  EXPECT_EQ(prefs.all(), expected);

  // The menu-scene flag changes nothing.
  const auto first = prefs.all();
  customization.save(&c, false);
  EXPECT_EQ(prefs.all(), first);
}

TEST_F(TuningRecord, SaveThenLoadKeepsEveryValueButTheClampsAndTheAxleEqualising) {
  // Both cars carry the same name, so what this one saves is what the second one loads.
  CarController& saved = car_with_headlight();
  give_distinct_values(saved);
  customization.save(&saved, true);

  // The map's copy of the same model: same name, the template's own values.
  CarController& loaded = car_with_headlight();
  // A default wheel, unlike the saved car's extra wheel, so the spring and damper checks below can
  // tell kept values from loaded ones.
  loaded.extra_rear_wheels = {Wheel{}};
  loaded.steering_limiter = false;
  customization.load(&loaded, false);

  // The saved right wheel had camber 4 and spring 11000, but only the left one's -2.5 and 35000
  // were stored, and the load gives those to both.
  for (const Wheel* w : {&loaded.front_left_wheel, &loaded.front_right_wheel}) {
    EXPECT_EQ(w->camber, -2.5f);
    EXPECT_EQ(w->suspension_distance, 0.3f);
    EXPECT_EQ(w->spring, 35000.0f);
    EXPECT_EQ(w->damper, 2500.0f);
  }
  // The rear works the same way: the right wheel was saved with camber -4 and comes back with the
  // left one's 1.5.
  for (const Wheel* w : {&loaded.rear_left_wheel, &loaded.rear_right_wheel}) {
    EXPECT_EQ(w->camber, 1.5f);
    EXPECT_EQ(w->suspension_distance, 0.25f);
    EXPECT_EQ(w->spring, 45000.0f);
    EXPECT_EQ(w->damper, 3000.0f);
  }
  // An extra rear wheel takes the rear camber and travel; its spring and damper are its own.
  const Wheel& extra = loaded.extra_rear_wheels.at(0);
  EXPECT_EQ(extra.camber, 1.5f);
  EXPECT_EQ(extra.suspension_distance, 0.25f);
  EXPECT_EQ(extra.spring, Wheel{}.spring);
  EXPECT_EQ(extra.damper, Wheel{}.damper);
  for (const Wheel* w : loaded.wheels()) EXPECT_EQ(w->target_position, Wheel{}.target_position);

  // The store holds 900 and the setter caps it at 700. Likewise the torque of 60000 comes back as
  // 50000, while the brake torque of 3000 is within its range.
  EXPECT_EQ(loaded.top_speed, 700.0f);
  EXPECT_EQ(loaded.brake_torque, 3000.0f);
  EXPECT_EQ(loaded.engine_torque, 50000.0f);
  EXPECT_EQ(loaded.drivetrain_mode, DrivetrainMode::FWD);
  EXPECT_EQ(loaded.gear_shift_threshold, 0.8f);
  EXPECT_EQ(loaded.clutch_threshold, 0.3f);
  EXPECT_FALSE(loaded.counter_steering);
  EXPECT_FALSE(loaded.abs);
  EXPECT_TRUE(loaded.esp);
  EXPECT_FALSE(loaded.tcs);
  EXPECT_FALSE(loaded.steering_helper);
  EXPECT_TRUE(loaded.nos);
  EXPECT_TRUE(loaded.turbo);
  EXPECT_TRUE(loaded.exhaust_flame);
  EXPECT_TRUE(loaded.rev_limiter);
  EXPECT_FALSE(loaded.steering_limiter);  // not in the record
  EXPECT_EQ(loaded.lamps().at(0)->light_color, Color::green());  // the brake lamp keeps its own
  EXPECT_EQ(loaded.lamps().at(1)->light_color, Color::red());
  // This lamp was built blue. The record holds one colour, so each headlight takes the red of the
  // first.
  EXPECT_EQ(loaded.lamps().at(2)->light_color, Color::red());
  // Switched on by applying the stored headlight colour, as the contrast with a car without a
  // record shows.
  EXPECT_TRUE(loaded.low_beam_headlights_on);
  // The colour text that save wrote must be readable by load without an error line.
  EXPECT_FALSE(rt.log().contains("Corrupt"));
}

// With no stored value, each setting falls back to the car's current one, which still passes
// through the setter. Loading an empty record is therefore not a no-op: it evens out the axles and
// clamps the car's own values.
TEST_F(TuningRecord, ACarWithNoRecordKeepsItsValuesThroughTheSetters) {
  CarController& c = car_with_headlight();
  give_distinct_values(c);
  // Zero and a negative distance on the left wheels: both lie below the 0.05 floor that the setter
  // keeps.
  c.front_left_wheel.suspension_distance = 0;
  c.rear_left_wheel.suspension_distance = -1;
  c.brake_torque = -5;
  c.engine_torque = 10;
  customization.load(&c, false);

  // The right wheel had camber 4. The fallback is read from the left wheel and then set on both
  // sides.
  EXPECT_EQ(c.front_right_wheel.camber, -2.5f);
  EXPECT_EQ(c.front_right_wheel.spring, 35000.0f);
  EXPECT_EQ(c.front_right_wheel.damper, 2500.0f);
  EXPECT_EQ(c.rear_right_wheel.camber, 1.5f);
  EXPECT_EQ(c.rear_right_wheel.spring, 45000.0f);
  EXPECT_EQ(c.rear_right_wheel.damper, 3000.0f);
  EXPECT_EQ(c.extra_rear_wheels.at(0).camber, 1.5f);
  // The right wheels started at 0.1 and 0.12, but they too end at the floor, because the raised
  // left value is what the axle gets.
  for (const Wheel* w : c.wheels()) EXPECT_EQ(w->suspension_distance, 0.05f);
  EXPECT_EQ(c.top_speed, 700.0f);
  // The brake torque of -5 rises to 0 and the engine torque of 10 rises to 50: the two lower
  // limits differ.
  EXPECT_EQ(c.brake_torque, 0.0f);
  EXPECT_EQ(c.engine_torque, 50.0f);
  EXPECT_EQ(c.drivetrain_mode, DrivetrainMode::FWD);
  EXPECT_TRUE(c.nos);
  EXPECT_FALSE(c.abs);
  // No stored colour: the headlights are left alone.
  EXPECT_EQ(c.lamps().at(1)->light_color, Color::red());
  EXPECT_EQ(c.lamps().at(2)->light_color, Color::blue());
  // The low beams go on only together with a stored colour, so here they stay off.
  EXPECT_FALSE(c.low_beam_headlights_on);
  EXPECT_TRUE(prefs.all().empty());  // loading writes nothing
}

TEST_F(TuningRecord, ClampsApplyToStoredValues) {
  CarController& c = car();
  // Each stored value lies outside its range: the speed 5 rises to 10, the brake torque 90000
  // falls to 50000, the engine torque -1 rises to 50 and the distance -0.5 rises to 0.05.
  prefs.set_float(key("_MaximumSpeed"), 5);
  prefs.set_float(key("_MaximumBrake"), 90000);
  prefs.set_float(key("_MaximumTorque"), -1);
  prefs.set_float(key("_FrontSuspensionsDistance"), -0.5f);
  prefs.set_float(key("_GearShiftingThreshold"), 3);  // the thresholds have no clamp
  customization.load(&c, true);
  EXPECT_EQ(c.top_speed, 10.0f);
  EXPECT_EQ(c.brake_torque, 50000.0f);
  EXPECT_EQ(c.engine_torque, 50.0f);
  EXPECT_EQ(c.front_left_wheel.suspension_distance, 0.05f);
  EXPECT_EQ(c.front_right_wheel.suspension_distance, 0.05f);
  EXPECT_EQ(c.gear_shift_threshold, 3.0f);
}

// One row: the mode the car has before the load, the value in the store, and the mode expected
// afterwards. The stored value is a PrefValue, so a row can also choose a wrong type.
struct DrivetrainCase {
  const char* name;
  DrivetrainMode car;
  PrefValue stored;
  DrivetrainMode expected;
};
// Prints the row by name in test output instead of as raw bytes.
void PrintTo(const DrivetrainCase& c, std::ostream* os) { *os << c.name; }

// TuningRecord already derives from ::testing::Test, so the parameter comes from
// WithParamInterface. TestWithParam would add a second Test base.
class TuningRecordDrivetrain : public TuningRecord, public ::testing::WithParamInterface<DrivetrainCase> {};

TEST_P(TuningRecordDrivetrain, OnlyFwdRwdAndAwdAreApplied) {
  const DrivetrainCase& p = GetParam();
  CarController& c = car();
  c.drivetrain_mode = p.car;
  // The store has one setter per type, and visit picks the one for the type the row holds. The
  // branches need if constexpr, since a plain if would also have to compile set_int with a string.
  std::visit([&](const auto& v) {
    using T = std::decay_t<decltype(v)>;
    if constexpr (std::is_same_v<T, int>) prefs.set_int(key("_DrivetrainMode"), v);
    if constexpr (std::is_same_v<T, float>) prefs.set_float(key("_DrivetrainMode"), v);
    if constexpr (std::is_same_v<T, std::string>) prefs.set_string(key("_DrivetrainMode"), v);
  }, p.stored);
  customization.load(&c, false);
  EXPECT_EQ(c.drivetrain_mode, p.expected);
}

// The match is exact: "awd", " AWD" and an empty text leave the car's mode alone, as does the int
// 2. BIASED is a valid mode of a car but is not applied from the store, so a car on FWD stays
// there. The last argument turns the row name into the test name, so names must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    Stored, TuningRecordDrivetrain,
    ::testing::Values(DrivetrainCase{"Fwd", DrivetrainMode::BIASED, std::string("FWD"), DrivetrainMode::FWD},
                      DrivetrainCase{"Rwd", DrivetrainMode::BIASED, std::string("RWD"), DrivetrainMode::RWD},
                      DrivetrainCase{"Awd", DrivetrainMode::BIASED, std::string("AWD"), DrivetrainMode::AWD},
                      DrivetrainCase{"BiasedNotApplied", DrivetrainMode::FWD, std::string("BIASED"), DrivetrainMode::FWD},
                      DrivetrainCase{"BiasedCarKeepsBiased", DrivetrainMode::BIASED, std::string("BIASED"),
                                     DrivetrainMode::BIASED},
                      DrivetrainCase{"LowerCase", DrivetrainMode::RWD, std::string("awd"), DrivetrainMode::RWD},
                      DrivetrainCase{"Padded", DrivetrainMode::RWD, std::string(" AWD"), DrivetrainMode::RWD},
                      DrivetrainCase{"Empty", DrivetrainMode::AWD, std::string(""), DrivetrainMode::AWD},
                      DrivetrainCase{"ModeNumber", DrivetrainMode::RWD, 2, DrivetrainMode::RWD}),
    [](const ::testing::TestParamInfo<DrivetrainCase>& info) { return std::string(info.param.name); });

// As for the drivetrain: the car's flag before, the stored value, and the flag after the load.
struct FlagCase {
  const char* name;
  bool car;
  PrefValue stored;
  bool expected;
};
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class TuningRecordFlags : public TuningRecord, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(TuningRecordFlags, OnlyAStoredOneReadsTrue) {
  const FlagCase& p = GetParam();
  // Ties a key suffix to its field through a pointer to member, so one loop can run each case on
  // all the flags.
  struct Flag {
    const char* suffix;
    bool CarController::*field;
  };
  // A flag added to the record needs a row here, or the test will not cover it.
  const Flag flags[] = {{"_CounterSteering", &CarController::counter_steering},
                        {"_ABS", &CarController::abs},
                        {"_ESP", &CarController::esp},
                        {"_TCS", &CarController::tcs},
                        {"_SH", &CarController::steering_helper},
                        {"NOS", &CarController::nos},
                        {"Turbo", &CarController::turbo},
                        {"ExhaustFlame", &CarController::exhaust_flame},
                        {"RevLimiter", &CarController::rev_limiter}};
  for (const Flag& f : flags) {
    SCOPED_TRACE(f.suffix);
    // Clears what earlier rounds stored, so only the flag under test has a value and the others
    // must keep the car's own.
    for (const Flag& g : flags) prefs.delete_key(key(g.suffix));
    CarController& c = car();
    // The others get the opposite of the tested flag's start value, so a load that mixed up two
    // fields would be seen. This loop also sets the tested flag, so the line after it has to come
    // second.
    for (const Flag& g : flags) c.*g.field = !p.car;  // every other flag is set apart
    c.*f.field = p.car;
    std::visit([&](const auto& v) {
      using T = std::decay_t<decltype(v)>;
      if constexpr (std::is_same_v<T, int>) prefs.set_int(key(f.suffix), v);
      if constexpr (std::is_same_v<T, float>) prefs.set_float(key(f.suffix), v);
      if constexpr (std::is_same_v<T, std::string>) prefs.set_string(key(f.suffix), v);
    }, p.stored);
    customization.load(&c, false);
    // The tested flag follows the stored value, or keeps the car's own where the type is wrong.
    EXPECT_EQ(c.*f.field, p.expected);
    for (const Flag& g : flags) {
      if (g.field == f.field) continue;
      EXPECT_EQ(c.*g.field, !p.car) << g.suffix;
    }
    // Ends this round's car, as each round builds a new one under the same name. The reference c
    // must not be used after this.
    rt.destroy_immediate(c.object());
  }
}

// Among ints only 1 means true: 0, 2 and -1 all clear the flag. A value of another type is
// ignored, and the start values are chosen to show it: the float 1 leaves a false flag false, and
// the text "1" leaves a true flag true.
INSTANTIATE_TEST_SUITE_P(Stored, TuningRecordFlags,
                         ::testing::Values(FlagCase{"OneSetsIt", false, 1, true},
                                           FlagCase{"ZeroClearsIt", true, 0, false},
                                           FlagCase{"TwoReadsFalse", true, 2, false},
                                           FlagCase{"MinusOneReadsFalse", true, -1, false},
                                           FlagCase{"FloatOneKeepsTheCars", false, 1.0f, false},
                                           FlagCase{"TextOneKeepsTheCars", true, std::string("1"), true}),
                         [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

TEST_F(TuningRecord, MistypedValuesReadAsTheCarsOwn) {
  CarController& c = car_with_headlight();
  // The float settings are all stored as the text "12". If a load converted text, the fields would
  // become 12 instead of keeping the car's values.
  for (const char* suffix : {"_FrontCamber", "_RearCamber", "_FrontSuspensionsDistance", "_RearSuspensionsDistance",
                             "_FrontSuspensionsSpring", "_RearSuspensionsSpring", "_FrontSuspensionsDamper",
                             "_RearSuspensionsDamper", "_MaximumSpeed", "_MaximumBrake", "_MaximumTorque",
                             "_GearShiftingThreshold", "_ClutchingThreshold"})
    prefs.set_string(key(suffix), "12");
  // Usable as the reference because build_car leaves the controller's own settings at their
  // defaults, so the car under test starts with the same ones.
  const CarController fresh;  // the values the car came with
  customization.load(&c, false);
  EXPECT_EQ(c.front_left_wheel.camber, fresh.front_left_wheel.camber);
  EXPECT_EQ(c.rear_left_wheel.spring, fresh.rear_left_wheel.spring);
  EXPECT_EQ(c.top_speed, fresh.top_speed);
  EXPECT_EQ(c.brake_torque, fresh.brake_torque);
  EXPECT_EQ(c.engine_torque, fresh.engine_torque);
  EXPECT_EQ(c.gear_shift_threshold, fresh.gear_shift_threshold);
  EXPECT_EQ(c.clutch_threshold, fresh.clutch_threshold);
}

TEST_F(TuningRecord, HeadlightColourNeedsAHeadlightLamp) {
  // Save: a car whose lamps are no headlights leaves the stored colour alone.
  write_color(prefs, key("_HeadlightsColor"), Color::blue());
  // Has a lamp, but of the brake kind. A save must go by the kind of lamp, or the stored blue
  // would turn red here.
  CarController& unlit = car(kCar, {{LampKind::Brake, Color::red()}});
  customization.save(&unlit, false);
  EXPECT_EQ(prefs.get_string(key("_HeadlightsColor")), encode_color(Color::blue()));
  rt.destroy_immediate(unlit.object());

  CarController& lit = car_with_headlight();
  customization.save(&lit, false);
  // The first headlight is red while the first lamp is a green brake lamp, so the save has to skip
  // the lamp in front.
  EXPECT_EQ(prefs.get_string(key("_HeadlightsColor")), encode_color(Color::red()));

  // Load: a stored colour reaches every headlight and switches the low beams on.
  write_color(prefs, key("_HeadlightsColor"), {0.2f, 0.4f, 0.6f, 0.5f});
  customization.load(&lit, false);
  EXPECT_EQ(lit.lamps().at(0)->light_color, Color::green());
  EXPECT_EQ(lit.lamps().at(1)->light_color, Color(0.2f, 0.4f, 0.6f, 0.5f));
  EXPECT_EQ(lit.lamps().at(2)->light_color, Color(0.2f, 0.4f, 0.6f, 0.5f));
  EXPECT_TRUE(lit.low_beam_headlights_on);
}

// The colour has one reader: damaged text and a value kept under another type alike read as
// zeros with its error line, and the setter still reaches every headlight.
TEST_F(TuningRecord, ADamagedOrMistypedHeadlightColourReadsAsZerosWithItsErrorLine) {
  // Three ways for the value to be unreadable as a colour: text in the wrong form, and two values
  // that are not text at all.
  const struct {
    const char* name;
    PrefValue stored;
  } cases[] = {{"not Base64", std::string("not a colour")}, {"an int", 7}, {"a float", 1.0f}};
  CarController& c = car_with_headlight();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // The log keeps its lines between rounds. Without the clear, the error line of the first case
    // would satisfy the check in the later ones.
    rt.log().clear();
    // Sets the lamps back to red, since the round before left the headlights at zero. It includes
    // the brake lamp, which must still be red after the load.
    for (Lamp* lamp : c.lamps()) lamp->light_color = Color::red();
    // Each round starts without the value of another type that the previous one stored.
    prefs.delete_key(key("_HeadlightsColor"));
    std::visit([&](const auto& v) {
      using V = std::decay_t<decltype(v)>;
      if constexpr (std::is_same_v<V, int>) prefs.set_int(key("_HeadlightsColor"), v);
      else if constexpr (std::is_same_v<V, float>) prefs.set_float(key("_HeadlightsColor"), v);
      else prefs.set_string(key("_HeadlightsColor"), v);
    }, k.stored);
    customization.load(&c, false);
    EXPECT_EQ(c.lamps().at(0)->light_color, Color::red()) << "a brake lamp keeps its colour";
    // All four components are zero, alpha included. This differs from a missing key, which leaves
    // the lamps as they are.
    EXPECT_EQ(c.lamps().at(1)->light_color, Color(0, 0, 0, 0));
    EXPECT_EQ(c.lamps().at(2)->light_color, Color(0, 0, 0, 0));
    // The error line names the full key, car name included, so it tells which car's record is
    // damaged.
    EXPECT_TRUE(rt.log().has(LogLevel::Error, "Corrupt preference file for Tico(Clone)_HeadlightsColor"));
  }
}

TEST_F(TuningRecord, ResetGivesTheTemplatesValuesWhiteLightsAndSavesThem) {
  // The template has no lamps, so the white headlights checked below cannot have been copied from
  // it.
  const TemplateRef tpl = make_template("Demo", [](SceneObject& root) {
    CarController& t = build_car(root);
    give_distinct_values(t);
    // Has to follow give_distinct_values, which sets FWD.
    t.drivetrain_mode = DrivetrainMode::AWD;
  });
  // The controller is read from the template's prototype, and no second car is created from it.
  const CarController& from = *rt.prototype(tpl).get<CarController>();

  CarController& c = car_with_headlight();
  // Red beforehand, so that white smoke afterwards proves the reset set it on each wheel.
  for (Wheel* w : c.wheels()) w->smoke_color = Color::red();
  // Works in two steps that the checks below follow: the template's values go onto the car through
  // the setters, then the car's record is saved.
  customization.reset(&c, &from);

  // The template's front right wheel has camber 4. The reset takes the left wheel's -2.5 for both
  // sides, as a load does.
  EXPECT_EQ(c.front_right_wheel.camber, -2.5f);
  EXPECT_EQ(c.rear_right_wheel.damper, 3000.0f);
  EXPECT_EQ(c.top_speed, 700.0f);
  EXPECT_EQ(c.engine_torque, 50000.0f);
  EXPECT_EQ(c.drivetrain_mode, DrivetrainMode::AWD);
  EXPECT_EQ(c.clutch_threshold, 0.3f);
  EXPECT_FALSE(c.abs);
  EXPECT_TRUE(c.rev_limiter);
  for (const Wheel* w : c.wheels()) EXPECT_EQ(w->smoke_color, Color::white());
  EXPECT_EQ(c.lamps().at(1)->light_color, Color::white());
  EXPECT_EQ(c.lamps().at(2)->light_color, Color::white());
  EXPECT_TRUE(c.low_beam_headlights_on);

  // The stored record is the car's, clamped values included.
  EXPECT_EQ(prefs.get_float(key("_MaximumSpeed")), 700.0f);
  // A rear value as saved after the reset: the template's left rear camber.
  EXPECT_EQ(prefs.get_float(key("_RearCamber")), 1.5f);
  EXPECT_EQ(prefs.get_string(key("_DrivetrainMode")), "AWD");
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(prefs.get_int(key("_ABS"), -1), 0);
  EXPECT_EQ(prefs.get_string(key("_HeadlightsColor")), "AAAAgD8AAIA/AACAPwAAgD8=");
}

// The reset has the same limit as a load: BIASED is not applied. The car keeps its FWD, and that
// is also what gets saved, not the template's mode.
TEST_F(TuningRecord, ResetFromABiasedTemplateKeepsTheCarsDrivetrain) {
  const TemplateRef tpl = make_template("Demo", [](SceneObject& root) {
    build_car(root).drivetrain_mode = DrivetrainMode::BIASED;
  });
  CarController& c = car();
  c.drivetrain_mode = DrivetrainMode::FWD;
  customization.reset(&c, rt.prototype(tpl).get<CarController>());
  EXPECT_EQ(c.drivetrain_mode, DrivetrainMode::FWD);
  EXPECT_EQ(prefs.get_string(key("_DrivetrainMode")), "FWD");
  EXPECT_FALSE(prefs.has_key(key("_HeadlightsColor")));  // no headlight lamp
}

// Uses its own Runtime instead of the fixture, because the fixture installs the record itself and
// would hide a register_all that did not.
TEST(TuningRecordInstall, EveryRuntimeOfTheGameHasTheRecord) {
  Runtime rt;
  scenes::register_all(rt);
  // The cast gives null both for no record and for one of another type, so a single check covers
  // the two.
  EXPECT_NE(dynamic_cast<CarTuningRecord*>(rt.service<Customization>().tuning_record()), nullptr);
}

}  // namespace
