// Every handler that the game gives a scene control is bound to a control of that scene, so a
// player and a play script can press it. A new handler gets its row here with its binding.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/names.h"
#include "platform/core/runtime.h"
#include "platform/ui/bind.h"
#include "scenes/catalog.h"

namespace {

using namespace platform;

// The handler names bound to the controls of the open scene, inactive objects included.
void collect(const SceneObject& o, std::set<std::string>& out) {
  // A component that is not a HandlerSource makes the cast return null and is passed over. The set
  // keeps one copy of a name, so a handler bound to several controls counts once, and the result
  // cannot tell which control or how many carry it.
  for (const auto& c : o.components())
    if (const auto* src = dynamic_cast<const HandlerSource*>(c.get()))
      for (std::string& n : src->bound_handlers()) out.insert(std::move(n));
  // The walk goes depth first and never asks whether an object is active, which is how hidden
  // panels are covered. Null children are skipped.
  for (std::size_t i = 0; i < o.child_count(); ++i)
    if (const SceneObject* child = o.child(i)) collect(*child, out);
}

// Each call builds its own Runtime and opens the scene again, so every row pays for one scene load
// and reads a newly opened scene.
std::set<std::string> bound_in(int build) {
  Runtime rt;
  // The scenes are registered before open_scene_now is given a build number to open.
  scenes::register_all(rt);
  rt.open_scene_now(build);
  // The names are read after one step of 0.02, so a binding made during that step counts as well
  // as one present on opening.
  rt.step(0.02);
  std::set<std::string> out;
  for (const SceneObject* root : rt.active_scene().roots()) collect(*root, out);
  return out;
}

// The handler pointer is not owned. It must outlive the parameter list that gtest keeps until the
// tests run, so it comes from a string literal or from the static set in tuning_handler, never
// from a temporary string.
struct Row {
  int build;
  const char* handler;
};

// gtest finds this by argument lookup, so it has to stay in the same namespace as Row. Without it,
// a failing row would be shown as raw bytes.
void PrintTo(const Row& r, std::ostream* os) { *os << r.build << " " << r.handler; }

class SceneBindings : public ::testing::TestWithParam<Row> {};

TEST_P(SceneBindings, BindTheHandlerToAControl) {
  const Row& r = GetParam();
  // The check is one way: the row's name must be in the set, compared by its characters and not by
  // pointer. Extra bound handlers do not fail, so a handler left out of rows() goes unnoticed.
  EXPECT_TRUE(bound_in(r.build).contains(r.handler)) << r.handler << " in build " << r.build;
}

// The tuning panel's handlers, named as the scene tree shows them; kept for the run.
const char* tuning_handler(const char* method) {
  // Set elements stay where they are when others are inserted, so pointers handed out earlier
  // remain valid. Inserting a name again returns the element already there: "SetABS" gives
  // "RCC_CustomizerExample.SetABS", and every map's row shares that one string.
  static std::set<std::string> names;
  return names.insert(std::string("RCC_CustomizerExample.") + method).first->c_str();
}

std::vector<Row> rows() {
  std::vector<Row> out;
  // Names must match the bound ones exactly, odd spelling and letter case included. Changing a
  // spelling only here makes its row fail.
  for (const char* h : {"loadinscreen.LoadScene", "loadinscreen.Loadtransfagarasan", "menulogic.click",
                        "menulogic.Startus", "menulogic.SaveLinks", "loadingscreen.LoadingPanell",
                        "iconimage.OpenGarage", "iconimage.NextGarage", "iconimage.PrevieusGarage",
                        "iconimage.OpenShop", "iconimage.NextShop", "iconimage.PrevieousShop", "iconimage.CumparaBtn",
                        "iconimage.AcceptCumparare", "iconimage.SetSpecsModeCustomize", "iconimage.DezactivateAllUI",
                        "iconimage.ActivateAllUI", "iconimage.UpdateCarSpecSop", "FirebaseManager.LoginButton",
                        "FirebaseManager.RegisterButton", "FirebaseManager.SignOutButton",
                        "FirebaseManager.SaveDataButton", "FirebaseManager.Save_All_Data", "UIManager.LoginScreen",
                        "UIManager.RegisterScreen", "rwd_events.OnRewardedUnlockCar", "rwd_events.OnRewardedTrophee",
                        "uimeneger.Changecolorbuton", "uimeneger.close"})
    out.push_back({scene_build::kMenu, h});
  for (const char* h : {"setting_manager.Set_framerate", "setting_manager.Set_Graphics", "setting_manager.Set_Shadow",
                        "setting_manager.Set_LightProjector", "setting_manager.SetMobileControlerType",
                        "setting_manager.SetGearType", "setting_manager.SetVolume",
                        "setting_manager.Change_SettingsMenu", "setting_manager.OpenLink", "fpsmeneger.F30",
                        "fpsmeneger.F60", "fpsmeneger.F90", "togleEvents.OnVAlueChanged", "SavedSelector.forward", "UImanager.Setharta_byindex",
                        "UImanager.SetPLateNUMBER", "UImanager.ActivatePlate", "UImanager.DezactivatePlate",
                        "UImanager.Openlink",
                        "SavedSelector.previous"})
    out.push_back({scene_build::kMenu, h});
  for (const char* h : {"upgrade_logic.OpenCarUpgrades", "upgrade_logic.TorqueUPbutton", "upgrade_logic.SpeedUPbutton",
                        "upgrade_logic.BreakUpbutton", "upgrade_logic.TorqueAccepted", "upgrade_logic.SpeedAccepted",
                        "upgrade_logic.BreakAccepted"})
    out.push_back({scene_build::kMenu, h});
  // Maps count from 1 up to and including kMapCount, and of_map turns the number into a build. Two
  // maps would give these ten handlers twenty rows, and raising kMapCount demands the same
  // bindings of the new map.
  for (int map = 1; map <= scene_build::kMapCount; ++map)
    for (const char* h : {"uihandle.Restart", "uihandle.Go_Menu", "uihandle.SetDAY", "uihandle.SetNIGHT",
                          "uihandle.SEtdaynightbuton", "uihandle.Start_Mision", "uihandle.CloseMisssion",
                          "uihandle.Restartmis", "uihandle.yes1", "uihandle.yes0"})
      out.push_back({scene_build::of_map(map), h});
  // A handler bound in only some maps does not belong in these loops, because its rows would fail
  // for the others.
  for (int map = 1; map <= scene_build::kMapCount; ++map)
    for (const char* h : {"emptyui.Exitcar", "emptyui.Entercar", "emptyui.Teleportbacktovehicle", "emptyui.SetFpp",
                          "emptyui.SetTpp", "emptyui.Disableautogear", "emptyui.Enableautogear",
                          "fppcharactercontroler.Jump"})
      out.push_back({scene_build::of_map(map), h});
  for (int map = 1; map <= scene_build::kMapCount; ++map)
    for (const char* h : {"trafcdensity.CarDEnsityslider", "Envoirement_Change.Set_Sky",
                          "Envoirement_Change.Set_Sun_Light", "Radio_Controls.Play", "Radio_Controls.Pause",
                          "Radio_Controls.PlayToggle", "Radio_Controls.ChangeVolume",
                          "Radio_Controls.ChangePlaybackSpeed", "Radio_Controls.PlayNextVideo",
                          "Radio_Controls.PlayPreviousVideo", "Radio_Controls.ChangeVideoTime",
                          "Radio_Controls.PlaybackSliderStartDrag", "Radio_Controls.ToggleFullScreen",
                          "Radio_Controls.HideControllers", "Radio_Controls.ToggleVolumeSlider",
                          "Radio_Controls.ToggleSpeedSlider"})
      out.push_back({scene_build::of_map(map), h});
  for (int map = 1; map <= scene_build::kMapCount; ++map)
    for (const char* h : {"GameDriveOptionsHandler.pause", "GameDriveOptionsHandler.resume",
                          "GameDriveOptionsHandler.restart_scene", "GameDriveOptionsHandler.quit",
                          "GameDriveOptionsHandler.respawn", "GameDriveOptionsHandler.SetMobileController",
                          "GameDriveOptionsHandler.SetBehavior", "GameDriveOptionsHandler.InitBehavior",
                          "GameDriveOptionsHandler.SetDriveModebyIndex",
                          "GameDriveOptionsHandler.SetCharactertype", "GameDriveOptionsHandler.set_quality",
                          "GameDriveOptionsHandler.select_vehicle", "GameDriveOptionsHandler.spawn",
                          "GameMobileDriveButtons.SetGradualgass"})
      out.push_back({scene_build::of_map(map), h});
  // These are bare method names, since tuning_handler adds the class prefix. A full name here
  // would get the prefix twice.
  for (int map = 1; map <= scene_build::kMapCount; ++map)
    for (const char* h :
         {"SetCustomizationMode", "OpenMenu", "CloseAllMenus", "SetChangeWhels", "SetChangeSpoliers", "SetChangeExaust",
          "ChangeWather", "ChangeWather2", "RadioState", "SetFrontCambersBySlider", "SetRearCambersBySlider",
          "SetFrontSuspensionTargetsBySlider", "SetRearSuspensionTargetsBySlider", "SetAllSuspensionTargetsByButton",
          "SetFrontSuspensionDistancesBySlider", "SetRearSuspensionDistancesBySlider",
          "SetFrontSuspensionsSpringForceBySlider", "SetRearSuspensionsSpringForceBySlider",
          "SetFrontSuspensionsSpringDamperBySlider", "SetRearSuspensionsSpringDamperBySlider",
          "SetGearShiftingThresholdBySlider", "SetClutchThresholdBySlider", "SetDriveTrainModeByDropdown",
          "SetCounterSteeringByToggle", "SetSteeringLimitByToggle", "SetNOSByToggle", "SetTurboByToggle",
          "SetExhaustFlameByToggle", "SetRevLimiterByToggle", "SetTransmission", "TogglePreviewSmokeByToggle",
          "TogglePreviewExhaustFlameByToggle", "SetSmokeColorByColorPicker", "SetHeadlightColorByColorPicker",
          "SetESP", "SetABS", "SetTCS", "SetSH", "SetSHStrength", "SetMaximumSpeedByInputField",
          "SetMaximumTorqueByInputField", "SetMaximumBrakeByInputField", "RepairCar", "SaveStats", "LoadStats",
          "ResetStats", "SetCam_dist", "SetCam_height", "SetCam_autofocus", "SetCamfov", "SetSteerSpeed",
          "Character_Sensitivity", "Have_Driver", "Have_smoke", "Have_Flames", "SetFlame", "Change_spoilersbyslider",
          "ChangeWheelsBySlider", "RenderDistance", "SaveLinks", "SetMetalic", "SetMat"})
      out.push_back({scene_build::of_map(map), tuning_handler(h)});
  return out;
}

// ValuesIn copies the rows, so the temporary vector may go, but the text behind each handler
// pointer is not copied.
INSTANTIATE_TEST_SUITE_P(Game, SceneBindings, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           // The build number keeps one handler's rows for different maps apart,
                           // as gtest rejects duplicate test names. Build 3 with "uihandle.yes1"
                           // becomes "Build3_uihandle_yes1".
                           std::string name = "Build" + std::to_string(info.param.build) + "_" + info.param.handler;
                           // gtest accepts only letters, digits and underscores in a parameter
                           // name, so the dot has to be replaced.
                           for (char& ch : name)
                             if (ch == '.') ch = '_';
                           return name;
                         });

}  // namespace
