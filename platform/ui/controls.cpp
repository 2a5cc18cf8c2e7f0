/*
 * Applies value changes to the controls and raises their events. In Slider, Toggle, Dropdown and
 * InputField, setters and player actions meet in apply(), which returns early on an equal value
 * and stores a new one before notifying. A listener therefore reads the new state, and setting
 * that same value again from inside it raises nothing more. Player actions check can_interact()
 * first.
 */
#include "platform/ui/controls.h"

#include <cmath>
#include <utility>

#include "platform/math/mathf.h"

namespace platform {

bool Button::tap() {
  if (!can_interact()) return false;
  on_click.invoke();
  return true;
}

// ---- Slider ---------------------------------------------------------------------------------

float Slider::constrain(float v) const {
  // NaN compares false with both bounds, so it would pass the clamps, and as it never equals
  // itself, apply() would take every repeat as a change.
  if (std::isnan(v)) v = min_;  // a damaged stored value must not poison the control
  if (v < min_) v = min_;
  if (v > max_) v = max_;
  // Ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
  if (whole_) v = round_half_even(v);
  return v;
}

void Slider::apply(float v, bool notify) {
  v = constrain(v);
  if (v == value_) return;
  value_ = v;
  if (notify) on_value_changed.invoke(value_);
}

void Slider::set_min_value(float v) {
  min_ = v;
  // With the value at 0.2, a minimum of 0.5 moves it to 0.5 and raises the event; a value that
  // already fits stays silent.
  apply(value_, true);
}

void Slider::set_max_value(float v) {
  max_ = v;
  apply(value_, true);
}

void Slider::set_whole_numbers(bool on) {
  whole_ = on;
  apply(value_, true);
}

// ---- Toggle ---------------------------------------------------------------------------------

void Toggle::apply(bool on, bool notify) {
  if (on == on_) return;
  on_ = on;
  if (notify) on_value_changed.invoke(on_);
}

bool Toggle::click() {
  if (!can_interact()) return false;
  set_is_on(!on_);
  return true;
}

// ---- Dropdown -------------------------------------------------------------------------------

void Dropdown::apply(int v, bool notify) {
  if (v == value_) return;
  value_ = v;
  // Comes before the event so that listeners find the new entry in shown_text().
  refresh_shown_value();
  if (notify) on_value_changed.invoke(value_);
}

bool Dropdown::choose(int index) {
  if (!can_interact() || index < 0 || index >= static_cast<int>(options.size())) return false;
  set_value(index);
  return true;
}

// shown_ is a copy of the entry, so editing options does not change it until this runs.
void Dropdown::refresh_shown_value() {
  shown_ = value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[static_cast<std::size_t>(value_)]
                                                                     : std::string();
}

// ---- Input field ----------------------------------------------------------------------------

void InputField::apply(std::string t, bool notify) {
  if (t == text_) return;
  text_ = std::move(t);
  if (notify) on_value_changed.invoke(text_);
}

std::string InputField::shown_text() const {
  if (!password) return text_;
  std::string masked;
  // UTF-8 continuation bytes look like 10xxxxxx: in C3 A9, C3 & C0 is C0 and counts, A9 & C0 is 80
  // and does not.
  for (unsigned char c : text_)
    if ((c & 0xC0) != 0x80) masked += '*';  // one per character, not per byte
  return masked;
}

bool InputField::submit(std::string t) {
  if (!can_interact()) return false;
  set_text(std::move(t));
  // Raised even when the text stayed the same. It passes text_, since t has been moved from.
  on_end_edit.invoke(text_);
  return true;
}

std::vector<std::string> InputField::bound_handlers() const {
  std::vector<std::string> out = on_value_changed.names();
  for (auto& n : on_end_edit.names()) out.push_back(std::move(n));
  return out;
}

std::vector<std::string> InputField::bound_calls() const {
  std::vector<std::string> out = on_value_changed.calls();
  for (auto& n : on_end_edit.calls()) out.push_back(std::move(n));
  return out;
}

// ---- Image ----------------------------------------------------------------------------------

void Image::set_fill_amount(float f) {
  fill_ = std::isnan(f) ? 0 : clamp01(f);
}

}  // namespace platform
