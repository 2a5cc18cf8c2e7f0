#pragma once
// The vehicle scene manager: one per scene. It keeps the list of vehicles that came into the
// scene and the active player vehicle, and registers player vehicles.
//
// Order of its steps, with the game's extension points:
//   wake:       before_package_setup(), then the package's set-up (listening to car_spawned)
//   car_spawned (end of the car's enable frame): the car joins all_vehicles; with
//               register_first_vehicle_as_player on, it is registered in the first form
//   register_player, every form:
//     1 active_player_vehicle = car
//     2 forms 2 and 3: the car's control flag; form 3: its engine started or stopped
//     3 the chase camera's target = the car, when the manager knows a camera
//     then after_registration(car) (the game's steps 4 and 5; its step 4 reads
//     load_customization_on_registration)
//   application quit: after_package_quit()
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace platform {

class CarController;
class ChaseCamera;
class Dashboard;
class Runtime;

class VehicleSceneManager : public Component {
 public:
  // Editor options, both on by default.
  bool register_first_vehicle_as_player = true;
  bool load_customization_on_registration = true;

  // Set directly by the game too (before it registers).
  Ref<CarController> active_player_vehicle;
  // The chase camera it knows: set in the scene, or the scene's one camera found at set-up.
  Ref<ChaseCamera> active_player_camera;
  // The dashboard display it knows (set in the scene), found even while the display is hidden.
  Ref<Dashboard> active_player_dashboard;

  // Vehicles that came into the scene and are still there, in arrival order.
  std::vector<CarController*> all_vehicles() const;

  // The three registration forms; a null car logs an error and changes nothing.
  void register_player(CarController* car);
  void register_player(CarController* car, bool can_control);
  void register_player(CarController* car, bool can_control, bool engine_running);

  // The scene's manager (the first active one), or null. Asked every frame by several
  // components, so the one found is kept in the runtime's slot while it stays on an active
  // object; only then is the tree searched again (a scene has one manager).
  static VehicleSceneManager* find(Runtime& rt);

  std::string class_name() const override { return "VehicleSceneManager"; }

 protected:
  // Extension points of the game.
  virtual void before_package_setup() {}
  virtual void after_registration(CarController& /*car*/) {}
  virtual void after_package_quit() {}

  void on_wake() final;
  void on_destroy() final;
  void on_application_quit() final;

 private:
  void package_setup();
  void on_car_spawned(CarController& car);
  void registration(CarController* car, int form, bool can_control, bool engine_running);

  std::vector<Ref<CarController>> vehicles_;
  ListenerId spawned_listener_ = 0;
};

}  // namespace platform
