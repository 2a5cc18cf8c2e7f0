/*
 * Reacts to a collider entering the checkpoint: panels are switched first, an end checkpoint then
 * pays its reward, and last the parent's checpointsystem is told to advance.
 */
#include "missions/checpointriger.h"

#include <fmt/format.h>

#include "common/names.h"
#include "common/show.h"
#include "missions/checpointsystem.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"
#include "platform/ui/controls.h"

using namespace platform;

void checpointriger::on_start() {
  // Clears an earlier release request, which GameTrailer would otherwise act on in its update.
  rt().prefs().set_int(pref::detach, 0);
  SceneObject* parent = object().parent();
  check = parent != nullptr ? parent->get<checpointsystem>() : nullptr;
}

void checpointriger::on_trigger_enter(Collider& other) {
  // The car's body panels carry "Player"; only its root (or anything else) passes.
  if (other.object().compare_tag(tag::Player)) return;
  if (disablewaypoint) show(waypointui, false);
  if (disableUi) show(UI, false);
  if (isshowpanel) show(panel, true);
  if (isEndcheckpoint) {
    if (SceneObject* win = winpanel.get()) {
      win->set_active(true);
      if (SceneObject* first = win->child(0))
        if (Label* label = first->get<Label>()) label->text = fmt::format("+{}", reward);
    }
    PreferenceStore& prefs = rt().prefs();
    // Saturating sums keep a balance near the int maximum from wrapping to a negative one.
    prefs.set_int(pref::misiuni, add_saturated(prefs.get_int(pref::misiuni, 0), reward));
    prefs.set_int(pref::completedmissions, add_saturated(prefs.get_int(pref::completedmissions, 0), 1));
    if (areremorca) prefs.set_int(pref::detach, 1);
    show(UI, false);
  }
  // Here the list does not advance: the trigger only hides itself, and hooking a trailer moves the
  // mission on instead.
  if (urmeazaremorca) {
    object().set_active(false);
  } else if (checpointsystem* list = check.get()) {
    list->Activatepoint();
  }
  rt().log().info("ok");
}
