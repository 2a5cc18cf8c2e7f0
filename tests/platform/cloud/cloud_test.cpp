/*
 * Exercises the cloud service from the outside: accounts and sign-in, the database under each
 * user, sessions kept on a device, injected failures and a file that cannot be opened. Requests
 * return tasks that complete on a later frame, so a test makes the call, steps frames through
 * finish and then reads the result or the error. Installing a new Cloud into a runtime plays a
 * restart, and a second runtime plays a second device; they meet through the same server file.
 * Making an account does not sign it in, so tests that use the database sign in first.
 */
#include "platform/cloud/cloud.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "platform/core/runtime.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A directory for one test, removed with the object. The process id and the test's name are part
// of its path, so tests running side by side do not share files.
class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = fmt::format("cargame-cloud-{}-{}-{}", ::getpid(), info->test_suite_name(), info->name());
    // Names of parameterised tests contain slashes, which would otherwise turn into nested
    // directories.
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = fs::temp_directory_path() / name;
    // Clears what an aborted run may have left under the same name.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Reads in binary mode so that the bytes compare exactly. A file that cannot be opened gives an
// empty string.
std::string file_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Runs frames until the task completes (at most a few).
template <class T>
void finish(Runtime& rt, const CloudTask<T>& task) {
  // The limit turns a task that never completes into a failed test instead of an endless loop.
  for (int i = 0; i < 10 && !task.is_completed(); ++i) rt.step(0.02);
  // A failed ASSERT returns from this helper only; the calling test goes on.
  ASSERT_TRUE(task.is_completed());
}

class CloudTest : public ::testing::Test {
 protected:
  Cloud& cloud() { return rt.service<Cloud>(); }
  AuthService& auth() { return *cloud().auth(); }

  // Makes an account and waits for it, without signing in. On failure the test is marked failed
  // with the service's message and an empty account is returned, so both the result pointer and
  // what it points to are checked before the double dereference. The default password matches the
  // one in sign_in.
  CloudAccount make_account(const std::string& email, const std::string& password = "secret1") {
    auto t = auth().create_account(email, password);
    finish(rt, t);
    EXPECT_NE(t.result(), nullptr) << (t.error() ? t.error()->message : "");
    return t.result() && *t.result() ? **t.result() : CloudAccount{};
  }
  CloudAccount sign_in(const std::string& email, const std::string& password = "secret1") {
    auto t = auth().sign_in(email, password);
    finish(rt, t);
    EXPECT_NE(t.result(), nullptr) << (t.error() ? t.error()->message : "");
    return t.result() && *t.result() ? **t.result() : CloudAccount{};
  }
  // Everything a user stores lies below users/ followed by the account's id.
  DatabaseRef user_ref(const CloudAccount& a) { return cloud().database_root().child("users").child(a.user_id); }

  Runtime rt;
};

TEST_F(CloudTest, RequestsCompleteOnALaterFrameNeverInsideTheCall) {
  auto status = cloud().check_dependencies();
  auto create = auth().create_account("a@b.co", "secret1");
  EXPECT_FALSE(status.is_completed());
  EXPECT_FALSE(create.is_completed());
  rt.step(0.02);
  ASSERT_TRUE(status.is_completed());
  EXPECT_EQ(*status.result(), DependencyStatus::Available);
  EXPECT_TRUE(create.is_completed());

  // Latency counts frames, per path too, so writes can complete in either order.
  cloud().set_latency(3);
  auto slow = auth().sign_in("a@b.co", "secret1");
  // One frame short of the latency of 3, so the task must still be open.
  rt.run_frames(2, 0.02);
  EXPECT_FALSE(slow.is_completed());
  rt.step(0.02);
  ASSERT_TRUE(slow.is_completed());
  ASSERT_NE(slow.result(), nullptr);
  const CloudAccount me = **slow.result();
  cloud().set_latency(1);
  // The path's own latency of 2 takes precedence over the general 1, so the write made first
  // finishes last.
  cloud().set_path_latency(fmt::format("users/{}/first", me.user_id), 2);
  auto first = user_ref(me).child("first").set_int(1);
  auto second = user_ref(me).child("second").set_int(2);
  rt.step(0.02);
  EXPECT_FALSE(first.is_completed());
  EXPECT_TRUE(second.is_completed());
}

TEST_F(CloudTest, SignInAndAccountCreationFailWithTheServiceCodes) {
  make_account("taken@example.com", "secret1");
  struct Case {
    const char* what;
    bool create;
    const char* email;
    const char* password;
    int code;
  };
  // The rows with missing fields expect 37 and 38 instead of the codes for a malformed address
  // (11) or a weak password (23), so empty input is told apart from bad input. "five5" has five
  // characters and is refused as weak, while the seven of "secret1" are accepted.
  const Case cases[] = {
      {"create: address in use, whatever its case", true, "Taken@Example.com", "secret1", 8},
      {"create: invalid address", true, "no-at-sign", "secret1", 11},
      {"create: two at signs", true, "a@b@c.de", "secret1", 11},
      {"create: weak password", true, "new@example.com", "five5", 23},
      {"create: missing address", true, "", "secret1", 37},
      {"create: missing password", true, "new@example.com", "", 38},
      {"sign in: invalid address", false, "bad address@x.io", "secret1", 11},
      {"sign in: wrong password", false, "taken@example.com", "Secret1", 12},
      {"sign in: no such account", false, "nobody@example.com", "secret1", 14},
      {"sign in: missing address", false, "", "secret1", 37},
      {"sign in: missing password", false, "taken@example.com", "", 38},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto t = c.create ? auth().create_account(c.email, c.password) : auth().sign_in(c.email, c.password);
    finish(rt, t);
    ASSERT_TRUE(t.is_faulted());
    EXPECT_EQ(t.error()->code, c.code);
    // An empty password is skipped because searching for an empty string always finds it at
    // position 0.
    if (*c.password != '\0') {
      EXPECT_EQ(t.error()->message.find(c.password), std::string::npos) << "no password in the text";
    }
  }
  // Neither making the account nor a failed sign-in leaves anyone signed in.
  EXPECT_FALSE(auth().current_user().has_value());
  // The address is matched whatever its case and comes back in lower case, whereas "Secret1" above
  // was refused: passwords are compared exactly.
  const CloudAccount me = sign_in("TAKEN@example.com");
  EXPECT_EQ(me.email, "taken@example.com");
  EXPECT_EQ(auth().current_user(), me);
}

TEST_F(CloudTest, PasswordsAreKeptOnlyAsArgon2idHashes) {
  TempDir dir;
  // A real file is needed here, since the test searches what reaches the disk. The minimum cost
  // keeps the hashing quick.
  rt.install(std::make_unique<Cloud>(rt, CloudConfig{dir.path() / "cloud.db", dir.path() / "session", PasswordCost::minimum()}));
  make_account("p@example.com", "hunter2-password");
  sign_in("p@example.com", "hunter2-password");
  const auto hash = cloud().server()->password_hash_of("p@example.com");
  ASSERT_TRUE(hash.has_value());
  // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
  EXPECT_EQ(hash->rfind("$argon2id$", 0), 0u) << *hash;
  // Replacing the service destroys the one that holds the file, so the search below sees what it
  // finally left on disk.
  rt.install(std::make_unique<Cloud>(rt));  // closes the file
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(file_bytes(entry.path()).find("hunter2"), std::string::npos) << entry.path();
  // The log is searched as well, because a password could also leak through a message.
  for (const LogLine& l : rt.log().lines()) EXPECT_EQ(l.text.find("hunter2"), std::string::npos) << l.text;
}

TEST_F(CloudTest, ASignInRehashesAPasswordKeptAtAnotherCost) {
  TempDir dir;
  const fs::path file = dir.path() / "cloud.db";
  rt.install(std::make_unique<Cloud>(rt, CloudConfig{file, {}, PasswordCost::minimum()}));
  make_account("r@example.com");
  // Copied now, because the service it comes from is replaced below.
  const std::string cheap = *cloud().server()->password_hash_of("r@example.com");
  // Differs from the stored cost in both operations and memory, so the kept hash no longer matches
  // the configuration.
  const PasswordCost dearer{PasswordCost::minimum().ops + 1, PasswordCost::minimum().mem * 2};
  rt.install(std::make_unique<Cloud>(rt, CloudConfig{file, {}, dearer}));
  // A hash cannot be turned back into its password, so it can only be renewed at a sign-in, when
  // the plain password is at hand.
  sign_in("r@example.com");
  const std::string rehashed = *cloud().server()->password_hash_of("r@example.com");
  EXPECT_NE(rehashed, cheap);
  EXPECT_EQ(rehashed.rfind("$argon2id$", 0), 0u);
  auth().sign_out();
  // Signing in again at the same cost must leave the stored hash as it is, which the comparison
  // after it checks.
  sign_in("r@example.com");  // the new hash verifies
  EXPECT_EQ(*cloud().server()->password_hash_of("r@example.com"), rehashed) << "made once, not at every sign-in";
}

TEST_F(CloudTest, TheSessionOfADeviceSurvivesARestartAndIsItsOwn) {
  TempDir dir;
  // The "cloud" directory is not made by this test, so the service has to create it when it opens
  // the file.
  const fs::path server = dir.path() / "cloud" / "cloud.db";
  const fs::path phone = dir.path() / "phone-session";
  const fs::path tablet = dir.path() / "tablet-session";
  rt.install(std::make_unique<Cloud>(rt, CloudConfig{server, phone, PasswordCost::minimum()}));
  make_account("s@example.com");
  EXPECT_FALSE(fs::exists(phone)) << "making an account signs nobody in";
  const CloudAccount me = sign_in("s@example.com");
  ASSERT_TRUE(fs::exists(phone));
  // The keyword is needed because a function of the same name hides the type.
  struct stat st {};
  ASSERT_EQ(::stat(phone.c_str(), &st), 0);
  // The mask keeps the permission bits of group and others: 0600 gives 0, while 0644 would give
  // 044 and fail.
  EXPECT_EQ(st.st_mode & 077, 0u) << "only this user may read the token";
  EXPECT_EQ(file_bytes(phone).find("secret1"), std::string::npos);

  // The first runtime still has its service open, so several services work on one server file at
  // the same time.
  Runtime later;  // the phone again, after a restart
  auto& again = later.install(std::make_unique<Cloud>(later, CloudConfig{server, phone, PasswordCost::minimum()}));
  EXPECT_EQ(again.auth()->current_user(), me);
  Runtime other;  // a second device on the same cloud
  // Same server, but its own session file, so the phone's sign-in does not carry over.
  auto& second = other.install(std::make_unique<Cloud>(other, CloudConfig{server, tablet, PasswordCost::minimum()}));
  EXPECT_FALSE(second.auth()->current_user().has_value());

  again.auth()->sign_out();
  EXPECT_FALSE(again.auth()->current_user().has_value());
  // Signing out removes the session file as well as the user in memory.
  EXPECT_FALSE(fs::exists(phone));
  // The token that was on the phone no longer signs anyone in.
  auto& restarted = later.install(std::make_unique<Cloud>(later, CloudConfig{server, phone, PasswordCost::minimum()}));
  EXPECT_FALSE(restarted.auth()->current_user().has_value());
}

TEST_F(CloudTest, ReadsGiveValuesAndChildrenAndNothingWhereNothingIsStored) {
  const CloudAccount me = make_account("d@example.com");
  // Needed because the database refuses reads and writes while nobody is signed in.
  sign_in("d@example.com");
  auto empty = user_ref(me).get();
  finish(rt, empty);
  ASSERT_NE(empty.result(), nullptr);
  // Reading where nothing is stored succeeds with an empty snapshot; it is not an error, and
  // asking it for a child is allowed too.
  EXPECT_EQ(empty.result()->value(), nullptr);
  EXPECT_FALSE(empty.result()->exists());
  EXPECT_EQ(empty.result()->child("Trofee").value(), nullptr);

  finish(rt, user_ref(me).child("Trofee").set_int(12));
  finish(rt, user_ref(me).child("e36").set_int(-5));
  // Overwrites the -5 with the largest signed 32-bit number, which is then read back as a 64-bit
  // integer.
  finish(rt, user_ref(me).child("e36").set_int(2147483647));
  auto read = user_ref(me).get();
  finish(rt, read);
  // Refers into the task's result, so the task has to stay alive while the snapshot is used.
  const DataSnapshot& snap = *read.result();
  EXPECT_TRUE(snap.exists());
  EXPECT_EQ(snap.value(), nullptr) << "an inner node has no value of its own";
  EXPECT_EQ(snap.child_names(), (std::vector<std::string>{"Trofee", "e36"}));
  ASSERT_NE(snap.child("e36").value(), nullptr);
  EXPECT_EQ(std::get<std::int64_t>(*snap.child("e36").value()), 2147483647);
  EXPECT_EQ(snap.child("NO_ADS").value(), nullptr);

  // A value replaces what lay below it, and a leaf written over turns into an inner node.
  finish(rt, user_ref(me).child("Trofee").child("inner").set_int(1));
  // Writes a string over the whole user node, so the children stored before must be gone
  // afterwards.
  finish(rt, user_ref(me).set_value(CloudValue(std::string("flat"))));
  auto flat = user_ref(me).get();
  finish(rt, flat);
  ASSERT_NE(flat.result()->value(), nullptr);
  EXPECT_EQ(std::get<std::string>(*flat.result()->value()), "flat");
  EXPECT_TRUE(flat.result()->child_names().empty());
}

TEST_F(CloudTest, TheDatabaseRefusesPathsOutsideTheSignedInAccount) {
  const CloudAccount me = make_account("me@example.com");
  const CloudAccount other = make_account("other@example.com");
  DatabaseRef root = cloud().database_root();
  struct Case {
    const char* what;
    DatabaseRef ref;
    int code;
  };
  // The list depends on the sign-in state: a user's own path is refused only while signed out.
  // Code 3 goes with well-formed paths that are not allowed, code 4 with keys that cannot be part
  // of a path. The malformed rows expect 4 even when signed out, where access would be refused
  // anyway, so the form of the keys is judged first.
  auto cases_for = [&](bool signed_in) {
    std::vector<Case> cases = {
        {"another account's profile", root.child("users").child(other.user_id).child("Trofee"), 3},
        {"the list of users", root.child("users"), 3},
        {"the root", root, 3},
        {"outside users", root.child("admin").child(me.user_id), 3},
        {"an id of \"..\"", root.child("users").child("..").child(me.user_id), 4},
        {"an id with \"/\"", root.child("users").child(me.user_id + "/../" + other.user_id), 4},
        {"an empty id", root.child("users").child("").child("Trofee"), 4},
        {"a key with a dot", root.child("users").child(me.user_id).child("a.b"), 4},
    };
    if (!signed_in) cases.push_back({"own path while signed out", root.child("users").child(me.user_id), 3});
    return cases;
  };
  // Signed out comes first, which works because making the two accounts signed nobody in.
  for (bool signed_in : {false, true}) {
    if (signed_in) sign_in("me@example.com");
    for (const Case& c : cases_for(signed_in)) {
      SCOPED_TRACE(fmt::format("{} (signed in: {})", c.what, signed_in));
      // Both requests are under way together, and each must fail with its own error.
      auto write = c.ref.set_int(1);
      auto read = c.ref.get();
      finish(rt, write);
      finish(rt, read);
      ASSERT_TRUE(write.is_faulted());
      ASSERT_TRUE(read.is_faulted());
      EXPECT_EQ(write.error()->code, c.code);
      EXPECT_EQ(read.error()->code, c.code);
    }
  }
  // Nothing reached the other profile.
  auto theirs = cloud().server()->read({"users", other.user_id});
  ASSERT_TRUE(theirs.ok());
  EXPECT_TRUE(theirs.value->empty());
  // The counterpart to the refusals: the same account can write below its own id.
  auto own = user_ref(me).child("Trofee").set_int(3);
  finish(rt, own);
  EXPECT_FALSE(own.is_faulted());
}

TEST_F(CloudTest, InjectedFailuresHitTheRequestsMadeWhileOn) {
  const CloudAccount me = make_account("f@example.com");
  sign_in("f@example.com");
  // Whether a request fails is settled when it is made, so switching this off before the frame
  // runs does not rescue the two requests.
  cloud().set_database_failing(true);
  auto w = user_ref(me).child("Trofee").set_int(1);
  auto r = user_ref(me).get();
  cloud().set_database_failing(false);  // made before: still fail
  finish(rt, w);
  finish(rt, r);
  EXPECT_TRUE(w.is_faulted());
  EXPECT_TRUE(r.is_faulted());
  EXPECT_EQ(w.error()->code, database_error::kDisconnected);

  // Only this one path fails; its sibling, written while the failure is set, succeeds.
  cloud().fail_path(fmt::format("users/{}/e36", me.user_id));
  auto bad = user_ref(me).child("e36").set_int(1);
  auto good = user_ref(me).child("Tico").set_int(1);
  finish(rt, bad);
  finish(rt, good);
  EXPECT_TRUE(bad.is_faulted());
  EXPECT_FALSE(good.is_faulted());

  // Used up by the first matching request: the same call made again below goes through. The error
  // is handed on as given, even with code 0.
  cloud().fail_next(AuthOp::UpdateProfile, {0, "no code"});
  auto rename = auth().update_display_name(me, "Ann");
  finish(rt, rename);
  ASSERT_TRUE(rename.is_faulted());
  EXPECT_EQ(rename.error()->code, 0);
  auto again = auth().update_display_name(me, "Ann");
  finish(rt, again);
  EXPECT_FALSE(again.is_faulted());
  // The signed-in user shows the new name at once, with no new sign-in.
  EXPECT_EQ(auth().current_user()->display_name, "Ann");
}

TEST_F(CloudTest, ADisplayNameChangesOnlyForItsOwnSignedInOrNewAccount) {
  TempDir dir;
  // Shared by both installs, so the second service opens the file the first one wrote.
  const CloudConfig config{dir.path() / "c.db", {}, PasswordCost::minimum()};
  rt.install(std::make_unique<Cloud>(rt, config));
  const CloudAccount made = make_account("n@example.com");
  // Allowed without a sign-in because this same service has just made the account.
  auto fresh = auth().update_display_name(made, "New");  // the registration's own step
  finish(rt, fresh);
  EXPECT_FALSE(fresh.is_faulted());
  EXPECT_EQ(sign_in("n@example.com").display_name, "New");
  auth().sign_out();

  // After a restart the account is neither signed in nor new on this device.
  rt.install(std::make_unique<Cloud>(rt, config));
  // Still holding the account object is not enough; without a sign-in the change is refused.
  auto late = auth().update_display_name(made, "Late");
  finish(rt, late);
  ASSERT_TRUE(late.is_faulted());
  EXPECT_EQ(late.error()->code, auth_error::kNotSignedIn);
  // Read from the server to show that the refused name was not stored.
  EXPECT_EQ(cloud().server()->account(made.user_id)->display_name, "New");
}

TEST_F(CloudTest, AFileThatIsNotOurCloudLeavesTheServiceUnavailableAndTheFileAlone) {
  TempDir dir;
  const fs::path file = dir.path() / "cloud.db";
  {
    // The inner block closes the stream, so all bytes are on disk before they are read back.
    std::ofstream out(file, std::ios::binary);
    out << "some other program's data, long enough to be read as a header, and then some more bytes";
  }
  const std::string before = file_bytes(file);
  auto& c = rt.install(std::make_unique<Cloud>(rt, CloudConfig{file, {}, PasswordCost::minimum()}));
  // With no authentication available, the test goes through c from here on; the fixture's auth()
  // would dereference this null pointer.
  EXPECT_EQ(c.auth(), nullptr);
  auto status = c.check_dependencies();
  finish(rt, status);
  // The check itself still completes and reports the state, so a game can ask before it uses the
  // service.
  EXPECT_EQ(*status.result(), DependencyStatus::Unreachable);
  EXPECT_STREQ(to_string(*status.result()), "Unreachable");
  // Database references can still be made, and requests through them end in a faulted task.
  auto w = c.database_root().child("users").child("x").set_int(1);
  finish(rt, w);
  EXPECT_TRUE(w.is_faulted());
  // Compares the whole content, so even a partly rewritten file would show.
  EXPECT_EQ(file_bytes(file), before);
  EXPECT_TRUE(rt.log().contains("could not be opened"));
}

}  // namespace
}  // namespace platform
