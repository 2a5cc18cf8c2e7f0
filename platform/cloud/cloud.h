#pragma once
// The hosted authentication service and realtime database, served locally by CloudServer.
// Requests are issued at the call and complete at the delivery phase of a later frame (one by
// default), on the main thread; the game polls their tasks once a frame. The current account,
// the default instance and sign-out are synchronous.
//
// The database follows the rules a hosted one would be given: an account reads and writes only
// below users/<its own id>, and a path segment is never empty and never holds '/', '.', '#',
// '$', '[', ']' or a control character. Anything else is refused with an error.
//
// The signed-in account survives restarts through a random session token in the device's own
// file (never the password), so two devices sharing one cloud keep their own sessions.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cloud/cloud_server.h"
#include "platform/cloud/cloud_task.h"
#include "platform/core/service.h"

namespace platform {

// 0 when the service can be used; the other values are kinds of unavailability.
enum class DependencyStatus { Available = 0, Unreachable = 1, Disabled = 2 };
const char* to_string(DependencyStatus s);

namespace database_error {
inline constexpr int kDisconnected = 1;     // the request did not reach the server
inline constexpr int kPermissionDenied = 3;
inline constexpr int kInvalidPath = 4;
inline constexpr int kStorage = 5;
}  // namespace database_error

struct CloudConfig {
  std::filesystem::path server_file;   // empty: the server lives in memory
  std::filesystem::path session_file;  // empty: the session lives in memory
  PasswordCost cost = PasswordCost::minimum();
};

class Cloud;
class Runtime;

// The authentication service's default instance.
class AuthService {
 public:
  explicit AuthService(Cloud& cloud) : cloud_(&cloud) {}

  // The signed-in account, restored at launch from the device's session; absent when none.
  const std::optional<CloudAccount>& current_user() const { return current_; }
  // The account on success, with a failure code otherwise; a success signs it in.
  CloudTask<std::optional<CloudAccount>> sign_in(std::string email, std::string password);
  // The new account (not signed in).
  CloudTask<std::optional<CloudAccount>> create_account(std::string email, std::string password);
  // Fails unless `user` is the account signed in when the request completes, or was just made.
  CloudTask<CloudDone> update_display_name(const CloudAccount& user, std::string name);
  void sign_out();

 private:
  friend class Cloud;
  void restore();
  void remember(const CloudAccount& account);

  Cloud* cloud_;
  std::optional<CloudAccount> current_;
  std::string token_;                 // of the current session
  std::vector<std::string> created_;  // accounts made here that may still be named
};

// What a read found: the value at its path and, through child(), below it.
class DataSnapshot {
 public:
  DataSnapshot() = default;
  DataSnapshot(std::string key, std::shared_ptr<const CloudNode> root, const CloudNode* node)
      : key_(std::move(key)), root_(std::move(root)), node_(node) {}

  const std::string& key() const { return key_; }
  // Null when nothing is stored at the path (an inner node has no value of its own).
  const CloudValue* value() const { return node_ != nullptr && node_->value ? &*node_->value : nullptr; }
  bool exists() const { return node_ != nullptr && !node_->empty(); }
  // Its value is null when there is no such child.
  DataSnapshot child(std::string_view name) const;
  std::vector<std::string> child_names() const;

 private:
  std::string key_;
  std::shared_ptr<const CloudNode> root_;
  const CloudNode* node_ = nullptr;
};

// A place in the realtime database. A refused segment makes a reference whose requests fail.
class DatabaseRef {
 public:
  DatabaseRef() = default;
  DatabaseRef child(std::string_view segment) const;
  CloudTask<CloudDone> set_int(std::int32_t value) const { return set_value(CloudValue(std::int64_t{value})); }
  CloudTask<CloudDone> set_value(CloudValue value) const;
  CloudTask<DataSnapshot> get() const;

  bool valid() const { return rt_ != nullptr && problem_.empty(); }
  const std::vector<std::string>& segments() const { return segments_; }
  std::string path() const;

 private:
  friend class Cloud;
  DatabaseRef(Runtime* rt) : rt_(rt) {}
  Runtime* rt_ = nullptr;
  std::vector<std::string> segments_;
  std::string problem_;  // why a segment was refused
};

// Whether a text may be one segment of a database path.
bool is_valid_path_segment(std::string_view segment);

enum class AuthOp { SignIn, CreateAccount, UpdateProfile };

class Cloud final : public Service {
 public:
  // In memory, at the minimum password cost: what tests get by default.
  explicit Cloud(Runtime& rt);
  Cloud(Runtime& rt, CloudConfig config);
  ~Cloud() override;

  // 0 (Available) when the server could be opened.
  CloudTask<DependencyStatus> check_dependencies();
  // The default instance; null while the service is unavailable.
  AuthService* auth();
  DatabaseRef database_root() { return DatabaseRef(&rt()); }

  // ---- Behaviour for tests and scripts -----------------------------------------------------
  void set_dependency_status(DependencyStatus s) { forced_status_ = s; }
  // While on, every database request made fails ("cloud fail" in a play script).
  void set_database_failing(bool on) { database_failing_ = on; }
  bool database_failing() const { return database_failing_; }
  // Requests at exactly this path fail / take this many frames.
  void fail_path(std::string path) { failing_paths_.push_back(std::move(path)); }
  void clear_path_failures() { failing_paths_.clear(); }
  void set_latency(int frames) { latency_ = frames < 1 ? 1 : frames; }
  void set_path_latency(std::string path, int frames) { path_latency_[std::move(path)] = frames < 1 ? 1 : frames; }
  // The next request of this kind fails with `error` (code 0: a failure without a code).
  void fail_next(AuthOp op, CloudError error) { auth_failures_[op] = std::move(error); }
  // Requests made and not yet completed.
  std::size_t pending_count() const { return pending_.size(); }
  // The server itself, for tests that look at what it keeps; null when unavailable.
  CloudServer* server() { return server_.get(); }

  void deliver() override;

 private:
  friend class AuthService;
  friend class DatabaseRef;
  struct Pending {
    std::uint64_t due;
    std::function<void()> run;
  };
  void schedule(int frames, std::function<void()> run);
  int latency_of(const std::string& path) const;
  std::optional<CloudError> take_auth_failure(AuthOp op);
  // The reason a request at `ref` is refused now, if it is.
  std::optional<CloudError> refusal(const DatabaseRef& ref) const;
  void write_session(const std::string& token);

  CloudConfig config_;
  std::unique_ptr<CloudServer> server_;
  std::string open_error_;
  AuthService auth_;
  std::optional<DependencyStatus> forced_status_;
  bool database_failing_ = false;
  std::vector<std::string> failing_paths_;
  std::map<std::string, int, std::less<>> path_latency_;
  std::map<AuthOp, CloudError> auth_failures_;
  int latency_ = 1;
  std::deque<Pending> pending_;
};

}  // namespace platform
