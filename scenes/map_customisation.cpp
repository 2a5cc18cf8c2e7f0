// The customisation part of every map: the tuning panel on the canvas, shown by the dashboard
// in its customisation view; the paint and rim pickers on "meneger"; the tuning service beside
// the spawn point. Also the run-wide look asset and the package's lists.
#include <functional>
#include <string>

#include "customisation/DataBasejok.h"
#include "customisation/FCP_ExampleScript.h"
#include "customisation/RCC_CustomizerExample.h"
#include "customisation/culoareroti.h"
#include "customisation/exitvericu.h"
#include "customisation/vericutunningscript.h"
#include "driving/uihandle.h"
#include "platform/assets/streamed.h"
#include "platform/colorpicker/color_picker.h"
#include "platform/core/service.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/lists.h"
#include "platform/vehicle/scene_manager.h"
#include "platform/vehicle/slider_color_picker.h"
#include "scenes/cars.h"
#include "scenes/customisation.h"
#include "scenes/map_scene.h"
#include "scenes/scene_util.h"

using namespace platform;

namespace scenes {

namespace {

using Panel = RCC_CustomizerExample;

// Kept as a runtime service so that every map's manager and panel share one DataBasejok. The
// constructor fills it completely, so a caller never sees it half made.
class LookAsset final : public Service {
 public:
  explicit LookAsset(Runtime& rt) : Service(rt), data(std::make_shared<DataBasejok>()) {
    auto& loader = rt.service<AssetLoader>();
    for (auto [name, sky] : {std::pair{"Clear", Color{0.5f, 0.7f, 1.0f, 1}}, std::pair{"Cloudy", Color{0.6f, 0.6f, 0.65f, 1}},
                             std::pair{"Sunset", Color{0.9f, 0.5f, 0.3f, 1}}}) {
      // The same string goes to the loader and into `skys`, and the two must stay equal or the sky
      // can't be found by its address. "Clear" gives the address "Skies/Clear" and a material
      // named "SkyClear".
      const std::string address = std::string("Skies/") + name;
      loader.add<Material>(address, make_material(std::string("Sky") + name, sky));
      data->skys.push_back({address});
    }
    // Flames are held as materials, not as addresses like the skies. The FlameMaterial slider in
    // add_categories runs from 0 to 2 to match these three, so a fourth flame needs a wider
    // slider.
    for (auto [name, flame] : {std::pair{"FlameOrange", Color{1, 0.5f, 0.1f, 1}}, std::pair{"FlameBlue", Color{0.2f, 0.4f, 1, 1}},
                               std::pair{"FlameGreen", Color{0.2f, 1, 0.3f, 1}}})
      data->flames.push_back(make_material(name, flame));
  }
  std::shared_ptr<DataBasejok> data;
};

// Where the tuning service stands, in the spawn point's own frame: off to the right of the
// road the car starts on, entry first, exit straight ahead of it.
constexpr Vec3 kEntry{30, 1, 10};
// Only z differs from the entry: the centres are 35 - 10 = 25 units apart, well beyond the
// trigger's size of 6 on that axis, so the two volumes don't overlap.
constexpr Vec3 kExit{30, 1, 35};
const Vec3 kTriggerSize{6, 4, 6};

// The position is set after parenting and in the parent's frame, so the object moves and turns
// with `parent`.
SceneObject& local(Runtime& rt, std::string_view name, SceneObject& parent, Vec3 at) {
  SceneObject& o = object(rt, name, &parent);
  o.transform().set_local_position(at);
  return o;
}

// The limits and the whole-number rule go in before the value, so that a value such as 40000 is
// taken under its final range. The maximum goes before the minimum, so that a minimum such as 50
// already meets its final maximum. Callers bind handlers only after this returns, so the starting
// value reaches no handler.
Slider& slider(Runtime& rt, std::string_view name, SceneObject& parent, float lo, float hi, float value,
               bool whole = false) {
  Slider& s = object(rt, name, &parent).add<Slider>();
  s.set_max_value(hi);
  s.set_min_value(lo);
  s.set_whole_numbers(whole);
  s.set_value(value);
  return s;
}

// The state is set before the caller binds a handler, so building a menu doesn't switch anything
// on the car.
Toggle& toggle(Runtime& rt, std::string_view name, SceneObject& parent, bool on) {
  Toggle& t = object(rt, name, &parent).add<Toggle>();
  t.set_is_on(on);
  return t;
}

// As with the sliders, the starting text is in place before a caller binds the end of editing.
InputField& field(Runtime& rt, std::string_view name, SceneObject& parent, std::string text) {
  InputField& f = object(rt, name, &parent).add<InputField>();
  f.set_text(std::move(text));
  return f;
}

// The handler bound with its own control, as the editor hands a control to its handler.
#define BIND_SELF(control, panel, Method) UI_BIND((control).on_value_changed, panel, RCC_CustomizerExample, Method, std::ref(control))

// Each control is made with its starting value, then bound, then handed to the panel's field where
// one is set. The two suspension target sliders are bound but not handed over, so they reach the
// panel through their events alone.
void add_tuning_controls(Runtime& rt, Panel& panel, SceneObject& menu) {
  Slider& front_camber = slider(rt, "FrontCamber", menu, -10, 10, 0);
  Slider& rear_camber = slider(rt, "RearCamber", menu, -10, 10, 0);
  Slider& front_distance = slider(rt, "FrontSuspensionDistance", menu, 0, 0.5f, 0.2f);
  Slider& rear_distance = slider(rt, "RearSuspensionDistance", menu, 0, 0.5f, 0.2f);
  Slider& front_damper = slider(rt, "FrontDamper", menu, 0, 12000, 2000);
  Slider& rear_damper = slider(rt, "RearDamper", menu, 0, 12000, 2000);
  Slider& front_spring = slider(rt, "FrontSpring", menu, 0, 120000, 40000);
  Slider& rear_spring = slider(rt, "RearSpring", menu, 0, 120000, 40000);
  Slider& front_target = slider(rt, "FrontTarget", menu, 0, 1, 0.5f);
  Slider& rear_target = slider(rt, "RearTarget", menu, 0, 1, 0.5f);
  Slider& gear_shift = slider(rt, "GearShift", menu, 0, 1, 0.75f);
  Slider& clutch = slider(rt, "Clutch", menu, 0, 1, 0.5f);
  // BIND_SELF passes the control by std::ref, so the handler can read the live control at the
  // moment of the change and not a copy from build time. The control must therefore live as long
  // as the binding.
  BIND_SELF(front_camber, panel, SetFrontCambersBySlider);
  BIND_SELF(rear_camber, panel, SetRearCambersBySlider);
  BIND_SELF(front_distance, panel, SetFrontSuspensionDistancesBySlider);
  BIND_SELF(rear_distance, panel, SetRearSuspensionDistancesBySlider);
  BIND_SELF(front_damper, panel, SetFrontSuspensionsSpringDamperBySlider);
  BIND_SELF(rear_damper, panel, SetRearSuspensionsSpringDamperBySlider);
  BIND_SELF(front_spring, panel, SetFrontSuspensionsSpringForceBySlider);
  BIND_SELF(rear_spring, panel, SetRearSuspensionsSpringForceBySlider);
  BIND_SELF(front_target, panel, SetFrontSuspensionTargetsBySlider);
  BIND_SELF(rear_target, panel, SetRearSuspensionTargetsBySlider);
  BIND_SELF(gear_shift, panel, SetGearShiftingThresholdBySlider);
  BIND_SELF(clutch, panel, SetClutchThresholdBySlider);
  panel.frontCamber = front_camber;
  panel.rearCamber = rear_camber;
  panel.frontSuspensionDistances = front_distance;
  panel.rearSuspensionDistances = rear_distance;
  panel.frontSuspensionDampers = front_damper;
  panel.rearSuspensionDampers = rear_damper;
  panel.frontSuspensionSprings = front_spring;
  panel.rearSuspensionSprings = rear_spring;
  panel.gearShiftingThreshold = gear_shift;
  panel.clutchThreshold = clutch;
  // Each button carries its own fixed strength, inside the 0 to 1 range of the target sliders
  // above. A click on "StiffTargets" calls the handler with 0.75.
  for (auto [name, strength] : {std::pair{"SoftTargets", 0.25f}, std::pair{"MidTargets", 0.5f}, std::pair{"StiffTargets", 0.75f}})
    UI_BIND(button(rt, name, menu).on_click, panel, RCC_CustomizerExample, SetAllSuspensionTargetsByButton, strength);

  Dropdown& drivetrain = object(rt, "Drivetrain", &menu).add<Dropdown>();
  drivetrain.options = {"FWD", "RWD", "AWD"};
  // The value is an index into `options`, so the options must be set first; 1 selects "RWD". A
  // reordered list would need another starting index.
  drivetrain.set_value(1);
  BIND_SELF(drivetrain, panel, SetDriveTrainModeByDropdown);
  panel.drivetrainMode = drivetrain;

  // Applied when the player ends editing, so a half-typed number is never applied.
  InputField& top_speed = field(rt, "MaxSpeed", menu, "240");
  InputField& brake = field(rt, "MaxBrake", menu, "2000");
  InputField& torque = field(rt, "MaxTorque", menu, "2000");
  UI_BIND(top_speed.on_end_edit, panel, RCC_CustomizerExample, SetMaximumSpeedByInputField, std::ref(top_speed));
  UI_BIND(brake.on_end_edit, panel, RCC_CustomizerExample, SetMaximumBrakeByInputField, std::ref(brake));
  UI_BIND(torque.on_end_edit, panel, RCC_CustomizerExample, SetMaximumTorqueByInputField, std::ref(torque));
  panel.maxSpeed = top_speed;
  panel.maxBrake = brake;
  panel.maxTorque = torque;

  Toggle& transmission = toggle(rt, "Transmission", menu, true);
  BIND_SELF(transmission, panel, SetTransmission);
  panel.transmission = transmission;

  UI_BIND(button(rt, "Save", menu).on_click, panel, RCC_CustomizerExample, SaveStats);
  UI_BIND(button(rt, "Load", menu).on_click, panel, RCC_CustomizerExample, LoadStats);
  UI_BIND(button(rt, "Reset", menu).on_click, panel, RCC_CustomizerExample, ResetStats);
  UI_BIND(button(rt, "Repair", menu).on_click, panel, RCC_CustomizerExample, RepairCar);
}

// Fills the same configuration menu as add_tuning_controls, under a "Player" object of its own. Of
// these controls only the hood FOV and steer speed sliders are stored in the panel; the others
// reach it through their events.
void add_player_options(Runtime& rt, Panel& panel, SceneObject& menu) {
  SceneObject& player = object(rt, "Player", &menu);
  Slider& distance = slider(rt, "CameraDistance", player, 2, 15, 6);
  Slider& height = slider(rt, "CameraHeight", player, 0.5f, 6, 2);
  Toggle& focus = toggle(rt, "AutoFocus", player, true);
  Slider& fov = slider(rt, "HoodFOV", player, 30, 90, 60);
  Slider& steer = slider(rt, "SteerSpeed", player, 0.1f, 3, 1);
  Slider& walk = slider(rt, "WalkSensitivity", player, 0.1f, 5, 1);
  Toggle& driver = toggle(rt, "Driver", player, true);
  BIND_SELF(distance, panel, SetCam_dist);
  BIND_SELF(height, panel, SetCam_height);
  BIND_SELF(focus, panel, SetCam_autofocus);
  BIND_SELF(fov, panel, SetCamfov);
  BIND_SELF(steer, panel, SetSteerSpeed);
  BIND_SELF(walk, panel, Character_Sensitivity);
  BIND_SELF(driver, panel, Have_Driver);
  panel.InteriorFOV = fov;
  panel.steersensivity = steer;
}

// Each row ties a toggle's name and starting state to the panel method it calls and the panel
// field that refers to it. A new assist with a plain toggle needs one more row and no change to
// the loop.
void add_assists(Runtime& rt, Panel& panel, SceneObject& menu) {
  struct Row {
    const char* name;
    bool on;
    void (Panel::*handler)(Toggle&);
    const char* handler_name;
    Ref<Toggle> Panel::*field;
  };
  // The package's default car: the aids on, the extras off.
  const Row rows[] = {
      {"TCS", true, &Panel::SetTCS, "RCC_CustomizerExample.SetTCS", &Panel::TCS},
      {"ABS", true, &Panel::SetABS, "RCC_CustomizerExample.SetABS", &Panel::ABS},
      {"ESP", true, &Panel::SetESP, "RCC_CustomizerExample.SetESP", &Panel::ESP},
      {"SH", true, &Panel::SetSH, "RCC_CustomizerExample.SetSH", &Panel::SH},
      {"CounterSteering", true, &Panel::SetCounterSteeringByToggle, "RCC_CustomizerExample.SetCounterSteeringByToggle",
       &Panel::counterSteering},
      {"SteeringLimit", true, &Panel::SetSteeringLimitByToggle, "RCC_CustomizerExample.SetSteeringLimitByToggle",
       &Panel::steeringSensitivity},
      {"NOS", false, &Panel::SetNOSByToggle, "RCC_CustomizerExample.SetNOSByToggle", &Panel::NOS},
      {"Turbo", false, &Panel::SetTurboByToggle, "RCC_CustomizerExample.SetTurboByToggle", &Panel::turbo},
      {"ExhaustFlame", false, &Panel::SetExhaustFlameByToggle, "RCC_CustomizerExample.SetExhaustFlameByToggle",
       &Panel::exhaustFlame},
      {"RevLimiter", false, &Panel::SetRevLimiterByToggle, "RCC_CustomizerExample.SetRevLimiterByToggle",
       &Panel::revLimiter},
  };
  for (const Row& r : rows) {
    Toggle& t = toggle(rt, r.name, menu, r.on);
    // Calls bind directly because the method differs from row to row, while the macro needs it
    // written out by name. For the same reason the row carries the handler's name as text, which
    // has to be kept in step with the pointer by hand.
    platform::bind(t.on_value_changed, panel, r.handler, r.handler_name, std::ref(t));
    // Writes through the row's pointer to member: the "ABS" row sets `panel.ABS`, the "NOS" row
    // `panel.NOS`.
    panel.*r.field = t;
  }
  // A strength needs a slider, so it stands outside the table of toggles.
  Slider& strength = slider(rt, "SHStrength", menu, 0, 1, 0.1f);
  BIND_SELF(strength, panel, SetSHStrength);
  Toggle& smoke_preview = toggle(rt, "SmokePreview", menu, false);
  BIND_SELF(smoke_preview, panel, TogglePreviewSmokeByToggle);
}

// Three sliders that make a colour; each move hands the picker to `handler`.
void slider_picker(Runtime& rt, std::string_view name, SceneObject& parent, Panel& panel,
                   void (Panel::*handler)(SliderColorPicker&), const char* handler_name) {
  SceneObject& o = object(rt, name, &parent);
  SliderColorPicker& picker = o.add<SliderColorPicker>();
  for (auto [channel, ref] : {std::pair{"R", &SliderColorPicker::red_slider}, std::pair{"G", &SliderColorPicker::green_slider},
                              std::pair{"B", &SliderColorPicker::blue_slider}}) {
    // All three channels start at 1, which makes white. The value is set before the bind below, so
    // no handler runs while the picker still lacks its other sliders.
    Slider& s = slider(rt, channel, o, 0, 1, 1);
    picker.*ref = s;
    // The handler is given the picker and not the slider that moved, so it can take the whole
    // colour whichever channel changed.
    platform::bind(s.on_value_changed, panel, handler, handler_name, std::ref(picker));
  }
}

// The paint and rim scripts sit on `meneger`, while the colour pickers they use sit in the colours
// menu; `fcp` joins each pair. Hiding the menu therefore hides the pickers without touching the
// objects that carry the scripts.
void add_colors(Runtime& rt, Panel& panel, SceneObject& menu, SceneObject& meneger) {
  auto& paint = meneger.add<FCP_ExampleScript>();
  paint.getStartingColorFromMaterial = true;
  paint.fcp = object(rt, "BodyColor", &menu).add<ColorPicker>();
  auto& rims = meneger.add<culoareroti>();
  rims.getStartingColorFromMaterial = true;
  rims.fcp = object(rt, "RimColor", &menu).add<ColorPicker>();

  Slider& metallic = slider(rt, "Metallic", menu, 0, 1, 0);
  Slider& gloss = slider(rt, "Gloss", menu, 0, 1, 0.5f);
  // No control is bound here, unlike with BIND_SELF, so these two handlers get only what the event
  // itself passes.
  UI_BIND(metallic.on_value_changed, panel, RCC_CustomizerExample, SetMetalic);
  UI_BIND(gloss.on_value_changed, panel, RCC_CustomizerExample, SetMat);
  panel.metalic = metallic;
  panel.mat = gloss;

  slider_picker(rt, "SmokeColor", menu, panel, &Panel::SetSmokeColorByColorPicker,
                "RCC_CustomizerExample.SetSmokeColorByColorPicker");
  slider_picker(rt, "HeadlightColor", menu, panel, &Panel::SetHeadlightColorByColorPicker,
                "RCC_CustomizerExample.SetHeadlightColorByColorPicker");
}

// The category row (wheels, exhaust, spoilers) and its three pages.
void add_categories(Runtime& rt, Panel& panel, SceneObject& menu) {
  SceneObject& title = label(rt, "Title", menu, "Wheels, exhaust and spoilers").object();
  SceneObject& wheel_button = button(rt, "Wheel", menu).object();
  SceneObject& exhaust_button = button(rt, "Exhaust", menu).object();
  SceneObject& spoiler_button = button(rt, "Spoilers", menu).object();

  // The pages start inactive and are opened by the category buttons bound below.
  SceneObject& wheels = object(rt, "WheelsPage", &menu, false);
  // Whole steps 0, 1 and 2 match the three wheels that fill_vehicle_lists puts in the
  // changeable-wheel list; change the two together.
  Slider& wheel = slider(rt, "Wheel", wheels, 0, 2, 0, true);
  BIND_SELF(wheel, panel, ChangeWheelsBySlider);

  SceneObject& spoilers_page = object(rt, "SpoilersPage", &menu, false);
  // Whole steps from -1 to 2 give four positions, and the slider starts on the lowest. Unlike the
  // wheel slider, its range begins below zero.
  Slider& spoiler = slider(rt, "Spoiler", spoilers_page, -1, 2, -1, true);
  BIND_SELF(spoiler, panel, Change_spoilersbyslider);

  // Smoke and flames start on, as the editor leaves them; the panel then takes the stored options.
  SceneObject& exhaust = object(rt, "ExhaustPage", &menu, false);
  Toggle& smoke = toggle(rt, "Smoke", exhaust, true);
  Toggle& flames = toggle(rt, "Flames", exhaust, true);
  Slider& flame = slider(rt, "FlameMaterial", exhaust, 0, 2, 0, true);
  Toggle& preview = toggle(rt, "FlamePreview", exhaust, false);
  BIND_SELF(smoke, panel, Have_smoke);
  BIND_SELF(flames, panel, Have_Flames);
  BIND_SELF(flame, panel, SetFlame);
  BIND_SELF(preview, panel, TogglePreviewExhaustFlameByToggle);
  panel.smoke = smoke;
  panel.flames = flames;
  panel.exaust = flame;

  // The page's Back button is bound to the same handler with the same page, so the handler has to
  // serve for both opening and closing. get<Button>() finds a component here because button() made
  // each of these objects.
  UI_BIND(wheel_button.get<Button>()->on_click, panel, RCC_CustomizerExample, SetChangeWhels, std::ref(wheels));
  UI_BIND(exhaust_button.get<Button>()->on_click, panel, RCC_CustomizerExample, SetChangeExaust, std::ref(exhaust));
  UI_BIND(spoiler_button.get<Button>()->on_click, panel, RCC_CustomizerExample, SetChangeSpoliers, std::ref(spoilers_page));
  // Each page's own back button closes it again.
  UI_BIND(button(rt, "Back", wheels).on_click, panel, RCC_CustomizerExample, SetChangeWhels, std::ref(wheels));
  UI_BIND(button(rt, "Back", exhaust).on_click, panel, RCC_CustomizerExample, SetChangeExaust, std::ref(exhaust));
  UI_BIND(button(rt, "Back", spoilers_page).on_click, panel, RCC_CustomizerExample, SetChangeSpoliers, std::ref(spoilers_page));

  panel.Wheelbuton = wheel_button;
  panel.exaustbutton = exhaust_button;
  panel.spoilersbtn = spoiler_button;
  panel.UIsubroata = {title};
  // Holds each page made above. A new category page has to be added here as well as given its own
  // buttons, or the panel won't know of it through this list.
  panel.interfacestoclose = {wheels, spoilers_page, exhaust};
}

// Puts the service at the spawn point's position and rotation, so that the fixed offsets of entry
// and exit turn with the road. In an unscaled world, a spawn at (100, 0, 0) without rotation puts
// the entry at (130, 1, 10) and the exit at (130, 1, 35).
void add_tuning_service(MapScene& map) {
  Runtime& rt = *map.rt;
  SceneObject& service = object(rt, "TuningService", map.world);
  // The spawn point has to exist before this runs. Without one the service keeps the default place
  // under its parent, and the triggers are still made there.
  if (const SceneObject* spawn = rt.find_path("SpawnPoint")) {
    service.transform().set_position(spawn->transform().position());
    service.transform().set_rotation(spawn->transform().rotation());
  }
  SceneObject& entry = local(rt, "Entry", service, kEntry);
  entry.add<BoxCollider>(kTriggerSize).is_trigger = true;
  // The manager can be dereferenced here because add_map_customisation returns early when it is
  // null.
  entry.add<vericutunningscript>().gamemeneger = *map.manager;
  SceneObject& exit = local(rt, "Exit", service, kExit);
  exit.add<BoxCollider>(kTriggerSize).is_trigger = true;
  // The exit keeps a reference to the entry object, so the entry has to be made first.
  exit.add<exitvericu>().vericutrigerobject = entry;
}

}  // namespace

// The sky materials are added to the loader in LookAsset's constructor, so their addresses are
// registered by the first call here and not before.
std::shared_ptr<DataBasejok> look_data(Runtime& rt) { return rt.service<LookAsset>().data; }

// Both vehicle lists are assigned from the same templates, so an index means the same car in
// either list and in the catalogue. Assigning replaces old contents, which keeps a repeated call
// harmless for them.
void fill_vehicle_lists(Runtime& rt) {
  rt.service<DemoVehicleList>().vehicles = car_templates();
  rt.service<PackageVehicleList>().vehicles = car_templates();
  auto& wheels = rt.service<ChangeableWheelList>().wheels;
  // The wheels are appended one by one, so without this a second call on the same runtime would
  // list all three twice.
  wheels.clear();
  for (auto [name, radius] : {std::pair{"WheelClassic", 0.35f}, std::pair{"WheelSport", 0.34f}, std::pair{"WheelOffroad", 0.42f}})
    wheels.push_back({make_template(name, [](SceneObject& root) { root.add<Renderer>(); }), radius});
}

// Does nothing at all when the map has no manager or no vehicle scene manager, so such a map gets
// neither panel nor service. The caller must have set `map.rt` and `map.meneger` beforehand.
void add_map_customisation(MapScene& map) {
  if (map.manager == nullptr || map.vehicles == nullptr) return;
  Runtime& rt = *map.rt;
  uihandle& manager = *map.manager;
  manager.data = look_data(rt);

  // The panel component sits on this root, which stays active, while the visible part is the
  // "Customizer" child, which starts inactive. Putting the component on the child would switch it
  // off with the menu.
  SceneObject& root = object(rt, "TuningPanel", map.canvas);
  Panel& panel = root.add<Panel>();
  panel.data = manager.data;
  // Read from the manager at this point, so the manager's `vitevometru` has to be set before this
  // function is called.
  panel.vitezometruUI = manager.vitevometru;
  manager.cust = panel;

  // Shown by the dashboard while the tuning mode is open.
  SceneObject& customizer = object(rt, "Customizer", &root, false);
  // The active dashboard may be empty. The menu is then built and bound all the same, but no
  // dashboard is told to show it.
  if (Dashboard* dashboard = map.vehicles->active_player_dashboard.get()) dashboard->customization_menu = customizer;
  // Closing goes through the panel's mode switch with `false` and doesn't just hide the object, so
  // the panel takes part in leaving the mode.
  UI_BIND(button(rt, "Close", customizer).on_click, panel, RCC_CustomizerExample, SetCustomizationMode, false);

  SceneObject& wheels = object(rt, "WheelsMenu", &customizer, false);
  SceneObject& configuration = object(rt, "ConfigurationMenu", &customizer, false);
  SceneObject& assists = object(rt, "AssistsMenu", &customizer, false);
  SceneObject& colors = object(rt, "ColorsMenu", &customizer, false);
  panel.wheelsMenu = wheels;
  panel.configurationMenu = configuration;
  panel.steeringAssistancesMenu = assists;
  panel.colorsMenu = colors;
  // The pairs hold pointers because a pair deduced from the objects themselves would try to copy
  // them; std::ref(*menu) turns each back into a reference. "ColorsButton" thus opens the very
  // `colors` object made above.
  for (auto [name, menu] : {std::pair{"WheelsButton", &wheels}, std::pair{"ConfigurationButton", &configuration},
                            std::pair{"AssistsButton", &assists}, std::pair{"ColorsButton", &colors}})
    UI_BIND(button(rt, name, customizer).on_click, panel, RCC_CustomizerExample, OpenMenu, std::ref(*menu));
  UI_BIND(button(rt, "CloseMenus", customizer).on_click, panel, RCC_CustomizerExample, CloseAllMenus);

  // The builders need the panel to bind to and the menus as parents, so they run after both exist.
  // The configuration menu is filled by two of them, one after the other.
  add_categories(rt, panel, wheels);
  add_tuning_controls(rt, panel, configuration);
  add_player_options(rt, panel, configuration);
  add_assists(rt, panel, assists);
  add_colors(rt, panel, colors, *map.meneger);

  // Panels that their own buttons show and hide: view distance, sky, radio link.
  SceneObject& view = object(rt, "ViewPanel", &customizer, false);
  Slider& distance = slider(rt, "RenderDistance", view, 50, 2000, 400);
  BIND_SELF(distance, panel, RenderDistance);
  SceneObject& sky = object(rt, "SkyPanel", &customizer, false);
  label(rt, "Title", sky, "Sky");
  SceneObject& radio = object(rt, "RadioPanel", &customizer, false);
  InputField& link = field(rt, "Link", radio, "");
  // Bound to the end of editing, so the handler gets the finished link and isn't called for each
  // typed character.
  UI_BIND(link.on_end_edit, panel, RCC_CustomizerExample, SaveLinks, std::ref(link));
  // Go by the panel passed and not by the method names: ChangeWather is given the view distance
  // panel and ChangeWather2 the sky panel.
  UI_BIND(button(rt, "ViewButton", customizer).on_click, panel, RCC_CustomizerExample, ChangeWather, std::ref(view));
  UI_BIND(button(rt, "SkyButton", customizer).on_click, panel, RCC_CustomizerExample, ChangeWather2, std::ref(sky));
  UI_BIND(button(rt, "RadioButton", customizer).on_click, panel, RCC_CustomizerExample, RadioState, std::ref(radio));

  add_tuning_service(map);
}

}  // namespace scenes
