/*
 * Runs one mission from offer to reset. Trigger callbacks register this object with the manager
 * found on Gameneneger; StartM then reveals the checkpoints, marker, optional trailer and optional
 * platform, and SetNormal undoes that, with ActivateLostpanel as the losing route into it. The
 * platform arrives asynchronously, so its state moves from pending_platform_ to opHandle and
 * platfoprma_refference once loaded. Most scene references may be empty, and the steps that use
 * them are then skipped.
 */
#include "missions/misiunescript.h"

#include "common/names.h"
#include "common/show.h"
#include "customisation/storecolors.h"
#include "missions/MissionHost.h"
#include "missions/WAIPOINT.h"
#include "missions/checpointsystem.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

using namespace platform;

namespace {

void stop(SceneObject& car) {
  if (Rigidbody* body = car.get<Rigidbody>()) {
    body->set_velocity(Vec3::zero());
    body->set_angular_velocity(Vec3::zero());
  }
}

// The cargo a car carries itself, when its look component says it has one.
storecolors* own_load(SceneObject* car) {
  // Null covers three cases alike: no car, no look component, or a look without a load. Callers
  // then turn to the separate trailer.
  storecolors* look = car != nullptr ? car->get<storecolors>() : nullptr;
  return look != nullptr && look->Containload ? look : nullptr;
}

checpointsystem* checkpoints_of(const Ref<SceneObject>& container) {
  SceneObject* c = container.get();
  return c != nullptr ? c->get<checpointsystem>() : nullptr;
}

WAIPOINT* marker_on(const Ref<SceneObject>& camera) {
  SceneObject* c = camera.get();
  return c != nullptr ? c->get<WAIPOINT>() : nullptr;
}

}  // namespace

MissionHost* misiunescript::manager() const {
  SceneObject* g = Gameneneger.get();
  return g != nullptr ? g->get<MissionHost>() : nullptr;
}

SceneObject* misiunescript::player_car() {
  // Also covers a mission started before LateStart's five seconds are over.
  if (!curentcar) curentcar = rt().find_with_tag(tag::Masina);
  return curentcar.get();
}

void misiunescript::on_start() {
  start_routine(LateStart(5));
  rt().prefs().set_int(pref::lostmis, 0);
  if (gameobjectactivate) show(misiongameobjects, false);
  show(waipoint, false);
  show(askpermisionUI, false);
  if (WAIPOINT* marker = marker_on(camera)) marker->set_enabled(false);
  show(misiunea, false);
}

// A hidden start object ends the pending Disableaskui timers; without this the offer would
// stay up while another mission runs, its Start button acting on that mission.
void misiunescript::on_disable() { show(askpermisionUI, false); }

// The car streams in after the scene opens; five seconds is enough for it to arrive.
Routine misiunescript::LateStart(float waitTime) {
  rt().log().info("okk");
  co_await wait_seconds(waitTime);
  curentcar = rt().find_with_tag(tag::Masina);
}

Routine misiunescript::Disableaskui(float waittime) {
  co_await wait_seconds(waittime);
  show(askpermisionUI, false);
}

void misiunescript::on_trigger_enter(Collider& other) {
  // The walker may take the mission too, but only a car gets the offer panel.
  if (!other.object().compare_tag(tag::character)) show(askpermisionUI, true);
  SendCurentmision();
}

// Repeats the registration for as long as something stays inside, not just on entry.
void misiunescript::on_trigger_stay(Collider&) { SendCurentmision(); }

void misiunescript::on_trigger_exit(Collider&) { start_routine(Disableaskui(3)); }

void misiunescript::SendCurentmision() {
  if (MissionHost* mgr = manager()) mgr->getmision(object());
}

void misiunescript::StartM() {
  PreferenceStore& prefs = rt().prefs();
  prefs.set_int(pref::onetime, 0);
  checpointsystem* list = checkpoints_of(misiunea);
  if (list != nullptr && !list->checkpoints.empty()) show(list->checkpoints.front(), true);
  if (canrestart) show(retartmisbuton, true);
  show(closemisiunbutton, true);
  if (teleport) Teleport();
  if (areremorca) {
    // A car with its own load just shows it. Otherwise a trailer is placed, but only when both the
    // template and its position are set; rem remembers it for SetNormal.
    if (storecolors* look = own_load(player_car())) {
      show(look->load, true);
    } else if (remorca && pozitieremorca) {
      const Transform& at = pozitieremorca->transform();
      rem = &rt().instantiate(remorca, at.position(), at.rotation());
    }
    prefs.set_int(pref::lostmis, 0);
  }
  if (SceneObject* container = misiunea.get()) {
    if (SceneObject* first = container->child(0)) first->set_active(true);
  }
  WAIPOINT* marker = marker_on(camera);
  // The marker receives its mission container before it is enabled.
  if (marker != nullptr) marker->GetActivemision(misiunea.get());
  show(waipoint, true);
  if (marker != nullptr) marker->set_enabled(true);
  show(misiunea, true);
  // Hiding our own object stops our routines but not the rest of this call.
  if (!gameobjectactivate) object().set_active(false);
  for (const auto& start : misiuni) show(start, false);
  if (gameobjectactivate && misiongameobjects) {
    show(misiongameobjects, true);
    if (adresableplatform) Activate_Platforma();
  }
  if (MissionHost* mgr = manager()) mgr->Textmisiounestart(textstart);
}

void misiunescript::Teleport() {
  SceneObject* car = player_car();
  SceneObject* to = teleportposition.get();
  if (car == nullptr || to == nullptr) return;
  // Clears linear and angular velocity so that the car does not carry its motion to the new place.
  stop(*car);
  car->transform().set_position(to->transform().position());
  car->transform().set_rotation(to->transform().rotation());
}

// A fall calls this directly and then again through ActivateLostpanel, so every step has to
// tolerate being repeated.
void misiunescript::SetNormal() {
  MissionHost* mgr = manager();
  if (mgr != nullptr) mgr->Textmisiounestart(" ");
  if (teleport) {
    SceneObject* car = player_car();
    if (car != nullptr && backpos) {
      // Only the position is put back; unlike Teleport, the car keeps its current rotation.
      car->transform().set_position(backpos->transform().position());
      stop(*car);
    }
  }
  if (canrestart) show(retartmisbuton, false);
  if (areremorca) {
    if (storecolors* look = own_load(player_car())) {
      show(look->load, false);
    } else if (SceneObject* trailer = rem.get()) {
      rt().destroy(*trailer, 1);
      // Forgetting the trailer at once keeps a repeated reset from destroying it a second time.
      rem.reset();
    }
    rt().prefs().set_int(pref::detach, 0);
    if (mgr != nullptr) mgr->SetCameraNormal();
  }
  show(closemisiunbutton, false);
  for (const auto& start : misiuni) show(start, true);
  if (gameobjectactivate && misiongameobjects) {
    show(misiongameobjects, false);
    if (adresableplatform) Dezactivate_platforma();
  }
  show(misiunea, false);
  show(waipoint, false);
  if (checpointsystem* list = checkpoints_of(misiunea)) {
    for (const auto& point : list->checkpoints) show(point, false);
    // Puts the checkpoint index back at the start, matching StartM, which shows the front
    // checkpoint first.
    list->i = 0;
  }
}

void misiunescript::ActivateLostpanel() {
  // The manager is told of the loss before the reset clears the mission text and hides the
  // mission's objects.
  if (MissionHost* mgr = manager()) mgr->ActiateLostmisui();
  SetNormal();
  rt().prefs().set_int(pref::lostmis, 0);
}

void misiunescript::Activate_Platforma() {
  // A second start before the reset would leave the first platform behind.
  Dezactivate_platforma();
  // Returns before the platform exists; the copy is placed in the callback, if the load succeeds
  // and a spawn point is set.
  pending_platform_ = rt().service<AssetLoader>().load(platforma);
  pending_platform_.on_completed(*this, [this](const TemplateLoad& done) {
    // The load is no longer on its way, whatever its result, so a later reset must not treat it as
    // pending.
    pending_platform_ = {};
    if (done.status() != LoadStatus::Succeeded) {
      rt().log().info("failed to load");
      return;
    }
    // Holds the completed load while the placed copy is in use; Dezactivate_platforma releases it.
    opHandle = done;
    if (SceneObject* parent = spawn_point_platforma.get())
      platfoprma_refference = &rt().instantiate(done.result(), parent->transform());
  });
}

// Handles a reset at any stage: a load on its way is released through pending_platform_, a
// finished one through opHandle. The placed copy is destroyed before the load it was made from is
// released.
void misiunescript::Dezactivate_platforma() {
  pending_platform_.release();
  pending_platform_ = {};
  if (SceneObject* placed = platfoprma_refference.get()) rt().destroy(*placed);
  platfoprma_refference.reset();
  opHandle.release();
  opHandle = {};
}
