/*
 * Answers database and account requests from a local server object, with results arriving through
 * tasks on a later frame. A call settles its latency and any refusal or injected failure at once,
 * then queues a closure; deliver() runs the due closures, and only there is the server read or
 * changed for these requests. The signed-in account held by the authentication part decides which
 * database paths are allowed. Its session token is kept in a file, from which the constructor
 * restores the account on the next run.
 */
#include "platform/cloud/cloud.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/runtime.h"

// Sections: dependency status · snapshots · references · authentication · the service

namespace fs = std::filesystem;

namespace platform {

// ---- Dependency status -------------------------------------------------------------------

const char* to_string(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::Unreachable: return "Unreachable";
    case DependencyStatus::Disabled: return "Disabled";
  }
  return "Unknown";
}

// ---- Snapshots ---------------------------------------------------------------------------

DataSnapshot DataSnapshot::child(std::string_view name) const {
  // A missing child still gives a named snapshot, with a null node, so lookups can be chained
  // through absent data. The snapshots pass root_ along because their node pointers point into
  // that tree.
  if (node_ != nullptr) {
    auto it = node_->children.find(name);
    if (it != node_->children.end()) return DataSnapshot(std::string(name), root_, &it->second);
  }
  return DataSnapshot(std::string(name), root_, nullptr);
}

std::vector<std::string> DataSnapshot::child_names() const {
  std::vector<std::string> out;
  if (node_ != nullptr)
    for (const auto& [name, node] : node_->children) out.push_back(name);
  return out;
}

// ---- References --------------------------------------------------------------------------

bool is_valid_path_segment(std::string_view segment) {
  // The limit counts bytes, not characters. Reading the bytes as unsigned lets UTF-8 text through;
  // as signed values, bytes from 0x80 up would be negative and fail the control character test.
  constexpr std::size_t kMaxSegmentBytes = 768;
  if (segment.empty() || segment.size() > kMaxSegmentBytes) return false;
  for (unsigned char c : segment)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '.' || c == '#' || c == '$' || c == '[' || c == ']') return false;
  return true;
}

// The first bad segment is remembered and later ones do not replace it: after "a.b" and then
// "c/d", the problem still names "a.b". Nothing fails here; refusal() turns the problem into an
// invalid path error when a request is made.
DatabaseRef DatabaseRef::child(std::string_view segment) const {
  DatabaseRef r = *this;
  if (r.problem_.empty() && !is_valid_path_segment(segment))
    r.problem_ = fmt::format("\"{}\" is not a valid path segment", segment);
  r.segments_.emplace_back(segment);
  return r;
}

// Segments "users" and "42" give "users/42". This exact text is also the key for per-path
// latencies and failing paths.
std::string DatabaseRef::path() const {
  std::string out;
  for (const std::string& s : segments_) {
    if (!out.empty()) out += '/';
    out += s;
  }
  return out;
}

namespace {

template <class T>
CloudTask<T> failed_now(Runtime* rt, CloudError e) {
  auto task = CloudTask<T>::make();
  // Still on a later frame, as every completion is.
  if (rt != nullptr) rt->post(1, [task, e] { task.fail(e); });
  return task;
}

CloudError no_cloud() { return {database_error::kDisconnected, "The cloud service is not installed."}; }

}  // namespace

CloudTask<CloudDone> DatabaseRef::set_value(CloudValue value) const {
  Cloud* cloud = rt_ != nullptr ? rt_->find_service<Cloud>() : nullptr;
  if (cloud == nullptr) return failed_now<CloudDone>(rt_, no_cloud());
  auto task = CloudTask<CloudDone>::make();
  const std::string at = path();
  // Permission is judged at the time of the call, so signing in or out before the delivery does
  // not change the answer. The closure may keep a plain pointer to the service because it waits in
  // that service's own queue.
  std::optional<CloudError> refused = cloud->refusal(*this);
  cloud->schedule(cloud->latency_of(at), [cloud, task, refused, segments = segments_, value = std::move(value)] {
    if (refused) return task.fail(*refused);
    auto r = cloud->server_->set_value(segments, value);
    if (!r.ok()) return task.fail({database_error::kStorage, r.error.message});
    task.complete(CloudDone{});
  });
  return task;
}

CloudTask<DataSnapshot> DatabaseRef::get() const {
  Cloud* cloud = rt_ != nullptr ? rt_->find_service<Cloud>() : nullptr;
  if (cloud == nullptr) return failed_now<DataSnapshot>(rt_, no_cloud());
  auto task = CloudTask<DataSnapshot>::make();
  const std::string at = path();
  std::optional<CloudError> refused = cloud->refusal(*this);
  cloud->schedule(cloud->latency_of(at), [cloud, task, refused, segments = segments_] {
    if (refused) return task.fail(*refused);
    auto r = cloud->server_->read(segments);
    if (!r.ok()) return task.fail({database_error::kStorage, r.error.message});
    auto root = std::make_shared<const CloudNode>(std::move(*r.value));
    // Taken before the call below, because the order in which arguments are evaluated is not fixed
    // and root could already have been moved from. Moving the shared pointer leaves the node where
    // it is, so this pointer stays good.
    const CloudNode* node = root.get();
    task.complete(DataSnapshot(segments.empty() ? std::string() : segments.back(), std::move(root), node));
  });
  return task;
}

// ---- Authentication ----------------------------------------------------------------------

CloudTask<std::optional<CloudAccount>> AuthService::sign_in(std::string email, std::string password) {
  auto task = CloudTask<std::optional<CloudAccount>>::make();
  Cloud* cloud = cloud_;
  // Taken at the call, so an injected failure goes to the first request made, not the first
  // delivered. With no server this always holds an error, which keeps the closure from reaching a
  // null server_.
  std::optional<CloudError> injected = cloud->take_auth_failure(AuthOp::SignIn);
  cloud->schedule(cloud->latency_, [this, cloud, task, injected, email = std::move(email),
                                    password = std::move(password)]() mutable {
    auto r = injected ? CloudResult<CloudAccount>{std::nullopt, *injected} : cloud->server_->sign_in(email, password);
    // Wiped before the outcome is looked at, so failed attempts clear this closure's password as
    // well. The lambda is mutable for this reason.
    sodium_memzero(password.data(), password.size());
    if (!r.ok()) return task.fail(r.error);
    // The account is stored before the task completes, so whoever receives the result already
    // finds it signed in. It also has to come before the value is moved out.
    remember(*r.value);
    task.complete(std::move(r.value));
  });
  return task;
}

CloudTask<std::optional<CloudAccount>> AuthService::create_account(std::string email, std::string password) {
  auto task = CloudTask<std::optional<CloudAccount>>::make();
  Cloud* cloud = cloud_;
  std::optional<CloudError> injected = cloud->take_auth_failure(AuthOp::CreateAccount);
  cloud->schedule(cloud->latency_, [this, cloud, task, injected, email = std::move(email),
                                    password = std::move(password)]() mutable {
    auto r = injected ? CloudResult<CloudAccount>{std::nullopt, *injected}
                      : cloud->server_->create_account(email, password);
    sodium_memzero(password.data(), password.size());
    if (!r.ok()) return task.fail(r.error);
    // Creating an account does not sign it in. Its id is noted so that update_display_name()
    // accepts it during this run, and it is read before the value is moved away.
    created_.push_back(r.value->user_id);
    task.complete(std::move(r.value));
  });
  return task;
}

CloudTask<CloudDone> AuthService::update_display_name(const CloudAccount& user, std::string name) {
  auto task = CloudTask<CloudDone>::make();
  Cloud* cloud = cloud_;
  std::optional<CloudError> injected = cloud->take_auth_failure(AuthOp::UpdateProfile);
  cloud->schedule(cloud->latency_, [this, cloud, task, injected, id = user.user_id, name = std::move(name)] {
    if (injected) return task.fail(*injected);
    // A profile is changed by its own signed-in account, or by the device that just made it.
    const bool own = current_ && current_->user_id == id;
    if (!own && std::find(created_.begin(), created_.end(), id) == created_.end())
      return task.fail({auth_error::kNotSignedIn, "This account is not signed in on this device."});
    auto r = cloud->server_->set_display_name(id, name);
    if (!r.ok()) return task.fail(r.error);
    // The local copy changes only after the server has accepted the name, so the two do not drift
    // apart on a failure.
    if (own) current_->display_name = name;
    task.complete(CloudDone{});
  });
  return task;
}

// Takes effect at once rather than through the queue. The token can be empty while an account is
// signed in, when its session could not be opened, so it is checked separately.
void AuthService::sign_out() {
  if (!current_) return;
  if (!token_.empty() && cloud_->server_) cloud_->server_->close_session(token_);
  current_.reset();
  token_.clear();
  cloud_->write_session({});
}

// Runs only from a successful sign-in, so the server exists. The previous session is closed first,
// since its token is about to be overwritten.
void AuthService::remember(const CloudAccount& account) {
  if (!token_.empty()) cloud_->server_->close_session(token_);
  current_ = account;
  token_ = cloud_->server_->open_session(account.user_id);
  if (token_.empty()) cloud_->rt().log().warning("Cloud: the session could not be kept; sign in again next time");
  // An empty token removes the file, so a session that could not be opened does not leave the
  // previous account's token for the next start.
  cloud_->write_session(token_);
}

void AuthService::restore() {
  const fs::path& file = cloud_->config_.session_file;
  if (file.empty()) return;  // a session in memory ends with its run
  // A token is 64 hex digits and a newline; whatever else a damaged file holds is not read.
  constexpr std::size_t kMaxTokenFile = 256;
  std::string token(kMaxTokenFile, '\0');
  std::ifstream in(file, std::ios::binary);
  in.read(token.data(), static_cast<std::streamsize>(token.size()));
  // A missing file reads as 0 bytes and ends as an empty token. A normal file gives 65 bytes, and
  // cutting at the newline leaves the 64 digits.
  token.resize(static_cast<std::size_t>(in.gcount()));
  if (const auto end = token.find('\n'); end != std::string::npos) token.resize(end);
  if (token.empty()) return;
  // A token the server does not accept leaves the device signed out, with no error raised.
  if (auto account = cloud_->server_->session_account(token)) {
    current_ = std::move(*account);
    token_ = std::move(token);
  }
}

// ---- The service -------------------------------------------------------------------------

Cloud::Cloud(Runtime& rt) : Cloud(rt, CloudConfig{}) {}

// When the server cannot be opened the service stays installed with a null server_: auth() then
// returns null and database requests fail as disconnected. The session is restored only after a
// successful open, because restore() asks the server about the token.
Cloud::Cloud(Runtime& rt, CloudConfig config) : Service(rt), config_(std::move(config)), auth_(*this) {
  server_ = CloudServer::open(config_.server_file, config_.cost, open_error_);
  if (!server_) {
    rt.log().error(fmt::format("Cloud {} could not be opened ({}); the service answers as unavailable",
                               config_.server_file.string(), open_error_));
    return;
  }
  auth_.restore();
}

Cloud::~Cloud() = default;

CloudTask<DependencyStatus> Cloud::check_dependencies() {
  auto task = CloudTask<DependencyStatus>::make();
  // A forced status wins over the real state, and the answer is fixed here even though it arrives
  // later.
  const DependencyStatus s =
      forced_status_ ? *forced_status_ : (server_ ? DependencyStatus::Available : DependencyStatus::Unreachable);
  schedule(latency_, [task, s] { task.complete(s); });
  return task;
}

AuthService* Cloud::auth() { return server_ ? &auth_ : nullptr; }

// Latencies below 1 count as 1: a request made in frame 10 with latency 0 is due in frame 11, so
// no task completes inside the call that made it.
void Cloud::schedule(int frames, std::function<void()> run) {
  pending_.push_back({rt().frame_count() + static_cast<std::uint64_t>(frames < 1 ? 1 : frames), std::move(run)});
}

// Different latencies can reorder requests: one made in frame 10 with latency 5 runs in frame 15,
// after one made in frame 11 with latency 1, which runs in frame 12.
void Cloud::deliver() {
  if (pending_.empty()) return;
  const std::uint64_t now = rt().frame_count();
  // In request order among those due; a completion never issues a request of its own.
  std::deque<Pending> later;
  std::deque<Pending> due;
  for (Pending& p : pending_) (p.due <= now ? due : later).push_back(std::move(p));
  pending_ = std::move(later);
  for (Pending& p : due) p.run();
}

int Cloud::latency_of(const std::string& path) const {
  auto it = path_latency_.find(path);
  return it != path_latency_.end() ? it->second : latency_;
}

// An injected failure is used up by one request, and the next of the same kind goes through.
// Without a server the error is returned before the lookup, so injected failures stay in place.
std::optional<CloudError> Cloud::take_auth_failure(AuthOp op) {
  if (!server_) return CloudError{auth_error::kFailure, "The cloud service is unavailable."};
  auto it = auth_failures_.find(op);
  if (it == auth_failures_.end()) return std::nullopt;
  CloudError e = std::move(it->second);
  auth_failures_.erase(it);
  return e;
}

// An empty result means the request may go ahead. The order matters: a bad path is reported as
// such even while the database is set to fail.
std::optional<CloudError> Cloud::refusal(const DatabaseRef& ref) const {
  if (!server_) return CloudError{database_error::kDisconnected, "The cloud service is unavailable."};
  if (!ref.problem_.empty()) return CloudError{database_error::kInvalidPath, ref.problem_};
  const std::string at = ref.path();
  // Failing paths match exactly, so marking "users/u1" does not fail "users/u1/score".
  if (database_failing_ || std::find(failing_paths_.begin(), failing_paths_.end(), at) != failing_paths_.end())
    return CloudError{database_error::kDisconnected, "The request could not reach the server."};
  // users/<id>/... of the signed-in account, and nothing else.
  const auto& user = auth_.current_user();
  // For account "u1", both "users/u1" and "users/u1/score" pass, while "users" alone and
  // "users/u2" are denied.
  const auto& seg = ref.segments_;
  if (!user || seg.size() < 2 || seg[0] != "users" || seg[1] != user->user_id)
    return CloudError{database_error::kPermissionDenied, fmt::format("Permission denied at \"{}\"", at)};
  return std::nullopt;
}

void Cloud::write_session(const std::string& token) {
  const fs::path& file = config_.session_file;
  if (file.empty()) return;
  std::error_code ec;
  if (token.empty()) {
    // Removing a file that does not exist is not an error, so signing out without a saved session
    // logs nothing.
    fs::remove(file, ec);
    if (ec) rt().log().warning(fmt::format("Cloud: the session file {} could not be removed ({})", file.string(), ec.message()));
    return;
  }
  // Written aside and renamed over, readable by this user only: it signs the device in.
  fs::path tmp = file;
  tmp += ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
  bool ok = fd >= 0;
  if (ok) {
    const std::string line = token + "\n";
    ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    // Flushed before the rename, so the final name does not come to point at contents not yet on
    // disk. In this and the next step ok stands last, so the flush and the close still run after a
    // failed write and the descriptor is not leaked.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
  }
  if (ok) ok = std::rename(tmp.c_str(), file.c_str()) == 0;
  // A failure is only logged: the account stays signed in for this run, and just the half-made
  // temporary file is cleared away.
  if (!ok) {
    fs::remove(tmp, ec);
    rt().log().warning(fmt::format("Cloud: the session file {} could not be written; sign in again next time",
                                   file.string()));
  }
}

}  // namespace platform
