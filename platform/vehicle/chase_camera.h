#pragma once
// The chase camera: a component on the camera object that follows its target vehicle every
// late update, from behind in third-person mode or from the hood in hood-view mode, and gives
// a Camera on its object the field of view of the mode.
//
// AutoFocus() is a routine that fits the third-person distance and height to the target car
// over 3 s of game time. The caller runs it as its own routine:
//     start_routine(camera->AutoFocus());
// It holds only handles, so it ends quietly when the camera or the car goes mid-way. With
// the auto-focus flag off it ends at once and changes nothing.
#include "platform/core/component.h"
#include "platform/core/instance_count.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/math/vec.h"

namespace platform {

class CarController;
class Runtime;
class SceneObject;

enum class CameraMode { TPS, Hood };

class ChaseCamera : public Component {
 public:
  static constexpr double kAutoFocusSeconds = 3.0;

  // The runtime's first on an active object; with none in any runtime that is neither torn
  // down nor freed, found at once (a scene without one, the menu, would otherwise ask every
  // component class about it).
  static ChaseCamera* find(Runtime& rt);

  Ref<CarController> target_vehicle;
  CameraMode mode = CameraMode::TPS;
  bool tps_auto_focus = true;     // the auto-focus flag
  float tps_distance = 6.0f;      // metres behind the car
  float tps_height = 2.0f;        // metres above it
  float tps_field_of_view = 55.0f;   // degrees
  float hood_field_of_view = 60.0f;  // the hood-view field of view, degrees
  Vec3 hood_offset{0, 1.1f, 0.6f};   // the hood view's point, in the car's own space

  // Sets the target (the car's controller, or the car controller on the object; null clears).
  void set_target(CarController* car);
  void set_target(SceneObject& car_object);
  void set_mode(CameraMode m) { mode = m; }
  // The field of view of the current mode.
  float field_of_view() const { return mode == CameraMode::Hood ? hood_field_of_view : tps_field_of_view; }

  // The distance and height that fit a car, from its colliders' size.
  static float fit_distance(const CarController& car);
  static float fit_height(const CarController& car);

  Routine AutoFocus();

  std::string class_name() const override { return "ChaseCamera"; }

 protected:
  void on_late_update() override;
  void on_destroy() override { count_.release(); }

 private:
  InstanceCount<ChaseCamera> count_;
};

}  // namespace platform
