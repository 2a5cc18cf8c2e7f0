/*
 * Switches the linked object on when any collider enters, if that object still exists.
 */
#include "customisation/exitvericu.h"

#include "platform/core/object.h"

using namespace platform;

void exitvericu::on_trigger_enter(Collider& /*other*/) {
  if (SceneObject* entry = vericutrigerobject.get()) entry->set_active(true);
}
