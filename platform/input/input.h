#pragma once
// The player's input as the game reads it in a frame: touches, the primary pointer (mouse
// button 0, which the first touch also drives), named axes and keys pressed this frame.
// Nothing here reads a device: tests, play scripts and a window front end feed it between
// frames, the frame's components read it, and the end of the frame retires what lasts a frame.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/service.h"
#include "platform/math/vec.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int finger_id = 0;
  Vec2 position;     // pixels
  Vec2 delta;        // movement since the previous frame, pixels
  TouchPhase phase = TouchPhase::Began;
  int tap_count = 1;
};

// Keys that the developer tools read.
enum class KeyCode { Space, Z };

class Input final : public Service {
 public:
  explicit Input(Runtime& rt) : Service(rt) {}

  // ---- Reading ------------------------------------------------------------------------------
  // In the order the fingers went down.
  const std::vector<Touch>& touches() const { return touches_; }
  std::size_t touch_count() const { return touches_.size(); }
  const Touch* find_touch(int finger_id) const;

  bool mouse_button_down() const { return mouse_down_; }  // went down this frame
  bool mouse_button() const { return mouse_held_; }       // held
  bool mouse_button_up() const { return mouse_up_; }      // went up this frame
  Vec2 mouse_position() const { return mouse_position_; }

  // Raw value; 0 for an axis that was never set.
  float axis(std::string_view name) const;
  bool key_down(KeyCode key) const;

  // ---- Feeding ------------------------------------------------------------------------------
  // False when that finger is already down.
  bool begin_touch(int finger_id, Vec2 position, int tap_count = 1);
  // False when that finger is not down.
  bool move_touch(int finger_id, Vec2 position);
  bool end_touch(int finger_id);
  bool cancel_touch(int finger_id);

  void press_mouse(Vec2 position);
  void move_mouse(Vec2 position) { mouse_position_ = position; }
  void release_mouse();

  // Held until set again.
  void set_axis(std::string_view name, float value);
  void press_key(KeyCode key);

  // Ended touches go, the others become stationary; one-frame flags clear.
  void end_frame() override;

 private:
  Touch* touch_of(int finger_id);
  bool finish_touch(int finger_id, TouchPhase phase);

  std::vector<Touch> touches_;
  int mouse_finger_ = -1;  // the finger that drives the mouse button, if any
  bool mouse_down_ = false;
  bool mouse_held_ = false;
  bool mouse_up_ = false;
  Vec2 mouse_position_;
  std::map<std::string, float, std::less<>> axes_;
  std::vector<KeyCode> keys_down_;
};

}  // namespace platform
