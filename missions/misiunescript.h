#pragma once
// One mission on a map: its start trigger offers it and registers it with the driving-scene
// manager, whose start, close and restart buttons then act on it. Started, it shows its
// checkpoints and the marker; SetNormal puts everything back.
#include <string>
#include <vector>

#include "platform/assets/streamed.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/template.h"

namespace platform {
class Collider;
class SceneObject;
}  // namespace platform

class MissionHost;

class misiunescript : public platform::Component {
 public:
  // The mission container: carries the checpointsystem; its children are the checkpoints.
  platform::Ref<platform::SceneObject> misiunea;
  // The object carrying the WAIPOINT marker (the main camera object).
  platform::Ref<platform::SceneObject> camera;
  // The marker's on-screen root.
  platform::Ref<platform::SceneObject> waipoint;
  // The start objects hidden while this mission runs.
  std::vector<platform::Ref<platform::SceneObject>> misiuni;
  platform::Ref<platform::SceneObject> askpermisionUI;
  bool areremorca = false;
  platform::TemplateRef remorca;
  // Carries the driving-scene manager.
  platform::Ref<platform::SceneObject> Gameneneger;
  platform::Ref<platform::SceneObject> pozitieremorca;
  platform::Ref<platform::SceneObject> rem;  // the placed trailer
  std::string textstart;
  platform::Ref<platform::SceneObject> closemisiunbutton;
  platform::Ref<platform::SceneObject> teleportposition;
  bool teleport = false;
  platform::Ref<platform::SceneObject> curentcar;  // the player car, looked up 5 s after start
  bool gameobjectactivate = false;
  platform::Ref<platform::SceneObject> misiongameobjects;
  bool canrestart = false;
  platform::Ref<platform::SceneObject> retartmisbuton;
  platform::Ref<platform::SceneObject> backpos;
  platform::TemplateAsset platforma;
  platform::Ref<platform::SceneObject> spawn_point_platforma;
  bool adresableplatform = false;
  platform::Ref<platform::SceneObject> platfoprma_refference;  // the placed platform copy
  platform::TemplateLoad opHandle;                             // the completed platform load

  void StartM();
  void SetNormal();
  void Teleport();
  void ActivateLostpanel();
  void SendCurentmision();
  void Activate_Platforma();

  std::string class_name() const override { return "misiunescript"; }

  void on_trigger_enter(platform::Collider& other) override;
  void on_trigger_stay(platform::Collider& other) override;
  void on_trigger_exit(platform::Collider& other) override;

 protected:
  void on_start() override;
  void on_disable() override;

 private:
  void Dezactivate_platforma();
  platform::Routine LateStart(float waitTime);
  platform::Routine Disableaskui(float waittime);
  // The player car, looked up by tag when the stored one is missing; null when there is none.
  platform::SceneObject* player_car();
  // The driving-scene manager on Gameneneger, or null.
  MissionHost* manager() const;

  // A platform load still on its way, so that a reset before it arrives cancels it.
  platform::TemplateLoad pending_platform_;
};
