// The panel switcher, the start-up component and the scoreboard row in a small scene of their
// own, and the account window's controls in the game's menu scene.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "account/FirebaseManager.h"
#include "account/ScoreElement.h"
#include "account/UIManager.h"
#include "account/firebaseinitialize.h"
#include "platform/cloud/cloud.h"
#include "platform/core/runtime.h"
#include "platform/ui/controls.h"
#include "tests/account/account_fixture.h"

namespace account_test {
namespace {

// Runs the panel switcher, the start-up component and a score row in a bare scene, then checks the
// account window's wiring in the real menu. The fixture registers build as scene 1, and open loads
// it and steps one frame so that the components wake before a test looks at them. Tests load the
// scene again to see what a second visit does, while the log and the initialized counter carry on
// across visits. The last test uses the AccountMenu fixture instead and compares handler names.
class AccountParts : public ::testing::Test {
 protected:
  AccountParts() {
    rt.register_scene(1, "Parts", [this](Runtime& r) { build(r); });
  }
  void build(Runtime& r) {
    login = &r.create_object("Login");
    reg = &r.create_object("Register");
    user = &r.create_object("UserData");
    entry = &r.create_object("Entry");
    // Starts hidden, so finding it active later shows that a switcher woke and turned it on.
    entry->set_active(false);
    // Two switchers share the same panels; Switcher is created first and is the one expected to
    // stay the instance.
    for (const char* name : {"Switcher", "Second"}) {
      auto& ui = r.create_object(name).add<UIManager>();
      ui.loginUI = *login;
      ui.registerUI = *reg;
      ui.userDataUI = *user;
      ui.registerbutton = *entry;
    }
    auto& init = r.create_object("Init").add<firebaseinitialize>();
    // The counter belongs to the fixture, not the scene, so it adds up over every load.
    init.onFirebaseInitialized.add([this] { ++initialized; });
    SceneObject& row = r.create_object("Row");
    auto& score = row.add<ScoreElement>();
    score.usernameText = r.create_object("Name", &row).add<Text>();
    score.killsText = r.create_object("Kills", &row).add<Text>();
    score.deathsText = r.create_object("Deaths", &row).add<Text>();
    score.xpText = r.create_object("Xp", &row).add<Text>();
  }
  void open() {
    rt.open_scene_now(1);
    rt.step(0.02);
  }
  Runtime rt;
  // Each build sets these pointers again, so after a reload they refer to the new scene's objects,
  // not the ones gone with the old scene.
  SceneObject* login = nullptr;
  SceneObject* reg = nullptr;
  SceneObject* user = nullptr;
  SceneObject* entry = nullptr;
  int initialized = 0;
};

TEST_F(AccountParts, ASecondSwitcherRemovesOnlyItselfAndTheFirstKeepsSwitching) {
  open();
  EXPECT_TRUE(entry->active_self());
  EXPECT_EQ(rt.log().count("Instance already exists, destroying object!"), 1u);
  SceneObject* second = rt.find_path("Second");
  ASSERT_NE(second, nullptr) << "its object stays";
  EXPECT_EQ(second->get<UIManager>(), nullptr);
  ASSERT_EQ(UIManager::instance(rt).get(), rt.find_path("Switcher")->get<UIManager>());

  struct Step {
    void (UIManager::*show)();
    bool login, reg, user;
  };
  // The steps run in sequence on one switcher, so each also proves that the panel shown before it
  // was hidden. ClearScreen comes last and must leave all three off.
  for (const Step& s : {Step{&UIManager::RegisterScreen, false, true, false}, Step{&UIManager::UserDataScreen, false, false, true},
                        Step{&UIManager::LoginScreen, true, false, false}, Step{&UIManager::ClearScreen, false, false, false}}) {
    (UIManager::instance(rt).get()->*s.show)();
    EXPECT_EQ(login->active_self(), s.login);
    EXPECT_EQ(reg->active_self(), s.reg);
    EXPECT_EQ(user->active_self(), s.user);
  }

  // The next visit's switcher takes the place of the one gone with its scene.
  rt.load_scene(1);
  rt.step(0.02);
  EXPECT_NE(UIManager::instance(rt).get(), nullptr);
  // One message per visit makes two. Had the first visit's switcher still counted as the instance,
  // both new ones would have removed themselves and the count would be three.
  EXPECT_EQ(rt.log().count("Instance already exists, destroying object!"), 2u);
}

TEST_F(AccountParts, TheStartUpComponentRaisesItsEventOnlyWhenTheServiceIsAvailable) {
  open();
  EXPECT_EQ(initialized, 1);
  EXPECT_TRUE(rt.log().has(LogLevel::Info, "Firebase: Available :)"));

  // The status must change before the reload, because the new scene's component runs its own check
  // as it starts.
  rt.service<Cloud>().set_dependency_status(DependencyStatus::Unreachable);
  rt.load_scene(1);
  rt.run_frames(3, 0.02);
  // Still 1 from the first opening: the failed check logs an error and raises nothing.
  EXPECT_EQ(initialized, 1);
  EXPECT_TRUE(rt.log().has(LogLevel::Error, "Could not resolve all Firebase dependencies: Unreachable"));
}

TEST_F(AccountParts, AScoreRowShowsTheNameAndTheThreeNumbers) {
  open();
  // A negative number and 2147483647, the largest 32-bit int, must both come out as plain digits.
  rt.find_path("Row")->get<ScoreElement>()->NewScoreElement("Ann", 3, -1, 2147483647);
  const std::map<std::string, std::string> shown = {{"Row/Name", "Ann"}, {"Row/Kills", "3"}, {"Row/Deaths", "-1"},
                                                    {"Row/Xp", "2147483647"}};
  for (const auto& [path, text] : shown) EXPECT_EQ(rt.find_path(path)->get<Label>()->text, text) << path;
}

TEST_F(AccountMenu, EveryAccountHandlerIsBoundToAControlOfTheMenu) {
  open_menu();
  const std::map<std::string, std::vector<std::string>> bound = {
      {"Canvas/MainMenu/Account", {"SceneObject.set_active"}},
      {"Canvas/AccountWindow/Close", {"SceneObject.set_active"}},
      {in(kLogin, "SignIn"), {"FirebaseManager.LoginButton"}},
      {in(kLogin, "ToRegister"), {"UIManager.RegisterScreen"}},
      {in(kRegister, "Register"), {"FirebaseManager.RegisterButton"}},
      {in(kRegister, "Back"), {"UIManager.LoginScreen"}},
      {in(kUser, "Rename"), {"FirebaseManager.SaveDataButton"}},
      {in(kUser, "Save"), {"FirebaseManager.Save_All_Data"}},
      {in(kUser, "SignOut"), {"FirebaseManager.SignOutButton"}},
  };
  // The whole handler list is compared, so an extra or doubled binding fails as well as a missing
  // one.
  for (const auto& [path, names] : bound) EXPECT_EQ(at(path).get<Button>()->bound_handlers(), names) << path;

  // The entry button shows once the switcher wakes, and opens the window it closed.
  EXPECT_TRUE(shown("Canvas/MainMenu/Account"));
  EXPECT_TRUE(shown("Canvas/AccountWindow"));
  EXPECT_TRUE(shown(kLogin));
  tap("Canvas/AccountWindow/Close");
  EXPECT_FALSE(shown("Canvas/AccountWindow"));
  // Close and Account only switch the window object, so the login panel inside keeps its own state
  // and is there again on reopening.
  tap("Canvas/MainMenu/Account");
  EXPECT_TRUE(shown(kLogin));
  for (const std::string& path : {in(kLogin, "Password"), in(kRegister, "Password"), in(kRegister, "PasswordAgain")})
    EXPECT_TRUE(at(path).get<InputField>()->password) << path << " shows its text masked";
  EXPECT_FALSE(at(in(kLogin, "Email")).get<InputField>()->password);
  // The account component reads the garage's older car list.
  EXPECT_TRUE(rt.log().has(LogLevel::Info, "3"));
}

}  // namespace
}  // namespace account_test
