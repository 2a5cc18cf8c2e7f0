#pragma once
// The drive options handler: the package's own steps behind a map's option controls, and
// the dropdown initialiser's part. The game's handler adds its start steps, its index tables
// and its own handlers on top.
//
//   pause                 time scale 0
//   resume                time scale 1
//   restart_scene         time scale 1, then the active scene loads again by build number
//   respawn               the active player vehicle moves to the respawn point (rotation and
//                         velocity stay); nothing without a player vehicle
//   quit                  time scale 1, load quit_build_index, then after_quit()
//   select_vehicle(i)     selected_vehicle_index = i
//   spawn                 replaces the active player vehicle by entry selected_vehicle_index of
//                         the package vehicle list, at the old car's pose, and registers it
//   apply_behaviour(i)    the vehicle settings' behaviour preset i (logged)
//   set_mobile_controller(t)  the vehicle settings' mobile controller type t (logged)
//   set_quality(i)        the quality level i at once, expensive changes included
// Start: after_package_start() (the game's start steps).
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {

class Dropdown;
class SceneObject;

class DriveOptionsHandler : public Component {
 public:
  int selected_vehicle_index = 0;
  int selected_behaviour_index = 0;
  Ref<SceneObject> respawn_point;
  int quit_build_index = 1;  // the scene that quit opens

  void pause();
  void resume();
  void restart_scene();
  void respawn();
  void quit();
  void select_vehicle(int index) { selected_vehicle_index = index; }
  void spawn();
  bool apply_behaviour(int index);
  bool set_mobile_controller(int type);
  void set_quality(int index);

  std::string class_name() const override { return "DriveOptionsHandler"; }

 protected:
  virtual void after_package_start() {}
  virtual void after_quit() {}

  void on_start() final { after_package_start(); }
};

// Sits on the same object as the dropdown it sets up when created.
enum class DropdownKind { MainController = 0, MobileControllers = 1, Behaviour = 2, Graphics = 3 };

class DropdownInitialiser : public Component {
 public:
  DropdownKind kind = DropdownKind::MainController;

  // The dropdown on the same object (null when there is none).
  Dropdown* dropdown() const;

  std::string class_name() const override { return "DropdownInitialiser"; }

 protected:
  // Extension point: the game's set-up, when created, after the package found the dropdown.
  virtual void on_created() {}

  void on_wake() final;

 private:
  Ref<Dropdown> dropdown_;
};

}  // namespace platform
