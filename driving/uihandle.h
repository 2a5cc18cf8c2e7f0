#pragma once
// The driving-scene manager: one per map scene, on the object tagged "meneger". It tidies up
// and applies the stored view settings when the map opens, takes the streamed car as the
// player car, relays the current mission's buttons and its lost signal, and owns the
// restart-position, back-to-menu and day/night buttons and the in-map tuning service.
//
// Others reach it through the "meneger" object (car controller, trailer, drive options quit)
// or through editor references (missions, the tuning-service trigger, the tuning panel).
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "missions/MissionHost.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/render/material.h"

namespace platform {
class Camera;
class ChaseCamera;
class Minimap;
class PostProcessVolume;
class Terrain;
class Text;
class VehicleSceneManager;
}  // namespace platform

class emptyui;
class misiunescript;
class DataBasejok;
class RCC_CustomizerExample;

class uihandle : public platform::Component, public MissionHost {
 public:
  std::vector<platform::Ref<platform::Terrain>> terain;
  platform::Ref<platform::Camera> cam;                  // the main camera
  platform::Ref<platform::PostProcessVolume> post;
  platform::Ref<platform::SceneObject> waypoint;        // the checkpoint marker
  platform::Ref<platform::Minimap> bl_Mini;
  platform::Ref<platform::SceneObject> lostmisUI;       // the lost-mission panel
  platform::Ref<::misiunescript> misiunescript;         // the current mission; set by getmision
  platform::Ref<platform::ChaseCamera> RCC_Camera;
  platform::Ref<platform::VehicleSceneManager> RCC_SceneManager;
  bool postproces = true;
  // The scene active when this manager started (its build number picks the sun rule).
  std::optional<platform::Scene> scena;
  platform::Ref<platform::SceneObject> reflextion;
  std::shared_ptr<DataBasejok> data;                    // the sky and flame asset
  platform::Ref<platform::SceneObject> masinapr;        // the player car; set by ReciveCar
  platform::Ref<platform::SceneObject> restartpozition; // its position is the restart point
  platform::Ref<::emptyui> entersist;                   // the walk/drive HUD; may be unset
  bool Start_mis = false;                               // mirrors "yes"
  platform::Ref<platform::Text> textmisiune;            // the mission title
  platform::Ref<platform::ChaseCamera> cameraprincipala;  // destroyed when leaving the map
  platform::MaterialRef day;                            // day sky
  platform::MaterialRef night;                          // night sky
  platform::Ref<platform::SceneObject> light;           // the sun
  platform::Ref<::RCC_CustomizerExample> cust;          // the tuning panel
  platform::Ref<platform::SceneObject> vitevometru;     // the speedometer
  platform::Ref<platform::SceneObject> minimap;         // the minimap's screen object

  // ---- Called by other components -------------------------------------------------------
  // Makes `masina` the player car: scene manager, minimap, HUD and chase camera all take it.
  void ReciveCar(platform::SceneObject& masina);
  // Starts the chase camera's auto-focus as a routine of this manager.
  void SetCameraNormal() override;
  // The current mission becomes the misiunescript on `misiune` (none if it has none).
  void getmision(platform::SceneObject& misiune) override;
  void Textmisiounestart(std::string_view text) override;
  void ActiateLostmisui() override;
  // A trailer was hooked: advances the current mission's checkpoints once per mission.
  void REmorcaafostprinsa() override;
  // The in-map tuning service: speedometer and minimap off, tuning mode on.
  void Activate_Vericu_Servive();
  // Destroys the main chase camera's object 2 s later (after the options' quit loaded the menu).
  void Destoy_Camera();

  // ---- Button handlers ------------------------------------------------------------------
  void Restart();
  void Go_Menu();
  void SetDAY();
  void SetNIGHT();
  void SEtdaynightbuton();
  void Start_Mision();
  void CloseMisssion();
  void Restartmis();
  void yes1();
  void yes0();

 protected:
  void on_start() override;
  void on_update() override;

 private:
  void Setup_Framerate();
  bool is_first_map() const;
};
