#pragma once
// The first-person walker, driven by touch alone: a finger on the left half of the screen walks
// like a floating stick anchored where it went down, a finger on the right half looks around,
// and a double tap or the jump button jumps. Gravity and a ground test keep it on the ground.
// It sits on the walker object with a character controller and the tag "character".
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/math/vec.h"
#include "platform/physics/layer_mask.h"

namespace platform {
class CharacterController;
class Input;
struct Touch;
}  // namespace platform

class fppcharactercontroler : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> cameraTransform;  // child camera; takes the pitch
  platform::Ref<platform::CharacterController> characterController;
  float cameraSensitivity = 0.0f;  // degrees per pixel of finger movement per second
  float moveSpeed = 0.0f;          // m/s
  // In the editor: the divisor of the screen height that gives the dead-zone radius.
  // From the set-up on: the squared dead-zone radius in pixels.
  float moveInputDeadZone = 0.0f;
  int leftFingerId = -1;   // the move finger; -1 = none
  int rightFingerId = -1;  // the look finger; -1 = none
  float halfScreenWidth = 0.0f;
  platform::Vec2 lookInput;  // this frame's look step: x degrees of yaw, y degrees of pitch
  float cameraPitch = 0.0f;  // degrees, -90..90
  platform::Vec2 moveTouchStartPosition;
  platform::Vec2 moveInput;  // the move finger's offset from where it went down, pixels
  float gravity = -9.8f;
  platform::Vec3 velocity;   // only y, the vertical speed, ever changes
  bool isggrounded = false;
  float grounddistannce = 0.4f;
  platform::LayerMask groundlayer = platform::LayerMask::nothing();
  platform::Ref<platform::SceneObject> groundckeck;  // centre of the ground test, at the feet
  float jumpforce = 10.0f;
  bool isjumping = false;    // jump allowed: the last ground test

  // For an on-screen jump button.
  void Jump();
  // Some touch is in its began phase with a tap count of 2.
  static bool IsDoubleTap(const platform::Input& input);

  std::string class_name() const override { return "fppcharactercontroler"; }

 protected:
  void on_start() override;
  void on_update() override;

 private:
  void ground_test();
  void apply_gravity(float dt);
  void read_touches(const platform::Input& input, float dt);
  void read_touch(const platform::Touch& t, float dt);
  void look();
  void move(float dt);
};
