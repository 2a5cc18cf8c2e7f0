/*
 * Feeds the two axes into two successive turns about the same pivot, which keep the camera's
 * distance from the target. A missing camera or target is logged once, not every frame.
 */
#include "driving/rotatecamera.h"

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"

using namespace platform;

void rotatecamera::on_update() {
  const Input& in = rt().service<Input>();
  RotateCamera(in.axis("Horizontal"), in.axis("Vertical"));
}

void rotatecamera::RotateCamera(float rotateX, float rotateY) {
  SceneObject* cam = cameraTransform.get();
  const SceneObject* around = targetTransform.get();
  if (cam == nullptr || around == nullptr) {
    if (!told_missing_) rt().log().error("rotatecamera: no camera or target to orbit");
    told_missing_ = true;
    return;
  }
  const float dt = rt().delta_time();
  Transform& t = cam->transform();
  const Vec3 pivot = around->transform().position();
  // With rotateX 1, rotateSpeed 100 and a frame of 0.02 s, this turns 2 degrees.
  t.rotate_around(pivot, Vec3::up(), dt * rotateX * rotateSpeed);
  // Its right axis after the first turn.
  t.rotate_around(pivot, t.right(), dt * -rotateY * rotateSpeed);
}
