#pragma once
// The settings menu: applies the stored frame rate, quality, shadows, controller type and
// volume when it starts, and its handlers change them. The saved widgets beside it store their
// own keys; this menu only reads them.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace platform {
class SceneObject;
class Slider;
}  // namespace platform

class setting_manager : public platform::Component {
 public:
  std::vector<platform::Ref<platform::SceneObject>> topbtn;           // tab buttons, each with an Image
  std::vector<platform::Ref<platform::SceneObject>> frameratetogle;   // 30, 60, 90, each with a Toggle
  std::vector<platform::Ref<platform::SceneObject>> graphicstogle;    // quality choices 0..3

  void Set_framerate(int framevalue);
  void Set_Graphics(int level);
  void Set_Shadow(bool state);
  void Set_LightProjector(bool state);
  void SetMobileControlerType(int index);
  void SetGearType(int index);
  void SetVolume(platform::Ref<platform::Slider> slider);
  void Change_SettingsMenu(int index);
  void OpenLink(std::string link);
  void Setup_MobileControler();
  void LoadVolume();

  std::string class_name() const override { return "setting_manager"; }

 protected:
  void on_start() override;

 private:
  void Setup_Framerate();
  void Setup_Graphics();
  void Setup_Shadows();
  platform::Routine TarziuUpdate(float time);
  static void all_off(const std::vector<platform::Ref<platform::SceneObject>>& toggles);
  static void turn_on(const std::vector<platform::Ref<platform::SceneObject>>& toggles, int i);
  void set_tab_alpha(int i, float alpha);
};
