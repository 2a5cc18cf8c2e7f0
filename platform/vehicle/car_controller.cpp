/*
 * Moves one car with a simplified motion model instead of per-wheel physics. Each fixed step first
 * refreshes `inputs`, then drive() turns them, the wheel geometry and the tuning fields into a
 * linear and an angular velocity for the rigid body. The velocity is split into forward, sideways
 * and vertical parts, each part is changed by its own rule, and the sum is written back. The rigid
 * body therefore carries the motion from step to step, while the members hold the smoothed
 * steering and the values other code reads.
 */
#include "platform/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/math/mathf.h"
#include "platform/math/quat.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/drive_inputs.h"
#include "platform/vehicle/lamp.h"
#include "platform/vehicle/settings.h"
#include "platform/vehicle/vehicle_events.h"

namespace platform {

namespace {

constexpr float kKmhPerMs = 3.6f;
constexpr float kRollingResistance = 0.3f;  // m/s² lost while nothing drives the car
constexpr float kSteerRate = 5.0f;          // steer input per second at sensitivity 1
constexpr float kProbeLift = 0.25f;         // the ground ray starts this far above the origin
constexpr float kGroundReachSlack = 0.1f;   // beyond the full suspension travel
constexpr float kMaxLift = 2.5f;            // m/s the suspension may lift the car
constexpr float kMaxDrop = 10.0f;           // m/s it may pull it down

float axle_height(const Wheel& w) {
  return w.radius + std::max(w.suspension_distance, 0.0f) * (1.0f - clamp01(w.target_position));
}

}  // namespace

std::string_view to_string(DrivetrainMode m) {
  switch (m) {
    case DrivetrainMode::FWD: return "FWD";
    case DrivetrainMode::RWD: return "RWD";
    case DrivetrainMode::AWD: return "AWD";
    case DrivetrainMode::BIASED: return "BIASED";
  }
  // Reached only by a value outside the enumerators, such as one cast from a stray integer.
  return "RWD";
}

// Reads the body's present velocity, so a collision since the last step shows at once; the stored
// step speed serves only when there is no body. Climbing or falling does not count, and rolling
// backwards gives a negative result. 10 m/s reads as 36.
float CarController::speed() const {
  const Rigidbody* rb = object().get<Rigidbody>();
  if (rb == nullptr) return speed_ms_ * kKmhPerMs;
  Vec3 fwd = transform().forward();
  fwd.y = 0;
  return dot(rb->velocity(), fwd.normalized()) * kKmhPerMs;
}

// The pointers to extra wheels point into the vector's storage, so adding or removing elements
// there can leave them dangling. Fetch the list afresh rather than keeping it.
std::vector<Wheel*> CarController::wheels() {
  std::vector<Wheel*> out{&front_left_wheel, &front_right_wheel, &rear_left_wheel, &rear_right_wheel};
  for (Wheel& w : extra_rear_wheels) out.push_back(&w);
  return out;
}

std::vector<const Wheel*> CarController::wheels() const {
  std::vector<const Wheel*> out{&front_left_wheel, &front_right_wheel, &rear_left_wheel, &rear_right_wheel};
  for (const Wheel& w : extra_rear_wheels) out.push_back(&w);
  return out;
}

std::vector<Lamp*> CarController::lamps() const { return object().get_all_in_children<Lamp>(); }

Lamp* CarController::headlight() const {
  for (Lamp* l : lamps())
    if (l->kind == LampKind::Headlight) return l;
  return nullptr;
}

// ---- Lifecycle ---------------------------------------------------------------------------

void CarController::on_wake() {
  before_package_setup();
  package_setup();
}

void CarController::on_enable() {
  before_package_enable();
  package_enable();
}

void CarController::on_disable() {
  package_disable();
  after_package_disable();
}

void CarController::package_setup() {
  // Only logged: the component stays enabled, and drive() returns early at every step.
  if (object().get<Rigidbody>() == nullptr)
    rt().log().error(fmt::format("CarController: '{}' has no rigid body and will not move", object().name()));
}

void CarController::package_enable() {
  speed_ms_ = 0;
  // Takes up the speed the body already has, so that a car enabled while moving does not start
  // from a stored zero.
  if (Rigidbody* rb = object().get<Rigidbody>()) speed_ms_ = dot(rb->velocity(), transform().forward());
  if (!externally_controlled) start_routine(raise_spawned());
}

void CarController::package_disable() {
  throttle_ = brake_ = 0;
  // Under external control the inputs belong to the outside code and must survive a disable.
  if (!externally_controlled) inputs = {};
}

Routine CarController::raise_spawned() {
  // Waiting for the end of the frame lets a listener that subscribes later in this same frame
  // still receive the event.
  co_await end_of_frame();
  rt().service<VehicleEvents>().car_spawned.invoke(*this);
}

// ---- Motion ------------------------------------------------------------------------------

void CarController::on_fixed_update() {
  // Must come before drive(), which would otherwise work with the inputs of the previous step.
  read_player_inputs();
  drive(rt().fixed_delta_time());
}

void CarController::read_player_inputs() {
  if (externally_controlled) return;  // outside code fills `inputs`
  if (can_control)
    inputs = rt().service<VehicleInputs>().read();
  else
    inputs = DriveInputs{0, 0, 0, 1};  // parked
}

float CarController::ride_height() const {
  // The extra rear wheels have no part in this mean, so changing them never alters the height the
  // car settles at.
  return (axle_height(front_left_wheel) + axle_height(front_right_wheel) + axle_height(rear_left_wheel) +
          axle_height(rear_right_wheel)) *
         0.25f;
}

// Lever arm that turns torque into force at the road, from the wheels the drivetrain mode drives.
// With front radius 0.30 and rear 0.40, FWD gives 0.30, RWD 0.40 and the other two modes 0.35. The
// floor matters because drive() divides by the result.
float CarController::drive_radius() const {
  const float front = (front_left_wheel.radius + front_right_wheel.radius) * 0.5f;
  const float rear = (rear_left_wheel.radius + rear_right_wheel.radius) * 0.5f;
  float r = rear;
  if (drivetrain_mode == DrivetrainMode::FWD) r = front;
  if (drivetrain_mode == DrivetrainMode::AWD || drivetrain_mode == DrivetrainMode::BIASED) r = (front + rear) * 0.5f;
  return std::max(r, 0.05f);
}

float CarController::ground_distance(PhysicsWorld& world, const Rigidbody& own, float reach) const {
  const Vec3 origin = transform().position();
  const Vec3 to = origin + Vec3::down() * reach;
  Vec3 from = origin + Vec3::up() * kProbeLift;
  // The car's own colliders may lie on the ray: look past them.
  for (int i = 0; i < 4; ++i) {
    // The end point stays fixed while the start moves down, so looking past the car's own
    // colliders never lengthens the reach.
    auto hit = world.line_cast(from, to, ground_layers, QueryTriggers::Ignore);
    if (!hit) return -1;
    const bool mine = hit->collider != nullptr &&
                      (hit->collider->attached_rigidbody() == &own ||
                       hit->collider->transform().is_child_of(transform()));
    if (!mine) return origin.y - hit->point.y;
    // Restart 1 cm below the hit, or the next cast could find the same surface again.
    from = hit->point + Vec3::down() * 0.01f;
    if (from.y <= to.y) return -1;
  }
  return -1;
}

void CarController::drive(float dt) {
  Rigidbody* rb = object().get<Rigidbody>();
  // A zero dt must not get past here, because the suspension code divides by it.
  if (rb == nullptr || !rb->is_active_and_enabled() || rb->is_kinematic || dt <= 0) return;

  // An enabled rigid body joined the world, so it is there.
  PhysicsWorld& world = rt().service<PhysicsWorld>();
  const VehicleSettings& settings = rt().service<VehicleSettings>();
  const BehaviourPreset& behaviour = settings.behaviour();

  // Driver's inputs.
  const bool engine_drives = engine_running && fuel_input > 0;
  // Fuel scales the pedal: throttle 0.8 with fuel 0.5 drives at 0.4.
  throttle_ = engine_drives ? clamp01(inputs.throttle) * clamp01(fuel_input) : 0.0f;
  brake_ = clamp01(inputs.brake);
  // The stronger of the two brakes counts, not their sum. `brake_` itself keeps the pedal alone,
  // which is what brake_input() reports.
  const float hold = std::max(brake_, clamp01(inputs.handbrake));
  const float steer_target = clamp(inputs.steer, -1.0f, 1.0f);
  // Largest change in this step. At sensitivity 1, preset rate 1 and dt 0.02 it is 0.1, so centre
  // to full lock takes ten steps. The min and max below stop the input exactly on its target.
  const float steer_step = kSteerRate * std::max(steering_sensitivity, 0.0f) * std::max(behaviour.steering_rate, 0.0f) * dt;
  if (steer_input_ < steer_target)
    steer_input_ = std::min(steer_input_ + steer_step, steer_target);
  else
    steer_input_ = std::max(steer_input_ - steer_step, steer_target);

  // Heading on the ground plane.
  Transform& t = transform();
  Vec3 fwd = t.forward();
  fwd.y = 0;
  fwd = fwd.normalized();
  // A nose pointing straight up or down leaves no horizontal part, so world forward stands in to
  // keep the heading defined.
  if (fwd == Vec3{}) fwd = Vec3::forward();
  const float yaw_deg = std::atan2(fwd.x, fwd.z) * kRad2Deg;

  // Ground under the wheels.
  const float h = ride_height();
  // The longest travel sets the ray's reach, extra wheels included. With default wheels the ray
  // looks 0.45 + 0.2 + 0.1 = 0.75 m below the origin.
  float travel = std::max({front_left_wheel.suspension_distance, front_right_wheel.suspension_distance,
                           rear_left_wheel.suspension_distance, rear_right_wheel.suspension_distance});
  for (const Wheel& w : extra_rear_wheels) travel = std::max(travel, w.suspension_distance);
  const float dist = ground_distance(world, *rb, h + travel + kGroundReachSlack);
  grounded_ = dist >= 0 && dist <= h + travel + kGroundReachSlack;

  const Vec3 v = rb->velocity();
  float speed = dot(v, fwd);
  Vec3 lateral = Vec3{v.x, 0, v.z} - fwd * speed;
  float vy = v.y;
  float yaw_rate = 0;  // rad/s about +Y: positive turns right
  const float vmax = std::max(top_speed, 0.0f) / kKmhPerMs;

  // In the air the whole block is skipped: speed and sideways motion carry on, gravity acts on the
  // vertical part, and the car neither drives, brakes nor turns.
  if (grounded_) {
    const float mass = std::max(rb->mass, 1.0f);
    const float radius = drive_radius();
    // Torque over radius is force, and force over mass is acceleration: 2000 N·m on 0.35 m wheels
    // and 1500 kg gives about 3.8 m/s² at full throttle.
    const float accel = throttle_ * std::max(engine_torque, 0.0f) / (mass * radius);
    const float decel = hold * std::max(brake_torque, 0.0f) / (mass * radius) + (throttle_ > 0 ? 0.0f : kRollingResistance);
    speed += accel * dt;
    // Slowing works towards zero from either direction and stops there, so braking can never push
    // a standing car backwards.
    if (speed > 0)
      speed = std::max(speed - decel * dt, 0.0f);
    else
      speed = std::min(speed + decel * dt, 0.0f);
    lateral = move_towards(lateral, Vec3{}, std::max(behaviour.lateral_grip, 0.0f) * dt);

    // Hold the ride height, cancelling the gravity the coming step adds.
    const float gy = rb->use_gravity ? world.gravity().y : 0.0f;
    // The velocity that closes the height error within one step. With h 0.45, dist 0.43, dt 0.02
    // and gravity -9.81 it is 1.0 + 0.196 m/s. A larger error meets the clamp and is worked off
    // over several steps instead of throwing the car up.
    vy = clamp((h - dist) / dt - gy * dt, -kMaxDrop, kMaxLift);

    const float wheel_angle = steer_angle * steer_input_ * kDeg2Rad;
    // Turning rate of a single-track car: 10 m/s with 20° of wheel angle and a 2.6 m wheelbase
    // gives about 1.4 rad/s. It scales with speed, so a standing car does not spin on the spot,
    // and it changes sign when rolling backwards.
    if (std::fabs(wheel_angle) > 1e-4f && wheelbase > 0) yaw_rate = speed * std::tan(wheel_angle) / wheelbase;
  }
  speed = std::min(speed, vmax);  // never past the top speed

  // Keep upright: only the heading survives a knock.
  if (t.up().y < 0.9999f) t.set_rotation(Quat::euler(0, yaw_deg, 0));

  rb->set_velocity(fwd * speed + lateral + Vec3::up() * vy);
  // Replaces whatever spin a collision left, so pitch and roll rates never build up from step to
  // step.
  rb->set_angular_velocity(Vec3{0, yaw_rate, 0});
  speed_ms_ = speed;
}

}  // namespace platform
