#pragma once
// What a mission asks of the scene's driving-scene manager: register as the current mission,
// show its title, show the lost panel and refocus the camera; a trailer reports its hook. The
// manager implements it, so the missions need not know the driving scene.
#include <string_view>

namespace platform {
class SceneObject;
}

class MissionHost {
 public:
  // The current mission becomes the misiunescript on `misiune`.
  virtual void getmision(platform::SceneObject& misiune) = 0;
  virtual void Textmisiounestart(std::string_view text) = 0;
  virtual void ActiateLostmisui() = 0;
  virtual void SetCameraNormal() = 0;
  // A trailer was hooked: the current mission advances once per start.
  virtual void REmorcaafostprinsa() = 0;

 protected:
  MissionHost() = default;
  MissionHost(const MissionHost&) = default;
  MissionHost& operator=(const MissionHost&) = default;
  virtual ~MissionHost() = default;
};
