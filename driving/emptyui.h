#pragma once
// The walk/drive HUD of a map: takes the player car from the driving-scene manager, lets the
// player out of the car and back in, picks which walker is used on foot, shows the enter
// button near the car and sets up the gearbox buttons from the stored choice. The player
// starts every map in the car. One per scene: a second HUD destroys its own object.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace platform {
class Dashboard;
class VehicleSettings;
}  // namespace platform

class emptyui : public platform::Component {
 public:
  // The first HUD of the runtime's scenes; later copies destroy themselves.
  static platform::Ref<emptyui>& instance(platform::Runtime& rt);

  platform::VehicleSettings* setings = nullptr;  // its automatic-gearbox flag is switched here
  platform::Ref<platform::SceneObject> player;       // the walker body: measured from, placed on exit
  platform::Ref<platform::SceneObject> tppcontroler; // the walker object switched on and off
  platform::Ref<platform::SceneObject> FPP_character;
  platform::Ref<platform::SceneObject> TPP_Controler;
  platform::Ref<platform::SceneObject> TPP_Player;
  platform::Ref<platform::SceneObject> enterbutton;
  platform::Ref<platform::SceneObject> fppbtn;       // shown while the third-person walker is chosen
  platform::Ref<platform::SceneObject> tppbtn;       // shown while the first-person walker is chosen
  platform::Ref<platform::SceneObject> car;          // the player car; set by GetCar
  platform::Ref<platform::SceneObject> manual;       // shown while the automatic gearbox is in use
  platform::Ref<platform::SceneObject> automatic;    // shown while the manual gearbox is in use
  platform::Ref<platform::SceneObject> vehiclecontrols;
  platform::Ref<platform::SceneObject> vitezometru;
  platform::Ref<platform::SceneObject> carcamera;
  platform::Ref<platform::SceneObject> exitcarbutton;
  platform::Ref<platform::SceneObject> mobilecardrag;
  platform::Ref<platform::SceneObject> teleportbutton;
  platform::Ref<platform::Dashboard> cardashboard;
  bool isincar = false;  // false at the scene's start, though the player sits in the car
  float dist = 10.0f;    // metres from the car to the walker body, as last measured
  platform::Ref<platform::SceneObject> gearup;
  platform::Ref<platform::SceneObject> geargoun;

  void GetCar(platform::SceneObject& masina);

  // The walker used from the next exit or entry on.
  void SetTpp();
  void SetFpp();

  void Disableautogear();  // manual gearbox
  void Enableautogear();   // automatic gearbox

  // ---- Button handlers ------------------------------------------------------------------
  void Entercar();
  void Exitcar();
  void Teleportbacktovehicle();

  std::string class_name() const override { return "emptyui"; }

 protected:
  void on_wake() override;
  void on_start() override;
  void on_update() override;

 private:
  void car_controls_on();
  void car_controls_off();
  void gear_buttons_off();
};
