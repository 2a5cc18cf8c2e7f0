/*
 * Turns touches into walking, looking and jumping. Each frame handles a double tap, tests the
 * ground, applies gravity, then reads the touches and acts on whichever fingers are tracked. The
 * two finger ids are the shared state: read_touch claims and frees them, and look and move run
 * only while theirs is set. Vertical speed goes through velocity, while walking is a separate move
 * in the same frame.
 */
#include "driving/fppcharactercontroler.h"

#include <cmath>

#include "platform/core/runtime.h"
#include "platform/core/text.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/render/screen.h"

using namespace platform;

namespace {

constexpr float kMaxPitch = 90.0f;
constexpr float kGroundedFallSpeed = -2.0f;  // keeps the walker pressed onto slopes and steps
constexpr float kNormaliseThreshold = 1e-5f;

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A move of absurd editor values (NaN, infinity) would throw the walker out of the world.
void move_by(CharacterController& cc, Vec3 motion) {
  if (finite(motion) && cc.is_active_and_enabled()) cc.move(motion);
}

}  // namespace

void fppcharactercontroler::on_start() {
  leftFingerId = -1;
  rightFingerId = -1;
  const Screen& screen = rt().service<Screen>();
  halfScreenWidth = static_cast<float>(screen.width() / 2);
  // A divisor of 0 leaves no dead zone rather than an infinite one.
  if (moveInputDeadZone != 0.0f) {
    // Converts the divisor in place, so it must run only once. A height of 1080 and a divisor of
    // 10 give a radius of 108, stored squared as 11664.
    const float radius = static_cast<float>(screen.height()) / moveInputDeadZone;
    moveInputDeadZone = radius * radius;
  }
}

void fppcharactercontroler::on_update() {
  const Input& input = rt().service<Input>();
  const float dt = rt().delta_time();
  // Relies on the previous frame's ground test, as this frame's comes next. On the ground
  // velocity.y rests at -2, so a jumpforce of 10 leaves 8 m/s upward.
  if (IsDoubleTap(input) && isjumping) velocity.y += jumpforce;
  ground_test();
  apply_gravity(dt);
  // Stops the fall speed from building up while standing. Upward speed is spared, or a jump would
  // be cancelled while the feet still touch the ground.
  if (isggrounded && velocity.y < 0) velocity.y = kGroundedFallSpeed;
  read_touches(input, dt);
  if (rightFingerId != -1) {
    rt().log().info("Rotating");
    look();
  }
  if (leftFingerId != -1) {
    rt().log().info("Moving");
    move(dt);
  }
}

void fppcharactercontroler::Jump() {
  if (isjumping) velocity.y += jumpforce;
}

bool fppcharactercontroler::IsDoubleTap(const Input& input) {
  for (const Touch& t : input.touches())
    if (t.phase == TouchPhase::Began && t.tap_count == 2) return true;
  return false;
}

void fppcharactercontroler::ground_test() {
  const SceneObject* feet = groundckeck.get();
  // Without a feet object both flags keep their last values, which start as false, so no jump is
  // possible.
  if (feet == nullptr) return;
  // Trigger volumes (mission starts, checkpoints) are not ground to stand on.
  isggrounded = rt().service<PhysicsWorld>().check_sphere(feet->transform().position(), grounddistannce, groundlayer,
                                                          QueryTriggers::Ignore);
  isjumping = isggrounded;
  rt().log().info(to_text(isggrounded));
}

void fppcharactercontroler::apply_gravity(float dt) {
  // The speed is updated before the move: from -2 m/s with a dt of 0.02 it becomes -2.196, and the
  // walker moves down by about 0.044 m.
  velocity.y += gravity * dt;
  if (CharacterController* cc = characterController.get()) move_by(*cc, velocity * dt);
}

void fppcharactercontroler::read_touches(const Input& input, float dt) {
  for (const Touch& t : input.touches()) read_touch(t, dt);
}

void fppcharactercontroler::read_touch(const Touch& t, float dt) {
  switch (t.phase) {
    case TouchPhase::Began:
      // A half that already has its finger ignores further ones, and a touch exactly on the middle
      // line is claimed by neither half.
      if (t.position.x < halfScreenWidth && leftFingerId == -1) {
        leftFingerId = t.finger_id;
        moveTouchStartPosition = t.position;
        moveInput = {};  // a new finger starts where it went down, not where the last one left off
      } else if (t.position.x > halfScreenWidth && rightFingerId == -1) {
        rightFingerId = t.finger_id;
        lookInput = {};
      }
      break;
    case TouchPhase::Moved:
      if (t.finger_id == rightFingerId)
        lookInput = t.delta * (cameraSensitivity * dt);
      else if (t.finger_id == leftFingerId)
        moveInput = t.position - moveTouchStartPosition;
      break;
    case TouchPhase::Stationary:
      // A resting look finger must clear the last step, or the view would go on turning by it each
      // frame. The move offset is kept, so a finger held still keeps walking.
      if (t.finger_id == rightFingerId) lookInput = {};
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      // Freeing the id is enough to stop the motion; the leftover input is reset when the next
      // finger goes down.
      if (t.finger_id == leftFingerId) {
        leftFingerId = -1;
        rt().log().info("Stopped tracking left finger");
      } else if (t.finger_id == rightFingerId) {
        rightFingerId = -1;
        rt().log().info("Stopped tracking right finger");
      }
      break;
  }
}

void fppcharactercontroler::look() {
  // A step that is not a number (an absurd sensitivity) would leave the pitch unusable for good.
  if (const float pitch = cameraPitch - lookInput.y; std::isfinite(pitch)) cameraPitch = clamp(pitch, -kMaxPitch, kMaxPitch);
  // Pitch goes to the camera alone and yaw to the whole walker, so the forward direction used in
  // move() does not tilt with the view.
  if (SceneObject* cam = cameraTransform.get()) cam->transform().set_local_euler_angles({cameraPitch, 0, 0});
  if (std::isfinite(lookInput.x)) transform().rotate(Vec3::up(), lookInput.x, Space::Self);
}

void fppcharactercontroler::move(float dt) {
  const float sq = moveInput.x * moveInput.x + moveInput.y * moveInput.y;
  // Both sides are squared, and the negated form also turns away NaN. Against 11664, an offset of
  // (60, 80) gives 10000 and is ignored; (90, 120) gives 22500 and passes.
  if (!(sq > moveInputDeadZone)) return;
  CharacterController* cc = characterController.get();
  if (cc == nullptr) return;
  const float length = std::sqrt(sq);
  // Only the direction of the drag counts, not its length: (90, 120) becomes (0.6, 0.8), so the
  // walker goes at full moveSpeed anywhere outside the dead zone.
  const Vec2 direction = length > kNormaliseThreshold ? moveInput / length : Vec2{};
  const Transform& t = transform();
  move_by(*cc, (t.right() * direction.x + t.forward() * direction.y) * (moveSpeed * dt));
}
