#pragma once
// An orbiting follow camera on its own object: it stays behind and above its target at a
// distance the "Vertical" axis sets, orbits by the "Horizontal" axis, and keeps its line of
// sight free by stepping in front of whatever blocks it.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vec.h"
#include "platform/physics/layer_mask.h"

namespace platform {
class SceneObject;
}

class cameracolier : public platform::Component {
 public:
  float DistanceAway = 0;  // kept within minDistance..maxDistance from the first frame on
  float minDistance = 1;
  float maxDistance = 2;
  float DistanceUp = -2;  // added to the follow point's height
  float smooth = 4;       // 10 in a frame whose line of sight is blocked, else 4
  float rotateAround = 70;  // orbit yaw; the target's yaw - 45 at start
  platform::Ref<platform::SceneObject> target;
  platform::LayerMask CamOcclusion = platform::LayerMask::nothing();
  float cameraHeight = 55;   // pitch of the offset
  float cameraPan = 0;       // roll of the offset
  float camRotateSpeed = 180;  // degrees per second at "Horizontal" 1
  platform::Vec3 camPosition;
  platform::Vec3 camMask;  // the unobstructed position
  float HorizontalAxis = 0;
  float VerticalAxis = 0;

  std::string class_name() const override { return "cameracolier"; }

 protected:
  void on_start() override;
  void on_late_update() override;

 private:
  bool told_no_target_ = false;
};
