#pragma once
// A hidden car on a map: driving into it unlocks the car and says so; found once, it is gone
// from the map for good.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"

class GameData;

namespace platform {
class Label;
class SceneObject;
}  // namespace platform

class cardscript : public platform::Component {
 public:
  platform::Ref<platform::Label> masina;  // the found message
  std::string numemasina;                 // the car's CarSaveName, the key of its unlock counter
  std::string numeafisat;                 // the name the player reads
  platform::TemplateRef particle;         // the effect left where the car stood
  platform::Ref<platform::SceneObject> uipanel;  // the found panel
  // The car catalogue: a pick-up for a car it lacks would unlock nothing the garage shows.
  std::shared_ptr<GameData> gameData;

  std::string class_name() const override { return "cardscript"; }
  void on_trigger_enter(platform::Collider& other) override;

 protected:
  void on_start() override;
};
