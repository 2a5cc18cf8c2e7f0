// The menu scene's account window: login, register and user-data panels, the account entry
// button in the main menu, and the account component with its panel switcher.
#include "account/FirebaseManager.h"
#include "account/UIManager.h"
#include "scenes/game_data.h"
#include "scenes/menu_scene.h"
#include "scenes/scene_util.h"

using namespace platform;

namespace scenes {

namespace {

// Field names need only be unique within their parent: Email is used under both Login and
// Register, so each panel passes itself as the parent.
InputField& field(Runtime& rt, std::string_view name, SceneObject& parent) {
  return object(rt, name, &parent).add<InputField>();
}

}  // namespace

// Needs rt, canvas and main_menu set, since main_menu is dereferenced without a check. Must run
// after add_menu_garage, which creates the carholder object looked up below.
void add_menu_account(MenuScene& menu) {
  Runtime& rt = *menu.rt;

  // Hidden until the panel switcher wakes and shows it.
  Button& entry = button(rt, "Account", *menu.main_menu);
  entry.object().set_active(false);

  // Created active, unlike the three panels inside it. The entry and Close buttons switch only
  // this parent, so they leave each panel's own active flag as it was.
  SceneObject& window = object(rt, "AccountWindow", menu.canvas);
  Button& close = button(rt, "Close", window);

  // No panel shows until the launch check picks one.
  SceneObject& login = object(rt, "Login", &window, false);
  InputField& login_email = field(rt, "Email", login);
  InputField& login_password = field(rt, "Password", login);
  login_password.password = true;
  Text& login_warning = label(rt, "Warning", login);
  Text& login_confirm = label(rt, "Confirm", login);
  Button& sign_in = button(rt, "SignIn", login);
  Button& to_register = button(rt, "ToRegister", login);

  SceneObject& reg = object(rt, "Register", &window, false);
  InputField& reg_name = field(rt, "Username", reg);
  InputField& reg_email = field(rt, "Email", reg);
  InputField& reg_password = field(rt, "Password", reg);
  InputField& reg_verify = field(rt, "PasswordAgain", reg);
  reg_password.password = true;
  reg_verify.password = true;
  Text& reg_warning = label(rt, "Warning", reg);
  Button& do_register = button(rt, "Register", reg);
  Button& back = button(rt, "Back", reg);

  SceneObject& user = object(rt, "UserData", &window, false);
  InputField& name = field(rt, "Username", user);
  Text& user_email = label(rt, "Email", user);
  Button& rename = button(rt, "Rename", user);
  Button& save = button(rt, "Save", user);
  Text& save_status = label(rt, "SaveStatus", user);
  Button& sign_out = button(rt, "SignOut", user);

  // A root object of its own, outside the window: closing the window deactivates the panels but
  // not the two components held here. It shares the name Account with the menu button, which sits
  // under the main menu.
  SceneObject& holder = object(rt, "Account");
  auto& panels = holder.add<UIManager>();
  panels.loginUI = login;
  panels.registerUI = reg;
  panels.userDataUI = user;
  // The switcher takes the button's whole object, because that object is what starts hidden.
  panels.registerbutton = entry.object();

  auto& account = holder.add<FirebaseManager>();
  account.emailLoginField = login_email;
  account.passwordLoginField = login_password;
  account.warningLoginText = login_warning;
  account.confirmLoginText = login_confirm;
  account.Canvas = window;
  account.usernameRegisterField = reg_name;
  account.emailRegisterField = reg_email;
  account.passwordRegisterField = reg_password;
  account.passwordRegisterVerifyField = reg_verify;
  account.warningRegisterText = reg_warning;
  account.usernameField = name;
  // A label rather than an input field, so the address is displayed here and only the username can
  // be edited.
  account.email = user_email;
  // This panel and the login panel are also held by the switcher, so both components refer to the
  // same objects; replacing a panel means updating both.
  account.userdata = user;
  account.loginscreen = login;
  account.saveStatutText = save_status;
  account.carholder = rt.find_path("carholder");  // the garage's older car list
  account.data = game_data(rt);

  UI_BIND(entry.on_click, window, SceneObject, set_active, true);
  UI_BIND(close.on_click, window, SceneObject, set_active, false);
  UI_BIND(sign_in.on_click, account, FirebaseManager, LoginButton);
  UI_BIND(to_register.on_click, panels, UIManager, RegisterScreen);
  UI_BIND(do_register.on_click, account, FirebaseManager, RegisterButton);
  UI_BIND(back.on_click, panels, UIManager, LoginScreen);
  // Rename and Save go to different handlers: Rename calls SaveDataButton, while Save calls
  // Save_All_Data.
  UI_BIND(rename.on_click, account, FirebaseManager, SaveDataButton);
  UI_BIND(save.on_click, account, FirebaseManager, Save_All_Data);
  UI_BIND(sign_out.on_click, account, FirebaseManager, SignOutButton);
}

}  // namespace scenes
