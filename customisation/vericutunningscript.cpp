#include "customisation/vericutunningscript.h"

#include "common/names.h"
#include "driving/uihandle.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/physics/collider.h"

using namespace platform;

void vericutunningscript::on_trigger_enter(Collider& other) {
  if (other.object().compare_tag(tag::character)) return;  // the walker does not open the service
  // A spent trigger is hidden; a second collider of the same car in the same step finds it so.
  if (!object().active_in_hierarchy()) return;
  if (uihandle* manager = gamemeneger.get()) manager->Activate_Vericu_Servive();
  rt().log().info("GGGGGGGGGGG");
  object().set_active(false);
}
