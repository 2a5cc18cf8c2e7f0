#pragma once
// The device's preference store on disk: the values live in memory and each flush writes what
// changed to a SQLite file in one transaction, so a crash loses at most the current frame (and,
// while a checkpoint runs aside, the frames it held back).
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
  // The game's store. Never fails. A file that is damaged or not ours is kept beside it as
  // <file>.damaged-N and a new store starts with every value that could still be read from it.
  // A good file that cannot be written (a read-only folder, a lock or a companion file of
  // someone else) is never moved: the store plays from its values and keeps changes in memory,
  // and says so once. `log` must outlive the store.
  static std::unique_ptr<SqlitePreferenceStore> open(const std::filesystem::path& file, Log& log);
  // For looking only: never creates, renames or changes a file (SQLite's own -wal and -shm
  // may appear); a damaged file shows the values that can still be read. Never writable.
  static std::unique_ptr<SqlitePreferenceStore> open_read_only(const std::filesystem::path& file, Log& log);

  // False when changes can only be kept in memory.
  bool writable() const { return db_ != nullptr; }

  ~SqlitePreferenceStore() override;
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

  // Writes the changed keys in one transaction. On failure nothing is written, the changes
  // stay pending for the next flush and false is returned. A flush that meets a checkpoint
  // started aside never waits for it: the changes stay pending for the next flush (or for
  // checkpoint() or the store's end), and true is returned.
  bool flush() override;
  // A passive checkpoint: copies what the WAL holds into the file without waiting for readers,
  // and, when that empties the WAL, starts it anew (a write that syncs its header), so that the
  // next flush does not. SQLite's own automatic checkpoint (at 1,000 pages of WAL) stays on as a
  // bound on the WAL's size. Waits for one started aside first, and writes what that held back.
  void checkpoint() override;
  // The same checkpoint on the store's own thread, so that neither its syncs nor the new WAL
  // header's fall on the caller's frame. A request made while one runs is run after it.
  void start_checkpoint() override;
  // Returns once no checkpoint started aside is pending or running.
  void wait_for_checkpoint();
  // For tests: called on the store's thread at the start of each checkpoint, holding the file,
  // so a test can see what a flush does meanwhile. Set before the first start_checkpoint().
  void set_checkpoint_hook(std::function<void()> hook) { checkpoint_hook_ = std::move(hook); }
  void attach_log(Log& log) override { log_ = &log; }

 private:
  SqlitePreferenceStore(std::filesystem::path file, Log& log);
  // Takes `values` as the store's own, or as changes still to be written (salvaged values).
  void take(std::vector<std::pair<std::string, PrefValue>>& values, bool as_changes);
  bool start_writing(sqlite::Db db, std::string& error);

  // Empty on success, else SQLite's error.
  std::optional<std::string> write_changes();

  std::filesystem::path file_;
  Log* log_;
  // Declared before the statements so that they are finalised first.
  sqlite::Db db_;
  sqlite::Statement begin_;
  sqlite::Statement commit_;
  sqlite::Statement rollback_;
  sqlite::Statement update_;
  sqlite::Statement insert_;
  sqlite::Statement erase_;
  // One error line per run of failed flushes, not one per frame.
  bool failure_reported_ = false;

  void start_worker();
  void run_worker();
  void stop_worker();
  // Held by whoever uses db_: a flush (which only tries), or the worker for a whole checkpoint.
  std::mutex db_mutex_;
  bool flush_held_back_ = false;
  std::mutex worker_mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  bool requested_ = false;
  bool running_ = false;
  bool stopping_ = false;
  std::function<void()> checkpoint_hook_;
  // Only a writable store in WAL mode has one; joined before the connection closes.
  std::thread worker_;
};

}  // namespace platform
