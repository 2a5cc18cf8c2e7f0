// The map's drive options and the on-screen drive controls with both gas pedals.
//   DriveOptions                              the drive options handler
//   Canvas/Pause                              pauses and opens the pause menu
//   Canvas/PauseMenu/Resume, Restart, Quit    inactive until paused
//   Canvas/Respawn                            the car back to the spawn point
//   Canvas/OptionsButton                      opens Canvas/Options
//   Canvas/Options/Controller                 dropdown: buttons, steering wheel, joystick
//   Canvas/Options/Behaviour, InitBehaviour   dropdown of the drive modes, and applying it
//   Canvas/Options/DriveModes/Standard, Sport, Drift   a drive mode applied at once
//   Canvas/Options/WalkerView/Prev, Next      first or third person on foot
//   Canvas/Options/Quality                    dropdown of the quality levels
//   Canvas/Options/Vehicle, Spawn             a car of the vehicle list in place of this one
//   Canvas/Options/Close
//   Canvas/VehicleControls/Gas, GradualGas, Brake, Left, Right, Handbrake   the touch buttons
//   Canvas/VehicleControls/SteeringWheel, Joystick
//   Canvas/VehicleControls/UsePlainGas, UseGradualGas   switch the gas pedal
#include <string>
#include <vector>

#include "driving/GameDriveOptionsHandler.h"
#include "driving/GameDropdownInitialiser.h"
#include "driving/GameMobileDriveButtons.h"
#include "platform/render/environment.h"
#include "platform/ui/bind.h"
#include "platform/ui/pack/saved_widgets.h"
#include "platform/vehicle/lists.h"
#include "platform/vehicle/settings.h"
#include "scenes/map_scene.h"
#include "scenes/scene_util.h"

using namespace platform;

namespace scenes {

namespace {

// The initialiser sits on the dropdown's object and sets it up when the panel first opens.
Dropdown& options_dropdown(Runtime& rt, std::string_view name, SceneObject& panel, DropdownKind kind,
                           std::vector<std::string> entries) {
  SceneObject& o = object(rt, name, &panel);
  Dropdown& d = o.add<Dropdown>();
  d.options = std::move(entries);
  d.refresh_shown_value();
  o.add<GameDropdownInitialiser>().kind = kind;
  return d;
}

DriveButton& drive_button(Runtime& rt, std::string_view name, SceneObject& parent, DriveButtonKind kind,
                          bool gradual = false) {
  SceneObject& o = object(rt, name, &parent);
  o.add<PointerArea>();
  DriveButton& b = o.add<DriveButton>();
  b.kind = kind;
  b.gradual = gradual;
  return b;
}

void add_drive_buttons(Runtime& rt, SceneObject& controls) {
  auto& buttons = controls.add<GameMobileDriveButtons>();
  buttons.gas_pedal = drive_button(rt, "Gas", controls, DriveButtonKind::Gas);
  buttons.gradual_gas_pedal = drive_button(rt, "GradualGas", controls, DriveButtonKind::Gas, true);
  buttons.brake_pedal = drive_button(rt, "Brake", controls, DriveButtonKind::Brake);
  buttons.left_button = drive_button(rt, "Left", controls, DriveButtonKind::SteerLeft);
  buttons.right_button = drive_button(rt, "Right", controls, DriveButtonKind::SteerRight);
  buttons.handbrake_button = drive_button(rt, "Handbrake", controls, DriveButtonKind::Handbrake);
  buttons.steering_wheel = object(rt, "SteeringWheel", &controls, false);
  buttons.joystick = object(rt, "Joystick", &controls, false);
  Button& plain = button(rt, "UsePlainGas", controls);
  UI_BIND(plain.on_click, buttons, GameMobileDriveButtons, SetGradualgass, false);
  buttons.gass = plain.object();
  Button& gradual = button(rt, "UseGradualGas", controls);
  UI_BIND(gradual.on_click, buttons, GameMobileDriveButtons, SetGradualgass, true);
  buttons.gradualgass = gradual.object();
}

}  // namespace

void add_map_drive_options(MapScene& map) {
  Runtime& rt = *map.rt;
  auto& options = object(rt, "DriveOptions").add<GameDriveOptionsHandler>();
  if (SceneObject* spawn = rt.find_path("SpawnPoint")) options.respawn_point = *spawn;

  SceneObject& pause_menu = object(rt, "PauseMenu", map.canvas, false);
  Button& pause = button(rt, "Pause", *map.canvas);
  UI_BIND(pause.on_click, options, GameDriveOptionsHandler, pause);
  UI_BIND(pause.on_click, pause_menu, SceneObject, set_active, true);
  Button& resume = button(rt, "Resume", pause_menu);
  UI_BIND(resume.on_click, options, GameDriveOptionsHandler, resume);
  UI_BIND(resume.on_click, pause_menu, SceneObject, set_active, false);
  UI_BIND(button(rt, "Restart", pause_menu).on_click, options, GameDriveOptionsHandler, restart_scene);
  UI_BIND(button(rt, "Quit", pause_menu).on_click, options, GameDriveOptionsHandler, quit);
  UI_BIND(button(rt, "Respawn", *map.canvas).on_click, options, GameDriveOptionsHandler, respawn);

  SceneObject& panel = object(rt, "Options", map.canvas, false);
  UI_BIND(button(rt, "OptionsButton", *map.canvas).on_click, panel, SceneObject, set_active, true);
  UI_BIND(button(rt, "Close", panel).on_click, panel, SceneObject, set_active, false);

  Dropdown& controller = options_dropdown(rt, "Controller", panel, DropdownKind::MobileControllers,
                                          {"Buttons", "Steering wheel", "Joystick"});
  UI_BIND(controller.on_value_changed, options, GameDriveOptionsHandler, SetMobileController);

  std::vector<std::string> modes;
  for (const BehaviourPreset& p : rt.service<VehicleSettings>().behaviour_presets) modes.push_back(p.name);
  Dropdown& behaviour = options_dropdown(rt, "Behaviour", panel, DropdownKind::Behaviour, modes);
  UI_BIND(behaviour.on_value_changed, options, GameDriveOptionsHandler, SetBehavior);
  UI_BIND(button(rt, "InitBehaviour", panel).on_click, options, GameDriveOptionsHandler, InitBehavior);
  // The drive modes the handler applies at once, one button each (it takes the first three).
  SceneObject& drive_modes = object(rt, "DriveModes", &panel);
  for (int i = 0; i < 3 && i < static_cast<int>(modes.size()); ++i)
    UI_BIND(button(rt, modes[static_cast<std::size_t>(i)], drive_modes).on_click, options, GameDriveOptionsHandler,
            SetDriveModebyIndex, i);

  SceneObject& view = object(rt, "WalkerView", &panel);
  auto& walker = view.add<SavedSelector>();
  walker.save_key = "WalkerView";
  walker.save_value = false;  // the menu's "Character" selector keeps the stored choice
  walker.label = view.add<Text>();
  for (const char* t : {"First person", "Third person"}) walker.options.push_back({t, {}});
  UI_BIND(button(rt, "Prev", view).on_click, walker, SavedSelector, previous);
  UI_BIND(button(rt, "Next", view).on_click, walker, SavedSelector, forward);
  UI_BIND(walker.on_value_changed, options, GameDriveOptionsHandler, SetCharactertype);

  Dropdown& quality =
      options_dropdown(rt, "Quality", panel, DropdownKind::Graphics, rt.service<QualitySettings>().names());
  UI_BIND(quality.on_value_changed, options, GameDriveOptionsHandler, set_quality);

  std::vector<std::string> cars;
  for (const TemplateRef& t : rt.service<PackageVehicleList>().vehicles) cars.push_back(t ? t->name : std::string());
  Dropdown& vehicle = object(rt, "Vehicle", &panel).add<Dropdown>();
  vehicle.options = cars;
  vehicle.refresh_shown_value();
  UI_BIND(vehicle.on_value_changed, options, GameDriveOptionsHandler, select_vehicle);
  UI_BIND(button(rt, "Spawn", panel).on_click, options, GameDriveOptionsHandler, spawn);

  if (map.vehicle_controls != nullptr) add_drive_buttons(rt, *map.vehicle_controls);
}

}  // namespace scenes
