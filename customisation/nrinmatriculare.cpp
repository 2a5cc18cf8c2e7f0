#include "customisation/nrinmatriculare.h"

#include "common/names.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/ui/controls.h"

using namespace platform;

void nrinmatriculare::on_enable() {
  Changenumber();
  // Plates off: this plate stays hidden for the life of its car.
  if (rt().prefs().get_int(pref::aplate, 0) == 1) object().set_active(false);
}

void nrinmatriculare::on_start() {
  if (rt().prefs().get_string(pref::inmatriculare) != " ") Changenumber();
}

void nrinmatriculare::Changenumber() {
  if (Text* label = nrinmatric.get()) label->text = rt().prefs().get_string(pref::inmatriculare);
}
