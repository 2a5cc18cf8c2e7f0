/*
 * Connects the account window to the authentication service and the realtime database. On wake it
 * waits for the dependency check, fetches the service handles and picks the login or user-data
 * panel from the session already present. Buttons hand the field texts to routines that send a
 * request, wait for it, then update `User`, the labels and the panels. A login also starts the
 * cloud load, which copies the profile into local preferences, resets them or uploads them. Saves
 * run the other way, from preferences to the database, with one shared batch collecting the
 * outcomes. `auth` is null until the check succeeds, and until then no request is sent.
 */
#include "account/FirebaseManager.h"

#include <cstdint>
#include <limits>
#include <variant>

#include <fmt/format.h>

#include "account/UIManager.h"
#include "common/names.h"
#include "common/show.h"
#include "garage/GameData.h"
#include "garage/iconimage.h"
#include "garage/savecar.h"
#include "platform/core/runtime.h"
#include "platform/math/color.h"

// Sections: helpers · launch check · sign-in · registration · name and sign-out · cloud save
//           · cloud load

using namespace platform;

namespace {

// How long "Logged In" stays readable before Login hides the window.
constexpr double kLoggedInSeconds = 2.0;
// LoadUserData only tests the stored marker for being non-zero.
constexpr int kUploadedMarker = 5;
constexpr int kResetTrophies = 6;

// Sign-in and registration map codes separately, so one code can read differently in each; a code
// without a case gets the general failure text.
const char* login_text(int code) {
  switch (code) {
    case auth_error::kInvalidEmail: return "Invalid Email";
    case auth_error::kWrongPassword: return "Wrong Password";
    case auth_error::kUserNotFound: return "Account does not exist";
    case auth_error::kMissingEmail: return "Missing Email";
    case auth_error::kMissingPassword: return "Missing Password";
    default: return "Login Failed!";
  }
}

const char* register_text(int code) {
  switch (code) {
    case auth_error::kEmailAlreadyInUse: return "Email Already In Use";
    case auth_error::kWeakPassword: return "Weak Password";
    case auth_error::kMissingEmail: return "Missing Email";
    case auth_error::kMissingPassword: return "Missing Password";
    default: return "Register Failed!";
  }
}

// An unset label is skipped, so callers can report a result without checking which labels the
// scene has wired.
void set_text(const Ref<Label>& label, std::string text) {
  if (Label* l = label.get()) l->text = std::move(text);
}

void set_field(const Ref<InputField>& field, std::string text) {
  if (InputField* f = field.get()) f->set_text(std::move(text));
}

// An unset field reads as empty text, which Register then treats like a field left blank.
std::string field_text(const Ref<InputField>& field) {
  const InputField* f = field.get();
  return f != nullptr ? f->text() : std::string();
}

}  // namespace

void FirebaseManager::log_failure(const CloudError* error) {
  rt().log().warning(fmt::format("Failed to register task with {}", error != nullptr ? error->message : "an unknown error"));
}

// Compares ids because `User` is never reset after a sign-out. A null service, no `User`, no
// current session or a different id all give false, so a true result also means that `auth` and
// `User` can be dereferenced.
bool FirebaseManager::signed_in_as_user() const {
  if (auth == nullptr || !User) return false;
  const auto& current = auth->current_user();
  return current && current->user_id == User->user_id;
}

// ---- Launch check ----------------------------------------------------------------------

void FirebaseManager::on_wake() {
  CloudTask<DependencyStatus> task = rt().service<Cloud>().check_dependencies();
  const SceneObject* holder = carholder.get();
  rt().log().info(fmt::format("{}", holder != nullptr ? holder->child_count() : 0));
  start_routine(CheckDependencies(task));
}

Routine FirebaseManager::CheckDependencies(CloudTask<DependencyStatus> task) {
  const std::function<bool()> ready = task.completion();
  co_await wait_until(ready);
  // A check that ends without a result counts as Unreachable, so the start-up stops below and
  // `auth` stays null.
  dependencyStatus = task.result() ? *task.result() : DependencyStatus::Unreachable;
  if (dependencyStatus != DependencyStatus::Available) {
    rt().log().error(fmt::format("Could not resolve all Firebase dependencies: {}", to_string(dependencyStatus)));
    co_return;
  }
  InitializeFirebase();
}

void FirebaseManager::InitializeFirebase() {
  rt().log().info("Setting up Firebase Auth");
  Cloud& cloud = rt().service<Cloud>();
  auth = cloud.auth();
  DBreference = cloud.database_root();
  if (auth != nullptr) AuthState();
}

// Restores a session the service already holds, without a new login. It fills the user-data panel
// but starts no cloud load; only Login does that.
void FirebaseManager::AuthState() {
  if (auth == nullptr) return;
  const auto& current = auth->current_user();
  if (!current) {
    if (UIManager* ui = UIManager::instance(rt()).get()) ui->LoginScreen();
    return;
  }
  User = *current;
  rt().log().info(User->display_name);
  set_field(usernameField, User->display_name);
  set_text(email, User->email);
  if (UIManager* ui = UIManager::instance(rt()).get()) ui->UserDataScreen();
}

// ---- Sign-in ---------------------------------------------------------------------------

void FirebaseManager::LoginButton() {
  start_routine(Login(field_text(emailLoginField), field_text(passwordLoginField)));
}

// The strings are taken by value because the routine outlives the button handler whose temporaries
// they came from.
Routine FirebaseManager::Login(std::string _email, std::string _password) {
  if (auth == nullptr) co_return;
  CloudTask<std::optional<CloudAccount>> task = auth->sign_in(std::move(_email), std::move(_password));
  const std::function<bool()> ready = task.completion();
  co_await wait_until(ready);
  if (task.is_faulted()) {
    log_failure(task.error());
    set_text(warningLoginText, login_text(task.error()->code));
    co_return;
  }
  // A task can finish without a fault and still carry no account; the routine then ends with the
  // login panel and its labels as they were.
  if (task.result() == nullptr || !*task.result()) co_return;
  User = **task.result();
  rt().log().info(fmt::format("User signed in successfully: {} ({})", User->display_name, User->email));
  set_text(warningLoginText, "");
  set_text(confirmLoginText, "Logged In");
  // Runs alongside the wait below, so the "Logged In" message does not delay the profile read, and
  // a slow read does not hold the window open.
  start_routine(LoadUserData());

  co_await wait_seconds(kLoggedInSeconds);
  show(Canvas, false);
  // `User` is read again after the wait. It is assigned in several places but never reset, so it
  // still holds an account here.
  set_field(usernameField, User->display_name);
  set_text(email, User->email);
  if (UIManager* ui = UIManager::instance(rt()).get()) ui->UserDataScreen();
  set_text(confirmLoginText, "");
  ClearLoginFeilds();
  ClearRegisterFeilds();
}

// ---- Registration ----------------------------------------------------------------------

void FirebaseManager::RegisterButton() {
  start_routine(Register(field_text(emailRegisterField), field_text(passwordRegisterField),
                         field_text(usernameRegisterField)));
}

// The checks run from local to remote: a missing name or two different passwords end the routine
// with a warning before any account is created. Creating the account and naming it are two
// requests, each with its own wait and its own failure text.
Routine FirebaseManager::Register(std::string _email, std::string _password, std::string _username) {
  if (_username.empty()) {
    set_text(warningRegisterText, "Missing Username");
    co_return;
  }
  if (field_text(passwordRegisterField) != field_text(passwordRegisterVerifyField)) {
    set_text(warningRegisterText, "Password Does Not Match!");
    co_return;
  }
  if (auth == nullptr) co_return;
  CloudTask<std::optional<CloudAccount>> created = auth->create_account(std::move(_email), std::move(_password));
  const std::function<bool()> ready = created.completion();
  co_await wait_until(ready);
  if (created.is_faulted()) {
    log_failure(created.error());
    set_text(warningRegisterText, register_text(created.error()->code));
    co_return;
  }
  if (created.result() == nullptr || !*created.result()) co_return;
  // The account exists from here on. If the naming request below fails, `User` already refers to
  // the new account and only the name is missing.
  User = **created.result();
  const std::string id = User->user_id;

  // `_username` is passed without a move because it is needed again after the wait.
  CloudTask<CloudDone> named = auth->update_display_name(*User, _username);
  const std::function<bool()> named_ready = named.completion();
  co_await wait_until(named_ready);
  if (named.is_faulted()) {
    log_failure(named.error());
    set_text(warningRegisterText, "Username Set Failed!");
    co_return;
  }
  // The profile now carries the name; keep ours in step, as the service's account object would.
  if (User && User->user_id == id) User->display_name = _username;
  // Registration ends at the login panel and loads no profile; the player's next login does that.
  if (UIManager* ui = UIManager::instance(rt()).get()) ui->LoginScreen();
  set_text(warningRegisterText, "");
  ClearRegisterFeilds();
  ClearLoginFeilds();
}

// ---- Display name and sign-out ----------------------------------------------------------

void FirebaseManager::SaveDataButton() { start_routine(UpdateUsernameAuth(field_text(usernameField))); }

Routine FirebaseManager::UpdateUsernameAuth(std::string _username) {
  if (!signed_in_as_user()) co_return;
  // The id is copied before the wait because another login may replace `User` meanwhile. If
  // account A's rename finishes after B has logged in, the ids differ and B's name is left alone.
  const std::string id = User->user_id;
  CloudTask<CloudDone> task = auth->update_display_name(*User, _username);
  const std::function<bool()> ready = task.completion();
  co_await wait_until(ready);
  if (task.is_faulted()) {
    log_failure(task.error());
    co_return;
  }
  if (User && User->user_id == id) User->display_name = _username;
}

// `User` keeps the last account; what stops later saves is the session check in signed_in_as_user.
// The fields are cleared so that typed passwords do not stay in the window.
void FirebaseManager::SignOutButton() {
  if (auth == nullptr) return;
  auth->sign_out();
  if (UIManager* ui = UIManager::instance(rt()).get()) ui->LoginScreen();
  ClearRegisterFeilds();
  ClearLoginFeilds();
}

void FirebaseManager::ClearLoginFeilds() {
  set_field(emailLoginField, "");
  set_field(passwordLoginField, "");
}

void FirebaseManager::ClearRegisterFeilds() {
  set_field(usernameRegisterField, "");
  set_field(emailRegisterField, "");
  set_field(passwordRegisterField, "");
  set_field(passwordRegisterVerifyField, "");
}

// ---- Cloud save ------------------------------------------------------------------------

DatabaseRef FirebaseManager::profile(std::string_view key) const {
  return DBreference.child("users").child(User->user_id).child(key);
}

void FirebaseManager::Save_All_Data() { save_all(true); }

// Starts the writes of one batch. With two cars that makes four: two counters, the trophies and
// the no-ads flag. The rename is not part of the batch, so its failure changes neither the save
// label nor the marker.
void FirebaseManager::save_all(bool send_name) {
  if (!signed_in_as_user()) return;
  // Shared ownership, because the routines holding the batch go on after this method has returned.
  auto batch = std::make_shared<SaveBatch>();
  save_cars(batch);
  start_routine(UpdateTrofee(batch));
  if (send_name) start_routine(UpdateUsernameAuth(field_text(usernameField)));
  start_routine(SaveNoAds(batch));
}

// Without a batch the car writes are only logged: no label changes and no upload marker is set.
void FirebaseManager::Savecars() { save_cars(nullptr); }

void FirebaseManager::save_cars(const std::shared_ptr<SaveBatch>& batch) {
  if (!data) return;
  // A car with no stored preference is uploaded as 0.
  for (const Vehicul& v : data->vehiculs) start_routine(Update_Cars(v.CarSaveName, rt().prefs().get_int(v.CarSaveName, 0), batch));
}

// Each finished write reports here once. With four pending, the first three reports only lower the
// count and the fourth sets the label. A failure is kept whatever the order, so one failed write
// out of four gives the red text and leaves the marker unset.
void FirebaseManager::count_write(const std::shared_ptr<SaveBatch>& batch, bool ok) {
  if (!batch) return;
  batch->failed = batch->failed || !ok;
  if (--batch->pending > 0) return;
  if (Label* l = saveStatutText.get()) {
    l->text = batch->failed ? "Failed,try again later" : "Saved";
    l->color = batch->failed ? Color(1, 0, 0, 1) : Color(0, 1, 0, 1);
  }
  // The marker says this device's progress is in the cloud: only a save that fully landed.
  if (!batch->failed) rt().prefs().set_int(pref::firstlogin, kUploadedMarker);
}

Routine FirebaseManager::Update_Cars(std::string key, int value, std::shared_ptr<SaveBatch> batch) {
  if (!signed_in_as_user()) co_return;
  CloudTask<CloudDone> task = profile(key).set_int(value);
  // Counted only once the request is out, so a routine that stopped at the sign-in check leaves
  // the batch nothing to wait for.
  if (batch) ++batch->pending;
  const std::function<bool()> ready = task.completion();
  co_await wait_until(ready);
  if (task.is_faulted()) log_failure(task.error());
  else rt().log().warning("SAVEDD");
  count_write(batch, !task.is_faulted());
}

// Unlike Update_Cars, this and SaveNoAds use the batch without a null check, so they must be
// started with one, as save_all does.
Routine FirebaseManager::UpdateTrofee(std::shared_ptr<SaveBatch> batch) {
  if (!signed_in_as_user()) co_return;
  CloudTask<CloudDone> task = profile("Trofee").set_int(rt().prefs().get_int(pref::misiuni, 0));
  ++batch->pending;
  const std::function<bool()> ready = task.completion();
  co_await wait_until(ready);
  if (task.is_faulted()) log_failure(task.error());
  count_write(batch, !task.is_faulted());
}

Routine FirebaseManager::SaveNoAds(std::shared_ptr<SaveBatch> batch) {
  if (!signed_in_as_user()) co_return;
  CloudTask<CloudDone> task = profile("NO_ADS").set_int(rt().prefs().get_int(pref::dezads, 0));
  ++batch->pending;
  const std::function<bool()> ready = task.completion();
  co_await wait_until(ready);
  if (task.is_faulted()) log_failure(task.error());
  count_write(batch, !task.is_faulted());
}

// ---- Cloud load ------------------------------------------------------------------------

Routine FirebaseManager::LoadUserData() {
  if (!signed_in_as_user()) co_return;
  const std::string id = User->user_id;
  CloudTask<DataSnapshot> task = DBreference.child("users").child(id).get();
  const std::function<bool()> ready = task.completion();
  co_await wait_until(ready);
  // Signed out, or another account in, while the read was out: the profile is not the device's now.
  if (!signed_in_as_user() || User->user_id != id) co_return;
  if (task.is_faulted()) {
    log_failure(task.error());
  } else if (task.result()->exists()) {
    apply_profile(*task.result());
  } else if (rt().prefs().get_int(pref::firstlogin, 0) != 0) {
    reset_older_cars();
  } else {
    save_all(false);
  }
  // Reached after a failed read too, but not when the account changed during the wait.
  if (iconimage* garage = iconimage::Instance(rt()).get()) garage->LoadData();
}

// Overwrites rather than merges: a car stored locally as 1 but absent from the profile becomes 0.
// Likewise a profile with Trofee 12 and no NO_ADS stores 12 trophies and clears the no-ads flag.
void FirebaseManager::apply_profile(const DataSnapshot& snapshot) {
  PreferenceStore& prefs = rt().prefs();
  if (data)
    for (const Vehicul& v : data->vehiculs) prefs.set_int(v.CarSaveName, profile_int(snapshot, v.CarSaveName));
  prefs.set_int(pref::misiuni, profile_int(snapshot, "Trofee"));
  prefs.set_int(pref::dezads, profile_int(snapshot, "NO_ADS"));
}

// The keys come from the `savecar` children in the scene, not from `data`; children without that
// component are skipped. The no-ads flag and the upload marker are left as they are.
void FirebaseManager::reset_older_cars() {
  PreferenceStore& prefs = rt().prefs();
  if (SceneObject* holder = carholder.get())
    for (std::size_t i = 0; i < holder->child_count(); ++i)
      if (const savecar* entry = holder->child(i)->get<savecar>()) prefs.set_int(entry->nume, 0);
  prefs.set_int(pref::misiuni, kResetTrophies);
}

int FirebaseManager::profile_int(const DataSnapshot& snapshot, std::string_view key) {
  const DataSnapshot child = snapshot.child(key);
  if (!child.exists()) return 0;
  const CloudValue* v = child.value();
  const auto* i = v != nullptr ? std::get_if<std::int64_t>(v) : nullptr;
  // The range is tested before the cast, so 2147483647 is kept while 2147483648 gives the warning
  // and 0. Values of another type, such as text, take the same path; a missing key returned 0
  // earlier without a warning.
  if (i != nullptr && *i >= std::numeric_limits<std::int32_t>::min() && *i <= std::numeric_limits<std::int32_t>::max())
    return static_cast<int>(*i);
  rt().log().warning(fmt::format("Cloud profile: \"{}\" is not a 32-bit whole number; it reads as 0", key));
  return 0;
}
