#pragma once
// The map's car spawner: streams the car model that the garage chose ("SpawnIndex", a
// catalogue index) from its own list, which follows the catalogue order, and clones it under
// the spawn point, behind the loading label.
#include <vector>

#include "platform/assets/streamed.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/ui/on_screen.h"

class spawner : public platform::Component, public platform::OnScreen {
 public:
  std::vector<platform::TemplateAsset> carreferences;  // one per catalogue car, in catalogue order
  platform::Ref<platform::SceneObject> spawnpoint;      // the clone's parent
  platform::Ref<platform::SceneObject> loadinglabel;    // shown while the car streams in
  platform::TemplateLoad opHandle;                      // the load that succeeded last

  // Streams carreferences[index]; the completion clones it on a later frame.
  void Spawn(int index);

  // The car model that the last placed clone was made from, for the scene tree.
  std::string on_screen() const override;

 protected:
  void on_wake() override;
  void on_start() override { started_ = true; }
  void on_destroy() override;

 private:
  void loaded(const platform::TemplateLoad& load);
  void place(const platform::TemplateLoad& load);

  // Loads still on their way, and earlier successes that a later Spawn replaced in opHandle:
  // all are released with the spawner, so no streamed model outlives the map.
  std::vector<platform::TemplateLoad> pending_;
  std::vector<platform::TemplateLoad> held_;
  bool started_ = false;
};
