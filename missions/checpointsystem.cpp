/*
 * Walks a mission through its checkpoints: each Activatepoint call moves one position on, and the
 * call at the last one brings back the start object and rewinds.
 */
#include "missions/checpointsystem.h"

#include <fmt/format.h>

#include "common/show.h"
#include "missions/misiunescript.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"

using namespace platform;

void checpointsystem::on_start() {
  for (std::size_t k = 0; k < checkpoints.size(); ++k) show(checkpoints[k], k == 0);
}

void checpointsystem::Activatepoint() {
  const int n = static_cast<int>(checkpoints.size());
  // An empty list also ends here, since position 0 is not below 0.
  if (i < 0 || i >= n) {
    // A bad index would walk off the list; leave the mission as it is.
    rt().log().error(fmt::format("checpointsystem on {}: checkpoint {} is not in a list of {}", object().name(), i, n));
    return;
  }
  show(checkpoints[static_cast<std::size_t>(i)], false);
  i = i + 1;
  // With three checkpoints, the call at position 2 makes it 3, so the mission ends.
  if (i < n) {
    show(checkpoints[static_cast<std::size_t>(i)], true);
    return;
  }
  show(misiunemama, true);
  show(waipoint, false);
  i = 0;
  if (SceneObject* start = misiunemama.get())
    if (misiunescript* mission = start->get<misiunescript>()) mission->SetNormal();
}
