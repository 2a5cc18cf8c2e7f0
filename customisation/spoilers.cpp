/*
 * Shows one spoiler by hiding the whole list and then switching the picked one on.
 */
#include "customisation/spoilers.h"

#include <fmt/format.h>

#include "platform/core/object.h"
#include "platform/core/runtime.h"

using namespace platform;

void spoilers::Disable_all() {
  for (const Ref<SceneObject>& s : spoilare)
    if (SceneObject* o = s.get()) o->set_active(false);
}

void spoilers::EnableSpoiler_bySlider(int value) {
  // Tested before anything is hidden, so a bad index keeps the current spoiler. With three
  // spoilers, 0 to 2 pass.
  if (value < 0 || value >= static_cast<int>(spoilare.size())) {
    rt().log().error(fmt::format("spoilers: no spoiler {} on {} (it has {})", value, object().name(), spoilare.size()));
    return;
  }
  Disable_all();
  if (SceneObject* o = spoilare[static_cast<std::size_t>(value)].get()) o->set_active(true);
}
