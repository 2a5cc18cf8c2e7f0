#pragma once
// The UI controls. Setting a value from code raises the change event exactly as the player's
// change does, and only when the value actually changes (after clamping). Listeners run in the
// order added; one added twice runs twice.
//
// Player actions (tap, pick, submit) reach a control only when it can be used: active in the
// hierarchy, enabled and interactable. Code can set values on any control.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/math/color.h"
#include "platform/math/vec.h"
#include "platform/ui/bind.h"
#include "platform/ui/sprite.h"

namespace platform {

// A control the player can use.
class Selectable : public Component, public HandlerSource {
 public:
  bool interactable = true;
  bool can_interact() const { return interactable && is_active_and_enabled(); }
};

class Button : public Selectable {
 public:
  Event<> on_click;
  // The player's click; false (and no event) when the button cannot be used.
  bool tap();
  std::vector<std::string> bound_handlers() const override { return on_click.names(); }
  std::vector<std::string> bound_calls() const override { return on_click.calls(); }
};

class Slider : public Selectable {
 public:
  Event<float> on_value_changed;

  float value() const { return value_; }
  // Clamped to [min, max] and, with whole numbers, rounded half to even.
  void set_value(float v) { apply(v, true); }
  void set_value_without_notify(float v) { apply(v, false); }

  float min_value() const { return min_; }
  float max_value() const { return max_; }
  bool whole_numbers() const { return whole_; }
  // A new range or rounding applies to the current value at once (raising the event if it moves).
  void set_min_value(float v);
  void set_max_value(float v);
  void set_whole_numbers(bool on);

  std::vector<std::string> bound_handlers() const override { return on_value_changed.names(); }
  std::vector<std::string> bound_calls() const override { return on_value_changed.calls(); }

 private:
  float constrain(float v) const;
  void apply(float v, bool notify);
  float min_ = 0;
  float max_ = 1;
  bool whole_ = false;
  float value_ = 0;
};

class Toggle : public Selectable {
 public:
  Event<bool> on_value_changed;

  bool is_on() const { return on_; }
  void set_is_on(bool on) { apply(on, true); }
  void set_is_on_without_notify(bool on) { apply(on, false); }
  // The player's click: flips the state. False when the toggle cannot be used.
  bool click();

  std::vector<std::string> bound_handlers() const override { return on_value_changed.names(); }
  std::vector<std::string> bound_calls() const override { return on_value_changed.calls(); }

 private:
  void apply(bool on, bool notify);
  bool on_ = false;
};

// The value is an index into `options`. Code may set an index that names no option (the game
// relies on that); the entry shown is then empty. The player can only pick an existing option.
class Dropdown : public Selectable {
 public:
  Event<int> on_value_changed;
  std::vector<std::string> options;

  int value() const { return value_; }
  // Also shows the new entry.
  void set_value(int v) { apply(v, true); }
  void set_value_without_notify(int v) { apply(v, false); }
  // The player's pick; false when the dropdown cannot be used or `index` names no option.
  bool choose(int index);
  // Shows the entry of the current value, e.g. after the options changed.
  void refresh_shown_value();
  const std::string& shown_text() const { return shown_; }

  std::vector<std::string> bound_handlers() const override { return on_value_changed.names(); }
  std::vector<std::string> bound_calls() const override { return on_value_changed.calls(); }

 private:
  void apply(int v, bool notify);
  int value_ = 0;
  std::string shown_;
};

class InputField : public Selectable {
 public:
  Event<std::string> on_value_changed;
  Event<std::string> on_end_edit;
  // A password field: the screen shows one '*' per character, never the text.
  bool password = false;

  const std::string& text() const { return text_; }
  // What the screen shows.
  std::string shown_text() const;
  void set_text(std::string t) { apply(std::move(t), true); }
  void set_text_without_notify(std::string t) { apply(std::move(t), false); }
  // The player types `t` and ends editing: value-changed (if the text changed), then end-edit.
  // False when the field cannot be used.
  bool submit(std::string t);

  std::vector<std::string> bound_handlers() const override;
  std::vector<std::string> bound_calls() const override;

 private:
  void apply(std::string t, bool notify);
  std::string text_;
};

// A text label; `Text` and `RichText` are the two kinds that scenes use.
class Label : public Component {
 public:
  std::string text;
  Color color = Color::black();
};

class Text final : public Label {};
class RichText final : public Label {};

class Image : public Component {
 public:
  SpriteRef sprite;
  Color color = Color::white();
  // The on-screen rectangle in pixels; an image on a screen-space canvas is placed by its centre.
  Vec2 size{100, 100};

  float fill_amount() const { return fill_; }
  // Clamped to [0, 1].
  void set_fill_amount(float f);

 private:
  float fill_ = 1;
};

}  // namespace platform
