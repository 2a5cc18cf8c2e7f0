// Walking on the maps: the walk/drive HUD and its buttons, and the two walkers, which start
// switched off (the player starts in the car).
//   Canvas/Hud                      the HUD (emptyui)
//   Canvas/Hud/ExitCar, EnterCar, BackToCar
//   Canvas/Hud/FirstPerson, ThirdPerson        the walker view
//   Canvas/Hud/Manual, Automatic, GearUp, GearDown
//   Canvas/VehicleControls          the on-screen drive controls go under it
//   Canvas/CarDrag                  the car camera's touch-drag area
//   FPP_character                   the first-person walker; its Jump button, its Feet (checkground)
//   TPP_Controler/TPP_Player        the third-person walker's body
//   TPP_Controler/MoveStick, LookZone          its touch areas
#include "common/names.h"
#include "driving/checkground.h"
#include "driving/emptyui.h"
#include "driving/fppcharactercontroler.h"
#include "driving/GameTouchLookZone.h"
#include "driving/uihandle.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/bind.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/settings.h"
#include "platform/walker/third_person.h"
#include "scenes/map_scene.h"
#include "scenes/scene_util.h"

using namespace platform;

namespace scenes {

namespace {

constexpr int kGroundLayer = 0;  // terrains, cars and map furniture
constexpr int kWalkerLayer = 8;  // kept out of the walker's own ground test
constexpr float kWalkerHeight = 1.8f;
constexpr float kWalkerRadius = 0.4f;
constexpr float kWalkSpeed = 3.0f;  // m/s

SceneObject& walker_camera(Runtime& rt, SceneObject& parent, Vec3 at) {
  SceneObject& cam = object(rt, "Camera", &parent);
  cam.transform().set_local_position(at);
  cam.set_tag(tag::MainCamera);  // the view on foot, while the car camera is off
  cam.add<Camera>();
  return cam;
}

SceneObject& first_person_walker(Runtime& rt) {
  SceneObject& fpp = object(rt, "FPP_character");
  fpp.set_tag(tag::character);
  fpp.set_layer(kWalkerLayer);
  CharacterController& cc = fpp.add<CharacterController>();
  cc.radius = kWalkerRadius;
  cc.height = kWalkerHeight;
  SceneObject& cam = walker_camera(rt, fpp, {0, kWalkerHeight * 0.5f - 0.2f, 0});

  SceneObject& feet = object(rt, "Feet", &fpp);
  feet.transform().set_local_position({0, -kWalkerHeight * 0.5f, 0});
  feet.set_layer(kWalkerLayer);
  feet.add<Rigidbody>().is_kinematic = true;
  feet.add<SphereCollider>(kWalkerRadius).is_trigger = true;
  feet.add<checkground>();

  auto& walker = fpp.add<fppcharactercontroler>();
  walker.cameraTransform = cam;
  walker.characterController = cc;
  walker.cameraSensitivity = 10.0f;
  walker.moveSpeed = kWalkSpeed;
  walker.moveInputDeadZone = 10.0f;  // a tenth of the screen height
  walker.groundlayer = LayerMask::of(kGroundLayer);
  walker.groundckeck = feet;
  UI_BIND(button(rt, "Jump", fpp).on_click, walker, fppcharactercontroler, Jump);
  fpp.set_active(false);
  return fpp;
}

struct ThirdPerson {
  SceneObject* root;
  SceneObject* body;
};

ThirdPerson third_person_walker(Runtime& rt) {
  SceneObject& root = object(rt, "TPP_Controler");
  SceneObject& body = object(rt, "TPP_Player", &root);
  body.set_tag(tag::character);
  body.set_layer(kWalkerLayer);
  CharacterController& cc = body.add<CharacterController>();
  cc.radius = kWalkerRadius;
  cc.height = kWalkerHeight;
  walker_camera(rt, body, {0, 1.5f, -4});
  auto& walker = root.add<ThirdPersonWalker>();
  walker.body = body;
  walker.move_speed = kWalkSpeed;

  SceneObject& stick = object(rt, "MoveStick", &root);
  stick.add<PointerArea>();
  stick.add<TouchMoveStick>().walker = walker;
  SceneObject& look = object(rt, "LookZone", &root);
  look.add<PointerArea>();
  auto& zone = look.add<GameTouchLookZone>();
  zone.walker = walker;
  zone.sensitivity_multiplier = 1.0f;
  root.set_active(false);
  return {&root, &body};
}

}  // namespace

void add_map_walker(MapScene& map) {
  Runtime& rt = *map.rt;
  // Both start switched off; the HUD places the chosen one beside the car on exit.
  SceneObject& fpp = first_person_walker(rt);
  const ThirdPerson tpp = third_person_walker(rt);

  SceneObject& controls = object(rt, "VehicleControls", map.canvas);
  map.vehicle_controls = &controls;
  SceneObject& drag = object(rt, "CarDrag", map.canvas);
  drag.add<PointerArea>();

  SceneObject& hud_object = object(rt, "Hud", map.canvas);
  auto& hud = hud_object.add<emptyui>();
  hud.setings = &rt.service<VehicleSettings>();
  hud.FPP_character = fpp;
  hud.TPP_Controler = *tpp.root;
  hud.TPP_Player = *tpp.body;
  hud.vehiclecontrols = controls;
  hud.mobilecardrag = drag;
  if (map.camera != nullptr) hud.carcamera = *map.camera;
  if (map.manager != nullptr) {
    map.manager->entersist = hud;
    if (SceneObject* speedometer = map.manager->vitevometru.get()) {
      hud.vitezometru = *speedometer;
      if (auto* dash = speedometer->get<Dashboard>()) hud.cardashboard = *dash;
    }
  }

  Button& exit = button(rt, "ExitCar", hud_object);
  UI_BIND(exit.on_click, hud, emptyui, Exitcar);
  hud.exitcarbutton = exit.object();
  Button& enter = button(rt, "EnterCar", hud_object);
  UI_BIND(enter.on_click, hud, emptyui, Entercar);
  enter.object().set_active(false);
  hud.enterbutton = enter.object();
  Button& back = button(rt, "BackToCar", hud_object);
  UI_BIND(back.on_click, hud, emptyui, Teleportbacktovehicle);
  back.object().set_active(false);
  hud.teleportbutton = back.object();

  Button& first = button(rt, "FirstPerson", hud_object);
  UI_BIND(first.on_click, hud, emptyui, SetFpp);
  hud.fppbtn = first.object();
  Button& third = button(rt, "ThirdPerson", hud_object);
  UI_BIND(third.on_click, hud, emptyui, SetTpp);
  hud.tppbtn = third.object();

  Button& manual = button(rt, "Manual", hud_object);
  UI_BIND(manual.on_click, hud, emptyui, Disableautogear);
  hud.manual = manual.object();
  Button& automatic = button(rt, "Automatic", hud_object);
  UI_BIND(automatic.on_click, hud, emptyui, Enableautogear);
  hud.automatic = automatic.object();
  // The package's gear shift; the HUD only shows and hides them.
  hud.gearup = object(rt, "GearUp", &hud_object).add<Image>().object();
  hud.geargoun = object(rt, "GearDown", &hud_object).add<Image>().object();
}

}  // namespace scenes
