/*
 * Keeps accounts, login sessions and a tree of values in one SQLite database, hashing passwords
 * and session tokens with libsodium. Opening checks that the file belongs to this program, creates
 * the schema in a new one, then prepares the statements that the later calls share. Each of those
 * calls borrows a kept statement through a short-lived Use, which binds, steps and resets it. Tree
 * values are stored flat, one row per full path, and a subtree is a range of paths; writes to it
 * run in a transaction. Failures come back as results or empty optionals, with the text taken from
 * the connection's last error.
 */
#include "platform/cloud/cloud_server.h"

#include <sodium.h>
#include <sqlite3.h>

#include <array>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

#include <fmt/format.h>

// Sections: statements · opening · accounts · sessions · the tree · e-mails

namespace fs = std::filesystem;

namespace platform {

namespace {

// Marks the file as ours: "CGCL" in the header's application id.
constexpr std::int32_t kApplicationId = 0x4347434C;
// Written to user_version at creation. A file with any other version is refused, as there is no
// migration step, so raising this locks out existing files.
constexpr int kSchemaVersion = 1;
constexpr std::size_t kUserIdBytes = 14;   // 28 hex digits
// Gives a token of 64 hex digits; that text, not the raw bytes, is what gets hashed.
constexpr std::size_t kTokenBytes = 32;
constexpr int kBusyTimeoutMs = 5000;       // another device writing the same cloud
// The refusal message in create_account spells this number out, so change both together.
constexpr std::size_t kMinPasswordChars = 6;

// The value column has no declared type, so SQLite keeps integers, doubles and texts as they were
// bound, and read() can tell them apart. The UNIQUE on email is what finally stops two accounts
// sharing an address.
constexpr const char* kSchema[] = {
    "CREATE TABLE accounts(user_id TEXT PRIMARY KEY NOT NULL, email TEXT NOT NULL UNIQUE, "
    "password_hash TEXT NOT NULL, display_name TEXT NOT NULL DEFAULT '') WITHOUT ROWID",
    "CREATE TABLE sessions(token_hash BLOB PRIMARY KEY NOT NULL, "
    "user_id TEXT NOT NULL REFERENCES accounts(user_id)) WITHOUT ROWID",
    "CREATE TABLE nodes(path TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
};

// Read it before any other call on the same connection, which would replace the message. The
// handle is null when SQLite could not even allocate it.
std::string error_of(sqlite3* db) { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

bool exec(sqlite3* db, const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

// A statement that fails to compile comes back null, and prepare_all tests for that. The
// persistent flag tells SQLite the statement will be kept and reused.
sqlite::Statement prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  return sqlite::Statement(stmt);
}

// A failed query and one without rows both give nullopt; callers treat either as a failure.
std::optional<std::int64_t> query_int(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return std::nullopt;
  sqlite::Statement stmt(raw);
  if (sqlite3_step(raw) != SQLITE_ROW) return std::nullopt;
  return sqlite3_column_int64(raw, 0);
}

// Binds texts and blobs in order, and resets the statement when the use ends, so a kept
// statement never holds a lock or a stale binding.
class Use {
 public:
  // Borrows the statement. Two live Uses of one statement would disturb each other, which is why
  // callers close a Use's scope before going on.
  explicit Use(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~Use() {
    // A statement that has been stepped must be reset before SQLite accepts new bindings. The
    // result is ignored, since step() has already reported any error.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;

  Use& text(std::string_view s) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so temporaries such as at + "/" may die before
    // step(). After one failed bind ok_ stays false, later binds are skipped and step() reports an
    // error.
    ok_ = ok_ && sqlite3_bind_text64(stmt_, ++n_, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
    return *this;
  }
  Use& blob(const void* data, std::size_t size) {
    ok_ = ok_ && sqlite3_bind_blob64(stmt_, ++n_, data, size, SQLITE_TRANSIENT) == SQLITE_OK;
    return *this;
  }
  Use& value(const CloudValue& v) {
    // Advanced once here, outside the branches, so that whichever type is bound takes exactly one
    // parameter.
    ++n_;
    if (const auto* i = std::get_if<std::int64_t>(&v)) ok_ = ok_ && sqlite3_bind_int64(stmt_, n_, *i) == SQLITE_OK;
    else if (const auto* d = std::get_if<double>(&v)) ok_ = ok_ && sqlite3_bind_double(stmt_, n_, *d) == SQLITE_OK;
    else {
      const std::string& s = std::get<std::string>(v);
      ok_ = ok_ && sqlite3_bind_text64(stmt_, n_, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
    }
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step() { return ok_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_;
  int n_ = 0;
  bool ok_ = true;
};

std::string column_text(sqlite3_stmt* stmt, int col) {
  // The text must be fetched before its byte count, because fetching may convert the column and
  // change the size. A NULL column gives an empty string, and embedded zero bytes are kept.
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return std::string(p != nullptr ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)));
}

// BEGIN IMMEDIATE ... COMMIT; rolled back when left without a commit.
class Transaction {
 public:
  // IMMEDIATE takes the write lock at the start, waiting up to the busy timeout, so contention
  // shows up here and not halfway through the writes.
  explicit Transaction(sqlite3* db) : db_(db) { begun_ = exec(db, "BEGIN IMMEDIATE"); }
  ~Transaction() {
    // SQLite rolls back by itself after some errors, such as a full disk; autocommit is then on
    // again and there is nothing left to undo.
    if (begun_ && sqlite3_get_autocommit(db_) == 0) exec(db_, "ROLLBACK");
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  bool begun() const { return begun_; }
  bool commit() {
    // When COMMIT fails the transaction counts as still begun, so the destructor rolls it back.
    begun_ = !exec(db_, "COMMIT");
    return !begun_;
  }

 private:
  sqlite3* db_;
  bool begun_;
};

std::string random_hex(std::size_t bytes) {
  std::vector<unsigned char> buf(bytes);
  randombytes_buf(buf.data(), buf.size());
  // sodium_bin2hex also writes a terminating zero, hence the extra character that pop_back
  // removes: 14 bytes need a buffer of 29 and give 28 digits.
  std::string hex(bytes * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), buf.data(), buf.size());
  hex.pop_back();
  return hex;
}

std::array<unsigned char, crypto_generichash_BYTES> token_hash(std::string_view token) {
  std::array<unsigned char, crypto_generichash_BYTES> h{};
  // No key and no salt, so the same token hashes to the same bytes each time and a session can be
  // found by equality.
  crypto_generichash(h.data(), h.size(), reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr, 0);
  return h;
}

// {"users", "ab", "coins"} becomes "users/ab/coins". Segments must be non-empty and free of '/',
// or read() could not split the path back into the same segments.
std::string join(const std::vector<std::string>& path) {
  std::string out;
  for (const std::string& s : path) {
    if (!out.empty()) out += '/';
    out += s;
  }
  return out;
}

// Code points, not bytes, as a player counts the characters of a password.
std::size_t utf8_length(std::string_view s) {
  std::size_t n = 0;
  // Continuation bytes have the form 10xxxxxx and are skipped. "héllo" is 6 bytes but counts as 5,
  // so it is too short for a password.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// Empty when the header is ours or the file is new; otherwise why not.
std::optional<std::string> check_header(const fs::path& file) {
  // Looks at the raw bytes before SQLite opens the file, so a foreign file is turned away
  // untouched.
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;  // not there yet
  std::array<unsigned char, 100> header{};
  in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
  const std::streamsize got = in.gcount();
  // SQLite treats a file of zero bytes as a new database, so it is accepted here too.
  if (got == 0) return std::nullopt;
  static constexpr char kMagic[] = "SQLite format 3";
  // sizeof counts the terminating zero, which is part of SQLite's 16-byte magic. A file shorter
  // than the 100-byte header cannot be a database.
  if (got < static_cast<std::streamsize>(header.size()) || std::memcmp(header.data(), kMagic, sizeof kMagic) != 0)
    return "not a SQLite database";
  // The application id is stored big-endian at offset 68, so ours appears as the bytes 43 47 43
  // 4C.
  const std::uint32_t id = (std::uint32_t{header[68]} << 24) | (std::uint32_t{header[69]} << 16) |
                           (std::uint32_t{header[70]} << 8) | std::uint32_t{header[71]};
  // An id of 0 means nobody marked the file. It passes for now, and open() later refuses it if it
  // already holds tables.
  if (id != static_cast<std::uint32_t>(kApplicationId) && id != 0) return "a database of another program";
  return std::nullopt;
}

}  // namespace

// ---- Statements ---------------------------------------------------------------------------

struct CloudServer::Statements {
  // Prepared once and reused for the server's lifetime. They belong to one connection and must be
  // finalised before it closes.
  sqlite::Statement insert_account, account_by_email, account_by_id, set_name, set_hash;
  sqlite::Statement insert_session, session_user, delete_session;
  sqlite::Statement delete_below, delete_at, upsert_node, read_nodes;

  // Needs the tables to exist, since SQLite checks names while compiling; open() therefore calls
  // it after the schema is made. False means at least one statement failed.
  bool prepare_all(sqlite3* db) {
    insert_account = prepare(db, "INSERT INTO accounts(user_id, email, password_hash) VALUES (?1, ?2, ?3)");
    // The first three columns match those of account_by_id, so both fill a CloudAccount the same
    // way; the hash comes last, as column 3. Changing the order means changing the readers as
    // well.
    account_by_email =
        prepare(db, "SELECT user_id, email, display_name, password_hash FROM accounts WHERE email = ?1");
    account_by_id = prepare(db, "SELECT user_id, email, display_name FROM accounts WHERE user_id = ?1");
    set_name = prepare(db, "UPDATE accounts SET display_name = ?2 WHERE user_id = ?1");
    set_hash = prepare(db, "UPDATE accounts SET password_hash = ?2 WHERE user_id = ?1");
    insert_session = prepare(db, "INSERT INTO sessions(token_hash, user_id) VALUES (?1, ?2)");
    session_user = prepare(db, "SELECT user_id FROM sessions WHERE token_hash = ?1");
    delete_session = prepare(db, "DELETE FROM sessions WHERE token_hash = ?1");
    // A subtree is every path between "P/" and "P0" ('0' follows '/').
    delete_below = prepare(db, "DELETE FROM nodes WHERE path > ?1 AND path < ?2");
    delete_at = prepare(db, "DELETE FROM nodes WHERE path = ?1");
    upsert_node = prepare(db,
                          "INSERT INTO nodes(path, value) VALUES (?1, ?2) "
                          "ON CONFLICT(path) DO UPDATE SET value = excluded.value");
    // No ORDER BY is needed, because read() builds missing parents in whatever order the rows
    // arrive.
    read_nodes = prepare(db, "SELECT path, value FROM nodes WHERE path = ?1 OR (path > ?2 AND path < ?3)");
    for (auto* s : {&insert_account, &account_by_email, &account_by_id, &set_name, &set_hash, &insert_session, &session_user,
                    &delete_session, &delete_below, &delete_at, &upsert_node, &read_nodes})
      if (!*s) return false;
    return true;
  }
};

// The pair is an operation count and a memory size in bytes. The minimum is quick and weak, the
// interactive one is libsodium's setting for online logins.
PasswordCost PasswordCost::minimum() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }
PasswordCost PasswordCost::interactive() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

// ---- Opening ------------------------------------------------------------------------------

CloudServer::~CloudServer() {
  st_.reset();  // statements before the database
}

std::unique_ptr<CloudServer> CloudServer::open(const fs::path& file, PasswordCost cost, std::string& error) {
  // Must come before the random and hashing calls. It returns 1 when libsodium was already
  // started, so only a negative result is a failure.
  if (sodium_init() < 0) {
    error = "libsodium could not start";
    return nullptr;
  }
  // An in-memory database is private to this connection and vanishes with it.
  std::string name = ":memory:";
  if (!file.empty()) {
    std::error_code ec;
    // Made absolute so that a bare file name also has a parent directory to create.
    const fs::path path = fs::absolute(file, ec);
    if (ec) {
      error = ec.message();
      return nullptr;
    }
    if (!path.parent_path().empty()) fs::create_directories(path.parent_path(), ec);
    if (ec) {
      error = ec.message();
      return nullptr;
    }
    if (auto why = check_header(path)) {
      error = *why;
      return nullptr;
    }
    name = path.string();
  }
  sqlite3* raw = nullptr;
  sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite can return a handle even when opening fails, so it is owned before the check and gets
  // closed on every early return.
  sqlite::Db db(raw);
  if (!db || sqlite3_errcode(raw) != SQLITE_OK) {
    error = error_of(raw);
    return nullptr;
  }
  // Set before the first query, which may already meet a lock held by another device.
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  if (!exec(raw, "PRAGMA foreign_keys = ON")) {
    error = error_of(raw);
    return nullptr;
  }

  // Opening is lazy, so this is usually the first real read, and a damaged file tends to show
  // here.
  const auto version = query_int(raw, "PRAGMA user_version");
  const auto app_id = query_int(raw, "PRAGMA application_id");
  if (!version || !app_id) {
    error = error_of(raw);
    return nullptr;
  }
  if (*version == 0 && *app_id == 0) {
    // Both marks at 0 mean a new file or someone else's unmarked database; only one without any
    // schema objects is taken over. A failed count becomes -1 and is refused too.
    if (query_int(raw, "SELECT count(*) FROM sqlite_schema").value_or(-1) != 0) {
      error = "a database of another program";
      return nullptr;
    }
    // Made in the rollback journal, so our id is in the main file before WAL starts.
    Transaction tx(raw);
    bool ok = tx.begun();
    for (const char* sql : kSchema) ok = ok && exec(raw, sql);
    ok = ok && exec(raw, fmt::format("PRAGMA application_id = {}", kApplicationId)) &&
         exec(raw, fmt::format("PRAGMA user_version = {}", kSchemaVersion)) && tx.commit();
    if (!ok) {
      error = error_of(raw);
      return nullptr;
    }
  } else if (*app_id != kApplicationId) {
    error = "a database of another program";
    return nullptr;
  } else if (*version != kSchemaVersion) {
    error = fmt::format("schema version {}, expected {}", *version, kSchemaVersion);
    return nullptr;
  }
  if (!file.empty()) {
    sqlite3_stmt* mode = nullptr;
    std::string journal;
    if (sqlite3_prepare_v2(raw, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) == SQLITE_OK) {
      sqlite::Statement hold(mode);
      if (sqlite3_step(mode) == SQLITE_ROW) journal = column_text(mode, 0);
    }
    // In WAL mode NORMAL keeps the database consistent, though the latest commits may be lost in a
    // power cut. In another journal mode the stricter default stays.
    if (journal == "wal") exec(raw, "PRAGMA synchronous=NORMAL");
  }

  std::unique_ptr<CloudServer> server(new CloudServer());
  server->cost_ = cost;
  server->st_ = std::make_unique<Statements>();
  // On failure the server, declared after db, is destroyed first, so its statements go before the
  // connection. That is why db is handed over only afterwards.
  if (!server->st_->prepare_all(raw)) {
    error = error_of(raw);
    return nullptr;
  }
  server->db_ = std::move(db);
  return server;
}

// Call it straight after the failing step. In a return expression it is evaluated before Use and
// Transaction clean up, so it still sees the original message.
CloudError CloudServer::storage_error() const {
  return {auth_error::kFailure, fmt::format("the cloud could not be reached ({})", error_of(db_.get()))};
}

// ---- Accounts -----------------------------------------------------------------------------

namespace {

CloudResult<CloudAccount> auth_failure(int code, std::string text) { return {std::nullopt, {code, std::move(text)}}; }

// The checks that come before the server looks anything up, shared by both requests.
std::optional<CloudError> check_credentials(std::string_view email, std::string_view password) {
  // The order decides which error is reported: with both fields empty it is the missing email, and
  // a malformed address without a password reports the missing password.
  if (email.empty()) return CloudError{auth_error::kMissingEmail, "An email address must be provided."};
  if (password.empty()) return CloudError{auth_error::kMissingPassword, "A password must be provided."};
  if (!is_valid_email(email)) return CloudError{auth_error::kInvalidEmail, "The email address is badly formatted."};
  return std::nullopt;
}

}  // namespace

CloudResult<CloudAccount> CloudServer::create_account(std::string_view email, std::string_view password) {
  if (auto e = check_credentials(email, password)) return {std::nullopt, *e};
  if (utf8_length(password) < kMinPasswordChars)
    return auth_failure(auth_error::kWeakPassword, "The password must be 6 characters long or more.");
  const std::string key = normalise_email(email);
  // Spares the slow hashing for an address already known to be taken. It is not the final word,
  // since another device can insert between this and the write below.
  if (account_by_email(key))
    return auth_failure(auth_error::kEmailAlreadyInUse, "The email address is already in use by another account.");

  std::array<char, crypto_pwhash_STRBYTES> hash{};
  // The result is a zero-terminated string holding the salt and cost beside the hash, so verifying
  // later needs no other column. It fails when the memory cannot be had.
  if (crypto_pwhash_str(hash.data(), password.data(), password.size(), cost_.ops, cost_.mem) != 0)
    return auth_failure(auth_error::kFailure, "The password could not be hashed (out of memory).");
  CloudAccount account{random_hex(kUserIdBytes), key, {}};
  Use use(st_->insert_account.get());
  // The hash is passed as a C string, so the zero padding after it is not stored.
  use.text(account.user_id).text(account.email).text(hash.data());
  const int rc = use.step();
  sodium_memzero(hash.data(), hash.size());
  if (rc == SQLITE_CONSTRAINT)  // another device took the address meanwhile
    return auth_failure(auth_error::kEmailAlreadyInUse, "The email address is already in use by another account.");
  if (rc != SQLITE_DONE) return {std::nullopt, storage_error()};
  return {std::move(account), {}};
}

CloudResult<CloudAccount> CloudServer::sign_in(std::string_view email, std::string_view password) {
  // Password length is not tested here: a short one simply fails to verify. Signing in opens no
  // session either; open_session is a separate call.
  if (auto e = check_credentials(email, password)) return {std::nullopt, *e};
  CloudAccount account;
  std::string hash;
  {
    Use use(st_->account_by_email.get());
    use.text(normalise_email(email));
    const int rc = use.step();
    // Done without a row means the address is unknown, while any other result except a row is a
    // storage fault. The block ends the read before the slow verification starts.
    if (rc == SQLITE_DONE)
      return auth_failure(auth_error::kUserNotFound, "There is no user record corresponding to this identifier.");
    if (rc != SQLITE_ROW) return {std::nullopt, storage_error()};
    account = {column_text(use.get(), 0), column_text(use.get(), 1), column_text(use.get(), 2)};
    hash = column_text(use.get(), 3);
  }
  // Derives the hash again with the salt and cost stored inside it, so hashes made at an older
  // cost still verify.
  if (crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) != 0)
    return auth_failure(auth_error::kWrongPassword, "The password is invalid.");
  // A hash made at another cost is made again at today's, while the password is at hand.
  if (crypto_pwhash_str_needs_rehash(hash.c_str(), cost_.ops, cost_.mem) != 0) {
    std::array<char, crypto_pwhash_STRBYTES> fresh{};
    if (crypto_pwhash_str(fresh.data(), password.data(), password.size(), cost_.ops, cost_.mem) == 0) {
      Use update(st_->set_hash.get());
      update.text(account.user_id).text(fresh.data());
      update.step();  // the old hash still serves when this fails
    }
    sodium_memzero(fresh.data(), fresh.size());
  }
  return {std::move(account), {}};
}

CloudResult<CloudDone> CloudServer::set_display_name(std::string_view user_id, std::string_view name) {
  Use use(st_->set_name.get());
  use.text(user_id).text(name);
  if (use.step() != SQLITE_DONE) return {std::nullopt, storage_error()};
  // An update that matches no row also ends in SQLITE_DONE, so the changed-row count is what
  // reveals an unknown id. Setting the same name again still counts as 1.
  if (sqlite3_changes(db_.get()) == 0)
    return {std::nullopt, {auth_error::kUserNotFound, "There is no user record corresponding to this identifier."}};
  return {CloudDone{}, {}};
}

std::optional<CloudAccount> CloudServer::account(std::string_view user_id) {
  Use use(st_->account_by_id.get());
  use.text(user_id);
  // An unknown id and a read error look the same to the caller.
  if (use.step() != SQLITE_ROW) return std::nullopt;
  return CloudAccount{column_text(use.get(), 0), column_text(use.get(), 1), column_text(use.get(), 2)};
}

// The address must already be normalised: stored ones are lower case and the comparison is exact,
// so capitals would find nothing.
std::optional<CloudAccount> CloudServer::account_by_email(std::string_view normalised) {
  Use use(st_->account_by_email.get());
  use.text(normalised);
  if (use.step() != SQLITE_ROW) return std::nullopt;
  return CloudAccount{column_text(use.get(), 0), column_text(use.get(), 1), column_text(use.get(), 2)};
}

std::optional<std::string> CloudServer::password_hash_of(std::string_view email) {
  Use use(st_->account_by_email.get());
  use.text(normalise_email(email));
  if (use.step() != SQLITE_ROW) return std::nullopt;
  return column_text(use.get(), 3);
}

// ---- Sessions -----------------------------------------------------------------------------

std::string CloudServer::open_session(std::string_view user_id) {
  // The caller gets the only plain copy, as the table keeps just the hash; a lost token cannot be
  // recovered. An empty string means failure, including an account that does not exist.
  std::string token = random_hex(kTokenBytes);
  const auto h = token_hash(token);
  Use use(st_->insert_session.get());
  use.blob(h.data(), h.size()).text(user_id);
  if (use.step() != SQLITE_DONE) return {};
  return token;
}

std::optional<CloudAccount> CloudServer::session_account(std::string_view token) {
  const auto h = token_hash(token);
  std::string user_id;
  {
    Use use(st_->session_user.get());
    use.blob(h.data(), h.size());
    if (use.step() != SQLITE_ROW) return std::nullopt;
    // Copied out while the row is current, since the reset at the end of the block invalidates the
    // column's memory.
    user_id = column_text(use.get(), 0);
  }
  return account(user_id);
}

void CloudServer::close_session(std::string_view token) {
  const auto h = token_hash(token);
  Use use(st_->delete_session.get());
  use.blob(h.data(), h.size());
  // An unknown token deletes nothing, and a failure is not reported.
  use.step();
}

// ---- The tree -----------------------------------------------------------------------------

CloudResult<CloudDone> CloudServer::set_value(const std::vector<std::string>& path, const CloudValue& value) {
  const std::string at = join(path);
  Transaction tx(db_.get());
  if (!tx.begun()) return {std::nullopt, storage_error()};
  // A value replaces whatever lay below it, and a leaf above it becomes an inner node.
  {
    Use use(st_->delete_below.get());
    // For "users/ab" the range runs from "users/ab/" to "users/ab0". It covers "users/ab/coins"
    // but not the sibling "users/abc", because 'c' sorts after '0'.
    use.text(at + "/").text(at + "0");
    if (use.step() != SQLITE_DONE) return {std::nullopt, storage_error()};
  }
  std::string above;
  // Writing "users/ab/coins" removes rows at "users" and "users/ab"; the last segment is left to
  // the upsert. Comparing i + 1 with the size also avoids wrapping below zero on an empty path.
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    if (i > 0) above += '/';
    above += path[i];
    // Lives for one turn of the loop, so the statement is reset before the next ancestor is bound.
    Use use(st_->delete_at.get());
    use.text(above);
    if (use.step() != SQLITE_DONE) return {std::nullopt, storage_error()};
  }
  {
    Use use(st_->upsert_node.get());
    use.text(at).value(value);
    if (use.step() != SQLITE_DONE) return {std::nullopt, storage_error()};
  }
  if (!tx.commit()) return {std::nullopt, storage_error()};
  return {CloudDone{}, {}};
}

// Finding nothing is a success with an empty node, not an error.
CloudResult<CloudNode> CloudServer::read(const std::vector<std::string>& path) {
  const std::string at = join(path);
  Use use(st_->read_nodes.get());
  use.text(at).text(at + "/").text(at + "0");
  CloudNode root;
  int rc;
  while ((rc = use.step()) == SQLITE_ROW) {
    const std::string p = column_text(use.get(), 0);
    CloudNode* node = &root;
    // Down the segments below the read path; the row at the path itself is the root's value.
    if (p.size() > at.size()) {
      // Reading "users/ab", the row "users/ab/stats/level" leaves "stats/level", the + 1 skipping
      // the slash. The loop then steps into "stats" and on to "level".
      std::string_view rest = std::string_view(p).substr(at.size() + 1);
      for (;;) {
        const std::size_t slash = rest.find('/');
        // Indexing creates a missing child, so inner nodes without a row of their own still
        // appear. Without a further slash, substr takes the whole remainder.
        node = &node->children[std::string(rest.substr(0, slash))];
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
      }
    }
    sqlite3_stmt* s = use.get();
    // The stored type picks the variant's type, so an integer 5 does not come back as 5.0. A NULL
    // leaves the node without a value.
    switch (sqlite3_column_type(s, 1)) {
      case SQLITE_INTEGER: node->value = CloudValue(std::int64_t{sqlite3_column_int64(s, 1)}); break;
      case SQLITE_FLOAT: node->value = CloudValue(sqlite3_column_double(s, 1)); break;
      case SQLITE_NULL: break;
      default: node->value = CloudValue(column_text(s, 1)); break;
    }
  }
  // An error partway through discards the rows gathered so far, so a partial tree is not mistaken
  // for the full one.
  if (rc != SQLITE_DONE) return {std::nullopt, storage_error()};
  return {std::move(root), {}};
}

// ---- E-mails ------------------------------------------------------------------------------

std::string normalise_email(std::string_view email) {
  // Folds ASCII letters only, whatever the locale: "ABÉ" becomes "abÉ". Changing this rule would
  // leave stored addresses unfindable.
  std::string out(email);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool is_valid_email(std::string_view email) {
  constexpr std::size_t kMaxLength = 254;
  if (email.size() > kMaxLength) return false;
  // Unsigned, so bytes from 0x80 up count as large values and pass; as signed chars they would be
  // negative and be refused as control characters.
  for (unsigned char c : email)
    if (c <= ' ' || c == 0x7F) return false;
  const std::size_t at = email.find('@');
  // Exactly one '@' is allowed, with at least one character before it.
  if (at == std::string_view::npos || at == 0 || email.find('@', at + 1) != std::string_view::npos) return false;
  const std::string_view domain = email.substr(at + 1);
  const std::size_t dot = domain.find('.');
  // Finding a dot first proves the domain is not empty, which front() and back() need. "b.c"
  // passes, while "b", ".c", "b." and "b..c" fail.
  return dot != std::string_view::npos && domain.front() != '.' && domain.back() != '.' &&
         domain.find("..") == std::string_view::npos;
}

}  // namespace platform
