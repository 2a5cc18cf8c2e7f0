// The cloud profile: the load that every sign-in starts, with its three paths and a failed
// read, and the save with its writes, its label and the upload marker.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "account/FirebaseManager.h"
#include "tests/account/account_fixture.h"

namespace account_test {
namespace {

// Checks how a signed-in account's stored profile and the device's preferences are brought into
// line. Every sign-in through the window reads users/<id>. A profile with content overwrites the
// device, and an empty one either resets the device or is filled from it, depending on the
// firstlogin preference, where 5 marks a finished upload. Saving goes the other way and sets that
// marker only when all writes succeed. The tests step frames by hand to look between sending a
// request and its completion. The names below serve as both preference keys and profile keys.
constexpr const char* kCars[] = {"Tico", "e36", "Daciapr", "Politie", "autobuz", "Trophycar", "Adscar", "Hiddencar"};
// The trophy car's index in kCars, counting from 0, and the number the garage lists use for it.
// The value 5 stored under its preference below is a separate thing and means owned.
constexpr int kTrophycar = 5;

// One path through the load: the profile and marker it starts from, and the state it must leave.
// An expected value of -999 means the preference was never written, as that is the fixture's
// default.
struct LoadCase {
  const char* name;
  std::vector<std::pair<const char*, CloudValue>> profile;  // empty: an empty profile
  int firstlogin;
  bool read_fails;
  std::map<std::string, int> expected;  // preferences after the load
  bool trophycar_owned;                 // as the rebuilt garage lists show
  bool uploads;
};

// GoogleTest calls this to print the parameter in failure messages, which then show the case's
// name instead of raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class CloudLoad : public AccountMenu, public ::testing::WithParamInterface<LoadCase> {};

// The device before every sign-in: starters owned, the trophy car owned on the device only,
// trophies 40 and the no-ads flag set.
TEST_P(CloudLoad, SetsTheDeviceFromTheProfileThenRebuildsTheGarage) {
  const LoadCase& c = GetParam();
  const CloudAccount ann = make_account("ann@example.com", "Ann");
  for (const auto& [key, value] : c.profile) ASSERT_TRUE(cloud().server()->set_value({"users", ann.user_id, key}, value).ok());
  open_menu();
  // Confirms the starting state, so that ownership found after the load can only come from rebuilt
  // lists.
  ASSERT_FALSE(owned(kTrophycar));
  // Set behind the garage's back: only a rebuild of its lists can show them.
  rt.prefs().set_int("Trophycar", 5);
  rt.prefs().set_int("misiuni", 40);
  rt.prefs().set_int("dezads", 1);
  rt.prefs().set_int("firstlogin", c.firstlogin);
  // Only the database is made to fail; the sign-in still succeeds and goes on to send the read.
  if (c.read_fails) cloud().set_database_failing(true);
  press_sign_in("ann@example.com", "secret1");
  frames(1);  // signed in: the read goes out
  // The read was sent while the database was failing and still fails after this, since its outcome
  // is fixed when it is sent. Later requests work again.
  cloud().set_database_failing(false);
  frames(1);  // the read completes
  for (const auto& [key, value] : c.expected) EXPECT_EQ(pref(key.c_str()), value) << key;
  EXPECT_EQ(owned(kTrophycar), c.trophycar_owned);
  EXPECT_EQ(c.read_fails, rt.log().contains("Failed to register task with"));
  // The upload's writes are out when the garage is rebuilt, and land after.
  EXPECT_EQ(cloud().pending_count(), c.uploads ? std::size(kCars) + 2 : 0u);
  // Lets the ten upload writes land: eight cars, Trofee and NO_ADS. Until then firstlogin is still
  // 0, as the case's expected values say.
  frames(2);
  const CloudNode stored = profile_of(ann);
  if (c.uploads) {
    for (const char* car : kCars) EXPECT_EQ(int_child(stored, car), rt.prefs().get_int(car, 0)) << car;
    EXPECT_EQ(int_child(stored, "Trofee"), 40);
    EXPECT_EQ(int_child(stored, "NO_ADS"), 1);
    EXPECT_EQ(pref("firstlogin"), 5);
  } else {
    EXPECT_EQ(stored.children.size(), c.profile.size()) << "nothing is uploaded";
  }
}

// A profile with any content replaces the device's values, and keys it lacks become 0: OnlyNoAds
// drops the 40 trophies to 0 though firstlogin is 0. Trofee goes to misiuni and NO_ADS to dezads,
// while an unknown key like Retired is ignored. An empty profile with marker 5 resets the device
// to Daciapr and 6 trophies but keeps the no-ads flag; with marker 0 the device's values are
// uploaded. A failed read changes nothing, even with marker 5.
INSTANTIATE_TEST_SUITE_P(
    Paths, CloudLoad,
    ::testing::Values(
        LoadCase{"StoredProfile",
                 {{"Tico", std::int64_t{1}}, {"e36", std::int64_t{5}}, {"Trofee", std::int64_t{77}},
                  {"NO_ADS", std::int64_t{0}}, {"Retired", std::int64_t{9}}},
                 5, false,
                 {{"Tico", 1}, {"e36", 5}, {"Daciapr", 0}, {"Trophycar", 0}, {"misiuni", 77}, {"dezads", 0}, {"Retired", -999}},
                 false, false},
        LoadCase{"OnlyNoAds", {{"NO_ADS", std::int64_t{3}}}, 0, false,
                 {{"Tico", 0}, {"e36", 0}, {"Trophycar", 0}, {"misiuni", 0}, {"dezads", 3}, {"firstlogin", 0}}, false, false},
        LoadCase{"EmptyAfterAnUpload", {}, 5, false,
                 {{"Tico", 0}, {"e36", 0}, {"Trophycar", 0}, {"Daciapr", 5}, {"misiuni", 6}, {"dezads", 1}}, false, false},
        LoadCase{"EmptyNeverUploaded", {}, 0, false, {{"Trophycar", 5}, {"misiuni", 40}, {"dezads", 1}, {"firstlogin", 0}},
                 true, true},
        LoadCase{"ReadFails", {{"Trofee", std::int64_t{77}}}, 5, true, {{"Trophycar", 5}, {"misiuni", 40}, {"dezads", 1}},
                 true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountMenu, ProfileValuesThatAreNotThirtyTwoBitIntsReadAsZeroWithAWarning) {
  const CloudAccount ann = make_account("ann@example.com", "Ann");
  // INT_MAX and INT_MIN are the last values that fit; one step beyond either must read as 0. The
  // sums are done in 64 bits, so they do not overflow themselves.
  put_profile(ann, {{"Tico", CloudValue(std::int64_t{INT_MAX})},
                    {"e36", CloudValue(std::int64_t{INT_MAX} + 1)},
                    {"Daciapr", CloudValue(std::string("5"))},
                    {"Politie", CloudValue(2.5)},
                    {"Trofee", CloudValue(std::int64_t{INT_MIN} - 1)},
                    {"NO_ADS", CloudValue(std::int64_t{INT_MIN})}});
  // Gives autobuz a child instead of a value of its own, the one kind of mismatch put_profile
  // cannot write.
  ASSERT_TRUE(cloud().server()->set_value({"users", ann.user_id, "autobuz", "deeper"}, std::int64_t{1}).ok());
  open_menu();
  sign_in_through_window("ann@example.com");
  EXPECT_EQ(pref("Tico"), INT_MAX);
  // NO_ADS is only the profile's key; the value goes to the dezads preference and none is made
  // under this name.
  EXPECT_EQ(pref("NO_ADS"), -999);
  EXPECT_EQ(pref("dezads"), INT_MIN);
  for (const char* key : {"e36", "Daciapr", "Politie", "autobuz", "misiuni"}) EXPECT_EQ(pref(key), 0) << key;
  for (const char* key : {"e36", "Daciapr", "Politie", "autobuz", "Trofee"})
    EXPECT_TRUE(rt.log().has(LogLevel::Warning,
                             fmt::format("Cloud profile: \"{}\" is not a 32-bit whole number; it reads as 0", key)))
        << key;
  EXPECT_FALSE(rt.log().contains("\"Tico\" is not"));
}

// Starts each test signed in as Ann with the window open on her data, and with device values that
// differ from her stored profile.
class CloudSave : public AccountMenu {
 protected:
  void SetUp() override {
    ann = make_account("ann@example.com", "Ann");
    put_profile(ann, {{"Trofee", std::int64_t{1}}});  // a profile: the sign-in uploads nothing
    open_menu();
    sign_in_through_window("ann@example.com");
    tap("Canvas/MainMenu/Account");
    // Set after the sign-in, because its load would overwrite them. Ann's profile still holds 1
    // trophy against 25 here.
    rt.prefs().set_int("misiuni", 25);
    rt.prefs().set_int("Adscar", 2);
    // Cleared so that a test can see a complete save set it to 5.
    rt.prefs().set_int("firstlogin", 0);
    // Drops what the sign-in logged, so later counts cover the save alone.
    rt.log().clear();
  }
  std::string car_path(const char* car) const { return fmt::format("users/{}/{}", ann.user_id, car); }
  CloudAccount ann;
};

TEST_F(CloudSave, WritesEveryCarTheTrophiesTheFlagAndTheFieldsName) {
  type(in(kUser, "Username"), "Anna");
  tap(in(kUser, "Save"));
  // Eight cars, the trophies, the flag and the display name make 11. The upload at sign-in sends
  // 10, as it leaves the name out.
  EXPECT_EQ(cloud().pending_count(), std::size(kCars) + 3) << "every write is out within the press";
  frames(1);
  const CloudNode stored = profile_of(ann);
  for (const char* car : kCars) EXPECT_EQ(int_child(stored, car), rt.prefs().get_int(car, 0)) << car;
  EXPECT_EQ(int_child(stored, "Adscar"), 2);
  EXPECT_EQ(int_child(stored, "Trofee"), 25);
  EXPECT_EQ(int_child(stored, "NO_ADS"), 0) << "a flag never set writes 0";
  EXPECT_EQ(rt.log().count("SAVEDD"), std::size(kCars));
  EXPECT_EQ(text(in(kUser, "SaveStatus")), "Saved");
  EXPECT_EQ(color(in(kUser, "SaveStatus")), Color(0, 1, 0, 1));
  EXPECT_EQ(pref("firstlogin"), 5);
  EXPECT_EQ(cloud().server()->account(ann.user_id)->display_name, "Anna");
}

TEST_F(CloudSave, OneFailedWriteShowsTheFailureOnlyOnceEveryWriteHasCompleted) {
  cloud().fail_path(car_path("e36"));
  // The other writes land after one frame while this one takes three, so the result is known only
  // at the third.
  cloud().set_path_latency(car_path("e36"), 3);
  tap(in(kUser, "Save"));
  frames(2);
  EXPECT_EQ(text(in(kUser, "SaveStatus")), "") << "the trophies landed, but a car write is still out";
  frames(1);
  EXPECT_EQ(text(in(kUser, "SaveStatus")), "Failed,try again later");
  EXPECT_EQ(color(in(kUser, "SaveStatus")), Color(1, 0, 0, 1));
  EXPECT_EQ(pref("firstlogin"), 0) << "a later sign-in must still upload";
  // The writes are independent: those that succeeded stay stored although the save as a whole is
  // reported as failed.
  EXPECT_EQ(int_child(profile_of(ann), "Trofee"), 25);

  cloud().clear_path_failures();
  tap(in(kUser, "Save"));
  frames(3);
  EXPECT_EQ(text(in(kUser, "SaveStatus")), "Saved");
  EXPECT_EQ(pref("firstlogin"), 5);
}

TEST_F(CloudSave, AFailedSaveLeavesTheMarkerSoTheNextSignInUploadsInsteadOfResetting) {
  const CloudAccount bob = make_account("bob@example.com", "Bob");
  cloud().set_database_failing(true);
  // All the writes go out within the press, so the database needs to be failing only around it.
  tap(in(kUser, "Save"));
  cloud().set_database_failing(false);
  frames(2);
  EXPECT_EQ(text(in(kUser, "SaveStatus")), "Failed,try again later");
  tap(in(kUser, "SignOut"));
  // Bob's profile is empty and firstlogin is still 0, so his sign-in uploads the 25 trophies. With
  // the marker at 5 the load would have reset them to 6.
  sign_in_through_window("bob@example.com");
  EXPECT_EQ(pref("misiuni"), 25) << "the device's progress was uploaded, not wiped";
  EXPECT_EQ(int_child(profile_of(bob), "Trofee"), 25);
}

TEST_F(CloudSave, SignedOutOrUnderAnotherAccountTheSaveAndTheLoadTouchNothing) {
  rt.prefs().set_int("firstlogin", 5);
  tap(in(kUser, "SignOut"));
  FirebaseManager* account = at("Account").get<FirebaseManager>();
  // Called directly, since sign-out hides the panel with the Save button. Without a user neither
  // call may send a write.
  account->Save_All_Data();
  account->Savecars();
  EXPECT_EQ(cloud().pending_count(), 0u);

  // Another account signed in behind the window's back.
  make_account("eve@example.com", "Eve");
  // Signs in through the service alone, so the component still has no account of its own while the
  // service has a current user. A save must not then write this device's progress into Eve's
  // profile.
  auto eve = cloud().auth()->sign_in("eve@example.com", "secret1");
  frames(1);
  ASSERT_TRUE(eve.result());
  // At 0 again, so that a save wrongly taken as complete would show up as 5.
  rt.prefs().set_int("firstlogin", 0);
  account->Save_All_Data();
  EXPECT_EQ(cloud().pending_count(), 0u);
  frames(2);
  EXPECT_EQ(text(in(kUser, "SaveStatus")), "");
  EXPECT_EQ(pref("firstlogin"), 0);
  EXPECT_EQ(profile_of(**eve.result()).children.size(), 0u);

  // A sign-out while the load's read is out: the profile no longer belongs on the device.
  cloud().auth()->sign_out();
  tap("Canvas/MainMenu/Account");
  // Three frames per request open a gap between the sign-in completing and its read arriving, in
  // which the sign-out below falls.
  cloud().set_latency(3);
  press_sign_in("ann@example.com", "secret1");
  rt.run_frames(3, 0.02);  // signed in: the read is out
  cloud().auth()->sign_out();
  // Long enough for the read to arrive. Ann's stored Trofee is 1, so applying it would have
  // changed the 25.
  rt.run_frames(4, 0.02);
  EXPECT_EQ(pref("misiuni"), 25);
}

TEST_F(AccountMenu, TheUploadOfAnEmptyProfileKeepsTheAccountsOwnName) {
  make_account("old@example.com", "Old");
  const CloudAccount ann = make_account("ann@example.com", "Ann");
  open_menu();
  sign_in_through_window("old@example.com");
  tap("Canvas/MainMenu/Account");
  tap(in(kUser, "SignOut"));
  EXPECT_EQ(text(in(kUser, "Username")), "Old");
  // Puts the device back to never having uploaded, so Ann's empty profile takes the upload path
  // and not the reset.
  rt.prefs().set_int("firstlogin", 0);
  sign_in_through_window("ann@example.com");
  EXPECT_EQ(pref("firstlogin"), 5) << "the upload ran";
  // The name field still held Old when Ann signed in; had the upload sent the field's name as a
  // save does, her account would now be called Old.
  EXPECT_EQ(cloud().server()->account(ann.user_id)->display_name, "Ann");
  EXPECT_EQ(text(in(kUser, "Username")), "Ann");
}

}  // namespace
}  // namespace account_test
