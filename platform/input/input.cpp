/*
 * Turns fed touch, mouse, axis and key events into state that a frame can query. The first finger
 * down also drives the mouse button until it lifts. A lifted touch stays listed, marked Ended or
 * Canceled, until end_frame drops it, so the frame still sees the lift.
 */
#include "platform/input/input.h"

#include <algorithm>

namespace platform {

namespace {
bool is_down(const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; }
}  // namespace

const Touch* Input::find_touch(int finger_id) const {
  for (const Touch& t : touches_)
    if (t.finger_id == finger_id) return &t;
  return nullptr;
}

// Skips touches lifted this frame, so moving or ending such a finger again is refused, while
// find_touch still returns them.
Touch* Input::touch_of(int finger_id) {
  for (Touch& t : touches_)
    if (t.finger_id == finger_id && is_down(t)) return &t;
  return nullptr;
}

float Input::axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

bool Input::key_down(KeyCode key) const {
  return std::find(keys_down_.begin(), keys_down_.end(), key) != keys_down_.end();
}

bool Input::begin_touch(int finger_id, Vec2 position, int tap_count) {
  if (touch_of(finger_id) != nullptr) return false;
  // A finger lifted this frame may go down again: the old touch makes way.
  std::erase_if(touches_, [&](const Touch& t) { return t.finger_id == finger_id; });
  // Taken before the new touch is added; fingers lifted this frame do not count as down.
  const bool first = std::none_of(touches_.begin(), touches_.end(), is_down);
  touches_.push_back({finger_id, position, {}, TouchPhase::Began, tap_count < 1 ? 1 : tap_count});
  if (first && !mouse_held_) {
    mouse_finger_ = finger_id;
    press_mouse(position);
  }
  return true;
}

bool Input::move_touch(int finger_id, Vec2 position) {
  Touch* t = touch_of(finger_id);
  if (t == nullptr) return false;
  // Several moves in one frame add up: x from 0 to 3, then to 5, gives a delta of 5.
  t->delta = t->delta + (position - t->position);
  t->position = position;
  // A touch that began this frame stays Began even when it moves.
  if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
  if (finger_id == mouse_finger_) mouse_position_ = position;
  return true;
}

bool Input::finish_touch(int finger_id, TouchPhase phase) {
  Touch* t = touch_of(finger_id);
  if (t == nullptr) return false;
  t->phase = phase;
  if (finger_id == mouse_finger_) release_mouse();
  return true;
}

bool Input::end_touch(int finger_id) { return finish_touch(finger_id, TouchPhase::Ended); }
bool Input::cancel_touch(int finger_id) { return finish_touch(finger_id, TouchPhase::Canceled); }

void Input::press_mouse(Vec2 position) {
  mouse_position_ = position;
  if (mouse_held_) return;
  mouse_held_ = true;
  mouse_down_ = true;
}

void Input::release_mouse() {
  // From here on that finger's moves no longer drag the pointer.
  mouse_finger_ = -1;
  if (!mouse_held_) return;
  mouse_held_ = false;
  mouse_up_ = true;
}

void Input::set_axis(std::string_view name, float value) {
  auto it = axes_.find(name);
  if (it == axes_.end())
    axes_.emplace(std::string(name), value);
  else
    it->second = value;
}

void Input::press_key(KeyCode key) {
  if (!key_down(key)) keys_down_.push_back(key);
}

void Input::end_frame() {
  // Must run before the loop, which would otherwise turn lifted touches into held ones.
  std::erase_if(touches_, [](const Touch& t) { return !is_down(t); });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.delta = {};
  }
  mouse_down_ = false;
  mouse_up_ = false;
  keys_down_.clear();
}

}  // namespace platform
