/*
 * Tests the SQLite-backed preference store against real files in a temporary directory. A typical
 * test writes through a store, flushes, then looks from outside by reopening the file or through a
 * second raw connection, because the store answers reads from memory and so cannot itself prove
 * what reached the disk. Closing order matters: recent flushes may sit in the -wal file until a
 * checkpoint or the last close folds them into the main file. Later groups damage or lock files,
 * hold a checkpoint on its thread or open the store as another user.
 */
#include "platform/prefs/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The same number as the decimal 1128747078 in the hand-written schemas below; the two must change
// together.
constexpr std::int64_t kOurApplicationId = 0x43475046;

// A fresh directory per test, removed afterwards.
class TempDir {
 public:
  // The process id keeps parallel test processes apart, and suite plus test name keeps tests
  // apart. Names of parameterized tests contain slashes, which would otherwise make nested
  // directories. The directory is cleared first because a process id can come round again after a
  // run that left files behind.
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = fmt::format("cargame-prefs-{}-{}-{}", ::getpid(), info->test_suite_name(), info->name());
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = fs::temp_directory_path() / name;
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  // The error_code overload does not throw on a failed removal; an exception leaving a destructor
  // would end the whole test program.
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A file that cannot be opened reads as an empty string, not as an error, so callers that need the
// file to exist have to check that themselves.
std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Opening for output truncates, so an existing file is replaced rather than extended.
void write_bytes(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Appends to the file name itself, where operator/ would add a path component: "prefs.db" with
// "-wal" becomes "prefs.db-wal", the name SQLite gives the companion file.
fs::path plus(const fs::path& p, std::string_view suffix) {
  fs::path r = p;
  r += std::string(suffix);
  return r;
}

// A second connection to the file, as another program (or a failing disk) would see it.
class OtherConnection {
 public:
  // sqlite3_open creates a missing database when it is first written to, which lets make_sqlite
  // build files from nothing.
  explicit OtherConnection(const fs::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
  }
  // Closing drops any lock still held. If this is the last connection to a WAL database, SQLite
  // also folds the WAL into the file and removes it, so the lifetime of this object decides which
  // files are left.
  ~OtherConnection() { sqlite3_close(db_); }
  OtherConnection(const OtherConnection&) = delete;
  OtherConnection& operator=(const OtherConnection&) = delete;

  // SQLite allocates the error text and the caller must free it; sqlite3_free accepts null, so the
  // success path needs no branch.
  void exec(const std::string& sql) {
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << sql << ": " << (err ? err : "");
    sqlite3_free(err);
  }
  // Gives the first column of the first row. The two placeholders keep a missing row apart from a
  // NULL value, and any embedded zero byte would end the text early.
  std::string text(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
    std::string out = "<no row>";
    if (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      out = t != nullptr ? t : "<null>";
    }
    sqlite3_finalize(stmt);
    return out;
  }
  // On "<no row>" or "<null>" stoll throws, which GoogleTest reports as a failure, so a missing
  // row cannot pass for 0.
  std::int64_t integer(const std::string& sql) { return std::stoll(text(sql)); }
  sqlite3* get() { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// Plain equality would fail a NaN that came back correctly and would accept 0 for -0, so two
// floats are compared separately. For everything else the variant's == requires the same type
// first and then the same value.
bool same_value(const PrefValue& a, const PrefValue& b) {
  const float* fa = std::get_if<float>(&a);
  const float* fb = std::get_if<float>(&b);
  if (fa != nullptr && fb != nullptr) {
    // Two NaNs match whatever their bits. If only b is NaN, the byte comparison below tells them
    // apart.
    if (std::isnan(*fa)) return std::isnan(*fb);
    return std::memcmp(fa, fb, sizeof(float)) == 0;  // bit for bit: -0 is not 0
  }
  return a == b;
}

// Strings are shown by length only, so a mismatch in the 100000-character value does not flood the
// output.
std::string describe(const PrefValue& v) {
  return std::visit(
      [](const auto& x) -> std::string {
        if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>)
          return fmt::format("string({} bytes)", x.size());
        else
          return fmt::format("{}", x);
      },
      v);
}

class SqliteStoreTest : public ::testing::Test {
 protected:
  // Uses file_ as it is at the moment of the call, so a test may point it elsewhere first. The
  // store ends with the returned pointer; a test that needs the file closed must let that pointer
  // go before it looks.
  std::unique_ptr<SqlitePreferenceStore> open() { return SqlitePreferenceStore::open(file_, log_); }
  // Warnings are not counted, so a test that expects zero errors still passes with a warning in
  // the log.
  std::size_t errors() const {
    std::size_t n = 0;
    for (const LogLine& l : log_.lines()) n += l.level == LogLevel::Error ? 1 : 0;
    return n;
  }

  // Declared before file_, which is built from its path. Members are destroyed in reverse order,
  // so the directory goes last.
  TempDir dir_;
  fs::path file_ = dir_.path() / "prefs.db";
  Log log_;
};

// ---- The type rules, in memory and again after a reopen ---------------------------------

struct TypeCase {
  const char* name;
  std::function<void(PreferenceStore&)> write;
  // What get_int("k", 7) must give. A 7 in the table means that the default came back, as it does
  // when "k" holds a float or a string: values are not converted between types.
  int as_int;
  float as_float;
  const char* as_string;
  bool has;
};

void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TypeRules : public SqliteStoreTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(TypeRules, ReadsWithDefaultsBeforeAndAfterReopen) {
  const TypeCase& c = GetParam();
  // The same expectations run on the live store and on the reopened one, so a rule that holds only
  // in memory, or only after loading, is caught.
  auto check = [&](const PreferenceStore& s, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(s.get_int("k", 7), c.as_int);
    EXPECT_EQ(s.get_float("k", 2.5f), c.as_float);
    EXPECT_EQ(s.get_string("k", "def"), c.as_string);
    EXPECT_EQ(s.has_key("k"), c.has);
    EXPECT_EQ(s.get_int("other", 7), 7);
  };
  {
    auto store = open();
    store->set_string("other", "x");  // another key never leaks into "k"
    // Puts "other" into the file first, so the flush after the case's own write covers just the
    // changes to "k".
    store->flush();
    c.write(*store);
    check(*store, "in memory");
    EXPECT_TRUE(store->flush());
  }
  // The first store has closed at the end of the block above, so these values can come only from
  // the file.
  auto reopened = open();
  check(*reopened, "after reopen");
  EXPECT_EQ(errors(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypeRules,
    ::testing::Values(
        TypeCase{"Missing", [](PreferenceStore&) {}, 7, 2.5f, "def", false},
        TypeCase{"Int", [](PreferenceStore& s) { s.set_int("k", 42); }, 42, 2.5f, "def", true},
        TypeCase{"Float", [](PreferenceStore& s) { s.set_float("k", 0.1f); }, 7, 0.1f, "def", true},
        TypeCase{"String", [](PreferenceStore& s) { s.set_string("k", "hi"); }, 7, 2.5f, "hi", true},
        TypeCase{"EmptyStringIsAValue", [](PreferenceStore& s) { s.set_string("k", ""); }, 7, 2.5f, "", true},
        TypeCase{"ZeroIsAValue", [](PreferenceStore& s) { s.set_int("k", 0); }, 0, 2.5f, "def", true},
        TypeCase{"IntOverwrittenByString",
                 [](PreferenceStore& s) {
                   s.set_int("k", 1);
                   // The flush in the middle makes "k" an existing row, so the second write has to
                   // replace both its type and its value in the file, not just in memory.
                   s.flush();
                   s.set_string("k", "now text");
                 },
                 7, 2.5f, "now text", true},
        TypeCase{"StringOverwrittenByFloat",
                 [](PreferenceStore& s) {
                   s.set_string("k", "t");
                   s.flush();
                   s.set_float("k", -3.5f);
                 },
                 7, -3.5f, "def", true},
        TypeCase{"DeletedAfterFlush",
                 [](PreferenceStore& s) {
                   s.set_int("k", 1);
                   s.flush();
                   // A row is already in the file here, so the next flush has to remove it; merely
                   // forgetting the key in memory would bring it back on reopen.
                   s.delete_key("k");
                 },
                 7, 2.5f, "def", false},
        TypeCase{"DeletedBeforeEverWritten",
                 [](PreferenceStore& s) {
                   // Set and deleted without a flush between: there is no row to remove, and the
                   // key must not turn up in the file either.
                   s.set_int("k", 1);
                   s.delete_key("k");
                 },
                 7, 2.5f, "def", false},
        TypeCase{"DeletedThenWrittenAgain",
                 [](PreferenceStore& s) {
                   s.set_int("k", 1);
                   s.flush();
                   // Delete and write both fall between two flushes, so the file must end with the
                   // float and neither lose the key nor keep the old int.
                   s.delete_key("k");
                   s.set_float("k", 8.0f);
                 },
                 7, 8.0f, "def", true}),
    [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

// ---- Values survive a reopen exactly ----------------------------------------------------

TEST_F(SqliteStoreTest, EveryValueAndKeyRoundTripsExactly) {
  // Holds the ends of each type's range and text that breaks careless SQL or C-string handling.
  // Strings with a zero byte are built with an explicit length, since the const char* constructor
  // would stop at that byte: "a\0b" needs the 3.
  const std::vector<std::pair<std::string, PrefValue>> values = {
      {"int.min", std::numeric_limits<int>::min()},
      {"int.max", std::numeric_limits<int>::max()},
      {"int.minus-one", -1},
      {"float.tenth", 0.1f},
      {"float.third", 1.0f / 3.0f},
      {"float.negative-zero", -0.0f},
      {"float.smallest-denormal", std::numeric_limits<float>::denorm_min()},
      {"float.max", std::numeric_limits<float>::max()},
      {"float.lowest", std::numeric_limits<float>::lowest()},
      {"float.infinity", std::numeric_limits<float>::infinity()},
      {"float.minus-infinity", -std::numeric_limits<float>::infinity()},
      {"float.nan", std::numeric_limits<float>::quiet_NaN()},
      {"float.just-above-one", std::nextafter(1.0f, 2.0f)},
      {"string.empty", std::string()},
      {"string.quotes", std::string("it's \"quoted\" `here`")},
      {"string.sql", std::string("'); DROP TABLE prefs; --")},
      {"string.unicode", std::string("Ünïcødé 車 🚗")},
      {"string.embedded-zero", std::string("a\0b", 3)},
      {"string.long", std::string(100000, 'x')},
      {"", std::string("the empty key")},
      {"key with 'quotes' and \"more\"", 5},
      {"ключ 🔑", 6},
      {std::string("k\0ey", 4), 7},
  };
  {
    auto store = open();
    for (const auto& [key, value] : values) {
      // Exactly one of these three lookups is non-null, because a variant holds one alternative at
      // a time.
      if (const int* i = std::get_if<int>(&value)) store->set_int(key, *i);
      if (const float* f = std::get_if<float>(&value)) store->set_float(key, *f);
      if (const std::string* s = std::get_if<std::string>(&value)) store->set_string(key, *s);
    }
    ASSERT_TRUE(store->flush());
  }
  auto store = open();
  EXPECT_EQ(errors(), 0u) << (log_.lines().empty() ? "" : log_.lines()[0].text);
  // Catches keys that were merged, dropped or invented, which the lookups by key below could not
  // show on their own.
  EXPECT_EQ(store->all().size(), values.size());
  OtherConnection other(file_);
  EXPECT_EQ(other.integer("SELECT count(*) FROM prefs WHERE key = 'string.sql'"), 1);  // bound, not spliced
  for (const auto& [key, value] : values) {
    const PrefValue* got = store->find(key);
    ASSERT_NE(got, nullptr) << key;
    EXPECT_TRUE(same_value(*got, value)) << key << ": " << describe(*got) << " vs " << describe(value);
  }
}

// ---- What a flush writes -----------------------------------------------------------------

TEST_F(SqliteStoreTest, FlushWritesOnlyTheChangedKeys) {
  auto store = open();
  store->set_int("a", 1);
  store->set_int("b", 2);
  store->set_int("gone", 3);
  ASSERT_TRUE(store->flush());
  EXPECT_FALSE(store->dirty());

  // Mark b behind the store's back: a flush that rewrote every key would undo it.
  OtherConnection other(file_);
  other.exec("UPDATE prefs SET value = 99 WHERE key = 'b'");
  store->set_int("a", 10);
  store->set_int("b", 2);  // the same value is no change
  // A deletion counts as a change too: the row is in the file, so the flush must delete it there.
  store->delete_key("gone");
  ASSERT_TRUE(store->flush());

  EXPECT_EQ(other.integer("SELECT value FROM prefs WHERE key = 'a'"), 10);
  EXPECT_EQ(other.integer("SELECT value FROM prefs WHERE key = 'b'"), 99);
  EXPECT_EQ(other.integer("SELECT count(*) FROM prefs WHERE key = 'gone'"), 0);
}

TEST_F(SqliteStoreTest, FlushWithNothingChangedStartsNoTransaction) {
  auto store = open();
  store->set_int("a", 1);
  ASSERT_TRUE(store->flush());

  // While another connection holds the write lock any transaction would fail.
  OtherConnection other(file_);
  // Takes the write lock at once without writing anything, so other connections can still read but
  // cannot begin a write.
  other.exec("BEGIN IMMEDIATE");
  EXPECT_TRUE(store->flush());
  // Sets the value already held, which must leave the store clean, so this flush has nothing to
  // write either.
  store->set_int("a", 1);
  EXPECT_TRUE(store->flush());
  EXPECT_EQ(errors(), 0u);
  store->set_int("a", 2);
  // Shows that the lock really bites: with one real change the flush needs a transaction and
  // fails. Without this step the two successes above would prove little.
  EXPECT_FALSE(store->flush());
  other.exec("ROLLBACK");
}

TEST_F(SqliteStoreTest, FailedFlushKeepsTheChangesAndRetries) {
  auto store = open();
  OtherConnection other(file_);
  other.exec("BEGIN IMMEDIATE");
  store->set_int("a", 1);
  store->set_string("b", "two");
  EXPECT_FALSE(store->flush());
  EXPECT_FALSE(store->flush());  // the next frame fails too: still one line
  EXPECT_TRUE(store->dirty());
  // Reads are answered from memory, so the new value is visible although nothing was saved.
  EXPECT_EQ(store->get_int("a"), 1);
  ASSERT_EQ(errors(), 1u);
  // The pattern stops at the open bracket because the reason comes after it.
  EXPECT_TRUE(log_.contains(fmt::format("Preference store {} could not be saved (", file_.string())));
  other.exec("ROLLBACK");

  // No value is set again here: the flush must pick up both changes kept from the failed attempts.
  EXPECT_TRUE(store->flush());
  EXPECT_FALSE(store->dirty());
  EXPECT_EQ(other.integer("SELECT value FROM prefs WHERE key = 'a'"), 1);
  EXPECT_EQ(other.text("SELECT value FROM prefs WHERE key = 'b'"), "two");

  // A later failure is reported again.
  other.exec("BEGIN IMMEDIATE");
  // The successful flush in between ends the silence about repeated failures, so this one adds a
  // second line.
  store->set_int("a", 5);
  EXPECT_FALSE(store->flush());
  EXPECT_EQ(errors(), 2u);
  other.exec("ROLLBACK");
}

TEST_F(SqliteStoreTest, FlushIsAllOrNothing) {
  auto store = open();
  OtherConnection other(file_);
  // A write that fails halfway through the batch: "a" is written before "boom".
  other.exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'boom' "
             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  store->set_int("a", 1);
  store->set_int("boom", 2);
  EXPECT_FALSE(store->flush());
  // Zero rows shows that "a" was rolled back together with the refused "boom"; a separate commit
  // for each key would leave one row.
  EXPECT_EQ(other.integer("SELECT count(*) FROM prefs"), 0);
  // The trigger's own message reaches the log, so the line tells why the save failed.
  EXPECT_TRUE(log_.contains("refused"));

  other.exec("DROP TRIGGER refuse");
  // Both keys are still pending after the rollback, including "a", whose insert had gone through
  // before the failure.
  EXPECT_TRUE(store->flush());
  EXPECT_EQ(other.integer("SELECT count(*) FROM prefs"), 2);
}

TEST_F(SqliteStoreTest, FileIsOursAndInWalMode) {
  auto store = open();
  store->set_int("a", 1);
  ASSERT_TRUE(store->flush());
  OtherConnection other(file_);
  // WAL mode is recorded in the database file, so a fresh connection sees it without setting it.
  EXPECT_EQ(other.text("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(other.integer("PRAGMA application_id"), kOurApplicationId);
  EXPECT_EQ(other.integer("PRAGMA user_version"), 1);
  EXPECT_EQ(errors(), 0u);
}

TEST_F(SqliteStoreTest, CreatesMissingDirectories) {
  file_ = dir_.path() / "a" / "b" / "prefs.db";
  {
    auto store = open();
    store->set_int("a", 1);
    ASSERT_TRUE(store->flush());
  }
  // The temporary store lives until the end of this statement, so the file is closed again before
  // the next line.
  EXPECT_EQ(open()->get_int("a"), 1);
  EXPECT_EQ(errors(), 0u);
}

TEST_F(SqliteStoreTest, EmptyFileIsTakenAsANewStore) {
  // SQLite treats a zero-length file as a valid empty database, so it must not be handled as
  // damage; a file cut within its header, tested below, is.
  write_bytes(file_, "");
  {
    auto store = open();
    store->set_int("a", 1);
    ASSERT_TRUE(store->flush());
  }
  EXPECT_EQ(open()->get_int("a"), 1);
  EXPECT_EQ(errors(), 0u);
  EXPECT_FALSE(fs::exists(plus(file_, ".damaged-1")));
}

// ---- Files that are not ours are kept aside ----------------------------------------------

void make_sqlite(const fs::path& file, const std::string& sql) {
  OtherConnection db(file);
  // The connection closes when the function returns, so the store under test finds the file
  // unlocked.
  db.exec(sql);
}

void our_schema(const fs::path& file, const std::string& extra) {
  make_sqlite(file,
              "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
              "PRAGMA application_id = 1128747078; PRAGMA user_version = 1;" +
                  extra);
}

struct DamagedCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  // The text expected between the brackets of the error line, which tells the kinds of damage
  // apart.
  const char* reason;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedFile : public SqliteStoreTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFile, IsKeptAsideAndANewStoreStarts) {
  const DamagedCase& c = GetParam();
  c.make(file_);
  // Read before the store opens the file, because these bytes are the reference for what must be
  // kept.
  std::vector<std::pair<std::string, std::string>> originals;  // suffix, bytes
  for (const char* suffix : {"", "-wal", "-shm"})
    if (fs::exists(plus(file_, suffix))) originals.emplace_back(suffix, read_bytes(plus(file_, suffix)));
  // Makes sure that the case really left a file; otherwise the comparison loop below would check
  // nothing and pass.
  ASSERT_FALSE(originals.empty());

  const fs::path kept = plus(file_, ".damaged-1");
  {
    auto store = open();
    EXPECT_TRUE(store->all().empty());
    ASSERT_EQ(errors(), 1u);
    EXPECT_TRUE(log_.contains(fmt::format("Preference store {} could not be read ({}); kept it as {} and started a new "
                                          "store with the 0 values that could still be read",
                                          file_.string(), c.reason, kept.string())));
    // The replacement has to be a working store, not just an empty one in memory.
    store->set_int("fresh", 1);
    EXPECT_TRUE(store->flush());
  }
  for (const auto& [suffix, bytes] : originals) {
    // Companions move along under the new base name, for example prefs.db.damaged-1-wal, so SQLite
    // can still pair them with the kept file. A WAL left behind would sit beside the new store.
    ASSERT_TRUE(fs::exists(plus(kept, suffix))) << suffix;
    EXPECT_EQ(read_bytes(plus(kept, suffix)), bytes) << suffix;
  }

  log_.clear();
  // The second open must accept the new file as its own and move nothing aside again.
  EXPECT_EQ(open()->get_int("fresh"), 1);
  EXPECT_EQ(errors(), 0u);
}

// In the rows, type 0 marks an int, 1 a float and 2 a string. 4294967296 is 2 to the 32nd, which
// cut to 32 bits would read as 0. The double 0.1 does not equal any float: 0.1f widens to about
// 0.10000000149. Both must be refused, since a loose read would change the value silently.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    ::testing::Values(
        DamagedCase{"Garbage",
                    [](const fs::path& f) { write_bytes(f, std::string("not a database\0\x01\xff", 17)); },
                    "not a SQLite database"},
        DamagedCase{"TruncatedHeader", [](const fs::path& f) { write_bytes(f, std::string("SQLite format 3\0", 16)); },
                    "not a SQLite database"},
        DamagedCase{"AnotherProgramsDatabase",
                    [](const fs::path& f) { make_sqlite(f, "CREATE TABLE scores(name TEXT, points INT);"
                                                           "INSERT INTO scores VALUES ('ana', 12);"); },
                    "a database of another program"},
        DamagedCase{"AnotherProgramsDatabaseWithItsWal",
                    [](const fs::path& f) {
                      OtherConnection db(f);
                      db.exec("PRAGMA journal_mode=WAL; CREATE TABLE t(x); INSERT INTO t VALUES (1);");
                      // Closing must not fold the WAL back, so the companions exist.
                      sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                    },
                    "a database of another program"},
        DamagedCase{"NewerSchemaVersion",
                    [](const fs::path& f) { our_schema(f, "PRAGMA user_version = 2;"); },
                    "schema version 2, expected 1"},
        DamagedCase{"OurIdWithoutOurTable",
                    [](const fs::path& f) {
                      make_sqlite(f, "CREATE TABLE other(x); PRAGMA application_id = 1128747078;"
                                     "PRAGMA user_version = 1;");
                    },
                    "unexpected schema (no such table: prefs)"},
        DamagedCase{"UnknownType", [](const fs::path& f) { our_schema(f, "INSERT INTO prefs VALUES ('k', 7, 1);"); },
                    "an unreadable row"},
        DamagedCase{"IntStoredAsText",
                    [](const fs::path& f) { our_schema(f, "INSERT INTO prefs VALUES ('k', 0, 'seven');"); },
                    "an unreadable row"},
        DamagedCase{"IntOutOfRange",
                    [](const fs::path& f) { our_schema(f, "INSERT INTO prefs VALUES ('k', 0, 4294967296);"); },
                    "an unreadable row"},
        DamagedCase{"FloatNotSinglePrecision",
                    [](const fs::path& f) { our_schema(f, "INSERT INTO prefs VALUES ('k', 1, 0.1);"); },
                    "an unreadable row"},
        DamagedCase{"FloatOutOfRange",
                    [](const fs::path& f) { our_schema(f, "INSERT INTO prefs VALUES ('k', 1, 1e300);"); },
                    "an unreadable row"},
        DamagedCase{"StringStoredAsBlob",
                    [](const fs::path& f) { our_schema(f, "INSERT INTO prefs VALUES ('k', 2, x'00ff');"); },
                    "an unreadable row"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, DamagedFileTakesTheFirstFreeName) {
  write_bytes(plus(file_, ".damaged-1"), "first");
  // Only a companion uses number 2, yet the number counts as taken: a database moved to .damaged-2
  // would be paired with this unrelated WAL. Hence the kept file gets number 3.
  write_bytes(plus(file_, ".damaged-2-wal"), "a companion of an earlier one");
  write_bytes(file_, "second");
  auto store = open();
  const fs::path kept = plus(file_, ".damaged-3");
  EXPECT_TRUE(log_.contains(fmt::format("kept it as {} and started a new store", kept.string())));
  EXPECT_EQ(read_bytes(kept), "second");
  EXPECT_EQ(read_bytes(plus(file_, ".damaged-1")), "first");
  EXPECT_EQ(read_bytes(plus(file_, ".damaged-2-wal")), "a companion of an earlier one");
  EXPECT_FALSE(fs::exists(plus(file_, ".damaged-2")));
}

// ---- When no file can be used -------------------------------------------------------------

TEST_F(SqliteStoreTest, UnwritableLocationFallsBackToMemory) {
  // A directory that cannot be made, even for root: its parent is a plain file.
  write_bytes(dir_.path() / "plain", "x");
  // The parent of this path is the plain file just written, so neither the directory nor the
  // database can be created.
  file_ = dir_.path() / "plain" / "prefs.db";
  auto store = open();
  ASSERT_EQ(errors(), 1u);
  EXPECT_TRUE(log_.contains(fmt::format("Preference store {} could not be opened (", file_.string())));

  EXPECT_FALSE(store->writable());
  // Setting and reading go on working in memory, so a caller need not handle the missing file;
  // only writable() and flush() tell the difference.
  EXPECT_TRUE(store->set_int("a", 1));
  EXPECT_EQ(store->get_int("a"), 1);
  EXPECT_FALSE(store->flush());
  EXPECT_FALSE(store->flush());
  EXPECT_FALSE(store->flush());
  EXPECT_EQ(errors(), 1u);  // said once
}

TEST_F(SqliteStoreTest, StoreInUseByAnotherProgramIsLeftAlone) {
  {
    auto store = open();
    store->set_int("a", 1);
    ASSERT_TRUE(store->flush());
  }
  // Taken after the first store has closed, so the value is in the main file and the later
  // comparison covers it.
  const std::string bytes = read_bytes(file_);
  {
    OtherConnection other(file_);
    // In WAL mode BEGIN EXCLUSIVE alone still lets others read; together with the exclusive
    // locking mode it keeps readers out too.
    other.exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE");
    auto store = open();
    // A lock is not damage. The store still shows the value it found, and the message uses the
    // singular for 1.
    EXPECT_TRUE(log_.contains(fmt::format("Preference store {} cannot be written (database is locked); playing from "
                                          "its 1 value, changes are kept in memory only",
                                          file_.string())))
        << log_.lines()[0].text;
    EXPECT_FALSE(fs::exists(plus(file_, ".damaged-1")));
    EXPECT_EQ(store->get_int("a"), 1);
    store->set_int("b", 2);
    EXPECT_FALSE(store->flush());
    other.exec("ROLLBACK");
  }
  // Neither the refused flush nor the closing of the store may have touched the file, so it must
  // match byte for byte.
  EXPECT_EQ(read_bytes(file_), bytes);
  log_.clear();
  EXPECT_EQ(open()->get_int("a"), 1);
  EXPECT_EQ(errors(), 0u);
}

// The value of "frame" in the store's file alone, without its WAL: what a checkpoint folded in.
int frame_in_file_alone(const fs::path& file, const fs::path& copy) {
  // copy_file throws when the target exists, and the tests call this more than once with the same
  // copy.
  fs::remove(copy);
  // Only the main file is copied. Opening the original would read its WAL too and hide whether the
  // checkpoint had folded anything in.
  fs::copy_file(file, copy);
  // A log of its own keeps messages about the copy out of the error count of the test.
  Log log;
  return SqlitePreferenceStore::open(copy, log)->get_int("frame", -1);
}

// The WAL's header: SQLite writes (and syncs) it anew each time it starts the WAL over.
std::string wal_header(const fs::path& file) { return read_bytes(plus(file, "-wal")).substr(0, 32); }

TEST_F(SqliteStoreTest, CheckpointFoldsTheWalAndStartsItAnewSoTheNextFlushDoesNot) {
  const fs::path copy = dir_.path() / "copy.db";
  // In place (before the first frame, at quit) and aside (a scene change in a frame).
  for (bool aside : {false, true}) {
    // A new store for each round; the previous one closed at the end of the loop body, so the
    // second round starts with a fresh WAL.
    auto store = open();
    for (int frame = 0; frame < 20; ++frame) {
      store->set_int("frame", frame);
      ASSERT_TRUE(store->flush());
    }
    const std::string before = wal_header(file_);
    if (aside) {
      store->start_checkpoint();
      // The checkpoint runs on another thread, so the files may be looked at only after this wait.
      store->wait_for_checkpoint();
    } else {
      store->checkpoint();
    }
    EXPECT_EQ(frame_in_file_alone(file_, copy), 19) << aside;
    const std::string restarted = wal_header(file_);
    // A changed header shows that the checkpoint itself started the WAL over, which spares the
    // next flush that work and its sync.
    EXPECT_NE(restarted, before) << aside;

    store->set_int("frame", 20);
    ASSERT_TRUE(store->flush());
    // The flush appended to the restarted WAL. Had it started the WAL over itself, the header
    // would have changed again.
    EXPECT_EQ(wal_header(file_), restarted) << aside;
    EXPECT_EQ(store->get_int("frame"), 20);
  }
  EXPECT_EQ(open()->get_int("frame"), 20);
  EXPECT_EQ(errors(), 0u);
}

TEST_F(SqliteStoreTest, OpeningStartsTheWalSoTheFirstFlushDoesNot) {
  // A new file, then the same file again once the store before has closed (and removed its WAL).
  for (int session = 0; session < 2; ++session) {
    auto store = open();
    // Read before any value is set, so the header found here can come only from opening the store.
    const std::string started = wal_header(file_);
    // Needed because a missing WAL would read as an empty string both times and make the
    // comparison below pass for nothing.
    ASSERT_EQ(started.size(), 32u) << session;
    store->set_int("frame", session);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(wal_header(file_), started) << session;
  }
  EXPECT_EQ(open()->get_int("frame"), 1);
}

// Holds the store's thread at the start of each checkpoint until it is opened.
class Gate {
 public:
  // Runs on the store's thread through the checkpoint hook. It announces its arrival before it
  // blocks, so the test can tell that the checkpoint has begun. Once open() has been called the
  // gate stays open and later passes do not wait.
  void pass() {
    std::unique_lock lock(mutex_);
    ++entered_;
    changed_.notify_all();
    // The predicate covers spurious wake-ups and the case that open() ran before this wait began.
    changed_.wait(lock, [this] { return open_; });
  }
  // Lets the test go on only when at least n checkpoints have arrived, with no sleep and no guess
  // about timing.
  void wait_for_entries(int n) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return entered_ >= n; });
  }
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  int entered() {
    std::lock_guard lock(mutex_);
    return entered_;
  }

 private:
  // Guards entered_ and open_, which the test and the store's thread both use.
  std::mutex mutex_;
  std::condition_variable changed_;
  int entered_ = 0;
  bool open_ = false;
};

// What follows the frames a checkpoint held back: each must write them whole.
struct HeldBackCase {
  const char* name;
  // Called once the checkpoint is let go; the store ends after it.
  std::function<void(SqlitePreferenceStore&)> after;
  // Whether the case waits for the checkpoint (and for the one asked for meanwhile).
  bool waits;
  // Whether the case leaves what was held back in the file itself, not only in its WAL.
  bool folds;
};

void PrintTo(const HeldBackCase& c, std::ostream* os) { *os << c.name; }

class HeldBack : public SqliteStoreTest, public ::testing::WithParamInterface<HeldBackCase> {};

TEST_P(HeldBack, FlushNeverWaitsForTheCheckpointAndWhatItHeldBackLandsWholeInOrder) {
  auto store = open();
  store->set_int("frame", 0);
  store->set_int("gone", 0);
  // Gives the file a known state of frame 0 with "gone" present, so the later checks can tell
  // held-back changes from saved ones.
  ASSERT_TRUE(store->flush());
  Gate gate;
  // Must be set before the checkpoint starts, or the checkpoint could run through without
  // stopping.
  store->set_checkpoint_hook([&gate] { gate.pass(); });
  store->start_checkpoint();
  // Without this wait the flushes below might run before the checkpoint had begun, and would then
  // simply write.
  gate.wait_for_entries(1);

  // Two frames while the checkpoint holds the file: neither flush waits, neither writes.
  OtherConnection other(file_);
  for (int frame = 1; frame <= 2; ++frame) {
    store->set_int("frame", frame);
    store->set_int("twin", frame);
    if (frame == 2) store->delete_key("gone");
    // A held-back flush reports success, since nothing failed, while dirty() still says that the
    // changes are not in the file yet.
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(store->dirty());
  }
  // The other connection still sees frame 0 and no "twin", which shows that neither flush wrote in
  // part.
  EXPECT_EQ(other.integer("SELECT value FROM prefs WHERE key = 'frame'"), 0);
  EXPECT_EQ(other.text("SELECT value FROM prefs WHERE key = 'twin'"), "<no row>");
  // Asked again meanwhile: runs once this one is done.
  store->start_checkpoint();
  // Has to come before the case's own steps: with the gate shut, a wait for the checkpoint would
  // block for good.
  gate.open();

  GetParam().after(*store);
  if (GetParam().waits) {
    EXPECT_FALSE(store->dirty());
    // One entry for the first checkpoint and one for the request made while it was held, which
    // must be neither lost nor run twice.
    EXPECT_EQ(gate.entered(), 2);
  }
  if (GetParam().folds) {
    EXPECT_EQ(frame_in_file_alone(file_, dir_.path() / "copy.db"), 2);
  }
  // For StoresEnd this is the step under test: the closing store must write what is still pending.
  // It also has to stay ahead of the end of the test, because gate is declared after store and
  // would be destroyed first, while the hook still refers to it.
  store.reset();
  EXPECT_EQ(other.text("PRAGMA integrity_check"), "ok");
  // "frame" and "twin" were set together, so both must show 2; differing values would mean that a
  // frame was split.
  EXPECT_EQ(other.integer("SELECT value FROM prefs WHERE key = 'frame'"), 2);
  EXPECT_EQ(other.integer("SELECT value FROM prefs WHERE key = 'twin'"), 2);
  EXPECT_EQ(other.integer("SELECT count(*) FROM prefs WHERE key = 'gone'"), 0);
  EXPECT_EQ(errors(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, HeldBack,
    ::testing::Values(HeldBackCase{"NextFlush",
                                   [](SqlitePreferenceStore& store) {
                                     // Without the wait the flush could be held back again, and
                                     // the case could not expect a clean store.
                                     store.wait_for_checkpoint();
                                     EXPECT_TRUE(store.flush());
                                   },
                                   true, false},
                      // Quit's last flush was the one held back; its checkpoint comes next.
                      HeldBackCase{"Quit", [](SqlitePreferenceStore& store) { store.checkpoint(); }, true, true},
                      HeldBackCase{"StoresEnd", [](SqlitePreferenceStore&) {}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts what the runtime asks of its store.
class CountingStore final : public PreferenceStore {
 public:
  // Keeps only a pointer, so the vector must outlive the store; the test declares it before the
  // config and the runtime that own the store.
  explicit CountingStore(std::vector<std::string>& calls) : calls_(&calls) {}
  bool flush() override {
    calls_->push_back("flush");
    // Marks the changes as saved, as a successful flush must; otherwise the store would go on
    // reporting itself as dirty.
    clear_changes();
    return true;
  }
  void checkpoint() override { calls_->push_back("checkpoint"); }
  void start_checkpoint() override { calls_->push_back("start_checkpoint"); }

 private:
  std::vector<std::string>* calls_;
};

// A scene change in a frame starts one beside the frame; one before the first frame and quit,
// after its last flush, wait for theirs.
TEST(RuntimeStore, CheckpointsAtEachSceneChangeAndAtQuitNotEveryFrame) {
  std::vector<std::string> calls;
  RuntimeConfig config;
  config.prefs = std::make_unique<CountingStore>(calls);
  Runtime rt(std::move(config));
  rt.register_scene(0, "A", [](Runtime&) {});
  // Scene B changes a value when it opens, which gives the step that opens it something to flush.
  rt.register_scene(1, "B", [](Runtime& r) { r.prefs().set_int("opened", 1); });
  rt.open_scene_now(0);
  // Nothing has changed by this step, and the expected list shows no flush before
  // start_checkpoint: an idle frame must not ask for one.
  rt.step(1.0 / 60);
  rt.load_scene(1);
  rt.step(1.0 / 60);
  rt.step(1.0 / 60);
  rt.quit();
  // Comparing the whole list fixes the order too: the last flush comes before the final
  // checkpoint, which can then fold it in.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"checkpoint", "start_checkpoint", "flush", "flush", "checkpoint"}));
}

// ---- Salvage: every value that can be kept is kept ----------------------------------------

constexpr int kSalvageKeys = 400;

// Padding to four digits makes the text order of the keys match their numbers, so neighbouring
// numbers are neighbours in the file.
std::string salvage_key(int i) { return fmt::format("key{:04}", i); }

// Runs `body` as a user who owns none of the files (nobody), so that permissions bite even
// when the tests run as root; without root, as ourselves. Returns what `body` returned.
std::string as_other_user(const std::function<std::string()>& body) {
  if (::geteuid() != 0) return body();
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  // The body runs in a child because a process that gives up root cannot take it back. Failed
  // expectations in the child would not reach the parent's test result, so the body must return
  // what it saw as text.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::string out = "cannot become nobody";
    // The group goes first: once the user id is changed, the process no longer has the right to
    // change its group.
    if (::setgid(65534) == 0 && ::setuid(65534) == 0) out = body();
    const ssize_t written = ::write(fds[1], out.data(), out.size());
    ::_exit(written == static_cast<ssize_t>(out.size()) ? 0 : 1);
  }
  ::close(fds[1]);
  std::string out;
  char buf[4096];
  // The loop ends at end of file, which comes only when no write end is open; hence the parent
  // closes its own copy first. Reading before waitpid also matters, as a child with more output
  // than the pipe holds would block while the parent waited for it.
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return out;
}

struct SalvageCase {
  const char* name;
  // Damages a good store of kSalvageKeys values, "key0000" = 0 and so on.
  std::function<void(const fs::path& dir, const fs::path& file)> damage;
  bool other_user;        // opened by a user who may not write the folder or its files
  // A range, because how many rows a damaged page takes with it depends on the page layout. Where
  // no row is lost, both ends are 400.
  int min_kept, max_kept;  // how many values the opened store holds
  bool moved_aside;       // real damage only
  bool writable;
  const char* log;        // a part of the error line
};

void PrintTo(const SalvageCase& c, std::ostream* os) { *os << c.name; }

class Salvage : public SqliteStoreTest, public ::testing::WithParamInterface<SalvageCase> {
 protected:
  // Writes the 400 good values. By default the store then closes and leaves everything in the main
  // file; with leave_wal the files end up as if the process had died while running.
  void fill(bool leave_wal) {
    auto store = open();
    for (int i = 0; i < kSalvageKeys; ++i) store->set_int(salvage_key(i), i);
    ASSERT_TRUE(store->flush());
    if (!leave_wal) return;
    // A game killed now: its last frames still in the WAL, which the -shm indexes.
    const fs::path crashed = dir_.path() / "crashed";
    fs::create_directories(crashed);
    // Copied while the store is still open, since closing it would fold the WAL in and remove both
    // companions.
    for (const char* suffix : {"", "-wal", "-shm"})
      fs::copy_file(plus(file_, suffix), plus(crashed / "prefs.db", suffix));
    // The store must be closed before its files are removed and replaced by the copies; otherwise
    // its close would act on the files put back.
    store.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(plus(file_, suffix));
    for (const char* suffix : {"", "-wal", "-shm"})
      fs::copy_file(plus(crashed / "prefs.db", suffix), plus(file_, suffix));
    fs::remove_all(crashed);
  }
};

TEST_P(Salvage, KeepsEveryValueThatCanBeRead) {
  const SalvageCase& c = GetParam();
  // Only this case needs values that are still in the WAL, because it tests reading them without
  // access to the -shm.
  fill(std::string(c.name) == "ForeignShm");
  c.damage(dir_.path(), file_);
  const std::string bytes = read_bytes(file_);

  // May run in a child process, so it uses its own log and returns its findings as text: five
  // numbers on the first line, the error lines after it.
  auto look = [&] {
    Log log;
    auto store = SqlitePreferenceStore::open(file_, log);
    int kept = 0, wrong = 0;
    for (int i = 0; i < kSalvageKeys; ++i) {
      if (!store->has_key(salvage_key(i))) continue;
      ++kept;
      // The value must equal the key's number, so a row salvaged with the wrong content is counted
      // apart from a lost one.
      wrong += store->get_int(salvage_key(i), -1) != i ? 1 : 0;
    }
    std::string errors;
    for (const LogLine& l : log.lines())
      if (l.level == LogLevel::Error) errors += l.text + "\n";
    // Adds a key of its own before the size is taken, so the size is one more than the number of
    // values loaded.
    store->set_int("after", 1);
    const bool flushed = store->flush();
    return fmt::format("{} {} {} {} {}\n{}", kept, wrong, store->writable() ? 1 : 0, flushed ? 1 : 0,
                       store->all().size(), errors);
  };
  const std::string seen = c.other_user ? as_other_user(look) : look();
  int kept = -1, wrong = -1, writable = -1, flushed = -1;
  std::size_t size = 0;
  std::istringstream in(seen);
  in >> kept >> wrong >> writable >> flushed >> size;
  SCOPED_TRACE(seen);
  EXPECT_GE(kept, c.min_kept);
  EXPECT_LE(kept, c.max_kept);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(writable == 1, c.writable);
  EXPECT_EQ(flushed == 1, c.writable);
  EXPECT_NE(seen.find(c.log), std::string::npos);
  EXPECT_EQ(fs::exists(plus(file_, ".damaged-1")), c.moved_aside);
  // When the store was not moved, the file must be unchanged byte for byte, even though a value
  // was set and a flush tried.
  if (!c.moved_aside) {
    EXPECT_EQ(read_bytes(file_), bytes);
    return;
  }
  // A cut page may still give a row that reads well, under a key of garbage.
  EXPECT_NE(seen.find(fmt::format("started a new store with the {} values that could still be read", size - 1)),
            std::string::npos);
  // The salvaged values were written to the new file.
  log_.clear();
  auto again = open();
  EXPECT_EQ(errors(), 0u);
  EXPECT_EQ(again->all().size(), size);
  EXPECT_EQ(again->get_int("after"), 1);
}

// Opening for both input and output keeps the rest of the file; output alone would truncate it.
void overwrite(const fs::path& file, std::size_t at, std::size_t n) {
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(at));
  const std::string junk(n, '\xff');
  f.write(junk.data(), static_cast<std::streamsize>(n));
}

// The damaged page covers bytes 12288 to 16383, as pages are 4096 bytes and count from 1; writing
// at 3 * 4096 + 100 = 12388 skips its first 100 bytes. The overwrite must cost at least one value,
// so that case allows 399 at most. The last three cases are not damage, so the file stays where it
// is.
INSTANTIATE_TEST_SUITE_P(
    Cases, Salvage,
    ::testing::Values(
        SalvageCase{"RowOfAnotherType",
                    [](const fs::path&, const fs::path& f) {
                      OtherConnection db(f);
                      db.exec("PRAGMA ignore_check_constraints = ON; INSERT INTO prefs VALUES ('key0200x', 7, 1)");
                    },
                    false, kSalvageKeys, kSalvageKeys, true, true, "could not be read (damaged (CHECK constraint failed in prefs))"},
        SalvageCase{"CutInsideItsLastPage",
                    [](const fs::path&, const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 1000); },
                    false, 350, kSalvageKeys, true, true, "could not be read (damaged ("},
        SalvageCase{"OneDamagedPage",
                    // Page 4 is a leaf: its rows are lost, the pages before and after are read.
                    [](const fs::path&, const fs::path& f) { overwrite(f, 3 * 4096 + 100, 200); },
                    false, 250, kSalvageKeys - 1, true, true, "could not be read (damaged ("},
        SalvageCase{"ReadOnlyFolder",
                    [](const fs::path& d, const fs::path&) {
                      // Run as root, nothing needs changing, since the store is then opened as
                      // nobody, who does not own the folder. Otherwise the tests' own user loses
                      // the right to write here.
                      if (::geteuid() != 0) fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
                    },
                    true, kSalvageKeys, kSalvageKeys, false, false,
                    "cannot be written (attempt to write a readonly database); playing from its 400 values"},
        SalvageCase{"ForeignShm",
                    // Another user's -shm, which we may not open: the values in the WAL are kept too.
                    [](const fs::path& d, const fs::path& f) {
                      if (::geteuid() == 0) {
                        // Opens up the folder, the database and the WAL, so that the -shm, left to
                        // its owner alone, is the one thing in the way.
                        fs::permissions(d, fs::perms::all);
                        fs::permissions(f, fs::perms::all);
                        fs::permissions(plus(f, "-wal"), fs::perms::all);
                        fs::permissions(plus(f, "-shm"), fs::perms::owner_read | fs::perms::owner_write);
                      } else {
                        fs::permissions(plus(f, "-shm"), fs::perms::none);
                      }
                    },
                    true, kSalvageKeys, kSalvageKeys, false, false,
                    "cannot be written (unable to open database file); playing from its 400 values"},
        SalvageCase{"SymlinkedWal",
                    // Never followed: what it points at stays untouched.
                    [](const fs::path& d, const fs::path& f) {
                      write_bytes(d / "elsewhere", "");
                      // The name is free because fill closed its store, which removed the real
                      // WAL.
                      fs::create_symlink(d / "elsewhere", plus(f, "-wal"));
                    },
                    false, kSalvageKeys, kSalvageKeys, false, false,
                    "cannot be written (unable to open database file); playing from its 400 values"}),
    [](const ::testing::TestParamInfo<SalvageCase>& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, ARowOfAnotherTypeIsNamedInAWarning) {
  {
    auto store = open();
    store->set_int("good", 1);
    ASSERT_TRUE(store->flush());
  }
  // The insert passes with the table's checks left on, so this row is merely odd and does not
  // count as a damaged file. The temporary connection closes at the end of the statement, before
  // the store opens.
  OtherConnection(file_).exec("INSERT INTO prefs VALUES ('odd', 2, x'00')");  // a blob, not a text
  auto store = open();
  EXPECT_TRUE(log_.contains(fmt::format("Preference store {}: the value of \"odd\" is not one of ours; skipped it",
                                        file_.string())));
  EXPECT_EQ(store->get_int("good"), 1);
  EXPECT_FALSE(store->has_key("odd"));
}

// A key the store did not hold is inserted first, one it held is updated first; a row in the
// file it could not read is still overwritten, and none is written twice.
TEST_F(SqliteStoreTest, NewKeysAndUnreadRowsAreWrittenOnce) {
  {
    auto store = open();
    store->set_int("good", 1);
    store->set_int("gone", 1);
    ASSERT_TRUE(store->flush());
  }
  OtherConnection(file_).exec("INSERT INTO prefs VALUES ('odd', 2, x'00')");  // skipped when read
  {
    auto store = open();
    // Confirms the starting point: the store does not know of the row, although the file has it.
    // Its insert will therefore meet an existing key.
    ASSERT_FALSE(store->has_key("odd"));
    store->set_int("odd", 5);         // absent from the store, present in the file
    store->set_string("fresh", "a");  // new to both
    store->set_int("temp", 1);        // new, deleted and set again before the flush
    store->delete_key("temp");
    store->set_float("temp", 2.5f);
    store->delete_key("good");        // held, deleted and set again
    store->set_int("good", 3);
    store->delete_key("gone");
    store->set_int("brief", 4);       // new and deleted before the flush
    store->delete_key("brief");
    // A single flush has to settle all of these histories by their final state; one wrongly chosen
    // insert would fail the whole batch.
    ASSERT_TRUE(store->flush());
  }
  EXPECT_FALSE(log_.contains("could not be saved"));
  log_.clear();
  auto store = open();
  EXPECT_EQ(store->get_int("odd"), 5);
  EXPECT_EQ(store->get_string("fresh"), "a");
  EXPECT_EQ(store->get_float("temp"), 2.5f);
  EXPECT_EQ(store->get_int("good"), 3);
  EXPECT_FALSE(store->has_key("gone"));
  EXPECT_FALSE(store->has_key("brief"));
  // The four are odd, fresh, temp and good.
  EXPECT_EQ(store->size(), 4u);
  EXPECT_FALSE(log_.contains("not one of ours"));  // the unread row was replaced, not kept beside
}

TEST_F(SqliteStoreTest, SymlinkedWalIsNeverWrittenThrough) {
  {
    auto store = open();
    store->set_int("a", 1);
    ASSERT_TRUE(store->flush());
  }
  write_bytes(dir_.path() / "elsewhere", "precious");
  // Possible only because the store above has closed and taken its own -wal with it.
  fs::create_symlink(dir_.path() / "elsewhere", plus(file_, "-wal"));
  {
    auto store = open();
    store->set_int("a", 2);
    // The flush must fail rather than write frames through the link into the other file.
    EXPECT_FALSE(store->flush());
  }
  EXPECT_EQ(read_bytes(dir_.path() / "elsewhere"), "precious");
}

// ---- Looking only ----------------------------------------------------------------------------

TEST_F(SqliteStoreTest, ReadOnlyOpenChangesNoFile) {
  // A missing store stays missing, folder included.
  file_ = dir_.path() / "none" / "prefs.db";
  // Opening for writing creates missing directories; this way of opening must show an empty store
  // and create nothing.
  EXPECT_TRUE(SqlitePreferenceStore::open_read_only(file_, log_)->all().empty());
  EXPECT_FALSE(fs::exists(dir_.path() / "none"));
  file_ = dir_.path() / "prefs.db";

  // A damaged one shows what can be read and is neither moved nor repaired.
  {
    auto store = open();
    store->set_int("a", 1);
    store->set_int("b", 2);
    ASSERT_TRUE(store->flush());
  }
  OtherConnection(file_).exec("PRAGMA ignore_check_constraints = ON; INSERT INTO prefs VALUES ('c', 9, 3)");
  const std::string bytes = read_bytes(file_);
  auto store = SqlitePreferenceStore::open_read_only(file_, log_);
  // Only "a" and "b" are shown; the bad row "c" is left out.
  EXPECT_EQ(store->all().size(), 2u);
  EXPECT_FALSE(store->writable());
  EXPECT_TRUE(log_.contains(fmt::format(
      "Preference store {} is damaged (an unreadable row); showing the 2 values that could still be read",
      file_.string())));
  // Closed before the comparison, so anything done at closing would show up in the bytes as well.
  store.reset();
  EXPECT_EQ(read_bytes(file_), bytes);
  EXPECT_FALSE(fs::exists(plus(file_, ".damaged-1")));

  // Nor is a file that is not ours.
  write_bytes(file_, "not a database at all, and a little longer than a SQLite header is, which is a hundred bytes long");
  // The text written above is longer than a 100-byte SQLite header, so it is refused for its
  // content and not for its length.
  EXPECT_TRUE(SqlitePreferenceStore::open_read_only(file_, log_)->all().empty());
  EXPECT_FALSE(fs::exists(plus(file_, ".damaged-1")));
}

}  // namespace
}  // namespace platform
