#include "garage/CARSCRIPT.h"

#include <fmt/format.h>

#include "common/names.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"

using namespace platform;

void CARSCRIPT::on_wake() {
  const int index = rt().prefs().get_int(pref::index, 0);
  // "index" is shared with longer lists, so it may name a child this row does not have.
  SceneObject* car = index >= 0 ? object().child(static_cast<std::size_t>(index)) : nullptr;
  if (car == nullptr) {
    rt().log().error(fmt::format("CARSCRIPT: no car at index {} (there are {})", index, object().child_count()));
    return;
  }
  car->set_active(true);
}
