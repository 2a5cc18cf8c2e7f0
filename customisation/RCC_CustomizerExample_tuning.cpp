// The tuning panel's handlers of the car's tuning values, and its save, load, reset and repair
// buttons. They act on the vehicle scene manager's active player vehicle through the
// customisation interface, whose setters clamp and which logs when there is no car.
#include <charconv>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "common/names.h"
#include "customisation/RCC_CustomizerExample.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/math/mathf.h"
#include "platform/ui/controls.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/customization.h"
#include "platform/vehicle/drive_options.h"
#include "platform/vehicle/lists.h"
#include "platform/vehicle/settings.h"
#include "platform/vehicle/slider_color_picker.h"

using namespace platform;

namespace {

// The panel's own clamps, before the interface's.
constexpr float kMinGearShift = 0.5f, kMaxGearShift = 0.95f;
constexpr float kMinClutch = 0.1f, kMaxClutch = 0.9f;
constexpr float kMinSpring = 10000, kMaxSpring = 100000;
constexpr float kMinDamper = 1000, kMaxDamper = 10000;

// Looked up on every call, so the handlers keep no reference to the service between calls.
Customization& interface_of(Runtime& rt) { return rt.service<Customization>(); }

// Plain comparisons here and in is_digit do not depend on the locale and accept negative char
// values, which std::isspace does not.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A decimal number in the invariant format: blanks around it, a sign, group separators (",")
// among the whole digits, a decimal point, an exponent. Digits without the separators, or
// nothing when the text is not such a number.
std::string number_digits(std::string_view text) {
  // The number lies in the half-open range [b, e). Text that is empty or all blanks ends with b ==
  // e, finds no digit and returns an empty string.
  std::size_t b = 0, e = text.size();
  while (b < e && is_blank(text[b])) ++b;
  while (e > b && is_blank(text[e - 1])) --e;
  std::string out;
  std::size_t i = b;
  // A minus is copied and a plus is dropped, since from_chars refuses a leading plus. Only one
  // sign is taken: "+-5" stops at the minus, has no digits and is rejected.
  if (i < e && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') out += '-';
    ++i;
  }
  // Becomes true at the first digit on either side of the point. It lets separators in and later
  // tells a number from a lone sign or point.
  bool digits = false;
  // A comma counts only after a digit, so ",5" is rejected. The size of the groups is not checked:
  // "1,234" gives "1234", and "1,2,3" gives "123".
  for (; i < e && (is_digit(text[i]) || (text[i] == ',' && digits)); ++i)
    if (text[i] != ',') {
      out += text[i];
      digits = true;
    }
  // Digits may be missing on one side of the point: ".5" and "5." both pass, while "." alone fails
  // the digits test below. Separators are not taken after the point, so "1.5,0" is rejected at the
  // end.
  if (i < e && text[i] == '.') {
    out += '.';
    for (++i; i < e && is_digit(text[i]); ++i) {
      out += text[i];
      digits = true;
    }
  }
  if (!digits) return {};
  if (i < e && (text[i] == 'e' || text[i] == 'E')) {
    out += 'e';
    ++i;
    // Unlike the leading sign, a plus in the exponent is kept, because from_chars accepts one
    // there.
    if (i < e && (text[i] == '+' || text[i] == '-')) out += text[i++];
    const std::size_t first = i;
    for (; i < e && is_digit(text[i]); ++i) out += text[i];
    // An exponent mark needs at least one digit after it, so "1e" and "1e-" are rejected as a
    // whole rather than read as 1.
    if (i == first) return {};
  }
  // Anything left over makes the whole text invalid: "12abc" gives an empty string, not "12".
  return i == e ? out : std::string();
}

}  // namespace

// Turns typed text into a finite float, or gives back defaultValue. " 1,234.5 " is reduced to
// "1234.5" and read as 1234.5; an empty field or "abc" yields the default. Parsing goes through
// double, and the range is checked once the value is a float.
float RCC_CustomizerExample::StringToFloat(std::string_view stringValue, float defaultValue) {
  const std::string digits = number_digits(stringValue);
  if (digits.empty()) return defaultValue;
  // A leading '+' was dropped above; from_chars takes the rest as it is.
  double v = 0;
  // On a range error from_chars leaves v untouched but still moves end past the number, so such
  // text passes the next test and is settled by the branch after it.
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (end != digits.data() + digits.size()) return defaultValue;
  // Too small to hold is 0; too large is no number (below).
  if (ec == std::errc::result_out_of_range) v = digits.find("e-") != std::string::npos ? 0.0 : HUGE_VAL;
  // A NaN would slip through the interface's clamps; the infinities count as no number too.
  const float f = static_cast<float>(v);
  // "1e400" overflows the double, becomes HUGE_VAL and then an infinite float, so the default is
  // returned; "1e-400" becomes 0 and is kept.
  return std::isfinite(f) ? f : defaultValue;
}

// ---- Sliders -----------------------------------------------------------------------------------

void RCC_CustomizerExample::SetFrontCambersBySlider(Slider& slider) {
  // The slider's value goes on as it is; for cambers, suspension targets and suspension distances
  // the panel adds no limits of its own.
  interface_of(rt()).set_front_camber(player_vehicle(), slider.value());
}

void RCC_CustomizerExample::SetRearCambersBySlider(Slider& slider) {
  interface_of(rt()).set_rear_camber(player_vehicle(), slider.value());
}

void RCC_CustomizerExample::SetFrontSuspensionTargetsBySlider(Slider& slider) {
  interface_of(rt()).set_front_suspension_target(player_vehicle(), slider.value());
}

void RCC_CustomizerExample::SetRearSuspensionTargetsBySlider(Slider& slider) {
  interface_of(rt()).set_rear_suspension_target(player_vehicle(), slider.value());
}

// The button passes its number directly, so no slider is read here.
void RCC_CustomizerExample::SetAllSuspensionTargetsByButton(float strength) {
  interface_of(rt()).set_all_suspension_targets(player_vehicle(), strength);
}

void RCC_CustomizerExample::SetFrontSuspensionDistancesBySlider(Slider& slider) {
  interface_of(rt()).set_front_suspension_distance(player_vehicle(), slider.value());
}

void RCC_CustomizerExample::SetRearSuspensionDistancesBySlider(Slider& slider) {
  interface_of(rt()).set_rear_suspension_distance(player_vehicle(), slider.value());
}

void RCC_CustomizerExample::SetFrontSuspensionsSpringForceBySlider(Slider& slider) {
  // Limits the force to 10000 to 100000: a slider at 5000 gives 10000, and one at 250000 gives
  // 100000.
  interface_of(rt()).set_front_spring_force(player_vehicle(), clamp(slider.value(), kMinSpring, kMaxSpring));
}

void RCC_CustomizerExample::SetRearSuspensionsSpringForceBySlider(Slider& slider) {
  interface_of(rt()).set_rear_spring_force(player_vehicle(), clamp(slider.value(), kMinSpring, kMaxSpring));
}

void RCC_CustomizerExample::SetFrontSuspensionsSpringDamperBySlider(Slider& slider) {
  // The same scheme with the damper's range: 500 becomes 1000, and 4500 goes through unchanged.
  interface_of(rt()).set_front_damper(player_vehicle(), clamp(slider.value(), kMinDamper, kMaxDamper));
}

void RCC_CustomizerExample::SetRearSuspensionsSpringDamperBySlider(Slider& slider) {
  interface_of(rt()).set_rear_damper(player_vehicle(), clamp(slider.value(), kMinDamper, kMaxDamper));
}

void RCC_CustomizerExample::SetGearShiftingThresholdBySlider(Slider& slider) {
  // A slider running from 0 to 1 is cut at both ends: 0.2 becomes 0.5, and 1 becomes 0.95.
  interface_of(rt()).set_gear_shift_threshold(player_vehicle(), clamp(slider.value(), kMinGearShift, kMaxGearShift));
}

void RCC_CustomizerExample::SetClutchThresholdBySlider(Slider& slider) {
  interface_of(rt()).set_clutch_threshold(player_vehicle(), clamp(slider.value(), kMinClutch, kMaxClutch));
}

// Passes on the strength only; the helper itself is switched on and off separately, by SetSH.
void RCC_CustomizerExample::SetSHStrength(Slider& slider) {
  interface_of(rt()).set_steering_helper_strength(player_vehicle(), slider.value());
}

// ---- Dropdown and toggles ----------------------------------------------------------------------

void RCC_CustomizerExample::SetDriveTrainModeByDropdown(Dropdown& dropdown) {
  // The cases follow the order of the dropdown's entries, so reordering those entries means
  // changing this mapping too.
  switch (dropdown.value()) {
    case 0: interface_of(rt()).set_drivetrain_mode(player_vehicle(), DrivetrainMode::FWD); break;
    case 1: interface_of(rt()).set_drivetrain_mode(player_vehicle(), DrivetrainMode::RWD); break;
    case 2: interface_of(rt()).set_drivetrain_mode(player_vehicle(), DrivetrainMode::AWD); break;
    default: break;  // BIASED and anything else: the car keeps its drivetrain
  }
}

void RCC_CustomizerExample::SetCounterSteeringByToggle(Toggle& toggle) {
  interface_of(rt()).set_counter_steering(player_vehicle(), toggle.is_on());
}

void RCC_CustomizerExample::SetSteeringLimitByToggle(Toggle& toggle) {
  interface_of(rt()).set_steering_limiter(player_vehicle(), toggle.is_on());
}

void RCC_CustomizerExample::SetNOSByToggle(Toggle& toggle) { interface_of(rt()).set_nos(player_vehicle(), toggle.is_on()); }

void RCC_CustomizerExample::SetTurboByToggle(Toggle& toggle) {
  interface_of(rt()).set_turbo(player_vehicle(), toggle.is_on());
}

// Goes through a different setter from TogglePreviewExhaustFlameByToggle, so the setting and its
// preview are two separate calls.
void RCC_CustomizerExample::SetExhaustFlameByToggle(Toggle& toggle) {
  interface_of(rt()).set_exhaust_flame(player_vehicle(), toggle.is_on());
}

void RCC_CustomizerExample::SetRevLimiterByToggle(Toggle& toggle) {
  interface_of(rt()).set_rev_limiter(player_vehicle(), toggle.is_on());
}

void RCC_CustomizerExample::SetESP(Toggle& toggle) { interface_of(rt()).set_esp(player_vehicle(), toggle.is_on()); }
void RCC_CustomizerExample::SetABS(Toggle& toggle) { interface_of(rt()).set_abs(player_vehicle(), toggle.is_on()); }
void RCC_CustomizerExample::SetTCS(Toggle& toggle) { interface_of(rt()).set_tcs(player_vehicle(), toggle.is_on()); }
void RCC_CustomizerExample::SetSH(Toggle& toggle) {
  interface_of(rt()).set_steering_helper(player_vehicle(), toggle.is_on());
}

// Every car, for the rest of the run: the settings live in memory, not in the store.
void RCC_CustomizerExample::SetTransmission(Toggle& toggle) {
  // Writes the shared settings object and not the player's car, so it takes effect even when there
  // is no active vehicle.
  rt().service<VehicleSettings>().automatic_gear = toggle.is_on();
}

void RCC_CustomizerExample::TogglePreviewSmokeByToggle(Toggle& toggle) {
  interface_of(rt()).set_smoke_preview(player_vehicle(), toggle.is_on());
}

void RCC_CustomizerExample::TogglePreviewExhaustFlameByToggle(Toggle& toggle) {
  interface_of(rt()).set_exhaust_flame_preview(player_vehicle(), toggle.is_on());
}

// ---- Colours -----------------------------------------------------------------------------------

void RCC_CustomizerExample::SetSmokeColorByColorPicker(SliderColorPicker& picker) {
  interface_of(rt()).set_smoke_color(player_vehicle(), picker.color());
}

void RCC_CustomizerExample::SetHeadlightColorByColorPicker(SliderColorPicker& picker) {
  interface_of(rt()).set_headlights_color(player_vehicle(), picker.color());
}

// ---- Input fields ------------------------------------------------------------------------------

void RCC_CustomizerExample::apply_input(InputField& field, Power power) {
  // Fetched once, so that the car being set is also the one read back and tested below.
  CarController* car = player_vehicle();
  Customization& c = interface_of(rt());
  float result = 0;
  switch (power) {
    case Power::TopSpeed:
      // Text that is not a number sends the preset to the car; it does not leave the car's value
      // alone. The other two cases work the same way with their own presets.
      c.set_top_speed(car, StringToFloat(field.text(), kTopSpeedPreset));
      // Read back from the car after the setter, so the field shows the value the car really holds
      // and not the one typed, should the two differ.
      if (car != nullptr) result = car->top_speed;
      break;
    case Power::EngineTorque:
      c.set_engine_torque(car, StringToFloat(field.text(), kEngineTorquePreset));
      if (car != nullptr) result = car->engine_torque;
      break;
    case Power::BrakeTorque:
      c.set_brake_torque(car, StringToFloat(field.text(), kBrakeTorquePreset));
      if (car != nullptr) result = car->brake_torque;
      break;
  }
  // Without a car the field keeps what the player typed.
  if (car != nullptr) field.set_text(fmt::format("{}", result));
}

void RCC_CustomizerExample::SetMaximumSpeedByInputField(InputField& inputField) {
  apply_input(inputField, Power::TopSpeed);
}

void RCC_CustomizerExample::SetMaximumTorqueByInputField(InputField& inputField) {
  apply_input(inputField, Power::EngineTorque);
}

void RCC_CustomizerExample::SetMaximumBrakeByInputField(InputField& inputField) {
  apply_input(inputField, Power::BrakeTorque);
}

// ---- Record and repair -------------------------------------------------------------------------

void RCC_CustomizerExample::RepairCar() {
  // Both steps may come up empty: with no player car, or a car object without a CarController, the
  // button does nothing.
  if (SceneObject* car = player_car())
    if (CarController* controller = car->get<CarController>()) controller->repair();
}

// Saves in two steps: the interface stores the vehicle's record, then the two finish sliders are
// written to the preferences under the painted car's name. storecolors::restore_look reads keys
// with these same suffixes when a car is enabled, so both places must agree on them.
void RCC_CustomizerExample::SaveStats() {
  interface_of(rt()).save(player_vehicle(), false);
  // The finish is stored as the sliders show it, moved or not.
  const std::string car = painted_car();
  // With an empty name the values would land under the bare suffixes, tied to no car.
  if (car.empty()) return;
  PreferenceStore& prefs = rt().prefs();
  // A slider that is gone skips its own key, and whatever was stored there before stays.
  if (const Slider* s = metalic.get()) prefs.set_float(car + std::string(pref::suffix::ColorMetalic), s->value());
  if (const Slider* s = mat.get()) prefs.set_float(car + std::string(pref::suffix::ColorReflections), s->value());
}

void RCC_CustomizerExample::LoadStats() {
  // The load comes first, so that CheckUIs runs on the car as loaded; ResetStats keeps the same
  // order.
  interface_of(rt()).load(player_vehicle(), false);
  CheckUIs();
}

// Resets the player's car from a prototype in the demo vehicle list, chosen by the index in
// DriveOptionsHandler. A scene without that handler falls back to index 0.
void RCC_CustomizerExample::ResetStats() {
  const DriveOptionsHandler* options = rt().find_first<DriveOptionsHandler>();
  const int index = options != nullptr ? options->selected_vehicle_index : 0;
  const CarController* from = rt().service<DemoVehicleList>().prototype_car(index);
  // Leaves before anything is touched, so a failed lookup keeps both the car's tuning and the
  // panel as they were.
  if (from == nullptr) {
    rt().log().error(fmt::format("RCC_CustomizerExample: no demo vehicle {} to reset from", index));
    return;
  }
  interface_of(rt()).reset(player_vehicle(), from);
  CheckUIs();
}
