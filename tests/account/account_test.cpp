// Registration, sign-in, the launch check, the display-name change and sign-out, played
// through the menu scene's account window.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "account/FirebaseManager.h"
#include "account/UIManager.h"
#include "tests/account/account_fixture.h"

namespace account_test {
namespace {

// Plays registration, sign-in, restored sessions, renaming and sign-out through the menu's
// controls, then checks the panel texts, the log and the accounts on the in-memory server. A press
// sends its request at once and the answer arrives in a later frame, so tests run frames between
// pressing and checking. Failures are armed on the cloud just before the press they should hit.
// Accounts made directly on the server stand for ones that existed before the launch.
TEST_F(AccountMenu, ServiceFailuresShowTheTextOfTheirCode) {
  struct Row {
    int code;
    const char* login;
    const char* reg;
  };
  // Codes such as 8 and 23 have a text on one panel only and fall back to the general failure on
  // the other. 99 and 0 match neither panel's list, so both show the fallback.
  const Row rows[] = {{8, "Login Failed!", "Email Already In Use"},  {11, "Invalid Email", "Register Failed!"},
                      {12, "Wrong Password", "Register Failed!"},    {14, "Account does not exist", "Register Failed!"},
                      {23, "Login Failed!", "Weak Password"},        {37, "Missing Email", "Missing Email"},
                      {38, "Missing Password", "Missing Password"},  {99, "Login Failed!", "Register Failed!"},
                      {0, "Login Failed!", "Register Failed!"}};
  open_menu();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    const std::string why = fmt::format("failure {}", r.code);
    // Armed for the next sign-in only. The typed e-mail and password are never empty, so a text
    // like Missing Email can only come from the code.
    cloud().fail_next(AuthOp::SignIn, {r.code, why});
    press_sign_in("a@example.com", "secret1");
    frames(1);
    EXPECT_EQ(text(in(kLogin, "Warning")), r.login);
    EXPECT_EQ(text(in(kLogin, "Confirm")), "");
    EXPECT_TRUE(shown(kLogin));
    EXPECT_EQ(text(in(kLogin, "Email")), "a@example.com") << "the fields keep their texts";
    EXPECT_TRUE(rt.log().has(LogLevel::Warning, "Failed to register task with " + why));

    cloud().fail_next(AuthOp::CreateAccount, {r.code, why});
    press_register("Ann", "a@example.com", "secret1", "secret1");
    frames(1);
    EXPECT_EQ(text(in(kRegister, "Warning")), r.reg);
    EXPECT_TRUE(shown(kRegister));
    // Returns to the login panel, where the next row starts; press_register opens the register
    // panel again when it finds it hidden.
    tap(in(kRegister, "Back"));
  }
}

TEST_F(AccountMenu, RegistrationChecksNameAndPasswordsBeforeAskingTheService) {
  struct Case {
    const char* what;
    const char* name;
    const char* email;
    const char* password;
    const char* again;
    const char* warning;
    bool asks;
  };
  // The first case breaks both rules and expects the name's warning, which fixes the order of the
  // checks. Only the name and the match of the passwords are judged locally; an empty e-mail is
  // left for the service to refuse.
  const Case cases[] = {
      {"empty name, passwords differ", "", "a@example.com", "secret1", "other12", "Missing Username", false},
      {"passwords differ in case only", "Ann", "a@example.com", "secret1", "Secret1", "Password Does Not Match!", false},
      {"empty e-mail goes to the service", "Ann", "", "secret1", "secret1", "Missing Email", true},
      {"a name of blanks passes", "  ", "blank@example.com", "secret1", "secret1", "", true},
  };
  open_menu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    press_register(c.name, c.email, c.password, c.again);
    // Read before any frame runs, so it counts only what the press itself sent.
    EXPECT_EQ(cloud().pending_count(), c.asks ? 1u : 0u);
    // Creating the account and setting its name are two requests, the second sent after the first
    // succeeds, so one frame would not be enough.
    frames(3);
    EXPECT_EQ(text(in(kRegister, "Warning")), c.warning);
  }
}

TEST_F(AccountMenu, RegistrationNamesTheAccountAndEndsOnAnEmptyLoginPanel) {
  open_menu();
  // Left in the login panel to show that a finished registration clears that panel's fields too.
  type(in(kLogin, "Email"), "left@over");
  press_register("Ann", "ann@example.com", "secret1", "secret1");
  frames(3);
  EXPECT_TRUE(shown(kLogin));
  EXPECT_FALSE(shown(kRegister));
  for (const char* f : {"Username", "Email", "Password", "PasswordAgain", "Warning"}) EXPECT_EQ(text(in(kRegister, f)), "") << f;
  for (const char* f : {"Email", "Password"}) EXPECT_EQ(text(in(kLogin, f)), "") << f;
  // Signing in on the server itself checks the stored password and name without giving the game's
  // own client a current user.
  auto signed_in = cloud().server()->sign_in("ann@example.com", "secret1");
  ASSERT_TRUE(signed_in.ok());
  EXPECT_EQ(signed_in.value->display_name, "Ann");
  EXPECT_FALSE(cloud().auth()->current_user()) << "the player signs in next";
  EXPECT_FALSE(profile_of(*signed_in.value).children.size()) << "registration writes no profile";
}

TEST_F(AccountMenu, AFailedNameStepLeavesTheAccountMadeAndTheNextTryFindsItTaken) {
  open_menu();
  // Lets the account creation succeed and fails only the step after it, which sets the display
  // name.
  cloud().fail_next(AuthOp::UpdateProfile, {0, "name refused"});
  press_register("Ann", "ann@example.com", "secret1", "secret1");
  frames(3);
  EXPECT_EQ(text(in(kRegister, "Warning")), "Username Set Failed!");
  EXPECT_TRUE(shown(kRegister));
  EXPECT_EQ(text(in(kRegister, "Username")), "Ann");
  // The fields still hold the same texts, so this press asks for the same e-mail again. The
  // account from the first try was not removed, and the service reports it as taken.
  tap(in(kRegister, "Register"));
  frames(2);
  EXPECT_EQ(text(in(kRegister, "Warning")), "Email Already In Use");
}

TEST_F(AccountMenu, SignInShowsLoggedInForTwoSecondsThenTheWindowClosesOnTheUserData) {
  make_account("ann@example.com", "Ann");
  open_menu();
  tap(in(kLogin, "ToRegister"));
  // Typed and abandoned, so that the later check can show a sign-in empties the register fields as
  // well.
  type(in(kRegister, "Username"), "typed");
  tap(in(kRegister, "Back"));
  // The account was made in lower case; the capitals must still find it, and the log and user
  // panel show the stored spelling.
  press_sign_in("ANN@example.com", "secret1");
  frames(1);
  EXPECT_TRUE(rt.log().has(LogLevel::Info, "User signed in successfully: Ann (ann@example.com)"));
  EXPECT_EQ(text(in(kLogin, "Confirm")), "Logged In");
  // About 1.9 s into the 2 s wait the login panel is still up; the further 0.2 s below brings it
  // to about 2.1 s, past the end.
  seconds(1.9);
  EXPECT_TRUE(shown(kLogin));
  EXPECT_EQ(text(in(kLogin, "Confirm")), "Logged In");
  seconds(0.2);
  EXPECT_FALSE(shown("Canvas/AccountWindow"));
  tap("Canvas/MainMenu/Account");
  EXPECT_TRUE(shown(kUser));
  EXPECT_FALSE(shown(kLogin));
  EXPECT_EQ(text(in(kUser, "Username")), "Ann");
  EXPECT_EQ(text(in(kUser, "Email")), "ann@example.com");
  EXPECT_EQ(text(in(kLogin, "Confirm")), "");
  for (const char* f : {"Email", "Password"}) EXPECT_EQ(text(in(kLogin, f)), "") << f;
  EXPECT_EQ(text(in(kRegister, "Username")), "");
  for (const LogLine& l : rt.log().lines()) EXPECT_EQ(l.text.find("secret1"), std::string::npos) << l.text;
}

TEST_F(AccountMenu, AnAccountRestoredAtLaunchShowsItsDataAndLoadsNoProfile) {
  const CloudAccount ann = make_account("ann@example.com", "Ann");
  put_profile(ann, {{"Trofee", std::int64_t{50}}});
  // Signing in before the menu opens leaves a current user for the launch check to find.
  auto in_before = cloud().auth()->sign_in("ann@example.com", "secret1");
  frames(1);
  ASSERT_TRUE(in_before.result());
  // Differs from the profile's Trofee of 50, so a profile load would be seen to replace it.
  rt.prefs().set_int("misiuni", 3);
  rt.prefs().set_int("primul", 1);  // the first-start bonus came on an earlier launch
  open_menu();
  frames(5);
  EXPECT_TRUE(shown(kUser));
  EXPECT_EQ(text(in(kUser, "Username")), "Ann");
  EXPECT_EQ(text(in(kUser, "Email")), "ann@example.com");
  EXPECT_TRUE(rt.log().has(LogLevel::Info, "Ann"));
  EXPECT_EQ(pref("misiuni"), 3);
}

TEST_F(AccountMenu, WithTheDependencyCheckFailingNothingIsAskedOfTheService) {
  // Must be set before the menu opens, since the check completes in the first frame.
  cloud().set_dependency_status(DependencyStatus::Disabled);
  open_menu();
  frames(3);
  EXPECT_EQ(rt.log().count("Could not resolve all Firebase dependencies: Disabled"), 1u);
  EXPECT_FALSE(rt.log().has("Setting up Firebase Auth"));
  for (const char* panel : {kLogin, kRegister, kUser}) EXPECT_FALSE(shown(panel)) << panel;

  // The panels are reachable through the scene's own switcher; the requests go nowhere.
  UIManager::instance(rt)->LoginScreen();
  press_sign_in("a@example.com", "secret1");
  EXPECT_EQ(cloud().pending_count(), 0u);
  // The name check needs no service, so its warning appears even though nothing can be sent.
  press_register("", "a@example.com", "secret1", "secret1");
  EXPECT_EQ(text(in(kRegister, "Warning")), "Missing Username");
  type(in(kRegister, "Username"), "Ann");
  // Only the name was missing, and the other fields kept their texts, so this press passes the
  // local checks and reaches the point where the request would go out.
  tap(in(kRegister, "Register"));
  EXPECT_EQ(cloud().pending_count(), 0u);
  frames(3);
  EXPECT_FALSE(cloud().server()->account_by_email("a@example.com"));
}

TEST_F(AccountMenu, RenameChangesTheSignedInAccountOnlyAndSignOutKeepsTheGarage) {
  const CloudAccount ann = make_account("ann@example.com", "Ann");
  open_menu();
  sign_in_through_window("ann@example.com");
  tap("Canvas/MainMenu/Account");
  type(in(kUser, "Username"), "Anna");
  tap(in(kUser, "Rename"));
  frames(2);
  EXPECT_EQ(cloud().server()->account(ann.user_id)->display_name, "Anna");

  // Taken after the sign-in, which may itself change the preferences, so the comparison below
  // covers the sign-out alone.
  const int trophies = pref("misiuni");
  const int e36 = pref("e36");
  tap(in(kUser, "SignOut"));
  EXPECT_TRUE(shown(kLogin));
  EXPECT_FALSE(shown(kUser));
  EXPECT_FALSE(cloud().auth()->current_user());
  EXPECT_EQ(pref("misiuni"), trophies);
  EXPECT_EQ(pref("e36"), e36);
  EXPECT_EQ(text(in(kUser, "Username")), "Anna") << "sign-out leaves the user-data panel's texts";

  // Signed out, the rename sends nothing.
  at(in(kUser, "Username")).get<InputField>()->set_text("Mallory");
  // The user-data panel is hidden after sign-out, so the handler is called directly. The name set
  // in the field must reach neither the service nor Ann's account.
  at("Account").get<FirebaseManager>()->SaveDataButton();
  EXPECT_EQ(cloud().pending_count(), 0u);
  frames(2);
  EXPECT_EQ(cloud().server()->account(ann.user_id)->display_name, "Anna");
}

}  // namespace
}  // namespace account_test
