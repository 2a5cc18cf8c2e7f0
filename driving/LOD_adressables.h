#pragma once
// Two detail levels streamed in: shows a copy of the near model while the camera is closer
// than the switch distance, of the far model otherwise.
#include <vector>

#include "platform/assets/streamed.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

class LOD_adressables : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> playerCamera;
  float lodSwitchDistance = 10;
  std::vector<platform::TemplateAsset> lodModelAddresses;  // 0 near, 1 far
  platform::Ref<platform::SceneObject> currentLODModel;    // the copy placed, or none
  std::vector<platform::TemplateLoad> lodModelHandles;     // one per address, same order

  std::string class_name() const override { return "LOD_adressables"; }

 protected:
  void on_start() override;
  void on_update() override;
  void on_destroy() override;

 private:
  int GetLODLevel(float distance) const;
  int current_level_ = -1;  // the level the placed copy was made for
  bool told_no_camera_ = false;
};
