#pragma once
// The intro: the logo grows in 40 steps, then the menu scene opens.
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

class mainscene : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> image;  // the logo

  void LoadNextscene();

 protected:
  void on_start() override;

 private:
  platform::Routine fade();
};
