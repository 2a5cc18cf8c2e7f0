/*
 * Activates one child at wake and leaves the active state of the others as it is.
 */
#include "driving/spawncar.h"

#include <fmt/format.h>

#include "common/names.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"

using namespace platform;

void spawncar::on_wake() {
  const int index = rt().prefs().get_int(pref::index, 0);
  // The sign is tested first, since a negative index cast to size_t would become huge.
  SceneObject* car = index >= 0 ? object().child(static_cast<std::size_t>(index)) : nullptr;
  if (car == nullptr) {
    rt().log().error(fmt::format("spawncar: no car at index {} (there are {})", index, object().child_count()));
    return;
  }
  car->set_active(true);
}
