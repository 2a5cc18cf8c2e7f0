#pragma once
// The older, smaller driving-scene manager, for a map whose car the older spawner places from
// the older car index. It applies the stored day or night and its own view-distance and
// frame-rate keys when the map starts, points the minimap at the spawned car, relays the
// current mission's buttons and lost signal, and has day, night and leave buttons. Missions
// know only the newer manager, so here the current mission comes from its own getmision.
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"

namespace platform {
class Camera;
class ChaseCamera;
class Minimap;
class SceneObject;
class Terrain;
class Text;
}  // namespace platform

class misiunescript;
class spawncars;

class testuimeneger : public platform::Component {
 public:
  std::vector<platform::Ref<platform::Terrain>> terain;
  platform::Ref<platform::Camera> camera;               // its far clip follows "render"
  platform::Ref<platform::Minimap> bl_Mini;
  platform::Ref<platform::SceneObject> lostmisUI;       // the lost-mission panel
  platform::Ref<::misiunescript> misiunescript;         // the current mission; set by getmision
  platform::Ref<platform::ChaseCamera> RCC_Camera;
  platform::Ref<spawncars> sp;                          // the older spawner and its car
  platform::Ref<platform::Text> textmisiune;            // the mission title
  platform::Ref<platform::ChaseCamera> cameraprincipala;  // kept for the scene; unused here
  platform::MaterialRef day;
  platform::MaterialRef night;
  platform::Ref<platform::SceneObject> light;           // the sun
  platform::Ref<platform::SceneObject> daybuton;
  platform::Ref<platform::SceneObject> nightbuton;

  // The start steps, public so that a control may run them again.
  void Start();

  // ---- Button handlers ------------------------------------------------------------------
  void SEtdaynightbuton();
  void SetDAY();
  void SetNIGHT();
  void SetCameraNormal();
  void ActiateLostmisui();
  void Textmisiounestart(std::string_view text);
  void getmision(platform::SceneObject& misiune);
  void CloseMisssion();
  void Restartmis();
  void yes1();
  void yes0();
  void Menu();
  void Exit();

  std::string class_name() const override { return "testuimeneger"; }

 protected:
  void on_start() override { Start(); }
  void on_update() override;

 private:
  void Settargetfps(int fps);
};
