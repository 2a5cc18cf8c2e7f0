#pragma once
// The map's drive options with the game's additions: at start it applies the controller type
// and the drive mode that the settings menu stored; its handlers sit behind the map's option
// controls. The package's own steps (pause, resume, respawn, restart, quit, vehicle choice
// and spawn, quality) come from the base and are bound as they are.
//
// Controller index (the settings selector's and the map dropdown's) to the vehicle settings'
// mobile controller type: 0 touch-screen buttons → 0, 1 steering wheel → 2, 2 joystick → 3.
// Tilt steering (1) is never chosen.
#include "platform/vehicle/drive_options.h"

class GameDriveOptionsHandler : public platform::DriveOptionsHandler {
 public:
  // The vehicle settings' type for a controller index, or -1 for an index the game does not offer.
  static int controller_type_of(int index);

  // Index 0..2 through the table above; any other index does nothing.
  void SetMobileController(int index);
  // Index 0..2: remembered and applied at once; any other index does nothing.
  void SetDriveModebyIndex(int index);
  // The map dropdown's pick: stored as "drivemode" and remembered, applied only by InitBehavior.
  void SetBehavior(int index);
  void InitBehavior();
  // The walker-view selector: 1 third person, 0 first person; nothing without a HUD.
  void SetCharactertype(int index);

  std::string class_name() const override { return "GameDriveOptionsHandler"; }

 protected:
  void after_package_start() override;
  void after_quit() override;
};
