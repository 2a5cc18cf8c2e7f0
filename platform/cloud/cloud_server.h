#pragma once
// The local stand-in for the hosted server: accounts, sessions and the realtime database's tree
// in one SQLite file (WAL), which several games may share: two data folders with one cloud
// folder are two devices of one player. Every statement is prepared once with bound parameters.
// Passwords are kept only as Argon2id hashes and sessions only as hashes of their tokens.
//
// Calls are synchronous; the service in cloud.h makes them asynchronous for the game.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/cloud/cloud_task.h"
#include "platform/prefs/sqlite_store.h"

namespace platform {

// The codes of the authentication service's failures.
namespace auth_error {
inline constexpr int kFailure = 1;          // the server could not do it (storage, hashing)
inline constexpr int kEmailAlreadyInUse = 8;
inline constexpr int kInvalidEmail = 11;
inline constexpr int kWrongPassword = 12;
inline constexpr int kUserNotFound = 14;
inline constexpr int kWeakPassword = 23;
inline constexpr int kMissingEmail = 37;
inline constexpr int kMissingPassword = 38;
inline constexpr int kNotSignedIn = 40;     // the account is no longer the signed-in one
}  // namespace auth_error

// Argon2id cost of a password hash; the minimum keeps tests fast.
struct PasswordCost {
  unsigned long long ops;
  std::size_t mem;
  static PasswordCost minimum();
  static PasswordCost interactive();
};

struct CloudAccount {
  std::string user_id;
  std::string email;
  std::string display_name;
  friend bool operator==(const CloudAccount&, const CloudAccount&) = default;
};

// What the realtime database holds at a leaf.
using CloudValue = std::variant<std::int64_t, double, std::string>;

// A subtree as read: the value at its path (absent for an inner node or nothing) and its
// children by name.
struct CloudNode {
  std::optional<CloudValue> value;
  std::map<std::string, CloudNode, std::less<>> children;
  bool empty() const { return !value && children.empty(); }
};

template <class T>
struct CloudResult {
  std::optional<T> value;
  CloudError error;  // meaningful when value is empty
  bool ok() const { return value.has_value(); }
};

class CloudServer {
 public:
  // An empty path keeps everything in memory. Null with `error` set when the file cannot be
  // opened or is not a cloud of ours (it is then left untouched).
  static std::unique_ptr<CloudServer> open(const std::filesystem::path& file, PasswordCost cost, std::string& error);

  ~CloudServer();
  CloudServer(const CloudServer&) = delete;
  CloudServer& operator=(const CloudServer&) = delete;

  // ---- Accounts ---------------------------------------------------------------------------
  CloudResult<CloudAccount> create_account(std::string_view email, std::string_view password);
  CloudResult<CloudAccount> sign_in(std::string_view email, std::string_view password);
  CloudResult<CloudDone> set_display_name(std::string_view user_id, std::string_view name);
  std::optional<CloudAccount> account(std::string_view user_id);
  std::optional<CloudAccount> account_by_email(std::string_view normalised_email);

  // ---- Sessions: a random token that the device keeps in place of the password -------------
  // The new session's token (hex), or empty on failure.
  std::string open_session(std::string_view user_id);
  std::optional<CloudAccount> session_account(std::string_view token);
  void close_session(std::string_view token);

  // ---- The tree ---------------------------------------------------------------------------
  // Paths are checked by the caller: segments are non-empty and free of '/'.
  CloudResult<CloudDone> set_value(const std::vector<std::string>& path, const CloudValue& value);
  CloudResult<CloudNode> read(const std::vector<std::string>& path);

  // The stored hash of an account, for tests that check what is kept.
  std::optional<std::string> password_hash_of(std::string_view email);

 private:
  CloudServer() = default;
  struct Statements;
  CloudError storage_error() const;

  PasswordCost cost_{};
  sqlite::Db db_;
  std::unique_ptr<Statements> st_;
};

// E-mails are matched without regard to ASCII letter case, as mail hosts do.
std::string normalise_email(std::string_view email);
bool is_valid_email(std::string_view email);

}  // namespace platform
