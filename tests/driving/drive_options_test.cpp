// The map's drive options: what a map start applies from the stored selectors, the option
// controls and their handlers, the dropdowns' set-up, the pedal choice of the touch buttons,
// and the time scale across the handler's and the manager's scene changes.
#include <climits>
#include <optional>
#include <ostream>
#include <string>

#include "common/names.h"
#include "driving/GameDriveOptionsHandler.h"
#include "driving/GameDropdownInitialiser.h"
#include "driving/GameMobileDriveButtons.h"
#include "driving/emptyui.h"
#include "driving_rig.h"
#include "platform/ui/pack/saved_widgets.h"
#include "platform/vehicle/lists.h"
#include "platform/vehicle/settings.h"

namespace driving_test {
namespace {

// Neither is a value the game sets, so "nothing changed" shows as these staying.
constexpr int kUntouchedType = 1;       // tilt steering
constexpr int kUntouchedBehaviour = 3;  // "Simple"

// The lookups search the scene on each call and keep nothing, because reopening a map replaces its
// objects. They dereference what they find, so the map has to be open. `active` is the exception:
// a path that isn't there reads as inactive.
class DriveOptions : public Driving {
 protected:
  VehicleSettings& settings() { return rt.service<VehicleSettings>(); }
  int controller_type() { return static_cast<int>(settings().mobile_controller()); }
  GameDriveOptionsHandler& options() { return *rt.find_first<GameDriveOptionsHandler>(); }
  GameMobileDriveButtons& buttons() { return *rt.find_first<GameMobileDriveButtons>(); }
  bool active(std::string_view path) {
    SceneObject* o = rt.find_path(path);
    // Asks for the whole chain of parents, so a control inside a closed panel counts as hidden
    // even if its own flag is on.
    return o != nullptr && o->active_in_hierarchy();
  }
  Dropdown& dropdown(std::string_view path) { return *rt.find_path(path)->get<Dropdown>(); }
  // Has to run before the map opens, since the start then either overwrites these markers or
  // leaves them.
  void untouched_settings() {
    settings().set_mobile_controller(kUntouchedType);
    settings().select_behaviour(kUntouchedBehaviour);
  }
};

// ---- Map start ---------------------------------------------------------------------------

struct StartRow {
  const char* name;
  std::optional<int> controlertype;  // nullopt: the key is absent
  int type;                          // the vehicle settings' type after the start
  std::optional<int> drive_mode;
  int behaviour;
};

void PrintTo(const StartRow& r, std::ostream* os) { *os << r.name; }

class MapStart : public DriveOptions, public ::testing::WithParamInterface<StartRow> {};

TEST_P(MapStart, AppliesTheStoredControllerThroughTheTableAndTheStoredDriveMode) {
  const StartRow& r = GetParam();
  untouched_settings();
  // An absent key is left absent, to tell it apart from a stored 0; both must lead to the same
  // result.
  if (r.controlertype) rt.prefs().set_int(pref::HorizontalSelector_controlertype, *r.controlertype);
  if (r.drive_mode) rt.prefs().set_int(pref::HorizontalSelector_DriveMode, *r.drive_mode);
  open_map(2);
  frames(1);
  EXPECT_EQ(controller_type(), r.type);
  // For drive mode 3 this can't tell a refusal from an applied 3, because the marker is also 3.
  // The check after it settles that: the remembered index stays at 0 when nothing was applied.
  EXPECT_EQ(settings().behaviour_index(), r.behaviour);
  // Only an index that was applied is remembered.
  EXPECT_EQ(options().selected_behaviour_index, r.behaviour == kUntouchedBehaviour ? 0 : r.behaviour);
}

// Selector values 0, 1 and 2 become the types 0, 2 and 3, and an absent key counts as 0. Anything
// else is refused, so the markers 1 and 3 survive the start.
INSTANTIATE_TEST_SUITE_P(Selectors, MapStart,
                         ::testing::Values(StartRow{"Absent", std::nullopt, 0, std::nullopt, 0},
                                           StartRow{"Buttons", 0, 0, 0, 0},
                                           StartRow{"SteeringWheel", 1, 2, 1, 1},
                                           StartRow{"Joystick", 2, 3, 2, 2},
                                           StartRow{"Three", 3, kUntouchedType, 3, kUntouchedBehaviour},
                                           StartRow{"Negative", -1, kUntouchedType, -1, kUntouchedBehaviour},
                                           StartRow{"IntMax", INT_MAX, kUntouchedType, INT_MAX, kUntouchedBehaviour}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ControllerTable, MapsTheGamesThreeIndexesAndNothingElse) {
  // -1 stands for "no such controller". The extreme values check that the index is tested before
  // use, whatever its sign.
  const std::pair<int, int> rows[] = {{0, 0}, {1, 2}, {2, 3}, {3, -1}, {-1, -1}, {INT_MIN, -1}, {INT_MAX, -1}};
  for (auto [index, type] : rows)
    EXPECT_EQ(GameDriveOptionsHandler::controller_type_of(index), type) << index;
}

// ---- Option controls ---------------------------------------------------------------------

TEST_F(DriveOptions, TheControllerDropdownGoesThroughTheTable) {
  open_map_with_car(1);
  ASSERT_TRUE(tap("Canvas/OptionsButton"));
  // Starts with a type other than the current 0 and comes back to 0 last, so each pick has to
  // change the setting.
  const std::pair<int, int> picks[] = {{1, 2}, {2, 3}, {0, 0}};
  for (auto [pick, type] : picks) {
    ASSERT_TRUE(dropdown("Canvas/Options/Controller").choose(pick));
    EXPECT_EQ(controller_type(), type) << pick;
  }
}

TEST_F(DriveOptions, ADropdownPickIsStoredAsDrivemodeButTheNextStartAppliesTheSelector) {
  // The selector and the dropdown keep separate keys. This one is what a map start applies; the
  // dropdown writes the other.
  rt.prefs().set_int(pref::HorizontalSelector_DriveMode, 1);
  open_map_with_car(1);
  ASSERT_EQ(settings().behaviour_index(), 1);
  ASSERT_TRUE(tap("Canvas/OptionsButton"));

  ASSERT_TRUE(dropdown("Canvas/Options/Behaviour").choose(2));
  EXPECT_EQ(rt.prefs().get_int(pref::drivemode, -1), 2);
  EXPECT_EQ(settings().behaviour_index(), 1) << "a pick applies nothing by itself";
  // Applies the stored pick, 2, which until now has changed nothing but the preference.
  ASSERT_TRUE(tap("Canvas/Options/InitBehaviour"));
  EXPECT_EQ(settings().behaviour_index(), 2);

  // Opening the map again reads the selector's 1, so the mode falls back from 2 to 1 while the
  // dropdown's 2 stays in the store.
  open_map(1);
  frames(1);
  EXPECT_EQ(settings().behaviour_index(), 1);
  EXPECT_EQ(rt.prefs().get_int(pref::drivemode, -1), 2);
}

TEST_F(DriveOptions, ADriveModeButtonAppliesItsModeAtOnceAndStoresNothing) {
  open_map_with_car(1);
  ASSERT_TRUE(tap("Canvas/OptionsButton"));
  // The map starts in mode 0, so Standard comes last, when there is another mode to change from.
  const std::pair<const char*, int> buttons[] = {{"Sport", 1}, {"Drift", 2}, {"Standard", 0}};
  for (auto [name, index] : buttons) {
    ASSERT_TRUE(tap(std::string("Canvas/Options/DriveModes/") + name)) << name;
    EXPECT_EQ(settings().behaviour_index(), index) << name;
    EXPECT_EQ(options().selected_behaviour_index, index) << name;
  }
  // Unlike the dropdown, these buttons leave no stored choice behind.
  EXPECT_FALSE(rt.prefs().has_key(pref::drivemode));
}

TEST_F(DriveOptions, SetBehaviorStoresAnyIndexAndInitBehaviorRefusesOneWithNoPreset) {
  open_map_with_car(1);
  // None of these has a preset. SetBehavior doesn't check the range; the check comes in
  // InitBehavior, which leaves the 0 from the map start in force.
  for (int index : {7, -1, INT_MAX}) {
    options().SetBehavior(index);
    EXPECT_EQ(rt.prefs().get_int(pref::drivemode, 0), index);
    EXPECT_EQ(options().selected_behaviour_index, index);
    options().InitBehavior();
    EXPECT_EQ(settings().behaviour_index(), 0) << index;
  }
}

// The HUD holds both walkers and one reference to the chosen one, so comparing pointers shows
// which view is selected without walking.
TEST_F(DriveOptions, TheWalkerViewSelectorSwitchesTheHudsWalker) {
  open_map_with_car(3);
  emptyui& hud = *emptyui::instance(rt);
  ASSERT_TRUE(tap("Canvas/OptionsButton"));
  ASSERT_TRUE(tap("Canvas/Options/WalkerView/Next"));
  EXPECT_EQ(hud.tppcontroler.get(), hud.TPP_Controler.get());
  ASSERT_TRUE(tap("Canvas/Options/WalkerView/Prev"));
  EXPECT_EQ(hud.tppcontroler.get(), hud.FPP_character.get());
  // A value beyond the two views leaves FPP_character chosen.
  options().SetCharactertype(2);
  EXPECT_EQ(hud.tppcontroler.get(), hud.FPP_character.get());
  EXPECT_FALSE(rt.prefs().has_key("HorizontalSelector_WalkerView")) << "the map's selector stores nothing";
}

TEST_F(DriveOptions, SetCharactertypeWithoutAHudDoesNothing) {
  open_map_with_car(1);
  rt.destroy(emptyui::instance(rt)->object());
  // Lets the destruction take effect, so that the instance lookup comes back empty.
  frames(1);
  ASSERT_EQ(emptyui::instance(rt).get(), nullptr);
  // With the key gone, either of the calls below would show by writing it again.
  rt.prefs().delete_key("TPP");  // the HUD's own start wrote it
  options().SetCharactertype(1);
  options().SetCharactertype(0);
  EXPECT_FALSE(rt.prefs().has_key("TPP"));
}

TEST_F(DriveOptions, TheQualityDropdownSetsTheLevelAtOnceWithTheExpensiveChanges) {
  open_map_with_car(1);
  ASSERT_TRUE(tap("Canvas/OptionsButton"));
  // Choosing is enough; there is no separate step to apply the level as there is for the
  // behaviour.
  ASSERT_TRUE(dropdown("Canvas/Options/Quality").choose(5));
  EXPECT_EQ(rt.service<QualitySettings>().level(), 5);
  EXPECT_TRUE(rt.service<QualitySettings>().last_applied_expensive());
}

// The first tap comes while there is no car to move and has to pass without effect.
TEST_F(DriveOptions, RespawnPutsTheCarAtTheSpawnPointAndDoesNothingWithoutOne) {
  open_map(4);
  ASSERT_TRUE(tap("Canvas/Respawn")) << "before the car arrives";
  frames(3);
  ASSERT_NE(controller(), nullptr);
  const Vec3 spawn = rt.find_path("SpawnPoint")->transform().position();
  // Moved along both ground axes, so that a respawn which restored only one of them would show.
  car()->transform().set_position(spawn + Vec3{30, 0, 12});
  ASSERT_TRUE(tap("Canvas/Respawn"));
  const Vec3 at = car()->transform().position();
  // Only the ground position is compared; the height is left open.
  EXPECT_FLOAT_EQ(at.x, spawn.x);
  EXPECT_FLOAT_EQ(at.z, spawn.z);
}

TEST_F(DriveOptions, SpawnHandsTheNewCarOverAndTheTouchButtonsChooseThePedalAgain) {
  // Filled before the map opens, so that the vehicle dropdown and the spawn button have cars to
  // work with. Index 1 is the e36.
  rt.service<PackageVehicleList>().vehicles = scenes::car_templates();
  open_map_with_car(1);
  // Switches to the gradual pedal, so there's a choice for the next enabling to undo.
  ASSERT_TRUE(tap("Canvas/VehicleControls/UseGradualGas"));
  ASSERT_TRUE(active("Canvas/VehicleControls/GradualGas"));
  const int enabled = buttons().enable_count();
  ASSERT_TRUE(tap("Canvas/OptionsButton"));
  ASSERT_TRUE(dropdown("Canvas/Options/Vehicle").choose(1));
  ASSERT_TRUE(tap("Canvas/Options/Spawn"));
  frames(2);
  ASSERT_NE(car(), nullptr);
  EXPECT_EQ(car()->name(), "e36(Clone)");
  EXPECT_EQ(vehicles().active_player_vehicle.get(), controller());
  // The new car's arrival enables the buttons again, and each enabling chooses the pedal anew from
  // "GassSwitch". That key is absent here, so the plain pedal returns although the tap had picked
  // the other.
  EXPECT_GT(buttons().enable_count(), enabled);
  EXPECT_TRUE(active("Canvas/VehicleControls/Gas")) << "\"GassSwitch\" is not \"true\"";
  EXPECT_FALSE(active("Canvas/VehicleControls/GradualGas"));
}

// ---- Dropdown set-up -----------------------------------------------------------------------

struct SetupRow {
  const char* name;
  // Scene path of the dropdown under test; the row's settings are all applied, whichever dropdown
  // it names.
  const char* path;
  int controller_type;
  std::optional<int> drivemode;
  int quality;
  // The expected value, which may lie outside the dropdown's options.
  int shown;
};

void PrintTo(const SetupRow& r, std::ostream* os) { *os << r.name; }

class DropdownSetup : public DriveOptions, public ::testing::WithParamInterface<SetupRow> {};

TEST_P(DropdownSetup, ShowsTheCurrentValueWhenThePanelFirstOpens) {
  const SetupRow& r = GetParam();
  open_map_with_car(2);
  // The settings go in after the map start, which would overwrite them, and before the panel
  // opens, because the dropdowns read them when they are first enabled.
  settings().set_mobile_controller(r.controller_type);
  if (r.drivemode) rt.prefs().set_int(pref::drivemode, *r.drivemode);
  rt.service<QualitySettings>().set_level(r.quality);
  // Kept from the map start to prove later that showing a value didn't run the dropdown's handler.
  const int behaviour = settings().behaviour_index();
  ASSERT_TRUE(tap("Canvas/OptionsButton"));
  Dropdown& d = dropdown(r.path);
  EXPECT_EQ(d.value(), r.shown);
  // A value with no matching option shows empty text. In the INT_MAX row the value itself is kept
  // and not clamped, so it mustn't be used as an index.
  const bool named = r.shown >= 0 && r.shown < static_cast<int>(d.options.size());
  EXPECT_EQ(d.shown_text(), named ? d.options[static_cast<std::size_t>(r.shown)] : std::string());
  // Showing a value is no pick: nothing the dropdowns' handlers set has moved.
  EXPECT_EQ(controller_type(), r.controller_type);
  EXPECT_EQ(settings().behaviour_index(), behaviour);
  EXPECT_EQ(rt.service<QualitySettings>().level(), r.quality);
}

// The controller rows show the settings' own type number. An absent behaviour key shows as 0, and
// the quality row uses 4 because the others leave the level at 2.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DropdownSetup,
    ::testing::Values(SetupRow{"ControllersWithTheSteeringWheel", "Canvas/Options/Controller", 2, {}, 2, 2},
                      SetupRow{"ControllersWithTheJoystick", "Canvas/Options/Controller", 3, {}, 2, 3},
                      SetupRow{"ControllersWithTilt", "Canvas/Options/Controller", 1, {}, 2, 1},
                      SetupRow{"BehaviourStored", "Canvas/Options/Behaviour", 0, 2, 2, 2},
                      SetupRow{"BehaviourAbsent", "Canvas/Options/Behaviour", 0, std::nullopt, 2, 0},
                      SetupRow{"BehaviourAbsurd", "Canvas/Options/Behaviour", 0, INT_MAX, 2, INT_MAX},
                      SetupRow{"Graphics", "Canvas/Options/Quality", 0, {}, 4, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriveOptions, AMainControllerDropdownShowsZero) {
  open_map(1);
  SceneObject& o = rt.create_object("MainController");
  // Inactive until the options and the kind are set, because the set-up runs on activation and
  // needs both.
  o.set_active(false);
  Dropdown& d = o.add<Dropdown>();
  d.options = {"Keyboard", "Mobile"};
  // Starts on the second option, so the 0 expected below has to come from the set-up.
  d.set_value(1);
  o.add<GameDropdownInitialiser>().kind = DropdownKind::MainController;
  o.set_active(true);
  EXPECT_EQ(d.value(), 0);
  EXPECT_EQ(d.shown_text(), "Keyboard");
}

// ---- Pedal choice ------------------------------------------------------------------------

struct PedalRow {
  const char* name;
  // Empty means the key is absent. A stored text chooses the gradual pedal only if it is exactly
  // "true".
  std::optional<const char*> gass_switch;
  // Whether the buttons component keeps its reference to the pedal. The pedal's object stays in
  // the scene either way.
  bool plain_set;
  bool gradual_set;
  // Whether Gas, GradualGas, UsePlainGas (`gass`) and UseGradualGas (`gradualgass`) are shown.
  bool gas, gradual, use_plain, use_gradual;
};

void PrintTo(const PedalRow& r, std::ostream* os) { *os << r.name; }

class PedalChoice : public DriveOptions, public ::testing::WithParamInterface<PedalRow> {};

TEST_P(PedalChoice, ShowsOnePedalAndTheButtonForTheOther) {
  const PedalRow& r = GetParam();
  if (r.gass_switch) rt.prefs().set_string(pref::GassSwitch, *r.gass_switch);
  open_map(5);
  // The buttons are enabled once the car arrives; a pedal the scene lacks is unset by then.
  if (!r.plain_set) buttons().gas_pedal = {};
  // Cleared between the opening and the car's arrival: the component must exist by then, but
  // mustn't have chosen a pedal yet.
  if (!r.gradual_set) buttons().gradual_gas_pedal = {};
  frames(3);
  ASSERT_NE(car(), nullptr);
  // Without an enabling the checks below would read the scene's initial state instead of a choice.
  ASSERT_GE(buttons().enable_count(), 1);
  EXPECT_EQ(active("Canvas/VehicleControls/Gas"), r.gas);
  EXPECT_EQ(active("Canvas/VehicleControls/GradualGas"), r.gradual);
  EXPECT_EQ(active("Canvas/VehicleControls/UsePlainGas"), r.use_plain);
  EXPECT_EQ(active("Canvas/VehicleControls/UseGradualGas"), r.use_gradual);
}

// With both pedals set, one is shown together with the button for the other. A pedal whose
// reference is cleared can't be hidden through it, so its object stays visible: with no gradual
// pedal the choice falls to the plain one, yet GradualGas still shows. With the plain pedal
// missing nothing is switched and all four remain on.
INSTANTIATE_TEST_SUITE_P(
    Stored, PedalChoice,
    ::testing::Values(PedalRow{"GradualChosen", "true", true, true, false, true, true, false},
                      PedalRow{"PlainChosen", "false", true, true, true, false, false, true},
                      PedalRow{"Absent", std::nullopt, true, true, true, false, false, true},
                      PedalRow{"Empty", "", true, true, true, false, false, true},
                      PedalRow{"NotExactlyTrue", "True", true, true, true, false, false, true},
                      PedalRow{"GradualChosenButNoGradualPedal", "true", true, false, true, true, false, true},
                      PedalRow{"OnlyTheGradualPedal", "false", false, true, true, true, true, true},
                      PedalRow{"NeitherPedal", "true", false, false, true, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriveOptions, SetGradualgassStoresGassAndSwitchesOnlyThePedals) {
  open_map_with_car(1);
  ASSERT_TRUE(active("Canvas/VehicleControls/UseGradualGas"));
  ASSERT_FALSE(active("Canvas/VehicleControls/UsePlainGas"));
  // Goes there, back and there again, so each pass has to change the pedal, and the last shows
  // that the button still works after a return.
  for (bool gradual : {true, false, true}) {
    SCOPED_TRACE(gradual);
    // The switch to the plain pedal stays hidden until the next enabling, so it is called here.
    if (gradual)
      ASSERT_TRUE(tap("Canvas/VehicleControls/UseGradualGas"));
    else
      buttons().SetGradualgass(false);
    // An integer under "gass", separate from the text under "GassSwitch" that an enabling reads,
    // so this choice doesn't last past the next enabling.
    EXPECT_EQ(rt.prefs().get_int("gass", -1), gradual ? 1 : 0);
    EXPECT_EQ(active("Canvas/VehicleControls/GradualGas"), gradual);
    EXPECT_EQ(active("Canvas/VehicleControls/Gas"), !gradual);
    // The two choice buttons keep the state the last enabling gave them, whichever pedal is now in
    // use.
    EXPECT_TRUE(active("Canvas/VehicleControls/UseGradualGas"));
    EXPECT_FALSE(active("Canvas/VehicleControls/UsePlainGas"));
  }
  EXPECT_FALSE(rt.prefs().has_key(pref::GassSwitch)) << "the menu's switch keeps its own key";
}

TEST_F(DriveOptions, TheShownPedalDrivesTheCar) {
  rt.prefs().set_string(pref::GassSwitch, "true");
  open_map_with_car(1);
  DriveButton& gradual = *rt.find_path("Canvas/VehicleControls/GradualGas")->get<DriveButton>();
  // Pressed and not released, so the gradual pedal is held through the ten frames and its value
  // can build up.
  gradual.press();
  frames(10);
  // Checks both ends of the path: the buttons report the pedal, and the car takes that value as
  // its throttle.
  EXPECT_GT(buttons().throttle(), 0.0f);
  EXPECT_GT(controller()->throttle_input(), 0.0f);
}

// ---- Time scale across scene changes -------------------------------------------------------

TEST_F(DriveOptions, PauseStopsTimeUntilResume) {
  open_map_with_car(1);
  ASSERT_TRUE(tap("Canvas/Pause"));
  EXPECT_EQ(rt.time_scale(), 0.0f);
  EXPECT_TRUE(active("Canvas/PauseMenu"));
  const double before = rt.time();
  frames(5);
  // Exact equality holds because frames at scale 0 add nothing to the game time. The frames
  // themselves still run, which is why the Resume button can be used.
  EXPECT_EQ(rt.time(), before);
  ASSERT_TRUE(tap("Canvas/PauseMenu/Resume"));
  EXPECT_EQ(rt.time_scale(), 1.0f);
  EXPECT_FALSE(active("Canvas/PauseMenu"));
  frames(5);
  EXPECT_GT(rt.time(), before);
}

TEST_F(DriveOptions, PauseThenRestartReloadsTheMapWithTimeRunning) {
  open_map_with_car(3);
  ASSERT_TRUE(tap("Canvas/Pause"));
  ASSERT_TRUE(tap("Canvas/PauseMenu/Restart"));
  // The tap only asks for the scene change, which is carried out in the next frame.
  frames(1);
  EXPECT_EQ(rt.active_scene().build_index(), scene_build::of_map(3));
  // The scale belongs to the runtime and outlasts a scene, so a reload alone wouldn't start time
  // again; the restart has to set it.
  EXPECT_EQ(rt.time_scale(), 1.0f);
  EXPECT_FALSE(active("Canvas/PauseMenu"));
}

TEST_F(DriveOptions, PauseThenQuitArrivesInTheMenuWithTimeRunning) {
  open_map_with_car(1);
  ASSERT_TRUE(tap("Canvas/Pause"));
  ASSERT_TRUE(tap("Canvas/PauseMenu/Quit"));
  frames(1);
  EXPECT_EQ(rt.active_scene().build_index(), scene_build::kMenu);
  // As with the restart, Quit sets the scale back before the menu takes over.
  EXPECT_EQ(rt.time_scale(), 1.0f);
}

TEST_F(DriveOptions, PauseThenTheManagersMenuButtonArrivesInTheMenuWithTimeStopped) {
  open_map_with_car(1);
  ASSERT_TRUE(tap("Canvas/Pause"));
  ASSERT_TRUE(tap("Canvas/MenuButton"));
  frames(1);
  EXPECT_EQ(rt.active_scene().build_index(), scene_build::kMenu);
  // The manager's button changes the scene without touching the time scale, so the 0 from the
  // pause is carried into the menu.
  EXPECT_EQ(rt.time_scale(), 0.0f);
}

TEST_F(DriveOptions, QuitStillLoadsTheMenuWithoutAManager) {
  open_map_with_car(2);
  rt.destroy(*rt.find_with_tag(tag::meneger));
  // The manager is gone only after this frame, and the check that follows makes sure Quit really
  // is tried without it.
  frames(1);
  ASSERT_EQ(rt.find_with_tag(tag::meneger), nullptr);
  ASSERT_TRUE(tap("Canvas/Pause"));
  ASSERT_TRUE(tap("Canvas/PauseMenu/Quit"));
  frames(1);
  EXPECT_EQ(rt.active_scene().build_index(), scene_build::kMenu);
  // Both effects of Quit, the scene change and the running time, must hold with no manager to call
  // on.
  EXPECT_EQ(rt.time_scale(), 1.0f);
}

}  // namespace
}  // namespace driving_test
