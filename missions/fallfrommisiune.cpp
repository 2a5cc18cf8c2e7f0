#include "missions/fallfrommisiune.h"

#include "missions/misiunescript.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"

using namespace platform;

// Any collider counts: the car, any of its parts, or the cargo it tows.
void fallfrommisiune::on_trigger_enter(Collider&) {
  SceneObject* start = misiune.get();
  if (misiunescript* mission = start != nullptr ? start->get<misiunescript>() : nullptr) {
    mission->SetNormal();
    mission->ActivateLostpanel();
  }
  if (SceneObject* text = startmistextui.get()) text->set_active(false);
  rt().log().info("ai cazut");
}
