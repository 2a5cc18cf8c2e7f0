/*
 * Switches the account window between its panels by hiding all three and then showing one. The
 * first instance to wake claims the runtime's shared slot, through which other code reaches it.
 */
#include "account/UIManager.h"

#include "common/show.h"
#include "platform/core/runtime.h"

using namespace platform;

// Returns the slot itself by reference, so on_wake can fill it.
Ref<UIManager>& UIManager::instance(Runtime& rt) { return rt.singletons().slot<UIManager>(); }

void UIManager::on_wake() {
  // The entry button shows even for a second switcher, which then removes only itself.
  show(registerbutton, true);
  Ref<UIManager>& first = instance(rt());
  if (!first) {
    first = this;
    return;
  }
  rt().log().info("Instance already exists, destroying object!");
  rt().destroy(*this);
}

void UIManager::ClearScreen() {
  show(loginUI, false);
  show(registerUI, false);
  show(userDataUI, false);
}

void UIManager::LoginScreen() {
  ClearScreen();
  show(loginUI, true);
}

void UIManager::RegisterScreen() {
  ClearScreen();
  show(registerUI, true);
}

void UIManager::UserDataScreen() {
  ClearScreen();
  show(userDataUI, true);
}
