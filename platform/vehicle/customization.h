#pragma once
// The customisation interface: the setters that the tuning panel, the car tuning record and
// the upgrades use, with their clamps; the tuning mode; the previews; and the save, load and
// reset of the car tuning record, which the game supplies through set_tuning_record().
//
// It is a run-wide service: rt.service<Customization>(). Every operation takes the car it acts
// on; without one it changes nothing and logs the error line kNoVehicle.
//
// Which wheels each setter reaches ("front" = both front wheels):
//   camber            front | rear: every wheel but the two front ones
//   suspension distance  front | rear: both rear wheels and every extra rear wheel;
//                     a value of 0 or less becomes 0.05
//   spring, damper    front | rear: both rear wheels (the other two values kept)
//   target position   front | rear: both rear wheels | all four; becomes 1 - clamp01(v)
// Clamps: top speed 10..700 km/h, engine torque 50..50000 N·m, brake torque 0..50000 N·m.
// The gear-shift and clutch thresholds are not clamped.
#include <memory>
#include <string_view>

#include "platform/core/ref.h"
#include "platform/core/service.h"
#include "platform/math/color.h"
#include "platform/vehicle/car_controller.h"

namespace platform {

// The game's car tuning record: the stored form of a car's tuning values.
class TuningRecord {
 public:
  virtual ~TuningRecord() = default;
  virtual void save(CarController& car, bool is_menu_scene) = 0;
  virtual void load(CarController& car, bool is_menu_scene) = 0;
  // Gives `car` the tuning values of `from` (a template car), then saves.
  virtual void reset(CarController& car, const CarController& from) = 0;
};

class Customization final : public Service {
 public:
  static constexpr std::string_view kNoVehicle = "Customization: no vehicle to customise";
  static constexpr std::string_view kNoTemplate = "Customization: no template vehicle to reset from";
  static constexpr std::string_view kNoRecord = "Customization: no car tuning record is installed";

  static constexpr float kMinTopSpeed = 10, kMaxTopSpeed = 700;
  static constexpr float kMinEngineTorque = 50, kMaxEngineTorque = 50000;
  static constexpr float kMinBrakeTorque = 0, kMaxBrakeTorque = 50000;
  static constexpr float kMinSuspensionDistance = 0.05f;

  explicit Customization(Runtime& rt) : Service(rt) {}

  // ---- Wheels and suspension ---------------------------------------------------------------
  void set_front_camber(CarController* car, float degrees);
  void set_rear_camber(CarController* car, float degrees);
  void set_front_suspension_distance(CarController* car, float metres);
  void set_rear_suspension_distance(CarController* car, float metres);
  void set_front_spring_force(CarController* car, float spring);
  void set_rear_spring_force(CarController* car, float spring);
  void set_front_damper(CarController* car, float damper);
  void set_rear_damper(CarController* car, float damper);
  void set_front_suspension_target(CarController* car, float strength);
  void set_rear_suspension_target(CarController* car, float strength);
  void set_all_suspension_targets(CarController* car, float strength);
  // The wheel model of entry `index` of the changeable-wheel list on every wheel, with its
  // radius; an index outside the list changes nothing.
  void change_wheels(CarController* car, int index);

  // ---- Gearbox and drivetrain ----------------------------------------------------------------
  void set_gear_shift_threshold(CarController* car, float v);
  void set_clutch_threshold(CarController* car, float v);
  void set_drivetrain_mode(CarController* car, DrivetrainMode mode);

  // ---- Power ---------------------------------------------------------------------------------
  void set_top_speed(CarController* car, float kmh);
  void set_engine_torque(CarController* car, float nm);
  void set_brake_torque(CarController* car, float nm);

  // ---- Driving aids and extras ---------------------------------------------------------------
  void set_counter_steering(CarController* car, bool on);
  void set_steering_limiter(CarController* car, bool on);
  void set_steering_helper(CarController* car, bool on);
  // Switches the steering helper on with both strengths (linear and angular) = v.
  void set_steering_helper_strength(CarController* car, float v);
  void set_abs(CarController* car, bool on);
  void set_esp(CarController* car, bool on);
  void set_tcs(CarController* car, bool on);
  void set_nos(CarController* car, bool on);
  void set_turbo(CarController* car, bool on);
  void set_exhaust_flame(CarController* car, bool on);
  void set_rev_limiter(CarController* car, bool on);

  // ---- Colours and previews ----------------------------------------------------------------
  void set_smoke_color(CarController* car, Color c);       // every wheel
  void set_headlights_color(CarController* car, Color c);  // every headlight; low beams on
  void set_smoke_preview(CarController* car, bool on);
  void set_exhaust_flame_preview(CarController* car, bool on);  // every exhaust of the car

  // ---- Tuning mode ---------------------------------------------------------------------------
  // On: the car's control off, the chase camera in third-person mode, the dashboard in its
  // customisation view. Off: both previews off, control on, the chase camera in third-person
  // mode, the dashboard in its full view. The chase camera and the dashboard are the scene
  // manager's, else the scene's one.
  void set_tuning_mode(CarController* car, bool on);
  bool in_tuning_mode(const CarController& car) const { return tuning_car_ == &car; }

  // ---- The car tuning record -----------------------------------------------------------------
  void set_tuning_record(std::unique_ptr<TuningRecord> record) { record_ = std::move(record); }
  TuningRecord* tuning_record() const { return record_.get(); }
  void save(CarController* car, bool is_menu_scene);
  void load(CarController* car, bool is_menu_scene);
  void reset(CarController* car, const CarController* from);

 private:
  bool check(const CarController* car);

  std::unique_ptr<TuningRecord> record_;
  Ref<CarController> tuning_car_;
};

}  // namespace platform
