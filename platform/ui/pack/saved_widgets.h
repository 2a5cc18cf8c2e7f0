#pragma once
// The widget pack's settings widgets that keep their own state in the preference store:
//   selector  int "HorizontalSelector_" + save_key   the chosen option's index
//   slider    float tag + "MUIPSliderValue"          the slider's value
//   switch    string tag + "Switch"                   "true" or "false"
// A widget reads or first writes its key only when it wakes, so a widget on a panel that was
// never opened leaves its key as it was.
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/controls.h"

namespace platform {

class SavedSelector : public Selectable {
 public:
  struct Option {
    std::string title;
    Event<> on_item_select;
  };

  std::vector<Option> options;
  std::string save_key;
  bool save_value = true;
  int default_index = 0;
  bool invoke_at_start = false;
  bool loop_selection = false;  // wrap around at the ends
  Ref<Label> label;             // shows the current option's title

  Event<int> on_value_changed;

  int index() const { return index_; }
  std::string key() const { return "HorizontalSelector_" + save_key; }
  void forward() { step(+1); }
  void previous() { step(-1); }

  std::vector<std::string> bound_handlers() const override { return on_value_changed.names(); }
  std::vector<std::string> bound_calls() const override { return on_value_changed.calls(); }
  std::string class_name() const override { return "SavedSelector"; }

 protected:
  void on_wake() override;

 private:
  bool has(int i) const { return i >= 0 && static_cast<std::size_t>(i) < options.size(); }
  void show(int i);
  void step(int dir);
  int index_ = 0;
};

// Sits on the object of the slider that it saves.
class SavedSlider : public Component {
 public:
  bool save_value = true;
  bool invoke_on_awake = false;
  Event<float> on_value_changed;

  std::string key() const;
  std::string class_name() const override { return "SavedSlider"; }

 protected:
  void on_wake() override;
};

class SavedSwitch : public Selectable {
 public:
  bool is_on = false;  // the editor state until the key says otherwise
  bool save_value = true;
  bool invoke_at_start = false;
  Event<> on_events;
  Event<> off_events;
  Event<bool> on_value_changed;

  std::string key() const;
  // The player's click: flips the state. False when the switch cannot be used.
  bool click();
  void set_on() { set(true); }
  void set_off() { set(false); }

  std::vector<std::string> bound_handlers() const override;
  std::string class_name() const override { return "SavedSwitch"; }

 protected:
  void on_wake() override;

 private:
  void set(bool on);
  void raise_state() const;
  void save() const;
};

}  // namespace platform
