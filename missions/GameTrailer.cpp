#include "missions/GameTrailer.h"

#include "common/names.h"
#include "missions/MissionHost.h"
#include "missions/oprirelumina.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"

using namespace platform;

void GameTrailer::after_package_enable() { gamemeneger = rt().find_with_tag(tag::meneger); }

// The marker goes even when the package then refuses the hook for its re-attach delay.
void GameTrailer::before_attach(CarController&) {
  if (!remorcamisiune) return;
  if (::oprirelumina* marker = oprirelumina.get()) marker->Disablecircle();
}

// Every trailer counts as the hook, a mission trailer or not.
void GameTrailer::on_attaching(CarController&) {
  SceneObject* m = gamemeneger.get();
  if (MissionHost* manager = m != nullptr ? m->get<MissionHost>() : nullptr) manager->REmorcaafostprinsa();
}

// The flag is consumed first, so one request releases one trailer, hooked or not.
void GameTrailer::before_release() { rt().prefs().set_int(pref::detach, 0); }

void GameTrailer::after_package_update() {
  if (rt().prefs().get_int(pref::detach, 0) == 1) release();
}
