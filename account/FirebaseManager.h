#pragma once
// The account component of the menu scene: the launch check, sign-in, registration, the
// display-name change and sign-out on the authentication service, and the cloud profile
// (the car unlock counters, trophies and no-ads flag) saved to and loaded from the realtime
// database. Every request is issued within its handler; its routine polls it once a frame.
//
// The cloud steps act only for the account that the service has signed in: after sign-out,
// `User` still names the last account, but the save, the rename and the cloud load then end
// without touching the database, the save label or the upload marker.
#include <memory>
#include <optional>
#include <string>

#include "platform/cloud/cloud.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/controls.h"

class GameData;

class FirebaseManager : public platform::Component {
 public:
  // ---- Firebase
  platform::DependencyStatus dependencyStatus{};  // nothing reads it
  platform::DatabaseRef DBreference;

  // ---- Login
  platform::Ref<platform::InputField> emailLoginField;
  platform::Ref<platform::InputField> passwordLoginField;
  platform::Ref<platform::Label> warningLoginText;
  platform::Ref<platform::Label> confirmLoginText;

  // ---- Canvas
  platform::Ref<platform::SceneObject> Canvas;  // the account window

  // ---- Register
  platform::Ref<platform::InputField> usernameRegisterField;
  platform::Ref<platform::InputField> emailRegisterField;
  platform::Ref<platform::InputField> passwordRegisterField;
  platform::Ref<platform::InputField> passwordRegisterVerifyField;
  platform::Ref<platform::Label> warningRegisterText;

  // ---- UserData
  platform::Ref<platform::InputField> usernameField;
  platform::Ref<platform::InputField> xpField, killsField, deathsField;  // scoreboard inputs, unread
  platform::Ref<platform::SceneObject> scoreElement;                      // scoreboard row template, unread
  platform::Ref<platform::SceneObject> scoreboardContent;                 // unread
  platform::Ref<platform::Label> email;

  // ---- Canvas
  platform::Ref<platform::SceneObject> userdata, loginscreen;  // unread
  platform::Ref<platform::Label> saveStatutText;
  platform::Ref<platform::SceneObject> carholder;  // the older car list, children with savecar
  std::shared_ptr<GameData> data;

  void LoginButton();
  void RegisterButton();
  void SignOutButton();
  void SaveDataButton();
  void AuthState();
  void ClearLoginFeilds();
  void ClearRegisterFeilds();
  void Save_All_Data();
  void Savecars();

 protected:
  void on_wake() override;

 private:
  // The writes of one save: the label and the upload marker wait for all of them.
  struct SaveBatch {
    int pending = 0;
    bool failed = false;
  };

  platform::Routine CheckDependencies(platform::CloudTask<platform::DependencyStatus> task);
  void InitializeFirebase();
  platform::Routine Login(std::string _email, std::string _password);
  platform::Routine Register(std::string _email, std::string _password, std::string _username);
  platform::Routine UpdateUsernameAuth(std::string _username);
  platform::Routine Update_Cars(std::string key, int value, std::shared_ptr<SaveBatch> batch);
  platform::Routine UpdateTrofee(std::shared_ptr<SaveBatch> batch);
  platform::Routine SaveNoAds(std::shared_ptr<SaveBatch> batch);
  platform::Routine LoadUserData();

  // The save; the upload of an empty profile sends no display name (the field may still
  // hold an earlier account's name).
  void save_all(bool send_name);
  void save_cars(const std::shared_ptr<SaveBatch>& batch);
  // users/<id>/<key> of `User`.
  platform::DatabaseRef profile(std::string_view key) const;
  // `User` is the account the service has signed in now.
  bool signed_in_as_user() const;
  void log_failure(const platform::CloudError* error);
  void count_write(const std::shared_ptr<SaveBatch>& batch, bool ok);
  void apply_profile(const platform::DataSnapshot& snapshot);
  void reset_older_cars();
  // A child of the profile as a 32-bit int: 0 when missing, or (with a warning) not one.
  int profile_int(const platform::DataSnapshot& snapshot, std::string_view key);

  platform::AuthService* auth = nullptr;
  std::optional<platform::CloudAccount> User;
};
