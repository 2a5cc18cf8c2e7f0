#pragma once
// A developer's test of streamed models: Z (or its button) streams the model in and places a
// copy under the spawn point, Space takes the copy away and lets the model go.
#include "platform/assets/streamed.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

class adrssabletest : public platform::Component {
 public:
  platform::TemplateAsset test;
  platform::Ref<platform::SceneObject> spawnpoint;
  platform::Ref<platform::SceneObject> car;  // the placed copy
  platform::TemplateLoad opHandle;           // the load that made it

  void Spawn();

  std::string class_name() const override { return "adrssabletest"; }

 protected:
  void on_update() override;

 private:
  void loaded(const platform::TemplateLoad& load);
};
