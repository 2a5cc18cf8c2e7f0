#include "platform/prefs/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <cfloat>
#include <chrono>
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

// Sections: RAII handles · file checks · moving a bad file aside · opening · flushing ·
// checkpoints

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
// Long enough for a reader's brief locks (another connection's WAL recovery), short enough
// that a frame stuck behind a foreign writer is a hiccup, not a hang.
constexpr int kBusyTimeoutMs = 250;

constexpr const char* kCreateSchema =
    "CREATE TABLE prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type INTEGER NOT NULL CHECK (type IN (0, 1, 2)), "
    "value) WITHOUT ROWID";
constexpr const char* kUpdate = "UPDATE prefs SET type = ?2, value = ?3 WHERE key = ?1";
constexpr const char* kInsert = "INSERT INTO prefs(key, type, value) VALUES (?1, ?2, ?3)";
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

// What reading a file found. Only Damaged moves a file aside: a file we merely cannot open,
// lock or read in place may be perfectly good.
struct ReadResult {
  enum class Status { Ok, Damaged, Unreadable };
  Status status = Status::Ok;
  std::string reason;
  sqlite::Db db;  // the open connection, when the file was read in place
  std::vector<std::pair<std::string, PrefValue>> values;  // every value that could be read
  std::vector<std::string> skipped;  // keys of rows that are not ours
};

ReadResult failed(ReadResult::Status status, std::string reason) {
  ReadResult r;
  r.status = status;
  r.reason = std::move(reason);
  return r;
}

// A SQLite failure: corruption is damage; a lock, a permission or an I/O error is not.
bool is_damage(sqlite3* db) {
  const int rc = sqlite3_errcode(db) & 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

ReadResult sqlite_failure(sqlite3* db) {
  return failed(db != nullptr && is_damage(db) ? ReadResult::Status::Damaged : ReadResult::Status::Unreadable,
                error_of(db));
}

// Looks at the header bytes before SQLite touches the file: opening someone else's database
// could replay its journal or checkpoint its WAL and change the bytes we mean to keep.
// Nothing when the header is ours or the file is empty.
std::optional<ReadResult> check_header(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return failed(ReadResult::Status::Unreadable, fmt::format("cannot be opened: {}", std::strerror(errno)));
  std::array<unsigned char, 100> header{};
  in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
  std::streamsize got = in.gcount();
  if (in.bad()) return failed(ReadResult::Status::Unreadable, "cannot be read");
  if (got == 0 && in.eof()) return std::nullopt;  // an empty file is an empty database
  static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero
  if (got < static_cast<std::streamsize>(header.size()) || std::memcmp(header.data(), kMagic, sizeof kMagic) != 0)
    return failed(ReadResult::Status::Damaged, "not a SQLite database");
  if (read_be32(&header[68]) != static_cast<std::uint32_t>(kApplicationId))
    return failed(ReadResult::Status::Damaged, "a database of another program");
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

std::string column_text(sqlite3_stmt* row, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, col));
  return std::string(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, col)));
}

constexpr const char* kSelectForward = "SELECT key, type, value FROM prefs ORDER BY key";
constexpr const char* kSelectBackward = "SELECT key, type, value FROM prefs WHERE ?1 IS NULL OR key > ?1 ORDER BY key DESC";

// Reads the rows in key order. A row that is not ours is skipped; at a page that cannot be
// read the scan goes on from the other end, so one bad page costs only its own rows.
void read_rows(sqlite3* db, ReadResult& r) {
  auto damaged = [&r](std::string why) {
    if (r.status == ReadResult::Status::Ok) {
      r.status = ReadResult::Status::Damaged;
      r.reason = std::move(why);
    }
  };
  std::optional<std::string> last;
  bool reached_end = false;
  for (const char* sql : {kSelectForward, kSelectBackward}) {
    if (reached_end) break;
    sqlite::Statement rows = prepare(db, sql);
    if (!rows) {
      if (r.status == ReadResult::Status::Ok && !is_damage(db) && (sqlite3_errcode(db) & 0xff) != SQLITE_ERROR) {
        r.status = ReadResult::Status::Unreadable;
        r.reason = error_of(db);
        return;
      }
      damaged(fmt::format("unexpected schema ({})", error_of(db)));
      return;
    }
    if (sql == kSelectBackward && last) sqlite3_bind_text64(rows.get(), 1, last->data(), last->size(), SQLITE_STATIC, SQLITE_UTF8);
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
      if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT) {
        damaged("an unreadable row");
        continue;
      }
      std::string key = column_text(rows.get(), 0);
      if (sql == kSelectForward) last = key;
      std::optional<PrefValue> value = decode_value(rows.get());
      if (!value) {
        damaged("an unreadable row");
        r.skipped.push_back(std::move(key));
        continue;
      }
      r.values.emplace_back(std::move(key), std::move(*value));
    }
    if (rc == SQLITE_DONE) {
      reached_end = true;
    } else if (is_damage(db)) {
      damaged(fmt::format("damaged ({})", error_of(db)));
    } else if (r.status == ReadResult::Status::Ok) {
      r.status = ReadResult::Status::Unreadable;
      r.reason = error_of(db);
      return;
    } else {
      return;
    }
  }
}

// The first finding of a check, for a log line.
std::string first_finding(std::string text) {
  constexpr std::string_view kHeading = "*** in database main ***\n";
  if (text.starts_with(kHeading)) text.erase(0, kHeading.size());
  return text.substr(0, text.find('\n'));
}

// Reads every value of the file through a connection opened with `flags`. With Ok the
// connection comes back, ready for use.
ReadResult read_store(const fs::path& file, int flags) {
  if (auto bad = check_header(file)) return std::move(*bad);

  sqlite::Db db = open_db(file, flags);
  if (!db || sqlite3_errcode(db.get()) != SQLITE_OK) return sqlite_failure(db.get());
  // Until the file is known to be good, closing must leave its WAL as it is.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

  const auto app_id = pragma_int(db.get(), "PRAGMA application_id");
  if (!app_id) return sqlite_failure(db.get());
  const auto version = pragma_int(db.get(), "PRAGMA user_version");
  if (!version) return sqlite_failure(db.get());
  if (*app_id == 0 && *version == 0) {
    // Nothing in it yet (created, never written): made ours when it is opened for writing.
    const auto tables = pragma_int(db.get(), "SELECT count(*) FROM sqlite_schema");
    if (!tables) return sqlite_failure(db.get());
    if (*tables == 0) {
      ReadResult r;
      r.db = std::move(db);
      return r;
    }
  }
  if (*app_id != kApplicationId) return failed(ReadResult::Status::Damaged, "a database of another program");
  if (*version != kSchemaVersion)
    return failed(ReadResult::Status::Damaged, fmt::format("schema version {}, expected {}", *version, kSchemaVersion));

  ReadResult r;
  const auto check = pragma_text(db.get(), "PRAGMA quick_check");
  if (!check) {
    if (!is_damage(db.get())) return sqlite_failure(db.get());
    r.status = ReadResult::Status::Damaged;
    r.reason = fmt::format("damaged ({})", error_of(db.get()));
  } else if (*check != "ok") {
    r.status = ReadResult::Status::Damaged;
    r.reason = fmt::format("damaged ({})", first_finding(*check));
  }
  read_rows(db.get(), r);
  if (r.status != ReadResult::Status::Ok) return r;
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  r.db = std::move(db);
  return r;
}

// A private folder, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir() {
    std::error_code ec;
    std::string tmpl = (fs::temp_directory_path(ec) / "cargame-prefs-XXXXXX").string();
    if (!ec && ::mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

fs::path with_suffix(const fs::path& file, std::string_view suffix) {
  fs::path p = file;
  p += std::string(suffix);
  return p;
}

// Reads a copy of the file and of its WAL, for a file that cannot be read in place (a
// read-only folder, a -shm we may not open, a -wal that is a symlink, which is not followed).
// The copy's WAL is replayed into the copy, so committed values that were not checkpointed
// yet are found too.
ReadResult read_copy(const fs::path& file) {
  ScratchDir scratch;
  if (scratch.path().empty()) return failed(ReadResult::Status::Unreadable, "no folder for a copy");
  const fs::path copy = scratch.path() / "prefs.db";
  std::error_code ec;
  fs::copy_file(file, copy, ec);
  if (ec) return failed(ReadResult::Status::Unreadable, ec.message());
  const fs::path wal = with_suffix(file, "-wal");
  if (fs::symlink_status(wal, ec).type() == fs::file_type::regular) fs::copy_file(wal, with_suffix(copy, "-wal"), ec);
  ReadResult r = read_store(copy, SQLITE_OPEN_READWRITE);
  r.db.reset();
  return r;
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

// A passive checkpoint that, when it leaves the WAL empty (all of it in the file, or nothing
// written yet), also makes the write that starts the WAL anew and syncs its header, so that the
// next flush does neither. That write changes no value: it sets the schema version it has.
void fold_wal(sqlite3* db) {
  int frames = 0;
  int folded = 0;
  if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &folded) != SQLITE_OK ||
      folded != frames)
    return;
  exec(db, fmt::format("BEGIN IMMEDIATE; PRAGMA user_version = {}; COMMIT", kSchemaVersion));
  if (sqlite3_get_autocommit(db) == 0) exec(db, "ROLLBACK");
}

// ---- Moving a bad file aside --------------------------------------------------------------

constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};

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

std::string values_text(std::size_t n) { return n == 1 ? "1 value" : fmt::format("{} values", n); }

}  // namespace

// ---- Opening ------------------------------------------------------------------------------

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file, Log& log) : file_(std::move(file)), log_(&log) {}

// The worker goes first: the connection is its until it is joined.
SqlitePreferenceStore::~SqlitePreferenceStore() {
  stop_worker();
  if (flush_held_back_) flush();
}

void SqlitePreferenceStore::take(std::vector<std::pair<std::string, PrefValue>>& values, bool as_changes) {
  for (auto& [key, value] : values) {
    if (as_changes) changed_.try_emplace(key, false);
    load_value(std::move(key), std::move(value));
  }
  values.clear();
}

bool SqlitePreferenceStore::start_writing(sqlite::Db db, std::string& error) {
  sqlite3* raw = db.get();
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  if (sqlite3_db_readonly(raw, "main") == 1) {
    error = "the file is read-only";
    return false;
  }
  if (pragma_int(raw, "PRAGMA user_version").value_or(-1) == 0) {
    if (auto e = create_schema(raw)) {
      error = *e;
      return false;
    }
  }
  // WAL only when the file system grants it; NORMAL is durable enough only under WAL.
  const auto mode = pragma_text(raw, "PRAGMA journal_mode=WAL");
  if (!mode || (*mode == "wal" && !exec(raw, "PRAGMA synchronous=NORMAL"))) {
    error = error_of(raw);
    return false;
  }
  // The schema's CHECK (type IN (0, 1, 2)) makes SQLite build two temporary tables for every
  // row written; the type is ours and checked where it is bound, so skip it on this connection and
  // keep the file exactly as the builds before this one read it. (Reading still runs the check:
  // quick_check at open ran before this.)
  if (!exec(raw, "PRAGMA ignore_check_constraints = ON")) {
    error = error_of(raw);
    return false;
  }
  // Prepared once: a frame's flush parses no SQL.
  sqlite::Statement* const kept[] = {&begin_, &commit_, &rollback_, &update_, &insert_, &erase_};
  const char* const sql[] = {"BEGIN IMMEDIATE", "COMMIT", "ROLLBACK", kUpdate, kInsert, kErase};
  for (std::size_t i = 0; i < std::size(kept); ++i) {
    *kept[i] = prepare(raw, sql[i], SQLITE_PREPARE_PERSISTENT);
    if (!*kept[i]) {
      error = error_of(raw);
      for (sqlite::Statement* k : kept) k->reset();
      return false;
    }
  }
  db_ = std::move(db);
  // Only WAL has a checkpoint to run aside. The WAL is started here, at open, so that the
  // first frame's flush does not sync its header either.
  if (*mode == "wal") {
    fold_wal(raw);
    start_worker();
  }
  return true;
}

namespace {

fs::path absolute_path(const fs::path& file) {
  std::error_code ec;
  // Absolute, so SQLite never takes the name for a URI or ":memory:".
  fs::path path = fs::absolute(file, ec);
  return ec ? file : path;
}

void warn_skipped(Log& log, const std::string& name, const ReadResult& r) {
  for (const std::string& key : r.skipped)
    log.warning(fmt::format("Preference store {}: the value of \"{}\" is not one of ours; skipped it", name, key));
}

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open(const fs::path& file, Log& log) {
  const fs::path path = absolute_path(file);
  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(path, log));
  const std::string name = path.string();
  // The one line that says the store cannot be written; its flushes then fail quietly.
  auto in_memory = [&](std::string_view why) {
    store->failure_reported_ = true;
    if (store->size() == 0)
      log.error(fmt::format("Preference store {} could not be opened ({}); changes are kept in memory only", name, why));
    else
      log.error(fmt::format("Preference store {} cannot be written ({}); playing from its {}, changes are kept in "
                            "memory only",
                            name, why, values_text(store->size())));
    return std::move(store);
  };

  std::error_code ec;
  if (fs::path dir = path.parent_path(); !dir.empty()) fs::create_directories(dir, ec);

  sqlite::Db db;
  if (taken(path)) {
    ReadResult r = read_store(path, SQLITE_OPEN_READWRITE);
    if (r.status == ReadResult::Status::Unreadable) {
      // Maybe good, but not ours to change: read a copy and leave the file as it is.
      const std::string why = r.reason;
      r = read_copy(path);
      warn_skipped(log, name, r);
      store->take(r.values, false);
      return in_memory(why);
    }
    warn_skipped(log, name, r);
    if (r.status == ReadResult::Status::Ok) {
      db = std::move(r.db);
      store->take(r.values, false);
    } else {
      r.db.reset();
      MoveResult moved = move_aside(path);
      if (!moved.kept) {
        store->take(r.values, false);
        return in_memory(fmt::format("{}; could not move it aside: {}", r.reason, moved.error));
      }
      log.error(fmt::format("Preference store {} could not be read ({}); kept it as {} and started a new store with the "
                            "{} that could still be read",
                            name, r.reason, moved.kept->string(), values_text(r.values.size())));
      // Written to the new file at the first flush, below.
      store->take(r.values, true);
    }
  }

  if (!db) {
    db = open_db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db || sqlite3_errcode(db.get()) != SQLITE_OK) return in_memory(ec ? ec.message() : error_of(db.get()));
  }
  std::string error;
  if (!store->start_writing(std::move(db), error)) return in_memory(error);
  if (store->dirty()) store->flush();
  return store;
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open_read_only(const fs::path& file, Log& log) {
  const fs::path path = absolute_path(file);
  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(path, log));
  store->failure_reported_ = true;
  if (!taken(path)) return store;
  const std::string name = path.string();
  ReadResult r = read_store(path, SQLITE_OPEN_READONLY);
  if (r.status == ReadResult::Status::Unreadable) r = read_copy(path);
  r.db.reset();
  warn_skipped(log, name, r);
  if (r.status == ReadResult::Status::Damaged)
    log.warning(fmt::format("Preference store {} is damaged ({}); showing the {} that could still be read", name,
                            r.reason, values_text(r.values.size())));
  else if (r.status == ReadResult::Status::Unreadable)
    log.error(fmt::format("Preference store {} could not be read ({})", name, r.reason));
  store->take(r.values, false);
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

// One statement of a flush: the key, and its value unless it is a delete. SQLITE_DONE when it
// was written, else SQLite's extended result code (a row already there is told apart from a
// refusal).
int step_row(sqlite3_stmt* stmt, const std::string& key, const PrefValue* value) {
  StatementUse use(stmt);
  if (!bind_key(stmt, key) || (value != nullptr && !bind_value(stmt, *value))) return SQLITE_ERROR;
  if (sqlite3_step(stmt) == SQLITE_DONE) return SQLITE_DONE;
  return sqlite3_extended_errcode(sqlite3_db_handle(stmt));
}

bool write_row(sqlite3_stmt* stmt, const std::string& key, const PrefValue* value) {
  return step_row(stmt, key, value) == SQLITE_DONE;
}

// Steps a kept statement that returns no rows and resets it; SQLite's error when it fails.
std::optional<std::string> run(sqlite3* db, sqlite3_stmt* stmt) {
  StatementUse use(stmt);
  if (sqlite3_step(stmt) == SQLITE_DONE) return std::nullopt;
  return error_of(db);
}

}  // namespace

// The error is taken before the rollback, which would replace SQLite's message.
std::optional<std::string> SqlitePreferenceStore::write_changes() {
  sqlite3* db = db_.get();
  if (auto error = run(db, begin_.get())) return error;
  std::optional<std::string> error;
  // In key order: the B-tree's pages are touched in order, and every run writes the same way.
  for (const Change* change : sorted_changes()) {
    const std::string& changed = change->first;
    const auto it = values_.find(changed);
    const PrefValue* value = it != values_.end() ? &it->second : nullptr;
    // An update finds the row in one search, where an upsert searches twice; a key new to the
    // file is inserted. A key that was absent when changed is one, so it is inserted first: the
    // row the update would have looked for is then not searched for in vain. Should the file
    // hold it after all (a row the store could not read), the insert fails and the update runs.
    bool written;
    if (value == nullptr) {
      written = write_row(erase_.get(), changed, nullptr);
    } else if (change->second) {
      const int rc = step_row(insert_.get(), changed, value);
      written = rc == SQLITE_DONE || (rc == SQLITE_CONSTRAINT_PRIMARYKEY && write_row(update_.get(), changed, value) &&
                                      sqlite3_changes(db) > 0);
    } else {
      written = write_row(update_.get(), changed, value) &&
                (sqlite3_changes(db) > 0 || write_row(insert_.get(), changed, value));
    }
    if (!written) {
      error = error_of(db);
      break;
    }
  }
  if (!error) error = run(db, commit_.get());
  // A failed statement may already have rolled the transaction back.
  if (error && sqlite3_get_autocommit(db) == 0) run(db, rollback_.get());
  return error;
}

bool SqlitePreferenceStore::flush() {
  if (changed_.empty()) return true;
  if (!db_) return false;  // said once when it was opened
  // Never wait for the worker in a frame: the changes go with a later flush.
  std::unique_lock using_db(db_mutex_, std::try_to_lock);
  flush_held_back_ = !using_db.owns_lock();
  if (flush_held_back_) return true;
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

// ---- Checkpoints --------------------------------------------------------------------------

void SqlitePreferenceStore::checkpoint() {
  wait_for_checkpoint();
  if (flush_held_back_) flush();
  if (db_) fold_wal(db_.get());
}

void SqlitePreferenceStore::start_checkpoint() {
  if (!worker_.joinable()) {
    checkpoint();
    return;
  }
  {
    std::lock_guard lock(worker_mutex_);
    requested_ = true;
  }
  // Woken outside the lock, so that it does not wake only to wait for it.
  wake_.notify_one();
}

void SqlitePreferenceStore::wait_for_checkpoint() {
  std::unique_lock lock(worker_mutex_);
  idle_.wait(lock, [this] { return !requested_ && !running_; });
}

void SqlitePreferenceStore::start_worker() {
  // Started with the store, so that starting it never costs a frame. Without a thread the
  // checkpoint runs in the caller, as it would for a store that cannot run one aside.
  try {
    worker_ = std::thread([this] { run_worker(); });
  } catch (const std::system_error&) {
  }
}

void SqlitePreferenceStore::stop_worker() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard lock(worker_mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

void SqlitePreferenceStore::run_worker() {
  std::unique_lock lock(worker_mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return requested_ || stopping_; });
    if (stopping_) break;
    requested_ = false;
    running_ = true;
    lock.unlock();
    {
      // Never waits on the lock: a flush that found the worker waiting would have to wake it on
      // its frame. A flush is short; one stuck behind another program's lock is not, so after a
      // few tries the worker naps between them rather than spin. Held through the checkpoint and
      // the write after it: a flush between the two would start the WAL anew in its frame.
      for (int tries = 0; !db_mutex_.try_lock(); ++tries) {
        if (tries < 64)
          std::this_thread::yield();
        else
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      std::lock_guard using_db(db_mutex_, std::adopt_lock);
      if (checkpoint_hook_) checkpoint_hook_();
      fold_wal(db_.get());
    }
    lock.lock();
    running_ = false;
    idle_.notify_all();
  }
  // A request left when the store ends is not run: closing folds the WAL anyway.
  requested_ = false;
  idle_.notify_all();
}

}  // namespace platform
