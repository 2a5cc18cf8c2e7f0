#pragma once
// The account window's panel switcher: at most one of the login, register and user-data
// panels is shown. Not the main menu's UImanager.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

class UIManager : public platform::Component {
 public:
  // The first switcher of the runtime's scenes; a later copy removes itself.
  static platform::Ref<UIManager>& instance(platform::Runtime& rt);

  platform::Ref<platform::SceneObject> loginUI;
  platform::Ref<platform::SceneObject> registerUI;
  platform::Ref<platform::SceneObject> userDataUI;
  platform::Ref<platform::SceneObject> registerbutton;  // the account entry button in the menu

  void ClearScreen();
  void LoginScreen();
  void RegisterScreen();
  void UserDataScreen();

 protected:
  void on_wake() override;
};
