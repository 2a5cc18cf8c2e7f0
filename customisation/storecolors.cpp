#include "customisation/storecolors.h"

#include <fmt/format.h>

#include <string>

#include "common/names.h"
#include "customisation/FCP_ExampleScript.h"
#include "customisation/culoareroti.h"
#include "platform/core/runtime.h"
#include "platform/core/text.h"
#include "platform/prefs/color_pref.h"

using namespace platform;

void storecolors::on_enable() {
  restore_look();
  hand_over_to_pickers();
}

void storecolors::restore_look() {
  PreferenceStore& prefs = rt().prefs();
  Log& log = rt().log();
  const std::string& name = object().name();
  const std::string car_color = name + std::string(pref::suffix::CarColor);
  const std::string rims_color = name + std::string(pref::suffix::RimsColor);
  const std::string metallic = name + std::string(pref::suffix::ColorMetalic);
  const std::string gloss = name + std::string(pref::suffix::ColorReflections);

  // A missing key leaves the material as it is: the editor's look, or what an earlier car
  // left on a shared material. A value of another type reads as 0, as every store read does.
  if (prefs.has_key(car_color) && body) body->color = read_color(prefs, car_color, log);
  if (prefs.has_key(rims_color) && roti) roti->color = read_color(prefs, rims_color, log);
  if (prefs.has_key(metallic) && body) body->set_float(material_property::Metallic, prefs.get_float(metallic));
  log.warning(fmt::format("{}", prefs.get_float(metallic)));
  if (prefs.has_key(gloss) && body) body->set_float(material_property::Glossiness, prefs.get_float(gloss));
  log.warning(to_text(read_color(prefs, car_color, log)));
  log.warning(to_text(read_color(prefs, rims_color, log)));
}

// Binds the paint and rim pickers on "meneger" to this car, body first, so that the next
// repaint acts on it. A scene without "meneger", or a "meneger" without a picker, leaves the
// car unbound by that picker.
void storecolors::hand_over_to_pickers() {
  if (SceneObject* meneger = rt().find_with_tag(tag::meneger))
    if (FCP_ExampleScript* paint = meneger->get<FCP_ExampleScript>()) paint->Recivecar(body, object());
  // Found afresh: the body binding above runs picker handlers in between.
  if (SceneObject* meneger = rt().find_with_tag(tag::meneger))
    if (culoareroti* rims = meneger->get<culoareroti>()) rims->Recivecar(roti, object());
}
