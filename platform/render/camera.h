#pragma once
// Cameras. Screen points are in pixels from the bottom-left corner of the screen, viewport
// points run 0..1 across it; in both, z is the distance in metres in front of the camera
// along its forward axis (negative behind it). Field of view is vertical, in degrees; an
// orthographic camera's size is half the view's height in metres.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vec.h"

namespace platform {

class Runtime;

class Camera : public Component {
 public:
  float field_of_view = 60.0f;     // degrees, vertical
  float near_clip_plane = 0.3f;    // metres
  float far_clip_plane = 1000.0f;  // metres
  bool orthographic = false;
  float orthographic_size = 5.0f;  // metres

  // The camera on the first active object tagged "MainCamera" whose camera is enabled; null when none.
  static Camera* main(Runtime& rt);
  // The same for a caller that asks every frame: `last` is kept while it is still an enabled
  // camera on an active object tagged "MainCamera", and looked up again (and set) otherwise.
  static Camera* main(Runtime& rt, Ref<Camera>& last);

  // Width over height of the screen it draws to.
  float aspect() const;
  int pixel_width() const;
  int pixel_height() const;

  Vec3 world_to_screen_point(Vec3 world) const;
  Vec3 world_to_viewport_point(Vec3 world) const;
  Vec3 screen_to_viewport_point(Vec3 screen) const;
  Vec3 viewport_to_screen_point(Vec3 viewport) const;
  // `z` of the argument is the distance in front of the camera.
  Vec3 screen_to_world_point(Vec3 screen) const;
  Vec3 viewport_to_world_point(Vec3 viewport) const;

  std::string class_name() const override { return "Camera"; }
};

}  // namespace platform
