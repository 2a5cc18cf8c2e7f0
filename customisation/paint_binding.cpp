/*
 * Paints a material and stores its colour, but only while the bound car exists, since its name
 * forms the key.
 */
#include "customisation/paint_binding.h"

#include <string>

#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/prefs/color_pref.h"

using namespace platform;

namespace paint_binding {

void apply(Runtime& rt, const Ref<SceneObject>& vehicle, const MaterialRef& bound, std::string_view suffix,
           Color co) {
  const SceneObject* car = vehicle.get();
  if (car == nullptr) return;
  if (bound) bound->color = co;
  PreferenceStore& prefs = rt.prefs();
  write_color(prefs, car->name() + std::string(suffix), co);
  // These keys carry no car name or suffix, so each call overwrites them, whichever car or part
  // was painted.
  prefs.set_float("g", co.g);
  prefs.set_float("b", co.b);
  prefs.set_float("r", co.r);
}

}  // namespace paint_binding
