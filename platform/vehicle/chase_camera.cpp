/*
 * Places the camera relative to its target car each late update and measures the car to choose a
 * fitting view. The size comes from the solid box colliders, and two small formulas turn it into a
 * distance and a height. AutoFocus() blends `tps_distance` and `tps_height` towards those values,
 * and on_late_update() reads the same two fields, so the zoom shows without any direct call
 * between them.
 */
#include "platform/vehicle/chase_camera.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/vehicle/car_controller.h"

namespace platform {

namespace {

struct CarSize {
  float length = 4.5f;  // metres along the car
  float top = 1.5f;     // metres above the car's origin
};

// The car's box colliders, in its own space.
CarSize size_of(const CarController& car) {
  const Transform& root = car.object().transform();
  // The inverted starting limits make the first corner replace all three.
  float min_z = std::numeric_limits<float>::max(), max_z = -min_z, max_y = -min_z;
  bool any = false;
  for (const BoxCollider* box : car.object().get_all_in_children<BoxCollider>()) {
    // A trigger is a zone, not bodywork; a wide one would push the camera far back.
    if (box->is_trigger) continue;
    const Transform& t = box->transform();
    for (int i = 0; i < 8; ++i) {
      // The three low bits of i pick the side on each axis: i = 5 is +x, -y, +z.
      const Vec3 corner{box->center.x + ((i & 1) ? 0.5f : -0.5f) * box->size.x,
                        box->center.y + ((i & 2) ? 0.5f : -0.5f) * box->size.y,
                        box->center.z + ((i & 4) ? 0.5f : -0.5f) * box->size.z};
      // Going through world space takes in the rotation and scale of child objects, so a turned
      // box is measured by where its corners really lie along the car.
      const Vec3 p = root.inverse_transform_point(t.transform_point(corner));
      min_z = std::min(min_z, p.z);
      max_z = std::max(max_z, p.z);
      max_y = std::max(max_y, p.y);
      any = true;
    }
  }
  if (!any) return {};
  // Boxes lying wholly below the origin count as a top of 0, which keeps the camera height at 0.5
  // m or more.
  return {max_z - min_z, std::max(max_y, 0.0f)};
}

float distance_for(const CarSize& s) { return s.length * 1.2f + 1.0f; }
float height_for(const CarSize& s) { return s.top + 0.5f; }

}  // namespace

ChaseCamera* ChaseCamera::find(Runtime& rt) {
  return InstanceCount<ChaseCamera>::none() ? nullptr : rt.find_first<ChaseCamera>();
}

void ChaseCamera::set_target(CarController* car) { target_vehicle = car; }

// An object without a car controller clears the target.
void ChaseCamera::set_target(SceneObject& car_object) { set_target(car_object.get<CarController>()); }

float ChaseCamera::fit_distance(const CarController& car) { return distance_for(size_of(car)); }

float ChaseCamera::fit_height(const CarController& car) { return height_for(size_of(car)); }

Routine ChaseCamera::AutoFocus() {
  if (!tps_auto_focus || !target_vehicle) co_return;
  // The routine may belong to another component: after each wait only the handles are trusted.
  const Ref<ChaseCamera> self(this);
  // Fetched before the first wait, since rt() needs a live `this` and the component may be gone
  // afterwards.
  Runtime* runtime = &rt();
  const std::int64_t start_us = runtime->time_us();
  // Blending from fixed starting values keeps the move linear in time. Reading the current fields
  // each frame would compound the steps and make the pace depend on the frame rate.
  const float from_distance = tps_distance;
  const float from_height = tps_height;
  for (;;) {
    ChaseCamera* cam = self.get();
    if (cam == nullptr) co_return;
    const CarController* car = cam->target_vehicle.get();
    if (car == nullptr) co_return;
    const double elapsed = static_cast<double>(runtime->time_us() - start_us) * 1e-6;
    // Halfway through, at 1.5 s, k is 0.5, so a move from 6.0 to 6.4 m stands at 6.2.
    const float k = static_cast<float>(std::min(elapsed / kAutoFocusSeconds, 1.0));
    // One walk over the car's colliders a frame serves both.
    const CarSize size = size_of(*car);
    cam->tps_distance = lerp(from_distance, distance_for(size), k);
    cam->tps_height = lerp(from_height, height_for(size), k);
    // Tested after the write, so the last pass lands exactly on the fitted values.
    if (k >= 1.0f) co_return;
    co_await next_frame();
  }
}

void ChaseCamera::on_late_update() {
  // Set before the target check, so the mode's field of view applies even with no car to follow.
  if (Camera* cam = object().get<Camera>()) cam->field_of_view = field_of_view();
  const CarController* car = target_vehicle.get();
  if (car == nullptr) return;
  const Transform& ct = car->object().transform();
  Transform& t = transform();
  if (mode == CameraMode::Hood) {
    // The hood view takes the car's full rotation, pitch and roll included, unlike the chase view.
    t.set_position_and_rotation(ct.transform_point(hood_offset), ct.rotation());
    return;
  }
  // Only the heading is used, so a car pointing up or down a slope does not swing the camera into
  // the ground or the air.
  Vec3 fwd = ct.forward();
  fwd.y = 0;
  fwd = fwd.normalized();
  if (fwd == Vec3{}) fwd = Vec3::forward();
  t.set_position(ct.position() - fwd * tps_distance + Vec3::up() * tps_height);
  // Must follow set_position, because the direction depends on where the camera now stands. At
  // height 2.0 it looks at a point 0.6 m above the car's origin.
  t.look_at(ct.position() + Vec3::up() * (tps_height * 0.3f));
}

}  // namespace platform
