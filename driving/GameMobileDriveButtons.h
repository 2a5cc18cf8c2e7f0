#pragma once
// The on-screen drive controls with the game's pedal choice: the plain or the gradual gas
// pedal is shown, as the stored "GassSwitch" says, each time the touch buttons are enabled.
// `gass` and `gradualgass` are the buttons that switch to the other pedal: the one for the
// pedal not shown is on.
#include "platform/vehicle/mobile_buttons.h"

class GameMobileDriveButtons : public platform::MobileDriveButtons {
 public:
  platform::Ref<platform::SceneObject> gass;         // switches to the plain pedal
  platform::Ref<platform::SceneObject> gradualgass;  // switches to the gradual pedal

  // Stores "gass" 1 or 0 and shows that pedal; the two switch buttons stay as they are.
  void SetGradualgass(bool gradual);

  std::string class_name() const override { return "GameMobileDriveButtons"; }

 protected:
  void before_enable_buttons() override;
};
