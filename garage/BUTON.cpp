/*
 * Stores the button's position among its siblings, so reordering the buttons changes the index a
 * click picks.
 */
#include "garage/BUTON.h"

#include <fmt/format.h>

#include "common/names.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"

void BUTON::click() {
  platform::PreferenceStore& prefs = rt().prefs();
  prefs.set_int(pref::index, transform().sibling_index());
  rt().log().info(fmt::format("{}", prefs.get_int(pref::index, 0)));
}
