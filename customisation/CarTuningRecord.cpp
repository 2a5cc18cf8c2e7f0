#include "customisation/CarTuningRecord.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/prefs/color_pref.h"
#include "platform/vehicle/lamp.h"

using namespace platform;

namespace {

struct FloatValue {
  std::string_view suffix;
  float (*get)(const CarController&);
  void (Customization::*set)(CarController*, float);
};

struct FlagValue {
  std::string_view suffix;
  bool CarController::*field;
  void (Customization::*set)(CarController*, bool);
};

// The front values come from the front-left wheel and the rear ones from the rear-left wheel;
// the setters then give them to the whole axle.
constexpr FloatValue kChassisAndPower[] = {
    {"_FrontCamber", [](const CarController& c) { return c.front_left_wheel.camber; }, &Customization::set_front_camber},
    {"_RearCamber", [](const CarController& c) { return c.rear_left_wheel.camber; }, &Customization::set_rear_camber},
    {"_FrontSuspensionsDistance", [](const CarController& c) { return c.front_left_wheel.suspension_distance; },
     &Customization::set_front_suspension_distance},
    {"_RearSuspensionsDistance", [](const CarController& c) { return c.rear_left_wheel.suspension_distance; },
     &Customization::set_rear_suspension_distance},
    {"_FrontSuspensionsSpring", [](const CarController& c) { return c.front_left_wheel.spring; },
     &Customization::set_front_spring_force},
    {"_RearSuspensionsSpring", [](const CarController& c) { return c.rear_left_wheel.spring; },
     &Customization::set_rear_spring_force},
    {"_FrontSuspensionsDamper", [](const CarController& c) { return c.front_left_wheel.damper; },
     &Customization::set_front_damper},
    {"_RearSuspensionsDamper", [](const CarController& c) { return c.rear_left_wheel.damper; },
     &Customization::set_rear_damper},
    {"_MaximumSpeed", [](const CarController& c) { return c.top_speed; }, &Customization::set_top_speed},
    {"_MaximumBrake", [](const CarController& c) { return c.brake_torque; }, &Customization::set_brake_torque},
    {"_MaximumTorque", [](const CarController& c) { return c.engine_torque; }, &Customization::set_engine_torque},
};

constexpr std::string_view kDrivetrainMode = "_DrivetrainMode";

constexpr FloatValue kGearbox[] = {
    {"_GearShiftingThreshold", [](const CarController& c) { return c.gear_shift_threshold; },
     &Customization::set_gear_shift_threshold},
    {"_ClutchingThreshold", [](const CarController& c) { return c.clutch_threshold; },
     &Customization::set_clutch_threshold},
};

// Counter-steering first: save writes the headlight colour right after it.
constexpr FlagValue kFlags[] = {
    {"_CounterSteering", &CarController::counter_steering, &Customization::set_counter_steering},
    {"_ABS", &CarController::abs, &Customization::set_abs},
    {"_ESP", &CarController::esp, &Customization::set_esp},
    {"_TCS", &CarController::tcs, &Customization::set_tcs},
    {"_SH", &CarController::steering_helper, &Customization::set_steering_helper},
    {"NOS", &CarController::nos, &Customization::set_nos},
    {"Turbo", &CarController::turbo, &Customization::set_turbo},
    {"ExhaustFlame", &CarController::exhaust_flame, &Customization::set_exhaust_flame},
    {"RevLimiter", &CarController::rev_limiter, &Customization::set_rev_limiter},
};

constexpr std::string_view kHeadlightsColor = "_HeadlightsColor";

// The car's keys, each made in the one buffer: a load reads some twenty of them in the frame
// the car arrives. A key is good until the next one is made.
class Keys {
 public:
  explicit Keys(const CarController& car) : car_(car) {}
  std::string_view operator()(std::string_view suffix) {
    buf_.assign(car_.object().name()).append(suffix);
    return buf_;
  }

 private:
  const CarController& car_;
  std::string buf_;
};

// Only these three are ever applied: a BIASED car keeps its own mode.
std::optional<DrivetrainMode> settable_mode(std::string_view name) {
  if (name == "FWD") return DrivetrainMode::FWD;
  if (name == "RWD") return DrivetrainMode::RWD;
  if (name == "AWD") return DrivetrainMode::AWD;
  return std::nullopt;
}

}  // namespace

void CarTuningRecord::save(CarController& car, bool /*is_menu_scene*/) {
  PreferenceStore& prefs = car.rt().prefs();
  Keys key(car);
  for (const FloatValue& v : kChassisAndPower) prefs.set_float(key(v.suffix), v.get(car));
  prefs.set_string(key(kDrivetrainMode), to_string(car.drivetrain_mode));
  for (const FloatValue& v : kGearbox) prefs.set_float(key(v.suffix), v.get(car));
  const auto save_flag = [&](const FlagValue& f) { prefs.set_int(key(f.suffix), car.*f.field ? 1 : 0); };
  save_flag(kFlags[0]);
  // A car without a headlight lamp leaves an earlier stored colour alone.
  if (const Lamp* lamp = car.headlight()) write_color(prefs, key(kHeadlightsColor), lamp->light_color);
  for (const FlagValue& f : std::span(kFlags).subspan(1)) save_flag(f);
}

void CarTuningRecord::load(CarController& car, bool /*is_menu_scene*/) {
  Customization& c = *customization_;
  const PreferenceStore& prefs = car.rt().prefs();
  Keys key(car);
  // Every read defaults to the car's own value, so a missing or mistyped key keeps it.
  for (const FloatValue& v : kChassisAndPower) (c.*v.set)(&car, prefs.get_float(key(v.suffix), v.get(car)));
  if (auto mode = settable_mode(prefs.get_string(key(kDrivetrainMode), to_string(car.drivetrain_mode))))
    c.set_drivetrain_mode(&car, *mode);
  for (const FloatValue& v : kGearbox) (c.*v.set)(&car, prefs.get_float(key(v.suffix), v.get(car)));
  for (const FlagValue& f : kFlags) (c.*f.set)(&car, prefs.get_int(key(f.suffix), car.*f.field ? 1 : 0) == 1);

  // The colour's one reader: a damaged value, or one kept under another type, reads as zeros
  // with its error line.
  const std::string_view color_key = key(kHeadlightsColor);
  if (prefs.has_key(color_key)) c.set_headlights_color(&car, read_color(prefs, color_key, car.rt().log()));
}

void CarTuningRecord::reset(CarController& car, const CarController& from) {
  apply_values_of(car, from);
  customization_->set_smoke_color(&car, Color::white());
  customization_->set_headlights_color(&car, Color::white());
  save(car, false);
}

void CarTuningRecord::apply_values_of(CarController& car, const CarController& from) {
  Customization& c = *customization_;
  for (const FloatValue& v : kChassisAndPower) (c.*v.set)(&car, v.get(from));
  if (auto mode = settable_mode(to_string(from.drivetrain_mode))) c.set_drivetrain_mode(&car, *mode);
  for (const FloatValue& v : kGearbox) (c.*v.set)(&car, v.get(from));
  for (const FlagValue& f : kFlags) (c.*f.set)(&car, from.*f.field);
}

void install_tuning_record(Runtime& rt) {
  Customization& customization = rt.service<Customization>();
  customization.set_tuning_record(std::make_unique<CarTuningRecord>(customization));
}
