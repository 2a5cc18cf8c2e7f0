/*
 * Swaps the two gas pedals by switching their objects on and off; a reference that is not set is
 * skipped.
 */
#include "driving/GameMobileDriveButtons.h"

#include "common/names.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"

using namespace platform;

namespace {

// Written for the pedal last chosen on a map; nothing reads it back.
constexpr std::string_view kGass = "gass";

void show(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* obj = o.get()) obj->set_active(on);
}

void show(const Ref<DriveButton>& b, bool on) {
  if (DriveButton* button = b.get()) button->object().set_active(on);
}

}  // namespace

void GameMobileDriveButtons::before_enable_buttons() {
  // The gradual pedal must exist as well as be chosen: if it is missing, a stored "true" still
  // brings up the plain pedal.
  if (gradual_gas_pedal && rt().prefs().get_string(pref::GassSwitch, "") == "true") {
    show(gradual_gas_pedal, true);
    show(gas_pedal, false);
    show(gradualgass, false);
    show(gass, true);
  } else if (gas_pedal) {
    show(gas_pedal, true);
    show(gradual_gas_pedal, false);
    show(gradualgass, true);
    show(gass, false);
  }
}

// This choice lasts until the touch buttons are next enabled, when "GassSwitch" decides again.
void GameMobileDriveButtons::SetGradualgass(bool gradual) {
  rt().prefs().set_int(kGass, gradual ? 1 : 0);
  show(gradual_gas_pedal, gradual);
  show(gas_pedal, !gradual);
}
