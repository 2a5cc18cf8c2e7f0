#include "missions/balotscript.h"

#include "common/names.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/physics/collider.h"

using namespace platform;

void balotscript::on_trigger_exit(Collider& other) {
  if (!other.object().compare_tag(tag::inremorca)) return;
  rt().log().info("a cazut");
  // The fallen bale lies there a while for the player to see.
  rt().destroy(object(), 60);
  rt().prefs().set_int(pref::lostmis, 1);
}
