#pragma once
// The car controller: engine, control, power, steering, wheels, driving aids and lamps of one
// car, and a simple, stable motion model on the car's rigid body.
//
// Units: top speed km/h; engine and brake torque N·m; angles degrees; lengths metres;
// spring force N/m; damper N·s/m.
//
// Lifecycle, with the game's extension points in their fixed places:
//   wake:    before_package_setup(), then the package's set-up
//   enable:  before_package_enable(), then the package's enable steps, which start a routine
//            that raises VehicleEvents::car_spawned at the end of this frame (unless the car
//            is externally controlled)
//   disable: the package's disable steps, then after_package_disable(); the runtime also
//            disables a live component when it is destroyed or its scene unloads
//
// Motion, every fixed step (0.02 s) once started: throttle (the "Vertical" axis above 0 plus
// both gas pedals, summed) accelerates the car along its heading up to the top speed and never
// past it; brake (the axis below 0 plus the brake pedal) slows it to a stop; steering (the
// "Horizontal" axis plus the steer buttons) turns it by up to the steer angle. With no fuel
// input, the engine off or control off, nothing drives it; without control it is held by the
// handbrake. It rides at its wheels' height (radius + travel × (1 − target position), the mean
// of the four wheels) over what a ray down from just above its origin finds, ignoring its own
// colliders; build the body's colliders clear of the ground, so that nothing rubs. It keeps
// upright, the tyres take sideways speed away at the behaviour preset's grip, and it falls
// under gravity when nothing is below. There is no reverse gear.
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/math/color.h"
#include "platform/math/vec.h"
#include "platform/physics/layer_mask.h"

namespace platform {

class Lamp;
class PhysicsWorld;
class Rigidbody;
class SceneObject;

enum class DrivetrainMode { FWD = 0, RWD = 1, AWD = 2, BIASED = 3 };

// "FWD", "RWD", "AWD", "BIASED".
std::string_view to_string(DrivetrainMode m);

// One wheel's suspension and look. Front values go to both front wheels, rear values to the
// rear wheels (see Customization for which setter reaches the extra rear wheels).
struct Wheel {
  float camber = 0.0f;               // degrees
  float suspension_distance = 0.2f;  // travel, metres
  float spring = 40000.0f;           // spring force, N/m
  float damper = 2000.0f;            // N·s/m
  float target_position = 0.5f;      // rest point along the travel: 0 fully out, 1 fully in
  float radius = 0.35f;              // metres
  Color smoke_color = Color::white();
  Ref<SceneObject> model;            // the wheel's visual; change_wheels replaces it
};

// The driver's inputs as the car uses them.
struct DriveInputs {
  float throttle = 0;   // 0..1
  float brake = 0;      // 0..1
  float steer = 0;      // -1 left .. 1 right
  float handbrake = 0;  // 0..1
};

class CarController : public Component {
 public:
  // ---- Engine and control ----------------------------------------------------------------
  bool engine_running = true;          // the engine-running flag
  float fuel_input = 1.0f;             // 0..1; 0 gives no drive at all
  bool can_control = true;             // the control flag: reads the player's inputs
  bool externally_controlled = false;  // driven by outside code through `inputs`; raises no spawned event

  void start_engine() { engine_running = true; }
  void stop_engine() { engine_running = false; }

  // ---- Power and steering ------------------------------------------------------------------
  float top_speed = 240.0f;        // km/h
  float engine_torque = 2000.0f;   // N·m
  float brake_torque = 2000.0f;    // N·m
  float steering_sensitivity = 1.0f;  // how fast the steer input follows the driver
  float steer_angle = 40.0f;       // degrees at full lock
  float wheelbase = 2.6f;          // metres, for the turning circle

  // ---- Wheels --------------------------------------------------------------------------------
  Wheel front_left_wheel;
  Wheel front_right_wheel;
  Wheel rear_left_wheel;
  Wheel rear_right_wheel;
  std::vector<Wheel> extra_rear_wheels;

  // ---- Drivetrain and gearbox ----------------------------------------------------------------
  DrivetrainMode drivetrain_mode = DrivetrainMode::RWD;
  float gear_shift_threshold = 0.75f;
  float clutch_threshold = 0.5f;

  // ---- Driving aids and extras (recorded flags) ------------------------------------------
  bool counter_steering = true;
  bool steering_limiter = true;
  bool steering_helper = true;
  float steering_helper_linear_strength = 0.1f;
  float steering_helper_angular_strength = 0.1f;
  bool abs = true;
  bool esp = true;
  bool tcs = true;
  bool nos = false;
  bool turbo = false;
  bool exhaust_flame = false;
  bool rev_limiter = false;

  // ---- Lights, smoke, damage ------------------------------------------------------------------
  bool low_beam_headlights_on = false;
  bool smoke_preview = false;  // the wheel-smoke preview of the tuning mode
  float damage = 0.0f;         // 0 intact .. 1 wrecked; repair() clears it
  void repair() { damage = 0.0f; }

  // ---- Ground -----------------------------------------------------------------------------------
  LayerMask ground_layers = LayerMask::everything();

  // ---- Inputs and state (read) -------------------------------------------------------------
  // What drove the last fixed step. Outside code writes it while externally controlled.
  DriveInputs inputs;
  // Follows inputs.steer at a rate set by the steering sensitivity; -1..1.
  float steer_input() const { return steer_input_; }
  float throttle_input() const { return throttle_; }
  float brake_input() const { return brake_; }
  // Forward speed, km/h.
  float speed() const;
  bool grounded() const { return grounded_; }

  // Every wheel: front left, front right, rear left, rear right, then the extra rear wheels.
  std::vector<Wheel*> wheels();
  std::vector<const Wheel*> wheels() const;
  // The lamps under the car, in child order (active objects only).
  std::vector<Lamp*> lamps() const;
  // The first lamp whose kind is headlight, or null.
  Lamp* headlight() const;

  std::string class_name() const override { return "CarController"; }

 protected:
  // Extension points of the game, in the order the header comment gives.
  virtual void before_package_setup() {}
  virtual void before_package_enable() {}
  virtual void after_package_disable() {}

  void on_wake() final;
  void on_enable() final;
  void on_disable() final;
  void on_fixed_update() final;

 private:
  void package_setup();
  void package_enable();
  void package_disable();
  Routine raise_spawned();
  void read_player_inputs();
  void drive(float dt);
  // Distance from the car's origin down to the ground, or a negative value when none is near.
  float ground_distance(PhysicsWorld& world, const Rigidbody& own, float reach) const;
  float ride_height() const;
  float drive_radius() const;

  float steer_input_ = 0;
  float throttle_ = 0;
  float brake_ = 0;
  bool grounded_ = false;
  float speed_ms_ = 0;  // forward speed after the last step, m/s
};

}  // namespace platform
