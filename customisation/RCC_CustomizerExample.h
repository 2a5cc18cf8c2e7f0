#pragma once
// The tuning panel of a map scene: menus and category pages, the car's tuning values with the
// save, load and reset of its tuning record, and the player's own options. The in-map tuning
// service opens its tuning mode; a close button closes it.
//
// Sources, by group of handlers:
//   RCC_CustomizerExample.cpp          set-up, timed routines, tuning mode, menus, CheckUIs
//   RCC_CustomizerExample_tuning.cpp   the car's tuning values, save, load, reset, repair
//   RCC_CustomizerExample_options.cpp  camera, steering, walker, driver, exhaust, spoilers,
//                                      wheels, view distance, radio link, metallic and gloss
//
// Setting a control from code raises its change event, so CheckUIs and the set-up run the
// bound handlers again with the value shown (and the panel's clamps).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/instance_count.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform {
class CarController;
class Dropdown;
class InputField;
class Runtime;
class SceneObject;
class Slider;
class SliderColorPicker;
class Toggle;
}  // namespace platform

class DataBasejok;
class FCP_ExampleScript;
class spoilers;
class uihandle;

class RCC_CustomizerExample : public platform::Component {
 public:
  // Presets of the input fields, for a text that is not a number.
  static constexpr float kTopSpeedPreset = 200;
  static constexpr float kEngineTorquePreset = 2000;
  static constexpr float kBrakeTorquePreset = 2000;

  // The panel kept in the runtime's slot while its object stays active (a panel takes the slot
  // when it wakes and no active one holds it), else the first on an active object, then kept:
  // a car's registration does not search the scene tree for it.
  static RCC_CustomizerExample* find(platform::Runtime& rt);

  platform::Ref<platform::SceneObject> wheelsMenu;
  platform::Ref<platform::SceneObject> configurationMenu;
  platform::Ref<platform::SceneObject> steeringAssistancesMenu;
  platform::Ref<platform::SceneObject> colorsMenu;
  platform::Ref<platform::Slider> metalic;  // the paint's metallic value
  platform::Ref<platform::Slider> mat;      // the paint's gloss value
  platform::Ref<platform::Slider> frontCamber;
  platform::Ref<platform::Slider> rearCamber;
  platform::Ref<platform::Slider> frontSuspensionDistances;
  platform::Ref<platform::Slider> rearSuspensionDistances;
  platform::Ref<platform::Slider> frontSuspensionDampers;
  platform::Ref<platform::Slider> rearSuspensionDampers;
  platform::Ref<platform::Slider> frontSuspensionSprings;
  platform::Ref<platform::Slider> rearSuspensionSprings;
  platform::Ref<platform::Slider> gearShiftingThreshold;
  platform::Ref<platform::Slider> clutchThreshold;
  platform::Ref<platform::Toggle> TCS;
  platform::Ref<platform::Toggle> ABS;
  platform::Ref<platform::Toggle> ESP;
  platform::Ref<platform::Toggle> SH;
  platform::Ref<platform::Toggle> counterSteering;
  platform::Ref<platform::Toggle> steeringSensitivity;  // kept for the scene; nothing reads it
  platform::Ref<platform::Toggle> NOS;
  platform::Ref<platform::Toggle> turbo;
  platform::Ref<platform::Toggle> exhaustFlame;
  platform::Ref<platform::Toggle> revLimiter;
  platform::Ref<platform::Toggle> transmission;
  platform::Ref<platform::InputField> maxSpeed;
  platform::Ref<platform::InputField> maxBrake;
  platform::Ref<platform::InputField> maxTorque;
  platform::Ref<platform::Dropdown> drivetrainMode;  // 0 FWD, 1 RWD, 2 AWD (3 shows BIASED)

 private:
  std::vector<platform::Ref<platform::SceneObject>> carplate;  // the plates found at 5 s; nothing reads it

 public:
  platform::Ref<FCP_ExampleScript> scriptculori;  // the body binder on "meneger"; found when created
  platform::Ref<platform::SceneObject> vitezometruUI;  // the speedometer, hidden in the tuning mode
  platform::Ref<platform::Slider> InteriorFOV;     // hood-view field of view
  platform::Ref<platform::Slider> steersensivity;  // steering speed

 private:
  platform::Ref<uihandle> Gmeneger;  // the driving-scene manager on "meneger"

 public:
  std::vector<platform::Ref<platform::SceneObject>> UIsubroata;  // the category row, shown while no page is open
  std::shared_ptr<DataBasejok> data;  // the exhaust-flame materials
  platform::Ref<platform::Slider> exaust;  // exhaust-flame material index
  platform::Ref<platform::Toggle> flames;  // exhaust-flame option
  platform::Ref<platform::Toggle> smoke;   // exhaust-smoke option
  platform::Ref<platform::SceneObject> Wheelbuton;
  platform::Ref<platform::SceneObject> exaustbutton;
  platform::Ref<platform::SceneObject> spoilersbtn;
  std::vector<platform::Ref<platform::SceneObject>> interfacestoclose;  // closed by going back to normal

 private:
  platform::Ref<spoilers> spoilerscript;  // the player car's spoiler set
  bool onetry = true;                     // nothing reads it

 public:
  // ---- Set-up, mode and menus -----------------------------------------------------------
  // The player car's tuning values on the controls; nothing without a player vehicle.
  void CheckUIs();
  void SetCustomizationMode(bool state);
  void OpenMenu(platform::SceneObject& activeMenu);
  void CloseAllMenus();
  void SetChangeWhels(platform::SceneObject& change);
  void SetChangeSpoliers(platform::SceneObject& change);
  void SetChangeExaust(platform::SceneObject& change);
  void ChangeWather(platform::SceneObject& waterui);
  void ChangeWather2(platform::SceneObject& waterui);
  void RadioState(platform::SceneObject& radio);

  // ---- The car's tuning values ----------------------------------------------------------
  void SetFrontCambersBySlider(platform::Slider& slider);
  void SetRearCambersBySlider(platform::Slider& slider);
  void SetFrontSuspensionTargetsBySlider(platform::Slider& slider);
  void SetRearSuspensionTargetsBySlider(platform::Slider& slider);
  void SetAllSuspensionTargetsByButton(float strength);
  void SetFrontSuspensionDistancesBySlider(platform::Slider& slider);
  void SetRearSuspensionDistancesBySlider(platform::Slider& slider);
  void SetFrontSuspensionsSpringForceBySlider(platform::Slider& slider);
  void SetRearSuspensionsSpringForceBySlider(platform::Slider& slider);
  void SetFrontSuspensionsSpringDamperBySlider(platform::Slider& slider);
  void SetRearSuspensionsSpringDamperBySlider(platform::Slider& slider);
  void SetGearShiftingThresholdBySlider(platform::Slider& slider);
  void SetClutchThresholdBySlider(platform::Slider& slider);
  void SetDriveTrainModeByDropdown(platform::Dropdown& dropdown);
  void SetCounterSteeringByToggle(platform::Toggle& toggle);
  void SetSteeringLimitByToggle(platform::Toggle& toggle);
  void SetNOSByToggle(platform::Toggle& toggle);
  void SetTurboByToggle(platform::Toggle& toggle);
  void SetExhaustFlameByToggle(platform::Toggle& toggle);
  void SetRevLimiterByToggle(platform::Toggle& toggle);
  void SetTransmission(platform::Toggle& toggle);
  void TogglePreviewSmokeByToggle(platform::Toggle& toggle);
  void TogglePreviewExhaustFlameByToggle(platform::Toggle& toggle);
  void SetSmokeColorByColorPicker(platform::SliderColorPicker& picker);
  void SetHeadlightColorByColorPicker(platform::SliderColorPicker& picker);
  void SetESP(platform::Toggle& toggle);
  void SetABS(platform::Toggle& toggle);
  void SetTCS(platform::Toggle& toggle);
  void SetSH(platform::Toggle& toggle);
  void SetSHStrength(platform::Slider& slider);
  void SetMaximumSpeedByInputField(platform::InputField& inputField);
  void SetMaximumTorqueByInputField(platform::InputField& inputField);
  void SetMaximumBrakeByInputField(platform::InputField& inputField);
  void RepairCar();
  void SaveStats();
  void LoadStats();
  void ResetStats();
  // The number `stringValue` holds, or `defaultValue` when it holds none (NaN and the
  // infinities count as none).
  static float StringToFloat(std::string_view stringValue, float defaultValue);

  // ---- The player's options ---------------------------------------------------------------
  void SetCam_dist(platform::Slider& slider);
  void SetCam_height(platform::Slider& slider);
  void SetCam_autofocus(platform::Toggle& toggle);
  void SetCamfov(platform::Slider& slider);
  void SetSteerSpeed(platform::Slider& slider);
  void Character_Sensitivity(platform::Slider& slider);
  void Have_Driver(platform::Toggle& toggle);
  void Have_smoke(platform::Toggle& toggle);
  void Have_Flames(platform::Toggle& toggle);
  void SetFlame(platform::Slider& slider);
  void Change_spoilersbyslider(platform::Slider& slider);
  void ChangeWheelsBySlider(platform::Slider& slider);
  void RenderDistance(platform::Slider& slider);
  void SaveLinks(platform::InputField& input);
  void SetMetalic();
  void SetMat();

  std::string class_name() const override { return "RCC_CustomizerExample"; }

 protected:
  void on_wake() override;
  void on_start() override;
  void on_destroy() override { count_.release(); }

 private:
  // A torn-down panel is out of the tree, or marked destroyed, so no look-up finds it.
  platform::InstanceCount<RCC_CustomizerExample> count_;

  platform::Routine AferloadCar();
  platform::Routine Getplate();
  platform::Routine SetSliders();
  void Setup_cam_start();
  void BackToNormal();
  // One category page opened or closed; `others` are the other two category buttons.
  void switch_page(platform::SceneObject& page, platform::SceneObject* other1, platform::SceneObject* other2);

  // The vehicle scene manager's active player vehicle, or null.
  platform::CarController* player_vehicle() const;
  // The driving-scene manager's player car, or null.
  platform::SceneObject* player_car() const;
  // The name of the car the body binder paints; empty while none is bound.
  std::string painted_car() const;
  // Flame material `index` of `data` on every active exhaust of `car`; outside the list
  // nothing changes and an error line says so. False then.
  bool apply_flame(platform::SceneObject& car, int index);
  enum class Power { TopSpeed, EngineTorque, BrakeTorque };
  // Sets the value from the field's text (the preset when it holds no number) and shows the
  // car's resulting value.
  void apply_input(platform::InputField& field, Power power);
};
