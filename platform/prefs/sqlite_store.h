#pragma once
// The device's preference store on disk: the values live in memory and each flush writes what
// changed to a SQLite file in one transaction, so a crash loses at most the current frame.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/prefs/preference_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class Log;

namespace sqlite {

struct CloseDb {
  void operator()(sqlite3* db) const;
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* stmt) const;
};

using Db = std::unique_ptr<sqlite3, CloseDb>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

}  // namespace sqlite

class SqlitePreferenceStore final : public PreferenceStore {
 public:
  // Never fails. A file that is damaged or not ours is kept beside it as <file>.damaged-N and
  // the store starts empty; when no file can be written at all the store works in memory only.
  // `log` must outlive the store.
  static std::unique_ptr<SqlitePreferenceStore> open(const std::filesystem::path& file, Log& log);

  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  // Writes the changed keys in one transaction. On failure nothing is written, the changes
  // stay pending for the next flush and false is returned.
  bool flush() override;
  void attach_log(Log& log) override { log_ = &log; }

 private:
  SqlitePreferenceStore(std::filesystem::path file, Log& log);

  // Empty on success, else SQLite's error.
  std::optional<std::string> write_changes();

  std::filesystem::path file_;
  Log* log_;
  // Declared before the statements so that they are finalised first.
  sqlite::Db db_;
  sqlite::Statement upsert_;
  sqlite::Statement erase_;
  // One error line per run of failed flushes, not one per frame.
  bool failure_reported_ = false;
};

}  // namespace platform
