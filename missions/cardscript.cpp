/*
 * Turns a touch into a stored unlock: the catalogue is checked first, then the counter is written,
 * and a later start reads that counter to hide the object.
 */
#include "missions/cardscript.h"

#include <algorithm>

#include <fmt/format.h>

#include "common/show.h"
#include "garage/GameData.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/math/quat.h"
#include "platform/ui/controls.h"

using namespace platform;

void cardscript::on_start() {
  if (rt().prefs().get_int(numemasina, 0) > 0) object().set_active(false);  // found already
}

// Any collider finds it: the car, any part of it, or the walker.
void cardscript::on_trigger_enter(Collider&) {
  // An empty name or unset catalogue counts as unlisted, so the pick-up stays and no counter is
  // written.
  const bool listed = gameData != nullptr && !numemasina.empty() &&
                      std::any_of(gameData->vehiculs.begin(), gameData->vehiculs.end(),
                                  [&](const Vehicul& v) { return v.CarSaveName == numemasina; });
  if (!listed) {
    rt().log().error(fmt::format("cardscript: no car \"{}\" in the catalogue", numemasina));
    return;
  }
  rt().prefs().set_int(numemasina, 1);
  // Taken before the destroy call, so the effect does not depend on the transform outliving it.
  const Vec3 at = transform().position();
  rt().destroy(object());
  if (particle) rt().instantiate(particle, at, Quat::identity());
  if (Label* label = masina.get()) label->text = "You found " + numeafisat;
  show(uipanel, true);
}
