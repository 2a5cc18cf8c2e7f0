#pragma once
// The game's menu scene with the local cloud in memory: register, sign in and save through
// the account window's controls, and look at what the cloud keeps.
#include <gtest/gtest.h>

#include <string>

#include "garage/iconimage.h"
#include "platform/cloud/cloud.h"
#include "platform/core/runtime.h"
#include "platform/ui/controls.h"
#include "scenes/catalog.h"

namespace account_test {

using namespace platform;

class AccountMenu : public ::testing::Test {
 protected:
  AccountMenu() { scenes::register_all(rt); }

  Cloud& cloud() { return rt.service<Cloud>(); }

  // Opens the menu and runs the frame in which the launch check completes.
  void open_menu() {
    rt.open_scene_now(1);
    frames(1);
  }
  void frames(int n) { rt.run_frames(n, 0.02); }
  void seconds(double s) { rt.run_seconds(s, 0.02); }

  SceneObject& at(const std::string& path) {
    SceneObject* o = rt.find_path(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  bool shown(const std::string& path) { return at(path).active_in_hierarchy(); }
  void tap(const std::string& path) { ASSERT_TRUE(at(path).get<Button>()->tap()) << path; }
  void type(const std::string& path, const std::string& text) { ASSERT_TRUE(at(path).get<InputField>()->submit(text)) << path; }
  // A label's or input field's text.
  std::string text(const std::string& path) {
    SceneObject& o = at(path);
    if (const Label* l = o.get<Label>()) return l->text;
    const InputField* f = o.get<InputField>();
    return f != nullptr ? f->text() : "<no text>";
  }
  Color color(const std::string& path) { return at(path).get<Label>()->color; }
  int pref(const char* key) { return rt.prefs().get_int(key, -999); }

  static constexpr const char* kLogin = "Canvas/AccountWindow/Login";
  static constexpr const char* kRegister = "Canvas/AccountWindow/Register";
  static constexpr const char* kUser = "Canvas/AccountWindow/UserData";
  static std::string in(const char* panel, const char* child) { return std::string(panel) + "/" + child; }

  // Fills the register panel and presses its button.
  void press_register(const std::string& name, const std::string& email, const std::string& password,
                      const std::string& again) {
    if (!shown(kRegister)) tap(in(kLogin, "ToRegister"));
    type(in(kRegister, "Username"), name);
    type(in(kRegister, "Email"), email);
    type(in(kRegister, "Password"), password);
    type(in(kRegister, "PasswordAgain"), again);
    tap(in(kRegister, "Register"));
  }
  void press_sign_in(const std::string& email, const std::string& password) {
    type(in(kLogin, "Email"), email);
    type(in(kLogin, "Password"), password);
    tap(in(kLogin, "SignIn"));
  }

  // An account made on the server itself, with its display name.
  CloudAccount make_account(const std::string& email, const std::string& name, const std::string& password = "secret1") {
    auto made = cloud().server()->create_account(email, password);
    EXPECT_TRUE(made.ok()) << made.error.message;
    if (!made.ok()) return {};
    cloud().server()->set_display_name(made.value->user_id, name);
    made.value->display_name = name;
    return *made.value;
  }
  // Puts ints in an account's profile, as another device's save would have.
  void put_profile(const CloudAccount& a, std::initializer_list<std::pair<const char*, CloudValue>> children) {
    for (const auto& [key, value] : children) ASSERT_TRUE(cloud().server()->set_value({"users", a.user_id, key}, value).ok());
  }
  CloudNode profile_of(const CloudAccount& a) {
    auto r = cloud().server()->read({"users", a.user_id});
    EXPECT_TRUE(r.ok());
    return r.ok() ? *r.value : CloudNode{};
  }
  static std::optional<std::int64_t> int_child(const CloudNode& n, const char* key) {
    auto it = n.children.find(key);
    if (it == n.children.end() || !it->second.value) return std::nullopt;
    return std::get<std::int64_t>(*it->second.value);
  }

  // Signs in through the login panel and lets the 2 s "Logged In" run out.
  void sign_in_through_window(const std::string& email, const std::string& password = "secret1") {
    press_sign_in(email, password);
    seconds(2.1);
  }

  iconimage& garage() { return *iconimage::Instance(rt); }
  bool owned(int car) {
    for (int n : garage().unlockedcars)
      if (n == car) return true;
    return false;
  }

  Runtime rt;
};

}  // namespace account_test
