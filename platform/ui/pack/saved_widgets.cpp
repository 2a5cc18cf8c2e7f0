/*
 * Restores three settings widgets from the preference store when they wake and writes their state
 * back as it changes. The selector and the switch hold their own state, while SavedSlider works
 * through the Slider on its own object and passes that slider's changes on. Slider and switch keys
 * start with the object's tag, so two of a kind with equal tags share one stored value.
 */
#include "platform/ui/pack/saved_widgets.h"

#include "platform/core/object.h"
#include "platform/core/runtime.h"

namespace platform {

// ---- Selector -------------------------------------------------------------------------------

void SavedSelector::on_wake() {
  if (!label) {
    rt().log().error("SavedSelector " + object().name() + ": its label is missing");
    return;
  }
  if (options.empty()) return;
  auto& prefs = rt().prefs();
  const std::string k = key();
  if (save_value) {
    if (prefs.has_key(k)) {
      // A stored index that names no option (an older options list, a damaged store) keeps
      // the editor's default and is left for the next step to overwrite.
      const int stored = prefs.get_int(k, default_index);
      if (has(stored)) default_index = stored;
    } else {
      prefs.set_int(k, default_index);
    }
  }
  // show() indexes options unchecked. Entry 0 exists here because an empty list returned earlier.
  if (!has(default_index)) default_index = 0;
  show(default_index);
  if (invoke_at_start) {
    options[static_cast<std::size_t>(index_)].on_item_select.invoke();
    on_value_changed.invoke(index_);
  }
}

void SavedSelector::show(int i) {
  index_ = i;
  if (Label* l = label.get()) l->text = options[static_cast<std::size_t>(i)].title;
}

void SavedSelector::step(int dir) {
  if (options.empty()) return;
  const int n = static_cast<int>(options.size());
  int next = index_ + dir;
  // With 3 options, looping turns 3 into (3 + 3) % 3 = 0 and -1 into (-1 + 3) % 3 = 2; adding n
  // keeps the remainder from going negative. Without looping, the index stays put at the ends.
  if (next < 0 || next >= n) next = loop_selection ? (next + n) % n : index_;
  const bool moved = next != index_;
  if (moved) show(next);
  // Written even when the selection did not move, which replaces a stored index that named no
  // option. It precedes the events, so handlers can read the new choice from the store.
  if (save_value) rt().prefs().set_int(key(), index_);
  if (moved) {
    options[static_cast<std::size_t>(index_)].on_item_select.invoke();
    on_value_changed.invoke(index_);
  }
}

// ---- Slider ---------------------------------------------------------------------------------

std::string SavedSlider::key() const { return object().tag() + "MUIPSliderValue"; }

void SavedSlider::on_wake() {
  Slider* slider = object().get<Slider>();
  if (slider == nullptr) {
    rt().log().error("SavedSlider " + object().name() + ": no slider on its object");
    return;
  }
  auto& prefs = rt().prefs();
  // set_value() clamps what was stored to the slider's range, and listeners already on the slider
  // hear the change.
  if (save_value) slider->set_value(prefs.get_float(key(), slider->value()));
  // Added after the restore, so waking writes nothing.
  slider->on_value_changed.add(*this, [this](float v) {
    if (save_value) rt().prefs().set_float(key(), v);
    on_value_changed.invoke(v);
  });
  if (invoke_on_awake) on_value_changed.invoke(slider->value());
}

// ---- Switch ---------------------------------------------------------------------------------

std::string SavedSwitch::key() const { return object().tag() + "Switch"; }

void SavedSwitch::on_wake() {
  if (save_value) {
    const std::string stored = rt().prefs().get_string(key());
    // Empty text counts as nothing stored, so the editor state becomes the first entry. Text other
    // than the two known words leaves both is_on and the key alone.
    if (stored.empty())
      save();
    else if (stored == "true")
      is_on = true;
    else if (stored == "false")
      is_on = false;
  }
  if (invoke_at_start) raise_state();
}

bool SavedSwitch::click() {
  if (!can_interact()) return false;
  is_on = !is_on;
  // Runs before the key is written, so an on or off handler that reads the store during a click
  // finds the previous state; set() writes first.
  raise_state();
  if (save_value) save();
  on_value_changed.invoke(is_on);
  return true;
}

// Works without can_interact(), and raises the events even when the state already matches.
void SavedSwitch::set(bool on) {
  if (save_value) rt().prefs().set_string(key(), on ? "true" : "false");
  is_on = on;
  raise_state();
  on_value_changed.invoke(is_on);
}

void SavedSwitch::raise_state() const { (is_on ? on_events : off_events).invoke(); }

void SavedSwitch::save() const { rt().prefs().set_string(key(), is_on ? "true" : "false"); }

std::vector<std::string> SavedSwitch::bound_handlers() const {
  std::vector<std::string> out = on_events.names();
  for (auto& n : off_events.names()) out.push_back(n);
  for (auto& n : on_value_changed.names()) out.push_back(n);
  return out;
}

}  // namespace platform
