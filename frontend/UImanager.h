#pragma once
// The main menu: the map choice "harta" with the chosen map's object shown, the licence plates
// on or off and their text, a group of menu panels switched together, and links.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class InputField;
class SceneObject;
}  // namespace platform

class UImanager : public platform::Component {
 public:
  std::vector<platform::Ref<platform::SceneObject>> harti;   // entry i stands for map i + 1
  std::vector<platform::Ref<platform::SceneObject>> menuUI;  // panels switched together
  platform::Ref<platform::InputField> plate;                 // the typed plate text
  platform::Ref<platform::SceneObject> onplate;              // shown while plates are off
  platform::Ref<platform::SceneObject> offplate;             // shown while plates are on
  std::vector<platform::Ref<platform::SceneObject>> nuumber;  // the plates the last search found

  void Setharta_byindex(int index);
  void SEtharta1();
  void SEtharta2();
  void SEtharta3();
  void SEtharta4();
  void SEtharta5();
  void ActivateMenuUI() { set_menu(true); }
  void DezactivateMenuUI() { set_menu(false); }
  void SetPLateNUMBER();
  void ActivatePlate();
  void DezactivatePlate();
  void Openlink(std::string url);

  std::string class_name() const override { return "UImanager"; }

 protected:
  void on_start() override;

 private:
  void set_menu(bool on);
  void find_plates();
};
