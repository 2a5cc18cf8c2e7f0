#pragma once
// The on-screen drive controls. A DriveButton is one touch control (with a PointerArea on
// its object, a finger on it presses it); MobileDriveButtons holds the set and lays it out for
// the vehicle settings' mobile controller type.
//
// Enabling the touch buttons happens when the component starts and again whenever the scene
// manager's active player vehicle changes, while a player vehicle exists and the settings'
// mobile controls are on: before_enable_buttons() (the game's pedal choice), then the
// package's layout of the other controls. The package never shows or hides the two gas
// pedals itself: whichever pedal is shown drives the car, since their inputs are summed.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {

class CarController;
class SceneObject;

enum class DriveButtonKind { Gas, Brake, SteerLeft, SteerRight, Handbrake };

class DriveButton : public Component {
 public:
  DriveButtonKind kind = DriveButtonKind::Gas;
  // A gradual button rises to full over `ramp_seconds` while held and falls back as fast.
  bool gradual = false;
  float ramp_seconds = 1.0f;

  // 0..1 while it counts (active and enabled); a plain button is 1 while pressed.
  float input() const;
  bool pressed() const { return pressed_; }
  void press() { pressed_ = true; }
  void release() { pressed_ = false; }

  std::string class_name() const override { return "DriveButton"; }

 protected:
  void on_wake() override;
  void on_disable() override;
  void on_update() override;

 private:
  bool pressed_ = false;
  float level_ = 0;
};

class MobileDriveButtons : public Component {
 public:
  // The package's buttons.
  Ref<DriveButton> gas_pedal;          // the plain gas pedal
  Ref<DriveButton> gradual_gas_pedal;  // the gradual gas pedal
  Ref<DriveButton> brake_pedal;
  Ref<DriveButton> left_button;
  Ref<DriveButton> right_button;
  Ref<DriveButton> handbrake_button;
  // Shown for the steering-wheel and joystick controller types.
  Ref<SceneObject> steering_wheel;
  Ref<SceneObject> joystick;

  // The summed inputs of the buttons that count now.
  float throttle() const;
  float brake() const;
  float steer() const;
  float handbrake() const;

  // How many times the touch buttons were enabled (start, vehicle changes).
  int enable_count() const { return enable_count_; }

  std::string class_name() const override { return "MobileDriveButtons"; }

 protected:
  // Extension point: runs each time the touch buttons are enabled, before the package's steps.
  virtual void before_enable_buttons() {}

  void on_enable() final;
  void on_start() final;
  void on_update() final;
  void on_disable() final;

 private:
  void enable_buttons();
  CarController* current_player() const;

  Ref<CarController> last_player_;
  int enable_count_ = 0;
};

}  // namespace platform
