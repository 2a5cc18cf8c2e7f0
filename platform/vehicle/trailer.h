#pragma once
// A trailer that hooks to a car's hitch. While hooked it follows the hitch every frame (its
// attach point sits on the car's hitch and it swings to face it) with its rigid body, if any,
// made kinematic; its legs show while it stands alone.
//
// Hitches meet through TrailerConnector components: one on the trailer's attach-point object
// and one on the car's hitch object, each with a collider, at least one a trigger. When the
// trailer's connector touches a car's, the trailer attaches to that car.
//
// attach(car), in this order:
//   before_attach(car)        the game's step that runs before any refusal
//   refused while the re-attach delay (1 s after each attach or release) runs, and for a car
//   without a hitch connector (an error line)
//   on_attaching(car)         the game's step once the attach goes ahead
//   the package's attach
// release(): before_release(), then the package's release when a car is attached.
// Every frame: the package's own work, then after_package_update().
// Enable: the package's steps, then after_package_enable(). Start: a trailer joined to a car in
// the scene (joined_car) attaches to it. Attaching while hooked moves the trailer to the new
// car. A car that goes away releases the trailer without the game's step.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {

class CarController;
class Collider;
class SceneObject;

class Trailer : public Component {
 public:
  static constexpr double kReattachDelaySeconds = 1.0;

  Ref<SceneObject> attach_point;  // the trailer's own connector object
  Ref<SceneObject> legs;          // shown while unhooked
  Ref<CarController> joined_car;  // joined in the scene: attached when the trailer starts

  void attach(CarController& car);
  void release();

  bool hooked() const { return static_cast<bool>(attached_car_); }
  CarController* attached_car() const { return attached_car_.get(); }
  // True while a new attach would be refused for the delay.
  bool reattach_waiting() const;

  std::string class_name() const override { return "Trailer"; }

 protected:
  // Extension points of the game.
  virtual void after_package_enable() {}
  virtual void before_attach(CarController& /*car*/) {}
  virtual void on_attaching(CarController& /*car*/) {}
  virtual void before_release() {}
  virtual void after_package_update() {}

  void on_enable() final;
  void on_start() final;
  void on_update() final;

 private:
  void package_attach(CarController& car);
  void package_release();
  void follow_hitch();

  Ref<CarController> attached_car_;
  Ref<SceneObject> hitch_;  // the car's connector object
  std::int64_t reattach_until_us_ = 0;
  bool was_kinematic_ = false;
  bool following_ = false;  // hooked as far as the package's own state goes
};

// A hitch connector: on the trailer's attach point and on each car's hitch.
class TrailerConnector : public Component {
 public:
  std::string class_name() const override { return "TrailerConnector"; }
  void on_trigger_enter(Collider& other) override;
};

}  // namespace platform
