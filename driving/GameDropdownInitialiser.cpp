#include "driving/GameDropdownInitialiser.h"

#include "common/names.h"
#include "platform/core/runtime.h"
#include "platform/render/environment.h"
#include "platform/ui/controls.h"
#include "platform/vehicle/settings.h"

using namespace platform;

void GameDropdownInitialiser::on_created() {
  Dropdown* d = dropdown();
  if (d == nullptr) return;
  int v = 0;
  switch (kind) {
    case DropdownKind::Behaviour: v = rt().prefs().get_int(pref::drivemode, 0); break;
    case DropdownKind::MobileControllers:
      v = static_cast<int>(rt().service<VehicleSettings>().mobile_controller());
      break;
    case DropdownKind::Graphics: v = rt().service<QualitySettings>().level(); break;
    case DropdownKind::MainController: break;
  }
  // Showing the current value is no pick: raising the change event here would hand the
  // controller dropdown's 0..3 type to a handler that reads a 0..2 index (wheel → joystick).
  d->set_value_without_notify(v);
  d->refresh_shown_value();
}
