#pragma once
// The loading screen of the menu scene: a random background, then the chosen map loads in
// the background while a bar shows its progress.
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/controls.h"

class loadinscreen : public platform::Component {
 public:
  int sceneToLoad = 2;  // used only while "harta" holds 0
  platform::Ref<platform::SceneObject> screenloader;
  platform::Ref<platform::Image> progressBar;
  std::vector<platform::SpriteRef> loadingimagines;
  platform::Ref<platform::Image> loadinscreenimage;
  platform::LocalDate dateCurrent;  // taken when the menu scene loads

  void LoadScene();
  void Loadtransfagarasan();

 protected:
  void on_wake() override;

 private:
  platform::Routine LoadAsyncScene(int build_index);
};
