#pragma once
// The third-person walker package. The walker sits on its root object (switched on and off
// as a whole) and moves its body: look input turns the body about the vertical, move input
// walks it along its own forward and right at `move_speed`, and it falls under gravity. The
// body walks with a CharacterController on it when it has one, else by its transform.
//
// The touch-look zone is the on-screen area that turns the walker: every drag offset is
// multiplied by `sensitivity_multiplier` and handed to the walker as look input. It takes
// drags from a PointerArea on its own object, or from drag() directly. Its start (after the
// handle set-up) and every enable have extension points for the game.
//
// The move stick is the on-screen area that walks it: a finger that goes down on it and drags
// walks the walker towards the drag, at full speed from `radius` pixels on; lifting it stops.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vec.h"

namespace platform {

class SceneObject;

class ThirdPersonWalker : public Component {
 public:
  Ref<SceneObject> body;               // placed, turned and measured from
  float move_speed = 2.0f;             // m/s
  float turn_degrees_per_unit = 0.2f;  // yaw per unit of look input (a pixel of drag)
  float gravity = -9.81f;              // m/s²

  // -1..1 on each axis: x right, y forward. Held until changed.
  Vec2 move_input{};
  // Summed until the next frame, which turns the body by it.
  void add_look_input(Vec2 offset) { look_ = look_ + offset; }
  Vec2 pending_look() const { return look_; }

  std::string class_name() const override { return "ThirdPersonWalker"; }

 protected:
  void on_update() override;

 private:
  Vec2 look_{};
  float fall_speed_ = 0;
};

class TouchLookZone : public Component {
 public:
  float sensitivity_multiplier = 1.0f;  // editor value
  Ref<ThirdPersonWalker> walker;        // the first one in the scene when unset

  // One drag offset in pixels.
  void drag(Vec2 offset);
  // The handle's rest point, set up when the zone starts.
  bool handle_ready() const { return handle_ready_; }

  std::string class_name() const override { return "TouchLookZone"; }

 protected:
  // The game's steps: after the package's start set-up, and after every enable.
  virtual void after_start_setup() {}
  virtual void after_enable() {}

  void on_wake() final;
  void on_start() final;
  void on_enable() final;

 private:
  bool handle_ready_ = false;
};

class TouchMoveStick : public Component {
 public:
  float radius = 100.0f;             // pixels of drag for full speed
  Ref<ThirdPersonWalker> walker;     // the first one in the scene when unset

  void press();
  // One drag offset in pixels; x right, y up the screen (forward).
  void drag(Vec2 offset);
  void release();

  std::string class_name() const override { return "TouchMoveStick"; }

 protected:
  void on_wake() override;
  void on_disable() override { release(); }

 private:
  ThirdPersonWalker* target();
  Vec2 offset_{};
};

}  // namespace platform
