#include "platform/prefs/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/core/log.h"

// Sections: RAII handles · file checks · moving a bad file aside · opening · flushing

namespace fs = std::filesystem;

namespace platform {

// ---- RAII handles -------------------------------------------------------------------------

namespace sqlite {

void CloseDb::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void FinalizeStatement::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

}  // namespace sqlite

namespace {

// Marks the file as ours: "CGPF" in the header's application id.
constexpr std::int32_t kApplicationId = 0x43475046;
constexpr int kSchemaVersion = 1;

constexpr const char* kCreateSchema =
    "CREATE TABLE prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type INTEGER NOT NULL CHECK (type IN (0, 1, 2)), "
    "value) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";

std::string error_of(sqlite3* db) { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

// Resets a kept statement whatever happens, so it never holds a lock or stale bindings.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~StatementUse() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

// BEGIN IMMEDIATE ... COMMIT; rolled back when left without a commit.
class Transaction {
 public:
  explicit Transaction(sqlite3* db) : db_(db) {}
  ~Transaction() {
    // A failed statement may already have rolled the transaction back.
    if (begun_ && sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  bool begin() {
    begun_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    return begun_;
  }
  bool commit() {
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    begun_ = false;
    return true;
  }

 private:
  sqlite3* db_;
  bool begun_ = false;
};

sqlite::Statement prepare(sqlite3* db, const char* sql, unsigned flags = 0) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v3(db, sql, -1, flags, &stmt, nullptr);
  return sqlite::Statement(stmt);
}

bool exec(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The first column of the first row of a pragma, or nothing when it fails.
std::optional<std::string> pragma_text(sqlite3* db, const char* sql) {
  sqlite::Statement stmt = prepare(db, sql);
  if (!stmt || sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
  return std::string(text != nullptr ? text : "");
}

std::optional<std::int64_t> pragma_int(sqlite3* db, const char* sql) {
  sqlite::Statement stmt = prepare(db, sql);
  if (!stmt || sqlite3_step(stmt.get()) != SQLITE_ROW) return std::nullopt;
  return sqlite3_column_int64(stmt.get(), 0);
}

// A null handle or one whose error code is set when the open failed.
sqlite::Db open_db(const fs::path& file, int flags) {
  sqlite3* raw = nullptr;
  sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  return sqlite::Db(raw);
}

// ---- File checks --------------------------------------------------------------------------

std::uint32_t read_be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

// Looks at the header bytes before SQLite touches the file: opening someone else's database
// could replay its journal or checkpoint its WAL and change the bytes we mean to keep.
// Empty when the header is ours or the file is empty; otherwise why it is not.
std::optional<std::string> check_header(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "cannot be opened";
  std::array<unsigned char, 100> header{};
  in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
  std::streamsize got = in.gcount();
  if (got == 0 && in.eof()) return std::nullopt;  // an empty file is an empty database
  static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero
  if (got < static_cast<std::streamsize>(header.size()) ||
      std::memcmp(header.data(), kMagic, sizeof kMagic) != 0)
    return "not a SQLite database";
  if (read_be32(&header[68]) != static_cast<std::uint32_t>(kApplicationId))
    return "a database of another program";
  return std::nullopt;
}

// A row as we write it, or nothing when the row is not one of ours.
std::optional<PrefValue> decode_value(sqlite3_stmt* row) {
  if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return std::nullopt;
  const std::int64_t type = sqlite3_column_int64(row, 1);
  const int value_type = sqlite3_column_type(row, 2);
  switch (type) {
    case static_cast<int>(PrefType::Int): {
      if (value_type != SQLITE_INTEGER) return std::nullopt;
      const std::int64_t v = sqlite3_column_int64(row, 2);
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
      return PrefValue(static_cast<int>(v));
    }
    case static_cast<int>(PrefType::Float): {
      // SQLite keeps NaN as NULL.
      if (value_type == SQLITE_NULL) return PrefValue(std::numeric_limits<float>::quiet_NaN());
      if (value_type != SQLITE_FLOAT) return std::nullopt;
      const double d = sqlite3_column_double(row, 2);
      if (std::isfinite(d) && std::fabs(d) > static_cast<double>(FLT_MAX)) return std::nullopt;
      const float f = static_cast<float>(d);
      if (static_cast<double>(f) != d) return std::nullopt;  // we only ever write floats
      return PrefValue(f);
    }
    case static_cast<int>(PrefType::String): {
      if (value_type != SQLITE_TEXT) return std::nullopt;
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
      const int size = sqlite3_column_bytes(row, 2);
      return PrefValue(std::string(text != nullptr ? text : "", static_cast<std::size_t>(size)));
    }
    default: return std::nullopt;
  }
}

struct Loaded {
  enum class Status { Ok, Busy, Unreadable };
  Status status = Status::Ok;
  std::string reason;
  sqlite::Db db;
  std::vector<std::pair<std::string, PrefValue>> values;
};

Loaded unreadable(std::string reason) {
  Loaded l;
  l.status = Loaded::Status::Unreadable;
  l.reason = std::move(reason);
  return l;
}

// A SQLite failure while reading: a lock held by someone else is not damage.
Loaded read_failure(sqlite3* db) {
  const int rc = sqlite3_errcode(db) & 0xff;
  Loaded l = unreadable(error_of(db));
  if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) l.status = Loaded::Status::Busy;
  return l;
}

Loaded load_existing(const fs::path& file) {
  if (auto why = check_header(file)) return unreadable(*why);

  sqlite::Db db = open_db(file, SQLITE_OPEN_READWRITE);
  if (!db || sqlite3_errcode(db.get()) != SQLITE_OK) return read_failure(db.get());
  // Until the file is known to be good, closing must leave its WAL as it is.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  const auto app_id = pragma_int(db.get(), "PRAGMA application_id");
  if (!app_id) return read_failure(db.get());
  const auto version = pragma_int(db.get(), "PRAGMA user_version");
  if (!version) return read_failure(db.get());
  if (*app_id == 0 && *version == 0) {
    // Nothing in it yet (created, never written): make it ours below.
    const auto tables = pragma_int(db.get(), "SELECT count(*) FROM sqlite_schema");
    if (!tables) return read_failure(db.get());
    if (*tables == 0) {
      Loaded l;
      l.db = std::move(db);
      return l;
    }
  }
  if (*app_id != kApplicationId) return unreadable("a database of another program");
  if (*version != kSchemaVersion)
    return unreadable(fmt::format("schema version {}, expected {}", *version, kSchemaVersion));

  const auto check = pragma_text(db.get(), "PRAGMA quick_check");
  if (!check) return read_failure(db.get());
  if (*check != "ok") return unreadable(fmt::format("damaged ({})", *check));

  Loaded l;
  sqlite::Statement rows = prepare(db.get(), kSelectAll);
  if (!rows) return unreadable(fmt::format("unexpected schema ({})", error_of(db.get())));
  int rc;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT) return unreadable("an unreadable row");
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
    const int key_size = sqlite3_column_bytes(rows.get(), 0);
    std::optional<PrefValue> value = decode_value(rows.get());
    if (!value) return unreadable("an unreadable row");
    l.values.emplace_back(std::string(key != nullptr ? key : "", static_cast<std::size_t>(key_size)),
                          std::move(*value));
  }
  if (rc != SQLITE_DONE) return read_failure(db.get());
  rows.reset();

  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  l.db = std::move(db);
  return l;
}

// Writes the schema in the default rollback journal, before WAL is switched on, so that our
// application id is always in the main file's header where check_header() looks.
std::optional<std::string> create_schema(sqlite3* db) {
  Transaction tx(db);
  if (!tx.begin() || !exec(db, kCreateSchema) ||
      !exec(db, fmt::format("PRAGMA application_id = {}", kApplicationId)) ||
      !exec(db, fmt::format("PRAGMA user_version = {}", kSchemaVersion)))
    return error_of(db);
  if (!tx.commit()) return error_of(db);
  return std::nullopt;
}

// ---- Moving a bad file aside --------------------------------------------------------------

constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};

fs::path with_suffix(const fs::path& file, std::string_view suffix) {
  fs::path p = file;
  p += std::string(suffix);
  return p;
}

bool taken(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

// Renames without ever replacing an existing file; errno is set on failure.
bool rename_no_replace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: check first, then rename.
  if (taken(to)) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

struct MoveResult {
  std::optional<fs::path> kept;
  std::string error;
};

// Keeps the file (and its journal files) as <file>.damaged-N, N the first free number.
MoveResult move_aside(const fs::path& file) {
  for (int n = 1; n < 100000; ++n) {
    const fs::path kept = with_suffix(file, fmt::format(".damaged-{}", n));
    bool free = !taken(kept);
    for (const char* c : kCompanions) free = free && !taken(with_suffix(kept, c));
    if (!free) continue;
    if (!rename_no_replace(file, kept)) {
      if (errno == EEXIST) continue;
      return {std::nullopt, std::strerror(errno)};
    }
    for (const char* c : kCompanions) {
      const fs::path companion = with_suffix(file, c);
      // A journal left beside a new database would be replayed into it.
      if (taken(companion) && !rename_no_replace(companion, with_suffix(kept, c)))
        return {std::nullopt, fmt::format("kept it as {} but not {}: {}", kept.string(), companion.string(),
                                          std::strerror(errno))};
    }
    return {kept, {}};
  }
  return {std::nullopt, "no free name"};
}

}  // namespace

// ---- Opening ------------------------------------------------------------------------------

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file, Log& log) : file_(std::move(file)), log_(&log) {}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open(const fs::path& file, Log& log) {
  std::error_code ec;
  // Absolute, so SQLite never takes the name for a URI or ":memory:".
  fs::path path = fs::absolute(file, ec);
  if (ec) path = file;
  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(path, log));
  const std::string name = path.string();
  auto memory_only = [&](std::string_view why) {
    store->upsert_.reset();
    store->erase_.reset();
    log.error(fmt::format("Preference store {} could not be opened ({}); changes are kept in memory only",
                          name, why));
    return std::move(store);
  };

  if (fs::path dir = path.parent_path(); !dir.empty()) {
    fs::create_directories(dir, ec);
    if (ec) return memory_only(ec.message());
  }

  sqlite::Db db;
  if (taken(path)) {
    Loaded loaded = load_existing(path);
    switch (loaded.status) {
      case Loaded::Status::Ok:
        db = std::move(loaded.db);
        for (auto& [key, value] : loaded.values) store->load_value(std::move(key), std::move(value));
        break;
      case Loaded::Status::Busy:
        // In use by another program: leave it exactly as it is.
        return memory_only(loaded.reason);
      case Loaded::Status::Unreadable: {
        MoveResult moved = move_aside(path);
        if (!moved.kept)
          return memory_only(fmt::format("{}; could not move it aside: {}", loaded.reason, moved.error));
        log.error(fmt::format("Preference store {} could not be read; kept it as {} and started empty ({})",
                              name, moved.kept->string(), loaded.reason));
        break;
      }
    }
  }

  if (!db) {
    db = open_db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db || sqlite3_errcode(db.get()) != SQLITE_OK) return memory_only(error_of(db.get()));
  }
  if (pragma_int(db.get(), "PRAGMA user_version").value_or(-1) == 0) {
    if (auto error = create_schema(db.get())) return memory_only(*error);
  }

  // WAL only when the file system grants it; NORMAL is durable enough only under WAL.
  const auto mode = pragma_text(db.get(), "PRAGMA journal_mode=WAL");
  if (!mode) return memory_only(error_of(db.get()));
  if (*mode == "wal" && !exec(db.get(), "PRAGMA synchronous=NORMAL")) return memory_only(error_of(db.get()));

  store->upsert_ = prepare(db.get(), kUpsert, SQLITE_PREPARE_PERSISTENT);
  store->erase_ = prepare(db.get(), kErase, SQLITE_PREPARE_PERSISTENT);
  if (!store->upsert_ || !store->erase_) return memory_only(error_of(db.get()));
  store->db_ = std::move(db);
  return store;
}

// ---- Flushing -----------------------------------------------------------------------------

namespace {

bool bind_value(sqlite3_stmt* stmt, const PrefValue& value) {
  const int type = static_cast<int>(type_of(value));
  if (sqlite3_bind_int(stmt, 2, type) != SQLITE_OK) return false;
  if (const int* i = std::get_if<int>(&value)) return sqlite3_bind_int(stmt, 3, *i) == SQLITE_OK;
  if (const float* f = std::get_if<float>(&value)) {
    // A double holds every float exactly, so it reads back bit for bit.
    if (std::isnan(*f)) return sqlite3_bind_null(stmt, 3) == SQLITE_OK;
    return sqlite3_bind_double(stmt, 3, static_cast<double>(*f)) == SQLITE_OK;
  }
  const std::string& s = std::get<std::string>(value);
  return sqlite3_bind_text64(stmt, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

bool bind_key(sqlite3_stmt* stmt, const std::string& key) {
  return sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

}  // namespace

// The error is taken before the rollback, which would replace SQLite's message.
std::optional<std::string> SqlitePreferenceStore::write_changes() {
  sqlite3* db = db_.get();
  Transaction tx(db);
  if (!tx.begin()) return error_of(db);
  for (const std::string& key : changed_) {
    const auto it = values_.find(key);
    sqlite3_stmt* stmt = it != values_.end() ? upsert_.get() : erase_.get();
    StatementUse use(stmt);
    if (!bind_key(stmt, key)) return error_of(db);
    if (it != values_.end() && !bind_value(stmt, it->second)) return error_of(db);
    if (sqlite3_step(stmt) != SQLITE_DONE) return error_of(db);
  }
  if (!tx.commit()) return error_of(db);
  return std::nullopt;
}

bool SqlitePreferenceStore::flush() {
  if (changed_.empty()) return true;
  if (!db_) {
    if (!failure_reported_)
      log_->error(fmt::format("Preference store {} is not open; changes are kept in memory only", file_.string()));
    failure_reported_ = true;
    return false;
  }
  if (auto error = write_changes()) {
    if (!failure_reported_)
      log_->error(fmt::format("Preference store {} could not be saved ({}); the changes are kept for the next try",
                             file_.string(), *error));
    failure_reported_ = true;
    return false;
  }
  failure_reported_ = false;
  clear_changes();
  return true;
}

}  // namespace platform
