#include "driving/cameracolier.h"

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/physics/physics_world.h"

using namespace platform;

namespace {
constexpr float kBlockedSmooth = 10;
constexpr float kClearSmooth = 4;
constexpr float kWallGap = 0.5f;  // how far in front of a blocking surface the camera stays
const Vec3 kFollowHeight{0, 2, 0};
}  // namespace

void cameracolier::on_start() {
  if (const SceneObject* t = target.get()) rotateAround = t->transform().euler_angles().y - 45;
}

void cameracolier::on_late_update() {
  const SceneObject* followed = target.get();
  if (followed == nullptr) {
    if (!told_no_target_) rt().log().error("cameracolier: no target to follow");
    told_no_target_ = true;
    return;
  }
  const Input& in = rt().service<Input>();
  HorizontalAxis = in.axis("Horizontal");
  VerticalAxis = in.axis("Vertical");
  const float dt = rt().delta_time();

  const Vec3 follow = followed->transform().position() + kFollowHeight;
  // The offset runs along the turned diagonal, not the forward axis: that is the framing the
  // maps were laid out with.
  const Vec3 offset = Quat::euler(cameraHeight, rotateAround, cameraPan) * Vec3{1, 1, 1};
  camPosition = camMask = follow + Vec3{0, DistanceUp, 0} - offset * DistanceAway;

  if (auto hit = rt().service<PhysicsWorld>().line_cast(follow, camMask, CamOcclusion)) {
    camPosition = {hit->point.x + kWallGap * hit->normal.x, camPosition.y, hit->point.z + kWallGap * hit->normal.z};
    smooth = kBlockedSmooth;
  } else {
    smooth = kClearSmooth;
  }

  Transform& t = transform();
  t.set_position(t.position() + (camPosition - t.position()) * clamp01(dt * smooth));
  t.look_at(followed->transform());

  if (rotateAround > 360)
    rotateAround = 0;
  else if (rotateAround < 0)
    rotateAround += 360;
  rotateAround += HorizontalAxis * camRotateSpeed * dt;
  // Once a frame, not scaled by time: any held "Vertical" reaches a bound within frames.
  DistanceAway = clamp(DistanceAway + VerticalAxis, minDistance, maxDistance);
}
